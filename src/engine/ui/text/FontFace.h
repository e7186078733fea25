#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A coverage bitmap of one glyph: rows from the top, one byte a pixel. `left` and `top` place its
// top-left corner relative to the pen on the baseline, in pixels, `top` upwards.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One face of a font file, opened for both shaping and rasterising. Made by FontLibrary, which
// owns it; metrics are in ems (multiply by the font size in pixels).
class FontFace {
public:
    struct Native;

    FontFace(std::unique_ptr<Native> native, std::string family, bool bold, int id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Family() const { return family_; }
    bool IsBold() const { return bold_; }
    // Unique among the faces of one library; keys the glyph atlas.
    int Id() const { return id_; }

    // Distance from the baseline up to the top of the line, and down to its bottom (negative).
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineGap() const { return lineGap_; }

    // The face's glyph for a code point, or 0 when it has none.
    std::uint32_t GlyphFor(char32_t character) const;
    float Advance(std::uint32_t glyph) const;

    // Renders a glyph `pixelSize` pixels to the em. With `outlineWidth` > 0 it renders the glyph
    // stroked on both sides of its contour by that many pixels instead, for an outline drawn under
    // the fill. Costs a FreeType load and render; the atlas caches the result.
    void Rasterize(std::uint32_t glyph, float pixelSize, float outlineWidth,
                   GlyphBitmap& out) const;

    // The library objects, for the text package's own sources.
    Native& GetNative() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
    std::string family_;
    bool bold_;
    int id_;
    float ascender_ = 0;
    float descender_ = 0;
    float lineGap_ = 0;
};

}  // namespace Engine
