/*
 * Strips bold and colour tags in one pass and gives each remaining character its own style. Bold
 * is a depth count and colours are a stack, so the two kinds close independently and may overlap,
 * and the innermost open colour wins. A tag left open applies to the end of the text.
 */
#include "engine/ui/text/RichText.h"

namespace Engine {

namespace {

int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool StartsWith(std::u32string_view text, std::size_t at, std::u32string_view prefix) {
    // substr stops at the end of the text, so a prefix running past it simply compares unequal.
    // `at` must not exceed the text's size.
    return text.substr(at, prefix.size()) == prefix;
}

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `at`; returns its length, or 0.
std::size_t ReadColorTag(std::u32string_view text, std::size_t at, Color& color) {
    constexpr std::u32string_view kOpen = U"<color=#";
    if (!StartsWith(text, at, kOpen)) return 0;
    std::size_t i = at + kOpen.size();
    int bytes[4] = {0, 0, 0, 255};
    int count = 0;
    // For "<color=#FF8000>" the pairs give 255, 128 and 0, then '>' is no hex digit and ends the
    // loop with alpha still 255; the returned length is 15. After four pairs the loop stops, so a
    // further digit fails the '>' test.
    while (count < 4 && i + 1 < text.size()) {
        const int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes[count++] = high * 16 + low;
        i += 2;
    }
    if ((count != 3 && count != 4) || i >= text.size() || text[i] != '>') return 0;
    color = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return i + 1 - at;
}

}  // namespace

StyledText ParseRichText(std::u32string_view text, bool parseTags, const CharStyle& base) {
    StyledText out;
    std::vector<Color> colors;
    ParseRichText(text, parseTags, base, out, colors);
    return out;
}

void ParseRichText(std::u32string_view text, bool parseTags, const CharStyle& base, StyledText& out,
                   std::vector<Color>& colors) {
    out.text.clear();
    out.styles.clear();
    colors.clear();
    out.text.reserve(text.size());
    out.styles.reserve(text.size());
    int boldDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (parseTags && text[i] == '<') {
            Color color;
            std::size_t length = 0;
            if (StartsWith(text, i, U"<b>")) {
                ++boldDepth;
                length = 3;
            } else if (boldDepth > 0 && StartsWith(text, i, U"</b>")) {
                --boldDepth;
                length = 4;
            } else if (!colors.empty() && StartsWith(text, i, U"</color>")) {
                colors.pop_back();
                length = 8;
            } else {
                length = ReadColorTag(text, i, color);
                if (length != 0) colors.push_back(color);
            }
            // Zero means no tag was recognised: the '<' is kept as text and the scan goes on with
            // the next character.
            if (length != 0) {
                i += length;
                continue;
            }
        }
        CharStyle style = base;
        // Tags only add bold, so a bold `base` stays bold after "</b>".
        if (boldDepth > 0) style.bold = true;
        if (!colors.empty()) style.color = colors.back();
        out.text.push_back(text[i]);
        out.styles.push_back(style);
        ++i;
    }
}

}  // namespace Engine
