#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Alignment.h"

namespace Engine {

// What happens to lines that do not fit the box's height (or, without wrapping, its width):
// drawn anyway, cut off, or cut off with an ellipsis closing the last line shown.
enum class TextOverflow { Overflow, Truncate, Ellipsis };

// Everything but the string that decides a layout. Lengths are screen pixels.
struct TextSettings {
    // A BCP 47 tag; picks the face's regional design and the line-breaking rules.
    std::string language = "en";
    // The em size.
    float fontSize = 40;
    bool bold = false;
    Color color = Color::White();
    // The block of lines sits in its box by the row; each line by the column.
    TextAnchor anchor = TextAnchor::UpperLeft;
    // A multiple of the font's own line height.
    float lineSpacing = 1;
    // Wrap lines to `width`; without, only newlines start a line.
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Use the largest whole size between the two that fits the box, or the smallest when none
    // does; `fontSize` is then ignored.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    // Read <b> and <color> tags; without, they are literal text.
    bool richText = true;
    // An outline of this width drawn under every glyph; 0 for none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // The box the text is laid out in.
    float width = 0;
    float height = 0;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace Engine
