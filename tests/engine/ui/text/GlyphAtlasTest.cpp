/*
 * Checks that the atlas renders each combination of glyph, size and outline once, stores its
 * bitmap where the returned entry says, and makes room by growing a page or opening another. The
 * tests ask for glyphs through Get and then inspect Pages() directly: pixels, size and the dirty
 * range that marks what has to be uploaded. ClearDirty plays the part of an upload, so that a
 * later change can be seen. Faces come from the suite's font library, while each test creates its
 * own atlas to start empty.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/ui/text/TextFixture.h"

using namespace Engine;

namespace {

class GlyphAtlasTest : public Testing::TextFixture {
protected:
    const FontFace& Face() { return Fonts().FaceFor("ja", false); }
    // Gives the glyph's index in the Japanese face; it means nothing in another face, so it has to
    // be passed along with Face().
    std::uint32_t Glyph(char32_t c) { return Face().GlyphFor(c); }
};

TEST_F(GlyphAtlasTest, EachGlyphSizeAndOutlineIsRenderedOnce) {
    GlyphAtlas atlas;
    const AtlasGlyph first = atlas.Get(Face(), Glyph(U'日'), 40, 0);
    EXPECT_EQ(atlas.GlyphCount(), 1);
    EXPECT_GT(first.width, 20);
    EXPECT_GT(first.height, 20);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    EXPECT_TRUE(atlas.Pages()[0].dirty);
    // Without this the page would still be dirty from the first glyph, and the check after the
    // second Get would prove nothing.
    atlas.ClearDirty(0);

    const AtlasGlyph again = atlas.Get(Face(), Glyph(U'日'), 40, 0);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    EXPECT_EQ(atlas.GlyphCount(), 1);
    EXPECT_FALSE(atlas.Pages()[0].dirty) << "nothing new to upload";

    const AtlasGlyph bigger = atlas.Get(Face(), Glyph(U'日'), 80, 0);
    const AtlasGlyph outlined = atlas.Get(Face(), Glyph(U'日'), 40, 2);
    // Size 40, size 80, and size 40 with an outline of 2 are three separate entries.
    EXPECT_EQ(atlas.GlyphCount(), 3);
    EXPECT_NEAR(bigger.height, 2 * first.height, 2);
    // The outline adds 2 pixels on each side, so 4 to the width.
    EXPECT_NEAR(outlined.width, first.width + 4, 1);
    EXPECT_TRUE(atlas.Pages()[0].dirty);

    // The space is empty and takes no room.
    EXPECT_EQ(atlas.Get(Face(), Glyph(U' '), 40, 0).width, 0);
}

TEST_F(GlyphAtlasTest, BitmapsLandWhereTheirEntriesSayInEitherFormat) {
    for (AtlasFormat format : {AtlasFormat::Alpha8, AtlasFormat::Rgba8}) {
        GlyphAtlas atlas(format, 256);
        GlyphBitmap bitmap;
        // Rendered straight from the face as the reference for what the atlas should have stored.
        Face().Rasterize(Glyph(U'あ'), 30, 0, bitmap);
        atlas.Get(Face(), Glyph(U'日'), 30, 0);  // something before it
        const AtlasGlyph entry = atlas.Get(Face(), Glyph(U'あ'), 30, 0);
        // Taken after the last Get, because adding a glyph can change the list of pages or a
        // page's pixels.
        const GlyphAtlasPage& page = atlas.Pages()[static_cast<std::size_t>(entry.page)];
        const int bytes = page.BytesPerPixel();
        ASSERT_EQ(entry.width, bitmap.width);
        ASSERT_EQ(entry.height, bitmap.height);
        int mismatches = 0;
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                const std::uint8_t* pixel =
                    &page.pixels[((entry.y + y) * page.width + entry.x + x) * bytes];
                // Coverage is in a pixel's last byte: alpha in Rgba8, and the only byte in Alpha8.
                if (pixel[bytes - 1] != bitmap.coverage[y * bitmap.width + x]) ++mismatches;
                // In Rgba8 the colour is white throughout, and only alpha carries the shape.
                if (bytes == 4 && (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255)) {
                    ++mismatches;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// A page holds a quarter of its rows at first and doubles them as its shelves fill: what it held
// stays where it was, and the page is sent whole again.
TEST_F(GlyphAtlasTest, APageGrowsItsRowsAsItFillsAndKeepsWhatItHeld) {
    GlyphAtlas atlas(AtlasFormat::Alpha8, 256);
    const AtlasGlyph first = atlas.Get(Face(), Glyph(U'日'), 48, 0);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    EXPECT_EQ(atlas.Pages()[0].width, 256);
    // A quarter of 256.
    EXPECT_EQ(atlas.Pages()[0].height, 64);
    // Copies the first glyph's rectangle row by row, so its pixels can be compared before and
    // after the page grows, even if their storage has moved.
    const auto glyphRows = [&first](const GlyphAtlasPage& page) {
        std::vector<std::uint8_t> rows;
        for (int y = first.y; y < first.y + first.height; ++y) {
            const auto row = page.pixels.begin() + y * page.width;
            rows.insert(rows.end(), row + first.x, row + first.x + first.width);
        }
        return rows;
    };
    const std::vector<std::uint8_t> before = glyphRows(atlas.Pages()[0]);
    atlas.ClearDirty(0);
    int bottom = 0;
    for (char32_t c : std::u32string(U"本語の文章です中的句子很长한국어")) {
        const AtlasGlyph entry = atlas.Get(Face(), Glyph(c), 48, 0);
        // Glyphs that went to another page say nothing about how tall this one has to be.
        if (entry.page == 0) bottom = std::max(bottom, entry.y + entry.height);
    }
    const GlyphAtlasPage& page = atlas.Pages()[0];
    EXPECT_GT(page.height, 64);
    EXPECT_LE(page.height, 256);
    EXPECT_GE(page.height, bottom);
    EXPECT_EQ(page.pixels.size(), static_cast<std::size_t>(page.width * page.height));
    EXPECT_TRUE(page.dirty);
    EXPECT_EQ(page.dirtyTop, 0) << "sent whole once grown";
    // The dirty range covers the rows from 0 to the full new height, though the new glyphs touched
    // only some of them.
    EXPECT_EQ(page.dirtyBottom, page.height);
    EXPECT_EQ(glyphRows(page), before) << "the first glyph is as it was";
    // The entry made before the growth is still found and still points to the same row.
    EXPECT_EQ(atlas.Get(Face(), Glyph(U'日'), 48, 0).y, first.y);
}

TEST_F(GlyphAtlasTest, FullPagesOpenNewOnesWithoutOverlap) {
    GlyphAtlas atlas(AtlasFormat::Alpha8, 128);
    // The characters must all differ: a repeated one would return the same entry and look like an
    // overlap below.
    const std::u32string text = U"日本語の文章です中的句子很长한국어";
    std::vector<AtlasGlyph> entries;
    for (char32_t c : text) entries.push_back(atlas.Get(Face(), Glyph(c), 48, 0));
    // Seventeen ideographs, kana and syllables at size 48 do not fit in 128 x 128 pixels.
    EXPECT_GT(atlas.Pages().size(), 1u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const AtlasGlyph& a = entries[i];
        EXPECT_LE(a.x + a.width, 128);
        EXPECT_LE(a.y + a.height, 128);
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const AtlasGlyph& b = entries[j];
            // Two entries are apart if they are on different pages, or if one ends at or before
            // the other's start in x or in y. Touching edges are allowed.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // A glyph larger than a page would not fit on a new one either, so the atlas throws instead of
    // opening pages.
    EXPECT_THROW(atlas.Get(Face(), Glyph(U'日'), 400, 0), ArgumentException);
}

}  // namespace
