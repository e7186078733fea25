#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/text/FontFace.h"

namespace Engine {

// How an atlas page stores a pixel: coverage alone, or white with coverage as alpha.
enum class AtlasFormat { Alpha8, Rgba8 };

// One page of the atlas: rows from the top, `BytesPerPixel()` bytes a pixel, tightly packed. A
// page is the atlas's page size wide; it holds a quarter of that in rows at first and doubles
// them as its shelves fill, up to a square. The renderer uploads a page while it is dirty, rows
// [dirtyTop, dirtyBottom) of it, then clears the flag; a page that has grown is dirty throughout.
struct GlyphAtlasPage {
    int width = 0;
    int height = 0;
    AtlasFormat format = AtlasFormat::Alpha8;
    std::vector<std::uint8_t> pixels;
    bool dirty = false;
    int dirtyTop = 0;
    int dirtyBottom = 0;

    int BytesPerPixel() const { return format == AtlasFormat::Rgba8 ? 4 : 1; }
};

// Where a glyph's bitmap sits in the atlas, in page pixels, and how it is placed against the pen
// (as GlyphBitmap). An empty glyph (a space) has width and height 0. Texture coordinates made
// from it count in the page size (PageSize()) across and down, whatever rows the page holds yet.
struct AtlasGlyph {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// Glyph bitmaps of every face, size and outline, packed in shelves onto square pages. One a
// runtime (Shared()), so that every text shares the pages. Nothing is evicted: what a game shows is
// a bounded set of glyphs.
class GlyphAtlas {
public:
    explicit GlyphAtlas(AtlasFormat format = AtlasFormat::Alpha8, int pageSize = 1024);

    static GlyphAtlas& Shared();

    // The glyph at `pixelSize` pixels to the em (rounded to 1/64), outlined by `outlineWidth`
    // pixels when positive; rendered and packed on first request. A glyph larger than a page
    // throws ArgumentException. The reference holds until the next call.
    const AtlasGlyph& Get(const FontFace& face, std::uint32_t glyph, float pixelSize,
                          float outlineWidth);

    AtlasFormat Format() const { return format_; }
    int PageSize() const { return pageSize_; }
    const std::vector<GlyphAtlasPage>& Pages() const { return pages_; }
    void ClearDirty(int page);
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct Key {
        int face;
        std::uint32_t glyph;
        std::int32_t size64;
        std::int32_t outline64;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    void Place(const GlyphBitmap& bitmap, AtlasGlyph& entry);
    void AddPage();
    // Doubles the last page's rows until `rows` (at most the page size) fit.
    void GrowLastPage(int rows);

    AtlasFormat format_;
    int pageSize_;
    std::vector<GlyphAtlasPage> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    GlyphBitmap scratch_;
    // The open shelf on the last page: its top row, height, and the next free column.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
};

}  // namespace Engine
