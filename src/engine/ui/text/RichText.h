#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// The style of one character of laid-out text.
struct CharStyle {
    Color color;
    bool bold = false;
    bool operator==(const CharStyle&) const = default;
};

// Text with its tags taken out: one style per code point.
struct StyledText {
    std::u32string text;
    std::vector<CharStyle> styles;
};

// Takes the tags <b>...</b>, <color=#RRGGBB>...</color> and <color=#RRGGBBAA>...</color> out of
// `text`; they nest. A tag that is unknown, malformed or closes nothing stays literal text. With
// `parseTags` false every character is literal. `base` styles what no tag covers.
StyledText ParseRichText(std::u32string_view text, bool parseTags, const CharStyle& base);
// The same into `out`, which it replaces, with `colors` as the stack of open colour tags. Both
// keep their room, so that parsing again into them allocates nothing while the text is no longer
// (and its colour tags nest no deeper) than one they have held.
void ParseRichText(std::u32string_view text, bool parseTags, const CharStyle& base, StyledText& out,
                   std::vector<Color>& colors);

}  // namespace Engine
