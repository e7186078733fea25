#pragma once

#include <string>
#include <string_view>

#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextSettings.h"

namespace Engine {

class TextLayouter;

// The layout of one label, made again only when its text, settings or scale change; a change of
// colour alone only recolours it, unless the text has colour tags. A new layout goes into the
// room of the last one, so that a label whose text changes allocates nothing once its glyphs are
// in the atlas.
class TextLayoutCache {
public:
    explicit TextLayoutCache(TextLayouter& layouter);

    // The reference holds until the next call that changes something. `expected`: characters
    // the text may come to show, whose glyphs are rendered with the first layout and again when
    // the size, scale, weight, outline or language changes, so that a later change of the text
    // to them finds its glyphs ready.
    const TextLayout& Get(std::string_view text, const TextSettings& settings, float scale,
                          std::string_view expected = {});
    void Invalidate() { valid_ = false; }
    // How many layouts were made; for tests and statistics.
    int BuildCount() const { return builds_; }

private:
    const TextLayout& Build(std::string_view text, const TextSettings& settings, float scale);
    void Prepare(std::string_view expected, const TextSettings& settings, float scale);

    TextLayouter& layouter_;
    std::string text_;
    TextSettings settings_;
    float scale_ = 0;
    bool valid_ = false;
    int builds_ = 0;
    TextLayout layout_;
    // What the expected characters' glyphs were last rendered for.
    struct Prepared {
        std::string characters;
        std::string language;
        float size = 0;
        float scale = 0;
        float outline = 0;
        bool bold = false;
    } prepared_;
};

}  // namespace Engine
