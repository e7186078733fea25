#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextSettings.h"

namespace Engine {

class FontLibrary;
class GlyphAtlas;

// Turns UTF-8 text into positioned glyph quads: tags read, runs split by script and bold and
// shaped, lines broken where the language's rules allow (between words, between most CJK
// characters, never before closing punctuation, always at a newline), wrapped, aligned, cut and
// rasterised into the atlas. Shaping is in font units, so a layout scales exactly with its size;
// only rasterising depends on the window. Invalid UTF-8 draws U+FFFD.
class TextLayouter {
public:
    // Over the current runtime's font library and glyph atlas.
    TextLayouter();
    TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // The layouter of the current runtime.
    static TextLayouter& Shared();

    // `scale` is window pixels per screen pixel: glyphs are rendered at the size they will show,
    // and their quads snapped to the window's pixels, so text stays sharp at any window size.
    TextLayout Layout(std::string_view text, const TextSettings& settings, float scale = 1);
    // The same into `layout`, which it replaces, keeping the room of its quads. The layouter keeps
    // its own working lists from one layout to the next, so that laying a text out again
    // allocates nothing once texts as long have been laid out, its glyphs are in the atlas and
    // `layout` has held as many quads.
    void Layout(std::string_view text, const TextSettings& settings, float scale,
                TextLayout& layout);
    // Renders into the atlas the glyphs of each of `characters`, shaped on its own, as a text with
    // `settings` draws them at `size` and `scale` (outlines too): for a label that will change to
    // them later, so that the change finds its glyphs ready. Tags are not read.
    void PrepareGlyphs(std::string_view characters, const TextSettings& settings, float size,
                       float scale);

    // The widest line, breaking at newlines only, at `settings.fontSize`.
    float PreferredWidth(std::string_view text, const TextSettings& settings);
    // The height of every line, wrapped to `settings.width` when `settings.wrap`.
    float PreferredHeight(std::string_view text, const TextSettings& settings);

    FontLibrary& Fonts() { return fonts_; }
    GlyphAtlas& Atlas() { return atlas_; }

private:
    struct Impl;
    FontLibrary& fonts_;
    GlyphAtlas& atlas_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
