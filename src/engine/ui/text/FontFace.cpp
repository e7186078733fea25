/*
 * Looks up glyphs and metrics through HarfBuzz and draws bitmaps through FreeType, both reading
 * the same font bytes. Glyph numbers from GlyphFor therefore mean the same glyph in Advance and
 * Rasterize. HarfBuzz answers in design units, which are divided by the units per em to give ems,
 * while FreeType is set to a pixel size that stays set between calls. Rasterize changes that size
 * even though it is const.
 */
#include "engine/ui/text/FontFace.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/ui/text/FontFaceNative.h"

#include FT_GLYPH_H
#include FT_STROKER_H

namespace Engine {

// Users go before what they use, with the blob last. Each handle is tested because
// FontLibrary::Open can throw with only some of them set.
FontFace::Native::~Native() {
    if (font) hb_font_destroy(font);
    if (hbFace) hb_face_destroy(hbFace);
    if (face) FT_Done_Face(face);  // reads from the blob's bytes
    if (blob) hb_blob_destroy(blob);
}

FontFace::FontFace(std::unique_ptr<Native> native, std::string family, bool bold, int id)
    : native_(std::move(native)), family_(std::move(family)), bold_(bold), id_(id) {
    // With 1000 units per em, an ascender of 880 becomes 0.88 and a descender of -120 becomes
    // -0.12.
    hb_font_extents_t extents{};
    hb_font_get_h_extents(native_->font, &extents);
    const float unit = 1.0f / static_cast<float>(native_->unitsPerEm);
    ascender_ = static_cast<float>(extents.ascender) * unit;
    descender_ = static_cast<float>(extents.descender) * unit;
    lineGap_ = static_cast<float>(extents.line_gap) * unit;
}

// Defined here because unique_ptr needs the complete Native type to delete it.
FontFace::~FontFace() = default;

std::uint32_t FontFace::GlyphFor(char32_t character) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(native_->font, character, &glyph)) return 0;
    return glyph;
}

float FontFace::Advance(std::uint32_t glyph) const {
    return static_cast<float>(hb_font_get_glyph_h_advance(native_->font, glyph)) /
           static_cast<float>(native_->unitsPerEm);
}

namespace {

void Check(FT_Error error, const char* what, const std::string& family) {
    if (error != 0) {
        throw InvalidOperationException(
            fmt::format("FreeType could not {} for '{}' (error {}).", what, family, error));
    }
}

void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = left;
    out.top = top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        // FreeType may pad its rows to `pitch` bytes, so they are copied one by one into tightly
        // packed rows.
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * out.width, source,
                    static_cast<std::size_t>(out.width));
    }
}

}  // namespace

void FontFace::Rasterize(std::uint32_t glyph, float pixelSize, float outlineWidth,
                         GlyphBitmap& out) const {
    // Written as a negation so that NaN is refused too.
    if (!(pixelSize > 0)) {
        throw ArgumentOutOfRangeException(
            fmt::format("A glyph needs a positive pixel size, not {}.", pixelSize));
    }
    Native& native = *native_;
    const long size64 = std::lround(pixelSize * 64.0f);
    if (size64 != native.pixelSize64) {
        // At 72 dpi a point is one pixel, so 1/64 points are 1/64 pixels: 16.5 pixels gives 1056.
        Check(FT_Set_Char_Size(native.face, 0, size64, 72, 72), "set the size", family_);
        native.pixelSize64 = size64;
    }
    // Light hinting aligns stems vertically only, so the shaped advances stay true.
    Check(FT_Load_Glyph(native.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT), "load a glyph",
          family_);
    FT_GlyphSlot slot = native.face->glyph;
    if (outlineWidth <= 0) {
        Check(FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT), "render a glyph", family_);
        CopyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
        return;
    }
    FT_Glyph copy = nullptr;
    Check(FT_Get_Glyph(slot, &copy), "copy a glyph", family_);
    FT_Stroker stroker = nullptr;
    FT_Error error = FT_Stroker_New(native.library, &stroker);
    if (error == 0) {
        FT_Stroker_Set(stroker, std::lround(outlineWidth * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The last argument makes a successful call free the old glyph and store the new one in
        // `copy`; a failed call leaves `copy` as it was. Either way one glyph remains to be freed,
        // also before Check throws.
        error = FT_Glyph_Stroke(&copy, stroker, 1);
        FT_Stroker_Done(stroker);
    }
    if (error == 0) error = FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1);
    if (error != 0) {
        FT_Done_Glyph(copy);
        Check(error, "stroke a glyph", family_);
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(copy);
    CopyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, out);
    FT_Done_Glyph(copy);
}

}  // namespace Engine
