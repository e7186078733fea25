/*
 * Tables of cases pin down the conversion between UTF-8 and code points and the parsing of
 * rich-text tags. Malformed bytes must decode to a fixed number of replacement characters, and
 * malformed tags must survive as plain text. The tag tests compare the remaining text and then one
 * style per character, so a tag that is dropped but styles the wrong range still fails.
 */
#include "engine/ui/text/Utf8.h"

#include <gtest/gtest.h>

#include "engine/ui/text/RichText.h"

using namespace Engine;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

constexpr char32_t R = kReplacementCharacter;

// A sequence cut short gives one replacement for all its bytes so far, and decoding resumes at the
// byte that broke it: F0 9F 98 then z gives one replacement and z. A byte that could never
// continue its lead is not joined to it: after ED a continuation must be 80 to 9F, so ED A0 80
// gives three.
TEST(Utf8Test, EachMaximalInvalidSubpartBecomesOneReplacement) {
    // Some literals are split because a hex escape swallows all hex digits after it: \xC2 followed
    // directly by b would be read as one escape.
    const DecodeCase cases[] = {
        {"valid mix", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", U"a\u00E9\u65E5\U0001F600"},
        // The worked example of the Unicode standard's chapter on conformance.
        {"standard example",
         "a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead beyond F4", "\xF5\x80", {R, R}},
        {"truncated at the end", "x\xE1\x80", {U'x', R}},
        {"truncated four bytes then ASCII", "\xF0\x9F\x98z", {R, U'z'}},
        {"stray continuation", "\x80\x80", {R, R}},
        {"lead then lead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf8Test, EncodingRoundTripsAndReplacesWhatIsNoCharacter) {
    const std::u32string text = U"Go \u65E5\u672C \uD55C \U0001F3C1";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // A surrogate and the first value past U+10FFFF each encode as the three bytes of U+FFFD. They
    // are built from numbers because a string literal may not name them.
    EXPECT_EQ(EncodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct TagCase {
    const char* name;
    std::u32string input;
    std::u32string text;
    // Per character: 'r' regular white, 'b' bold white, 'R' red, 'G' translucent green, 'X' bold
    // red.
    std::string styles;
};

// A closing tag returns to the enclosing style: in the nested case c is green, d is red again and
// e is back to the base. A tag that is unknown, malformed or closes nothing stays in the text and
// takes a style letter for each of its characters.
TEST(RichTextTest, TagsStyleTheirCharactersAndOthersStayLiteral) {
    const TagCase cases[] = {
        {"bold", U"a<b>bc</b>d", U"abcd", "rbbr"},
        {"colours nest", U"a<color=#FF0000>b<color=#00ff0080>c</color>d</color>e", U"abcde",
         "rRGRr"},
        {"bold inside colour", U"<color=#FF0000><b>x</b>y</color>", U"xy", "XR"},
        {"unclosed tags run to the end", U"<b>ab", U"ab", "bb"},
        {"unknown tag", U"<i>x</i>", U"<i>x</i>", "rrrrrrrr"},
        {"closing nothing", U"a</b></color>", U"a</b></color>", "rrrrrrrrrrrrr"},
        {"short colour", U"<color=#F00>x", U"<color=#F00>x", "rrrrrrrrrrrrr"},
        {"bad hex", U"<color=#GG0000>x", U"<color=#GG0000>x", "rrrrrrrrrrrrrrrr"},
        {"unterminated", U"<color=#FF0000", U"<color=#FF0000", "rrrrrrrrrrrrrr"},
        {"lone bracket", U"1 < 2", U"1 < 2", "rrrrr"},
    };
    const CharStyle base{Color::White(), false};
    for (const auto& c : cases) {
        const StyledText styled = ParseRichText(c.input, true, base);
        EXPECT_EQ(styled.text, c.text) << c.name;
        // This must stop the test on a mismatch, since the loop below indexes both sequences by
        // the same i.
        ASSERT_EQ(styled.styles.size(), c.styles.size()) << c.name;
        for (std::size_t i = 0; i < c.styles.size(); ++i) {
            const CharStyle& style = styled.styles[i];
            CharStyle expected = base;
            switch (c.styles[i]) {
                case 'b': expected.bold = true; break;
                case 'R': expected.color = {1, 0, 0, 1}; break;
                case 'G': expected.color = {0, 1, 0, 128 / 255.0f}; break;
                case 'X': expected = {{1, 0, 0, 1}, true}; break;
                default: break;
            }
            EXPECT_EQ(style, expected) << c.name << " at " << i;
        }
    }
}

// The base is black and bold, unlike the white regular one above, so the styles must come from the
// argument.
TEST(RichTextTest, WithTagsOffEverythingIsLiteral) {
    const StyledText styled = ParseRichText(U"<b>x</b>", false, {Color::Black(), true});
    EXPECT_EQ(styled.text, U"<b>x</b>");
    for (const auto& style : styled.styles) EXPECT_EQ(style, (CharStyle{Color::Black(), true}));
}

}  // namespace
