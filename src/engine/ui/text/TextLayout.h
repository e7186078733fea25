#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class FontFace;

// A rectangle, min corner and max corner.
struct TextRect {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    bool operator==(const TextRect&) const = default;
};

// One glyph bitmap to draw. `rect` is in screen pixels relative to the box's lower-left corner,
// y up; `uv` spans the bitmap on its atlas page, 0..1, with (xMin, yMin) at the bitmap's top-left
// texel and v growing down the page's rows, so the quad's top edge takes v = uv.yMin.
struct TextQuad {
    TextRect rect;
    int page = 0;
    TextRect uv;
    Color color;
    bool outline = false;
    // The face the glyph came from.
    const FontFace* face = nullptr;
};

// A laid-out text: quads in drawing order (outlines first, under every fill) and the size of the
// lines shown, in screen pixels.
struct TextLayout {
    std::vector<TextQuad> quads;
    float width = 0;
    float height = 0;
    int lineCount = 0;
    // The size used, which best fit chooses.
    float fontSize = 0;
    // True when lines or glyphs were cut off.
    bool truncated = false;
};

}  // namespace Engine
