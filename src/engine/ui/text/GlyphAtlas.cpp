/*
 * Caches rendered glyphs and packs their bitmaps onto pages. Get looks up face, glyph, rounded
 * size and outline; on a miss the face draws into the reused `scratch_`, and Place copies the
 * coverage onto the last page. Glyphs fill a shelf from left to right, then a new shelf below it,
 * then a new page, and earlier pages receive no more. Placed bitmaps widen the page's dirty rows
 * until ClearDirty resets them.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {

// Empty pixels kept around each bitmap, so that bilinear sampling never reads a neighbour.
constexpr int kPadding = 1;

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    std::size_t hash = static_cast<std::size_t>(key.face);
    for (std::uint64_t part : {std::uint64_t{key.glyph}, std::uint64_t(std::uint32_t(key.size64)),
                               std::uint64_t(std::uint32_t(key.outline64))}) {
        hash = hash * 0x9E3779B97F4A7C15ull + part;
    }
    return hash;
}

GlyphAtlas::GlyphAtlas(AtlasFormat format, int pageSize) : format_(format), pageSize_(pageSize) {
    // From 16 up, the starting height in AddPage, max(pageSize / 4, 16), never exceeds the page
    // size.
    if (pageSize < 16) {
        throw ArgumentOutOfRangeException(
            fmt::format("A glyph atlas page must be at least 16 pixels wide, not {}.", pageSize));
    }
}

GlyphAtlas& GlyphAtlas::Shared() {
    return Runtime::Current().Static<GlyphAtlas>();
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, std::uint32_t glyph, float pixelSize,
                                  float outlineWidth) {
    // A size of 16.004 gives 1024.256, rounded to 1024, and shares the entry of size 16. Rasterize
    // gets the rounded size, so the bitmap does not depend on which request came first.
    const Key key{
        face.Id(), glyph, static_cast<std::int32_t>(std::lround(pixelSize * 64.0f)),
        outlineWidth > 0 ? static_cast<std::int32_t>(std::lround(outlineWidth * 64.0f)) : 0};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    face.Rasterize(glyph, static_cast<float>(key.size64) / 64.0f,
                   static_cast<float>(key.outline64) / 64.0f, scratch_);
    AtlasGlyph entry;
    entry.left = scratch_.left;
    entry.top = scratch_.top;
    Place(scratch_, entry);
    return glyphs_.emplace(key, entry).first->second;
}

void GlyphAtlas::ClearDirty(int page) {
    GlyphAtlasPage& cleared = pages_.at(static_cast<std::size_t>(page));
    cleared.dirty = false;
    cleared.dirtyTop = cleared.dirtyBottom = 0;
}

namespace {

// Rows [from, page.height) made empty: no coverage, white where the page stores colour.
void ClearRows(GlyphAtlasPage& page, int from) {
    const std::size_t row = static_cast<std::size_t>(page.width) * page.BytesPerPixel();
    // The width never changes, so new rows are appended and the existing pixels keep their places.
    page.pixels.resize(row * static_cast<std::size_t>(page.height), 0);
    if (page.format != AtlasFormat::Rgba8) return;
    // White under zero alpha keeps filtered glyph edges from darkening.
    for (std::size_t i = row * static_cast<std::size_t>(from); i < page.pixels.size(); i += 4) {
        page.pixels[i] = page.pixels[i + 1] = page.pixels[i + 2] = 255;
    }
}

}  // namespace

void GlyphAtlas::AddPage() {
    GlyphAtlasPage page;
    page.width = pageSize_;
    // A game's texts in one script take a tenth of a square page or so; the page grows for more.
    page.height = std::max(pageSize_ / 4, 16);
    page.format = format_;
    ClearRows(page, 0);
    page.dirty = true;
    page.dirtyBottom = page.height;
    pages_.push_back(std::move(page));
    shelfY_ = shelfHeight_ = shelfX_ = 0;
}

void GlyphAtlas::GrowLastPage(int rows) {
    GlyphAtlasPage& page = pages_.back();
    if (rows <= page.height) return;
    // Place has checked that `rows` is at most the page size, so the doubling ends. A 20-pixel
    // page starts with 16 rows and is clamped to 20, not 32.
    const int from = page.height;
    while (page.height < rows) page.height = std::min(page.height * 2, pageSize_);
    ClearRows(page, from);
    page.dirty = true;
    page.dirtyTop = 0;
    page.dirtyBottom = page.height;
}

void GlyphAtlas::Place(const GlyphBitmap& bitmap, AtlasGlyph& entry) {
    if (bitmap.width == 0 || bitmap.height == 0) return;
    const int width = bitmap.width + kPadding, height = bitmap.height + kPadding;
    // Counts padding on both sides, so a 1024-pixel page takes bitmaps up to 1022. Tested before
    // any shelf or page changes.
    if (width + kPadding > pageSize_ || height + kPadding > pageSize_) {
        throw ArgumentException(
            fmt::format("A glyph of {}x{} pixels does not fit a {}-pixel atlas page.", bitmap.width,
                        bitmap.height, pageSize_));
    }
    if (pages_.empty()) AddPage();
    if (shelfX_ + width + kPadding > pageSize_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        shelfX_ = 0;
    }
    if (shelfY_ + height + kPadding > pageSize_) AddPage();
    GrowLastPage(shelfY_ + height + kPadding);

    entry.page = static_cast<int>(pages_.size()) - 1;
    // On a fresh page a 10x12 bitmap lands at (1, 1) and moves `shelfX_` to 11; the next starts at
    // column 12, leaving column 11 empty.
    entry.x = shelfX_ + kPadding;
    entry.y = shelfY_ + kPadding;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    shelfX_ += width;
    if (height > shelfHeight_) shelfHeight_ = height;

    // Taken only now, because AddPage can move the pages and GrowLastPage their pixels.
    GlyphAtlasPage& page = pages_.back();
    const int bytes = page.BytesPerPixel();
    for (int row = 0; row < bitmap.height; ++row) {
        const std::uint8_t* source =
            bitmap.coverage.data() + static_cast<std::size_t>(row) * bitmap.width;
        std::uint8_t* target =
            page.pixels.data() +
            (static_cast<std::size_t>(entry.y + row) * pageSize_ + entry.x) * bytes;
        for (int column = 0; column < bitmap.width; ++column) {
            // Coverage goes into the last byte of a pixel: alpha at offset 3 for Rgba8, the only
            // byte for Alpha8.
            target[column * bytes + bytes - 1] = source[column];
        }
    }
    // A dirty page's range is widened to include this bitmap; a clean page starts a new range.
    page.dirtyTop = page.dirty ? std::min(page.dirtyTop, entry.y) : entry.y;
    page.dirtyBottom = std::max(page.dirty ? page.dirtyBottom : 0, entry.y + bitmap.height);
    page.dirty = true;
}

}  // namespace Engine
