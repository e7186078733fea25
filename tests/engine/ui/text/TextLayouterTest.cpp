#include "engine/ui/text/TextLayouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/ui/text/TextFixture.h"
#include "engine/ui/text/TextLayoutCache.h"
#include "engine/ui/text/Utf8.h"
#include "support/AllocationCounter.h"

using namespace Engine;
using Testing::kLineEm;

namespace {

class TextLayouterTest : public Testing::TextFixture {};

TEST_F(TextLayouterTest, PreferredSizeFollowsTheFontMetrics) {
    struct Case {
        const char* text;
        float spacing;
        float width;
        float height;
    };
    // Line spacing stretches the step from one line to the next but not the last line: two lines
    // at 1.5 take (1.5 + 1) x 57.92 = 144.8. An empty line between newlines counts as a full line,
    // while an empty text has no size at all.
    const Case cases[] = {
        {"日本語", 1, 120, kLineEm * 40},
        {"日本語\n日本", 1, 120, 2 * kLineEm * 40},
        {"日本\n日本語の", 1.5f, 160, (1.5f + 1) * kLineEm * 40},
        {"日\n\n本", 1, 40, 3 * kLineEm * 40},
        {"", 1, 0, 0},
    };
    for (const auto& c : cases) {
        TextSettings settings = Box(1000, 1000);
        settings.lineSpacing = c.spacing;
        EXPECT_NEAR(layouter_.PreferredWidth(c.text, settings), c.width, 1e-3) << c.text;
        EXPECT_NEAR(layouter_.PreferredHeight(c.text, settings), c.height, 1e-3) << c.text;
        // The layout's own size must agree with the two measuring calls.
        const TextLayout layout = layouter_.Layout(c.text, settings);
        EXPECT_NEAR(layout.width, c.width, 1e-3) << c.text;
        EXPECT_NEAR(layout.height, c.height, 1e-3) << c.text;
    }
}

TEST_F(TextLayouterTest, LatinWrapsBetweenWordsAndSplitsWordsWiderThanTheBox) {
    // A width of 0 does not matter here: PreferredWidth measures the text without wrapping it to
    // the box.
    TextSettings settings = Box(0, 1000);
    const float all = layouter_.PreferredWidth("Tap to start racing", settings);
    const float firstThree = layouter_.PreferredWidth("Tap to start", settings);
    EXPECT_EQ(layouter_.PreferredWidth("Tap to start   ", settings), firstThree)
        << "trailing spaces take no width";

    // A line exactly as wide as the box still fits; one unit less sends the last word to a second
    // line.
    settings.width = all;
    EXPECT_EQ(layouter_.Layout("Tap to start racing", settings).lineCount, 1);
    settings.width = all - 1;
    TextLayout layout = layouter_.Layout("Tap to start racing", settings);
    EXPECT_EQ(layout.lineCount, 2);
    // The space at the break is not counted in the first line's width.
    EXPECT_FLOAT_EQ(layout.width, firstThree);
    // Unlike the preferred width, the preferred height depends on the box's width, because
    // wrapping decides the number of lines.
    EXPECT_NEAR(layouter_.PreferredHeight("Tap to start racing", settings), 2 * kLineEm * 40, 1e-3);

    settings.width = 100;
    layout = layouter_.Layout("Supercalifragilistic", settings);
    EXPECT_GE(layout.lineCount, 3);
    EXPECT_LE(layout.width, 100);
    EXPECT_LE(Bounds(layout).xMax, 100 + 1);
    // Twenty letters, one quad each, and no hyphen added at the splits.
    EXPECT_EQ(layout.quads.size(), 20u) << "no letter lost at the splits";

    settings.wrap = false;
    EXPECT_EQ(layouter_.Layout("Tap to start racing", settings).lineCount, 1);
    // Turning wrapping off leaves explicit newlines in force.
    EXPECT_EQ(layouter_.Layout("Tap to\nstart racing", settings).lineCount, 2);
}

TEST_F(TextLayouterTest, CjkWrapsPerCharacterKeepingPunctuationWithItsNeighbour) {
    struct Case {
        const char* language;
        const char* text;
        int lines;
        float width;  // of the widest line, in ems
    };
    // Four ems to a line.
    const Case cases[] = {
        {"ja", "日本語の文章です", 2, 4},
        {"ja", "日本語の文", 2, 4},
        {"ja", "日本語の。", 2, 3},    // a full stop never starts a line
        {"ja", "日本語「文」", 2, 3},  // an opening bracket never ends one
        {"ja", "日本語の、", 2, 3},    // nor does a comma start one
        {"zh-Hans", "中文的句子很长", 2, 4},
        {"zh-Hant", "中文的句。", 2, 3},
        {"ja", "日本語の文章です日本", 3, 4},
        // Korean wraps between words; a word wider than the line still splits. Hangul
        // syllables are 0.92 em.
        {"ko", "한국 한국어", 2, 3 * 0.92f},
        {"ko", "한국어한국어", 2, 4 * 0.92f},
        {"en", "한국어한국어", 2, 4 * 0.92f},
    };
    for (const auto& c : cases) {
        // 160 is four ems at size 40. In "日本語の。" four characters would fill the line and leave the
        // full stop to start the next, so "の" moves down with it: "日本語" and "の。", three ems at the
        // widest. In "日本語「文」" the bracket moves down for the same reason.
        TextSettings settings = Box(160, 1000);
        settings.language = c.language;
        const TextLayout layout = layouter_.Layout(c.text, settings);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text;
        // For "한국어한국어" four syllables take 3.68 ems and a fifth would need 4.6, so the word is
        // split after the fourth.
        EXPECT_NEAR(layout.width, c.width * 40, 1e-3) << c.text;
        // Decoded first, because quads correspond to characters, not to UTF-8 bytes. Spaces are
        // subtracted as they make no quad.
        const std::u32string characters = DecodeUtf8(c.text);
        EXPECT_EQ(layout.quads.size(),
                  characters.size() - std::count(characters.begin(), characters.end(), U' '))
            << c.text;
    }
}

// Language files for East Asian languages turn every space into a no-break space. Korean still
// wraps there, so its best fit matches the same text with plain spaces; Japanese keeps the
// words around such a space together.
TEST_F(TextLayouterTest, NoBreakSpacesSeparateKoreanWordsButBindOthers) {
    struct Case {
        const char* language;
        std::string text;
        float width, height;
        float expected;
    };
    const std::string sentence =
        "연결 상태를 확인한 후 확인을 눌러 주세요. 인터넷에 연결할 수 없습니다.";
    // Replaces each space with the two bytes of a no-break space. Neither byte is a plain space,
    // so searching again from the same position moves on to the next one.
    std::string bound = sentence;
    for (std::size_t at = bound.find(' '); at != std::string::npos; at = bound.find(' ', at))
        bound.replace(at, 1, "\u00a0");
    const Case cases[] = {
        // Two lines at 46 (1.1 x 1.448 em each): 2 x 73.27 fits 147.
        {"ko", sentence, 776, 147, 46},
        {"ko", bound, 776, 147, 46},
    };
    for (const Case& c : cases) {
        TextSettings settings = Box(c.width, c.height);
        settings.language = c.language;
        settings.lineSpacing = 1.1f;
        settings.bestFit = true;
        settings.minSize = 10;
        // The expected size equals this maximum, so both texts have to fit at the cap; a text that
        // could not break at its spaces would come out smaller.
        settings.maxSize = 46;
        EXPECT_EQ(layouter_.Layout(c.text, settings).fontSize, c.expected) << c.text;
    }
    // In Japanese the bound pair stays on one line of its own, so it sets the size.
    TextSettings japanese = Box(250, 400);
    japanese.language = "ja";
    japanese.bestFit = true;
    japanese.minSize = 10;
    japanese.maxSize = 46;
    // Measured at size 100 because width grows in proportion to size, which lets the fitting size
    // be computed from it.
    TextSettings probe = Box(0, 0, 100);
    probe.language = "ja";
    const float pair = layouter_.PreferredWidth("Privacy\u00a0Policy", probe);
    // The line may break before "Privacy" but not inside the pair, so the largest size is where
    // the pair just fills 250, rounded down to a whole number.
    EXPECT_EQ(layouter_.Layout("利用規約とPrivacy\u00a0Policy", japanese).fontSize,
              std::floor(250 / pair * 100));
}

TEST_F(TextLayouterTest, NewlinesAlwaysStartALine) {
    // A newline at the end opens an empty line, so "a\n" has two, and "\r\n" is a single break.
    // Only the empty text has no lines.
    const std::pair<const char*, int> cases[] = {
        {"a\nb", 2}, {"a\n\nb", 3}, {"a\n", 2}, {"a\r\nb", 2}, {"\n", 2}, {"a", 1}, {"", 0},
    };
    for (const auto& [text, lines] : cases) {
        const TextLayout layout = layouter_.Layout(text, Box(1000, 1000));
        EXPECT_EQ(layout.lineCount, lines) << text;
        EXPECT_NEAR(layout.height, lines * kLineEm * 40, 1e-3) << text;
    }
}

TEST_F(TextLayouterTest, AnchorsOffsetTheBlockInItsBox) {
    // "日本" is 80 by 57.92 in a box of 400 by 300.
    const float freeX = 400 - 80, freeY = 300 - kLineEm * 40;
    // The reference uses the default anchor. Measuring offsets from it cancels the space between a
    // glyph's bitmap and its advance box.
    TextSettings settings = Box(400, 300);
    const TextRect reference = Bounds(layouter_.Layout("日本", settings));
    for (int anchor = 0; anchor < 9; ++anchor) {
        settings.anchor = static_cast<TextAnchor>(anchor);
        // Anchors run row by row from the upper left. Number 5 is column 2, row 1: moved right by
        // the whole free 320 and down by half of the free 242.08.
        const int column = anchor % 3, row = anchor / 3;
        // The second text shows that trailing spaces do not shift a centred or right-aligned line.
        for (const char* text : {"日本", "日本  "}) {
            const TextRect bounds = Bounds(layouter_.Layout(text, settings));
            EXPECT_NEAR(bounds.xMin - reference.xMin, freeX * static_cast<float>(column) / 2, 0.5)
                << "anchor " << anchor << " '" << text << "'";
            // Subtracted the other way round from x, because y points up and lower rows have a
            // smaller yMax.
            EXPECT_NEAR(reference.yMax - bounds.yMax, freeY * static_cast<float>(row) / 2, 0.5)
                << "anchor " << anchor << " '" << text << "'";
        }
    }
    // Each line is aligned on its own.
    settings.anchor = TextAnchor::UpperRight;
    const TextLayout twoLines = layouter_.Layout("日本語\n日", settings);
    ASSERT_EQ(twoLines.quads.size(), 4u);
    // Quad 3 is the only glyph of the second line. Aligned right, the lines are 120 and 40 wide,
    // so it starts 80 further right than quad 0.
    EXPECT_NEAR(twoLines.quads[3].rect.xMin - twoLines.quads[0].rect.xMin, 80, 0.5);
}

TEST_F(TextLayouterTest, OverflowModesCutToTheBox) {
    // Ten characters in lines of four, in a box two lines tall.
    const char* text = "日本語の文章です日本";
    struct Case {
        TextOverflow mode;
        bool wrap;
        int lines;
        std::size_t quads;
        float width;  // ems
        bool truncated;
    };
    // The ellipsis takes an em and has to fit in the line too, so it replaces a character: the
    // quad count equals that of plain truncation. Overflow ignores the box's height, and without
    // wrapping its width as well, and is never reported as truncated.
    const Case cases[] = {
        {TextOverflow::Overflow, true, 3, 10, 4, false},
        {TextOverflow::Truncate, true, 2, 8, 4, true},
        {TextOverflow::Ellipsis, true, 2, 8, 4, true},  // "文章で…"
        {TextOverflow::Overflow, false, 1, 10, 10, false},
        {TextOverflow::Truncate, false, 1, 4, 4, true},
        {TextOverflow::Ellipsis, false, 1, 4, 4, true},  // "日本語…"
    };
    for (const auto& c : cases) {
        // Two lines are 115.84 tall; the extra unit keeps rounding from pushing the second one
        // out.
        TextSettings settings = Box(160, 2 * kLineEm * 40 + 1);
        settings.overflow = c.mode;
        settings.wrap = c.wrap;
        const TextLayout layout = layouter_.Layout(text, settings);
        const std::string name = fmt::format("mode {} wrap {}", int(c.mode), c.wrap);
        EXPECT_EQ(layout.lineCount, c.lines) << name;
        EXPECT_EQ(layout.quads.size(), c.quads) << name;
        EXPECT_NEAR(layout.width, c.width * 40, 1e-3) << name;
        EXPECT_EQ(layout.truncated, c.truncated) << name;
        if (c.mode == TextOverflow::Ellipsis) {
            // The last quad is the ellipsis: three dots, low and short beside the ideographs.
            const TextQuad& mark = layout.quads.back();
            EXPECT_LT(mark.rect.Height(), 10) << name;
            EXPECT_LE(mark.rect.xMax, 160 + 1) << name;
        }
    }
    // A box too short for one line shows nothing, and says so.
    TextSettings tiny = Box(160, 20);
    // A line is 57.92 tall and the box only 20, so there is no line left to carry an ellipsis.
    tiny.overflow = TextOverflow::Ellipsis;
    const TextLayout none = layouter_.Layout(text, tiny);
    EXPECT_EQ(none.lineCount, 0);
    EXPECT_TRUE(none.quads.empty());
    // This flag tells a text that was cut away completely from one that was empty.
    EXPECT_TRUE(none.truncated);
}

TEST_F(TextLayouterTest, BestFitChoosesTheLargestSizeThatFits) {
    struct Case {
        bool wrap;
        float width, height, minSize, maxSize;
        float expected;
    };
    // Results are whole sizes. In the first case the width allows 66.67 and the height 69.06, so
    // 66; in the second, 80 and 69.06, so 69.
    const Case cases[] = {
        // One line: 6 s <= 400 and 1.448 s <= 100.
        {false, 400, 100, 10, 100, 66},
        // Wrapping into two lines of five: 5 s <= 400 and 2 x 1.448 s <= 200.
        {true, 400, 200, 10, 100, 69},
        {false, 400, 100, 10, 50, 50},  // capped by the maximum
        {false, 10, 10, 12, 40, 12},    // nothing fits: the minimum
    };
    for (const auto& c : cases) {
        // The font size of 7 lies outside the ranges below, which shows that best fit does not
        // take it into account.
        TextSettings settings = Box(c.width, c.height, 7);
        settings.wrap = c.wrap;
        settings.bestFit = true;
        settings.minSize = c.minSize;
        settings.maxSize = c.maxSize;
        const TextLayout layout = layouter_.Layout("日本語の文章", settings);
        EXPECT_EQ(layout.fontSize, c.expected) << c.width << "x" << c.height;
    }
    // A word that would need splitting does not count as fitting.
    TextSettings settings = Box(200, 1000, 7);
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 200;
    const float word = layouter_.PreferredWidth("Racing", Box(0, 0, 100));
    // The box is 1000 tall, so a larger size would fit if the word could be split. Keeping it
    // whole makes the width the limit.
    EXPECT_EQ(layouter_.Layout("Racing", settings).fontSize, std::floor(200 / word * 100));
}

TEST_F(TextLayouterTest, BoldRunsUseTheBoldFaceAndColourRunsTheirColour) {
    const FontFace& regular = Fonts().FaceFor("en", false);
    const FontFace& bold = Fonts().FaceFor("en", true);
    ASSERT_NE(&regular, &bold);
    EXPECT_TRUE(bold.IsBold());

    // Inner colours take over inside outer ones, and eight hex digits include alpha: 80 is 128 /
    // 255. "<i>" is not a tag the layouter knows, so its three characters are drawn.
    const TextLayout layout = layouter_.Layout(
        "a<b>bc</b>d<color=#FF0000>e<color=#00FF0080>f</color></color><i>", Box(1000, 100));
    ASSERT_EQ(layout.quads.size(), 9u);  // "abcdef" and the literal "<i>"
    // Only the six letters are checked; the quads follow the order of the text.
    const FontFace* faces[] = {&regular, &bold, &bold, &regular, &regular, &regular};
    const Color colors[] = {Color::White(), Color::White(), Color::White(),
                            Color::White(), {1, 0, 0, 1},   {0, 1, 0, 128 / 255.0f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layout.quads[i].face, faces[i]) << i;
        EXPECT_EQ(layout.quads[i].color, colors[i]) << i;
    }
    // Bold glyphs are wider than regular ones.
    const float regularWidth = layouter_.PreferredWidth("Start", Box(0, 0));
    // The tags add no width of their own, so the difference comes from the bold face.
    const float boldWidth = layouter_.PreferredWidth("<b>Start</b>", Box(0, 0));
    EXPECT_GT(boldWidth, regularWidth);
    TextSettings plain = Box(1000, 100);
    plain.richText = false;
    // With rich text off the markup is plain text: 3 + 1 + 4 characters.
    EXPECT_EQ(layouter_.Layout("<b>x</b>", plain).quads.size(), 8u);
}

TEST_F(TextLayouterTest, InvalidUtf8DrawsOneReplacementGlyphPerInvalidSubpart) {
    // C0 can never start a character and AF cannot stand alone, so that pair gives two. E1 80 is
    // one sequence cut short and gives one. ED may not be followed by A0, so its three bytes fail
    // one by one. The literals are split because a hex escape would take in a following "b" or "c"
    // as another digit.
    const struct {
        std::string bytes;
        std::size_t replacements;
    } cases[] = {
        {"a\xC0\xAF"
         "b",
         2},
        {"\xE1\x80"
         "c",
         1},
        {"\xF1\x80\x80\xE1\x80\xC2", 3},
        {"\xED\xA0\x80", 3},
    };
    // A well-formed U+FFFD, laid out to learn which face draws it.
    const TextLayout reference = layouter_.Layout("\xEF\xBF\xBD", Box(1000, 100));
    ASSERT_EQ(reference.quads.size(), 1u) << "U+FFFD has a glyph in some installed face";
    const FontFace* replacement = reference.quads[0].face;
    EXPECT_NE(replacement->GlyphFor(kReplacementCharacter), 0u);
    for (const auto& c : cases) {
        const TextLayout layout = layouter_.Layout(c.bytes, Box(1000, 100));
        // Counting by face works because the letters around the invalid bytes come from a
        // different face than the replacement.
        const auto count = std::count_if(layout.quads.begin(), layout.quads.end(),
                                         [&](const TextQuad& q) { return q.face == replacement; });
        EXPECT_EQ(static_cast<std::size_t>(count), c.replacements);
    }
}

TEST_F(TextLayouterTest, QuadsSitOnWindowPixelsAndSampleTheAtlasOneToOne) {
    for (float scale : {0.5f, 1.0f, 1.5f, 2.0f}) {
        // Size 33 gives 16.5 and 49.5 pixels at scales 0.5 and 1.5, so pixel sizes that are not
        // whole are covered too.
        TextSettings settings = Box(500, 200, 33);
        settings.outlineWidth = 2;
        const TextLayout layout = layouter_.Layout("Sharp 日本 한국", settings, scale);
        ASSERT_FALSE(layout.quads.empty());
        for (const auto& quad : layout.quads) {
            const float size = static_cast<float>(atlas_.PageSize());
            for (float edge : {quad.rect.xMin, quad.rect.yMin, quad.rect.xMax, quad.rect.yMax}) {
                // Edges are in canvas units; multiplied by the scale they must be whole window
                // pixels.
                EXPECT_NEAR(edge * scale, std::round(edge * scale), 1e-3) << scale;
            }
            // The quad covers as many window pixels as it has texels, so sampling neither
            // stretches nor blurs the glyph.
            EXPECT_NEAR(quad.rect.Width() * scale, quad.uv.Width() * size, 1e-3) << scale;
            EXPECT_NEAR(quad.rect.Height() * scale, quad.uv.Height() * size, 1e-3) << scale;
        }
    }
    // Rendered at the window's size: twice the scale, twice the texels.
    const TextLayout one = layouter_.Layout("日", Box(100, 100), 1);
    const TextLayout two = layouter_.Layout("日", Box(100, 100), 2);
    // The tolerance is in uv units: two texels on a page of 1024.
    EXPECT_NEAR(two.quads[0].uv.Height(), 2 * one.quads[0].uv.Height(), 2.0 / 1024);
    // The rectangle is in canvas units, so the larger scale does not change it beyond the snapping
    // to pixels.
    EXPECT_NEAR(two.quads[0].rect.Height(), one.quads[0].rect.Height(), 1);
}

TEST_F(TextLayouterTest, OutlinesComeFirstAndSurroundTheirGlyphs) {
    TextSettings settings = Box(500, 200);
    settings.outlineWidth = 3;
    settings.outlineColor = {0, 0, 1, 1};
    const TextLayout layout = layouter_.Layout("日本 Go", settings);
    // Four visible characters, each with an outline and a fill; the space has neither.
    ASSERT_EQ(layout.quads.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        const TextQuad& outline = layout.quads[i];
        // Outlines and fills are in the same order, so glyph i has its fill four places after its
        // outline. Drawn in list order, the fills lie on top of their neighbours' outlines as
        // well.
        const TextQuad& fill = layout.quads[i + 4];
        EXPECT_TRUE(outline.outline);
        EXPECT_FALSE(fill.outline);
        EXPECT_EQ(outline.color, settings.outlineColor);
        // The outline reaches 3 units beyond the fill on each side, give or take the snapping to
        // pixels.
        EXPECT_NEAR(fill.rect.xMin - outline.rect.xMin, 3, 1) << i;
        EXPECT_NEAR(outline.rect.xMax - fill.rect.xMax, 3, 1) << i;
        EXPECT_NEAR(outline.rect.yMax - fill.rect.yMax, 3, 1) << i;
    }
}

TEST_F(TextLayouterTest, BadArgumentsThrow) {
    // A font size of zero is rejected, and so is a scale of zero on the next line.
    EXPECT_THROW(layouter_.Layout("x", Box(10, 10, 0)), ArgumentOutOfRangeException);
    EXPECT_THROW(layouter_.Layout("x", Box(10, 10), 0), ArgumentOutOfRangeException);
}

TEST_F(TextLayouterTest, TheCacheLaysOutAgainOnlyWhenSomethingChanged) {
    TextLayoutCache cache(layouter_);
    TextSettings settings = Box(300, 100);
    // Captures settings by reference, so the width set further down is what the following calls
    // pass. Returns the total number of layouts so far, not whether this call made one.
    const auto builds = [&](std::string_view text, float scale = 1) {
        cache.Get(text, settings, scale);
        return cache.BuildCount();
    };
    EXPECT_EQ(builds("Go"), 1);
    EXPECT_EQ(builds("Go"), 1);
    EXPECT_EQ(builds("Go!"), 2);
    settings.width = 200;
    EXPECT_EQ(builds("Go!"), 3);
    // The window's scale is part of what is compared, as the quads are snapped to its pixels and
    // their glyphs rendered for it.
    EXPECT_EQ(builds("Go!", 2), 4);
    EXPECT_EQ(builds("Go!", 2), 4);
    cache.Invalidate();
    // The arguments are the same as before; only the invalidation forces the fifth layout.
    EXPECT_EQ(builds("Go!", 2), 5);
}

// A label that fades changes only its colour: its glyphs take it without a new layout, and with
// no memory, unless colour tags give some glyphs colours of their own.
TEST_F(TextLayouterTest, TheCacheRecoloursAPlainTextInPlace) {
    TextLayoutCache cache(layouter_);
    TextSettings settings = Box(300, 100);
    settings.outlineWidth = 2;
    settings.outlineColor = {0, 0, 1, 1};
    // Two outlines followed by two fills. This first layout also does the allocating, so the next
    // call can be measured without it.
    ASSERT_EQ(cache.Get("Go", settings, 1).quads.size(), 4u);
    settings.color = {1, 0, 0, 0.5f};
    const std::uint64_t allocations =
        Testing::AllocationsDuring([&] { cache.Get("Go", settings, 1); });
    EXPECT_EQ(allocations, 0u);
    // The count stays at 1, so the new colour was written into the existing quads.
    EXPECT_EQ(cache.BuildCount(), 1);
    for (const TextQuad& quad : cache.Get("Go", settings, 1).quads) {
        // Only the fills take the text's colour; the outlines keep theirs.
        EXPECT_EQ(quad.color, quad.outline ? settings.outlineColor : settings.color);
    }

    settings.richText = true;
    cache.Get("<color=#00FF00>G</color>o", settings, 1);
    settings.color = Color::White();
    const TextLayout& tagged = cache.Get("<color=#00FF00>G</color>o", settings, 1);
    // The tagged text is the second layout and its colour change the third. Recolouring in place
    // would overwrite the green from the tag.
    EXPECT_EQ(cache.BuildCount(), 3);
    ASSERT_EQ(tagged.quads.size(), 4u);
    // Quads 0 and 1 are the outlines, so 2 is the fill of "G" and 3 that of "o".
    EXPECT_EQ(tagged.quads[2].color, Color(0, 1, 0, 1)) << "the tag's colour stays";
    EXPECT_EQ(tagged.quads[3].color, Color::White());
}

// Texts change while a race runs (a rank, a counter). Once the layouter has laid out texts as
// long and their glyphs are in the atlas, laying one out again into a kept layout allocates
// nothing, and nothing of the text laid out there before, or of the layouter's last text, shows
// in it: it is what a layouter that never laid anything out makes.
TEST_F(TextLayouterTest, LayingOutIntoAKeptLayoutAllocatesNothingOnceWarmAndKeepsNothingStale) {
    TextSettings korean = Box(200, 1000);
    korean.language = "ko";
    TextSettings fitted = Box(200, 60);
    fitted.bestFit = true;
    fitted.maxSize = 60;
    TextSettings cut = Box(120, 50);
    cut.overflow = TextOverflow::Ellipsis;
    TextSettings rank = Box(140, 130, 110);
    rank.bold = true;
    rank.outlineWidth = 6;
    struct Case {
        const char* name;
        const char* text;
        TextSettings settings;
    };
    // The order matters: the second half of the test lays each case out right after the one before
    // it, so neighbours differ in wrapping, tags, size and length.
    const Case cases[] = {
        {"Latin wrapped between words", "Tap to start racing", Box(150, 1000)},
        {"Japanese wrapped between characters", "日本語の文章を折り返します", Box(150, 1000)},
        {"Korean wrapped at its spaces", "한국어 문장을 띄어쓰기에서 나눕니다", korean},
        {"tags", "<b>3</b><color=#FF0000>rd</color> <color=#00FF0080>place</color>", Box(300, 100)},
        {"a word wider than the box", "Supercalifragilistic", Box(80, 1000)},
        {"best fit", "A long caption that has to shrink", fitted},
        {"cut with an ellipsis", "One line\nTwo lines\nThree lines", cut},
        {"newlines", "Go\n\n", Box(300, 1000)},
        {"a rank's number, outlined", "3", rank},
        {"nothing", "", Box(300, 100)},
    };
    TextLayout kept;
    // Measures as well as lays out, because the preferred sizes must not allocate either.
    const auto all = [&] {
        for (const Case& c : cases) {
            layouter_.Layout(c.text, c.settings, 1.5f, kept);
            layouter_.PreferredWidth(c.text, c.settings);
            layouter_.PreferredHeight(c.text, c.settings);
        }
    };
    // The warming pass: it renders the glyphs and lets the buffers grow to the longest text. The
    // pass measured below repeats exactly the same calls.
    all();
    EXPECT_EQ(Testing::AllocationsDuring(all), 0u);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The case before this one, wrapping round: case 0 follows the last, the empty text.
        // Adding the size first keeps the unsigned subtraction from going below zero.
        const Case& before = cases[(i + std::size(cases) - 1) % std::size(cases)];
        // Fills the kept layout and the layouter's buffers with another text, so anything left
        // over would show in the comparison.
        layouter_.Layout(before.text, before.settings, 1.5f, kept);
        layouter_.Layout(c.text, c.settings, 1.5f, kept);
        // New but on the same atlas: with an atlas of its own the glyphs could land elsewhere and
        // the uv rectangles would differ.
        TextLayouter unused(Fonts(), atlas_);
        const TextLayout fresh = unused.Layout(c.text, c.settings, 1.5f);
        EXPECT_EQ(kept.width, fresh.width);
        EXPECT_EQ(kept.height, fresh.height);
        EXPECT_EQ(kept.lineCount, fresh.lineCount);
        EXPECT_EQ(kept.fontSize, fresh.fontSize);
        EXPECT_EQ(kept.truncated, fresh.truncated);
        // An ASSERT, because the loop indexes both lists with the same counter.
        ASSERT_EQ(kept.quads.size(), fresh.quads.size());
        for (std::size_t q = 0; q < fresh.quads.size(); ++q) {
            EXPECT_EQ(kept.quads[q].rect, fresh.quads[q].rect) << q;
            EXPECT_EQ(kept.quads[q].uv, fresh.quads[q].uv) << q;
            EXPECT_EQ(kept.quads[q].color, fresh.quads[q].color) << q;
            EXPECT_EQ(kept.quads[q].outline, fresh.quads[q].outline) << q;
            EXPECT_EQ(kept.quads[q].face, fresh.quads[q].face) << q;
        }
        // Measured after both layouts, so a result left from an earlier text would show here as
        // well.
        EXPECT_EQ(layouter_.PreferredWidth(c.text, c.settings),
                  unused.PreferredWidth(c.text, c.settings));
        EXPECT_EQ(layouter_.PreferredHeight(c.text, c.settings),
                  unused.PreferredHeight(c.text, c.settings));
    }
}

// A rank label shows "-", then numbers. With its digits expected, their glyphs (fill and
// outline) are rendered with its first layout, and again when the window's scale changes, so
// that a change to any digit renders nothing and allocates nothing.
TEST_F(TextLayouterTest, TheCacheRendersTheExpectedCharactersWithItsFirstLayout) {
    constexpr std::string_view kDigits = "0123456789";
    TextSettings settings = Box(140, 130, 110);
    settings.bold = true;
    settings.outlineWidth = 6;
    TextLayoutCache cache(layouter_);
    // The same cache is used for both scales, so the second round shows that a new scale renders
    // the digits again.
    for (const float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        // The atlas keeps the glyphs of the previous scale, so only the increase is compared.
        const int before = atlas_.GlyphCount();
        cache.Get("-", settings, scale, kDigits);
        const int glyphs = atlas_.GlyphCount();
        // One dash and ten digits, each filled and outlined: 22 glyphs.
        EXPECT_EQ(glyphs - before, 2 + 2 * 10) << "the dash, and each digit, filled and outlined";
        for (const char* digit : {"3", "1", "0", "9", "7"}) {
            // Each digit differs from the text before it, so the call has to lay out again; it is
            // that new layout that must not allocate.
            const std::uint64_t made =
                Testing::AllocationsDuring([&] { cache.Get(digit, settings, scale, kDigits); });
            EXPECT_EQ(made, 0u) << digit;
            EXPECT_EQ(atlas_.GlyphCount(), glyphs) << digit;
            // One character gives two quads, its outline and its fill.
            EXPECT_EQ(cache.Get(digit, settings, scale, kDigits).quads.size(), 2u) << digit;
        }
    }
    // Without them, the first change renders its glyphs then.
    TextLayoutCache plain(layouter_);
    // Scale 2 was not used above. At 1 or 1.5 the digits would already be in the shared atlas and
    // nothing would be left to render.
    plain.Get("-", settings, 2);
    const int before = atlas_.GlyphCount();
    plain.Get("5", settings, 2);
    // The fill and the outline of "5", rendered only when it is first shown.
    EXPECT_EQ(atlas_.GlyphCount(), before + 2);
}

}  // namespace
