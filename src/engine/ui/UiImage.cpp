/*
 * Picks the sprite an image shows and builds the quads for it. A change of sprite prefetches its
 * picture and marks vertices and layout dirty; PopulateMesh then takes the active sprite and hands
 * it to the builder for the image's type. Addresses and atlases are asked for only while the image
 * is active, and OnEnable makes up for requests skipped before that. Atlas answers come through a
 * callback, which checks that it is still wanted. RawImage is the simpler case, with one quad from
 * a texture and a uv rectangle.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine {
namespace {

// In the order of UiImage::Type, so that an entry's index equals the enumerator's value; a new
// type must take the same place in both. The fill methods below follow FillMethod in the same way.
constexpr std::string_view kTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::string_view kFillMethods[] = {"Horizontal", "Vertical", "Radial360"};
// A tiled image stops adding tiles here rather than fill memory with a tiny sprite.
constexpr int kMaxTiles = 4096;

// The uv of a point given in a sprite's pixels; the whole texture without a sprite.
glm::vec2 Uv(const Sprite* s, glm::vec2 pixel) {
    // Without a sprite the point passes through unchanged, so callers use a size of 1 to span 0 to
    // 1. A sprite with no texture size is divided by its own size: pixel 16 of 64 gives 0.25. The
    // lower bound of 1 keeps an empty sprite from dividing by zero.
    if (!s || s->textureSize.x <= 0) return s ? pixel / glm::max(s->Size(), glm::vec2(1)) : pixel;
    return s->Uv(pixel);
}

// Takes four free corners, which the radial fill needs and AddQuad, limited to upright rectangles,
// can't give.
void Push(UiMesh& mesh, const std::array<glm::vec2, 4>& positions,
          const std::array<glm::vec2, 4>& uvs, Color color) {
    for (int i = 0; i < 4; ++i) mesh.vertices.push_back({positions[i], uvs[i], color});
}

}  // namespace

const Sprite* UiImage::ActiveSprite() const {
    if (override_) return override_.get();
    if (assigned_) return assigned_.get();
    // Once an atlas is named, its result counts even while null, so the address is no fallback for
    // an atlas still awaited.
    if (!atlas.empty()) return fromAtlas_.get();
    return sprite.Loaded();
}

void UiImage::PrefetchPicture() const {
    // A picture let go of until shown decodes while the frame is laid out, not when it is drawn;
    // an image out of sight leaves it be.
    const Sprite* s = IsActiveAndEnabled() ? ActiveSprite() : nullptr;
    if (s && s->texture) s->texture->Prefetch();
}

// Layout is marked as well because the preferred size is the sprite's size. SetType and
// SetFillAmount leave that size alone and so mark only the vertices.
void UiImage::Changed() {
    PrefetchPicture();
    SetVerticesDirty();
    SetLayoutDirty();
}

void UiImage::SetSprite(std::shared_ptr<const Sprite> value) {
    if (assigned_ == value) return;
    assigned_ = std::move(value);
    Changed();
}

void UiImage::SetSpriteAddress(std::string address) {
    sprite.SetAddress(std::move(address));
    // Called to start the load, with the result unused: ActiveSprite reads it through Loaded. An
    // inactive image leaves this to OnEnable.
    if (IsActiveAndEnabled() && sprite.HasAddress()) sprite.Get();
    Changed();
}

void UiImage::SetAtlasSprite(std::string atlasTag, std::string name) {
    atlas = std::move(atlasTag);
    spriteName = std::move(name);
    // Dropped at once so that the old sprite isn't drawn under the new name, and so that OnEnable
    // sees there is still a sprite to bind.
    fromAtlas_.reset();
    if (IsActiveAndEnabled()) BindAtlas();
    Changed();
}

void UiImage::BindAtlas() {
    if (atlas.empty() || spriteName.empty()) return;
    // Each binding takes a new number. If request 1 is still open when request 2 is made, the
    // answer to 1 finds 2 in `atlasRequest_` and is ignored. The handle covers an image destroyed
    // in the meantime.
    const int request = ++atlasRequest_;
    SpriteAtlasManager::Current().Request(atlas, [self = Handle<UiImage>(this), request,
                                                  name = spriteName](const SpriteAtlas& found) {
        UiImage* image = self.Get();
        if (!image || image->atlasRequest_ != request) return;
        image->fromAtlas_ = found.GetSprite(name);
        if (!image->fromAtlas_) {
            Log::Warning("{}: the atlas '{}' has no sprite '{}'.", image->Name(), found.Tag(),
                         name);
        }
        image->Changed();
    });
}

void UiImage::SetOverrideSprite(std::shared_ptr<const Sprite> value) {
    if (override_ == value) return;
    override_ = std::move(value);
    Changed();
}

void UiImage::SetType(Type value) {
    if (type == value) return;
    type = value;
    SetVerticesDirty();
}

void UiImage::SetFillAmount(float amount) {
    // Clamped before comparing, so 1.5 on an already full image changes nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount == amount) return;
    fillAmount = amount;
    SetVerticesDirty();
}

void UiImage::SetNativeSize() {
    const Sprite* s = ActiveSprite();
    if (!s) return;
    LayoutRect& rect = Rect();
    // The anchors are brought together first, so that the size delta alone sets the size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(s->Size());
}

float UiImage::PreferredWidth() const {
    const Sprite* s = ActiveSprite();
    return s ? s->Size().x : 0;
}

float UiImage::PreferredHeight() const {
    const Sprite* s = ActiveSprite();
    return s ? s->Size().y : 0;
}

const Texture* UiImage::MainTexture() const {
    const Sprite* s = ActiveSprite();
    return s ? s->texture.get() : nullptr;
}

void UiImage::OnEnable() {
    // The address is loaded only when no atlas is named, since ActiveSprite would not reach it
    // otherwise.
    if (sprite.HasAddress() && atlas.empty() && !sprite.Loaded()) sprite.Get();
    if (!fromAtlas_) BindAtlas();
    Graphic::OnEnable();
    PrefetchPicture();
}

// Shrinks one side to the sprite's shape and shares out the spare room by the pivot. A 200 by 100
// sprite in a 100 by 100 rectangle has ratio 2 against 1, so the height becomes 50 and a pivot of
// 0.5 moves it up by 25. Empty sprites and flat rectangles return early, before any division by
// their sizes.
LocalRect UiImage::DrawingRect(const Sprite* s) const {
    LocalRect r = Rect().Rect();
    if (!preserveAspect || !s || s->Size().x <= 0 || s->Size().y <= 0 || r.height <= 0) return r;
    const float spriteRatio = s->Size().x / s->Size().y;
    const glm::vec2 pivot = Rect().Pivot();
    if (spriteRatio > r.width / r.height) {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

// Only Simple and Filled go through DrawingRect; the other types cover the whole rectangle even
// with `preserveAspect` set. Sliced without a border and Tiled without a sprite fall back to one
// stretched quad.
void UiImage::PopulateMesh(UiMesh& mesh) {
    const Sprite* s = ActiveSprite();
    const LocalRect rect = Rect().Rect();
    switch (type) {
        case Type::Simple: Simple(mesh, DrawingRect(s), s); return;
        case Type::Sliced:
            if (s && s->HasBorder()) {
                Sliced(mesh, rect, *s, false);
            } else {
                Simple(mesh, rect, s);
            }
            return;
        case Type::Tiled:
            if (s) {
                Tiled(mesh, rect, *s);
            } else {
                Simple(mesh, rect, s);
            }
            return;
        case Type::Filled: Filled(mesh, DrawingRect(s), s); return;
    }
}

void UiImage::Simple(UiMesh& mesh, const LocalRect& rect, const Sprite* s) const {
    const glm::vec2 size = s ? s->Size() : glm::vec2(1);
    mesh.AddQuad(rect.Min(), rect.Max(), Uv(s, {0, 0}), Uv(s, size), color);
}

namespace {

// Covers [min, max] with copies of the uv span [uvMin, uvMax], each `tile` units big, from the
// lower left; the last row and column are cut short, their uv with them.
void Tile(UiMesh& mesh, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
          glm::vec2 tile, Color color) {
    // A tile size of zero or less would never carry the loops below to their end.
    if (tile.x <= 0 || tile.y <= 0 || max.x <= min.x || max.y <= min.y) return;
    int tiles = 0;
    for (float y = min.y; y < max.y && tiles < kMaxTiles; y += tile.y) {
        const float y1 = std::min(y + tile.y, max.y);
        // The uv is cut in the same proportion as the tile, so the picture is cropped rather than
        // squeezed. With tiles of 64 over a span of 100, the second covers 36 and takes 36/64 =
        // 0.5625 of the uv span.
        const float v1 = uvMin.y + (uvMax.y - uvMin.y) * (y1 - y) / tile.y;
        // Both loops test the count, so the cap holds across the whole area and not per row.
        for (float x = min.x; x < max.x && tiles < kMaxTiles; x += tile.x, ++tiles) {
            const float x1 = std::min(x + tile.x, max.x);
            const float u1 = uvMin.x + (uvMax.x - uvMin.x) * (x1 - x) / tile.x;
            mesh.AddQuad({x, y}, {x1, y1}, uvMin, {u1, v1}, color);
        }
    }
}

}  // namespace

void UiImage::Sliced(UiMesh& mesh, const LocalRect& rect, const Sprite& s, bool tiled) const {
    // Borders shrink alike when the rectangle is smaller than both together.
    const glm::vec4 b = s.border;  // left, bottom, right, top
    // Borders of 30 and 30 in a width of 40 give 40/60, so each is drawn 20 wide and the middle
    // vanishes. The two axes shrink independently.
    const float fx = b.x + b.z > rect.width ? rect.width / (b.x + b.z) : 1;
    const float fy = b.y + b.w > rect.height ? rect.height / (b.y + b.w) : 1;
    const float xs[4] = {rect.x, rect.x + b.x * fx, rect.x + rect.width - b.z * fx,
                         rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y * fy, rect.y + rect.height - b.w * fy,
                         rect.y + rect.height};
    const glm::vec2 size = s.Size();
    // These stay in unshrunk sprite pixels and pair by index with the positions above, so a
    // shrunken border still shows its whole picture.
    const float us[4] = {0, b.x, size.x - b.z, size.x};
    const float vs[4] = {0, b.y, size.y - b.w, size.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const bool centre = i == 1 && j == 1;
            // `fillCenter` matters only for Sliced; a tiled image draws its centre regardless.
            if (centre && !fillCenter && !tiled) continue;
            // Skips parts with no area, such as the column of a zero border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec2 uvMin = Uv(&s, {us[i], vs[j]}), uvMax = Uv(&s, {us[i + 1], vs[j + 1]});
            if (centre && tiled) {
                // A sprite pixel is one unit, so the tile is the centre part's size in pixels.
                Tile(mesh, {xs[1], ys[1]}, {xs[2], ys[2]}, uvMin, uvMax,
                     {us[2] - us[1], vs[2] - vs[1]}, color);
            } else {
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uvMin, uvMax, color);
            }
        }
    }
}

void UiImage::Tiled(UiMesh& mesh, const LocalRect& rect, const Sprite& s) const {
    // With a border, only the centre repeats; the edges are stretched as in a sliced image.
    if (s.HasBorder()) {
        Sliced(mesh, rect, s, true);
        return;
    }
    Tile(mesh, rect.Min(), rect.Max(), Uv(&s, {0, 0}), Uv(&s, s.Size()), s.Size(), color);
}

void UiImage::Filled(UiMesh& mesh, const LocalRect& rect, const Sprite* s) const {
    // Clamped again because `fillAmount` is a public field and can be set without SetFillAmount.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const glm::vec2 uv0 = Uv(s, {0, 0}), uv1 = Uv(s, s ? s->Size() : glm::vec2(1));
    if (fillMethod != FillMethod::Radial360) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 min = rect.Min(), max = rect.Max(), uvMin = uv0, uvMax = uv1;
        // Position and uv are cut alike, which uncovers the picture instead of squashing it. At
        // 0.25 from origin 0, a 200 wide rectangle draws its first 50 units with the first quarter
        // of the uv. Any other origin keeps the far end fixed.
        if (fillOrigin == 0) {
            max[axis] = min[axis] + (max[axis] - min[axis]) * amount;
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * amount;
        } else {
            min[axis] = max[axis] - (max[axis] - min[axis]) * amount;
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * amount;
        }
        mesh.AddQuad(min, max, uvMin, uvMax, color);
        return;
    }
    // Radial: a sweep of amount * 360 degrees about the centre, from the origin's side. Each of
    // the four quarters around the centre shows the part of the sweep inside it as one quad:
    // the centre, where the sweep enters and leaves the quarter, and its corner when the sweep
    // passes it (else the last point twice).
    const glm::vec2 centre = rect.Center(), half = rect.Size() / 2.0f;
    const glm::vec2 uvCentre = (uv0 + uv1) / 2.0f, uvHalf = (uv1 - uv0) / 2.0f;
    // Maps a point of the square from -1 to 1 onto the rectangle and the uv span together, so the
    // picture stays in place as the sweep moves.
    auto at = [&](glm::vec2 n, glm::vec2& position, glm::vec2& uv) {
        position = centre + n * half;
        uv = uvCentre + n * uvHalf;
    };
    auto edge = [](float degrees) {
        const float radians = glm::radians(degrees);
        const glm::vec2 d{std::cos(radians), std::sin(radians)};
        // Pushes the direction out to the square's border: 30 degrees is (0.866, 0.5) and becomes
        // (1, 0.577). The larger part of a unit direction is at least about 0.707, so the divisor
        // can't be zero.
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    // Angles run counterclockwise from the right, hence 270 for the bottom. An origin outside 0 to
    // 3 is clamped to keep the index in range.
    const float start = std::array<float, 4>{270, 0, 90, 180}[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360;
    // A clockwise sweep ends at the start angle rather than beginning there, which keeps `from` at
    // or below `to` in both directions.
    const float from = fillClockwise ? start - sweep : start;
    const float to = fillClockwise ? start : start + sweep;
    const glm::vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int q = 0; q < 4; ++q) {
        // The sweep may reach from -360 up to 630 degrees, so each quarter is also tried one turn
        // back and one ahead. From the top, clockwise at 0.5, it runs from -90 to 90: quarter 0
        // matches as it is, and quarter 3, at 270, matches one turn back.
        for (int k = -1; k <= 1; ++k) {
            const float base = static_cast<float>(q * 90 + k * 360);
            const float lo = std::max(from, base), hi = std::min(to, base + 90);
            // Drops quarters the sweep misses, where the difference is negative, along with
            // slivers too thin to see.
            if (hi - lo <= 1e-4f) continue;
            std::array<glm::vec2, 4> p, uv;
            at({0, 0}, p[0], uv[0]);
            at(edge(lo), p[1], uv[1]);
            // Corners lie at 45 degrees into a quarter whatever the rectangle's shape, because the
            // angles are taken on the square before it is stretched.
            if (lo < base + 45 && hi > base + 45) {
                at(corners[q], p[2], uv[2]);
            } else {
                at(edge(hi), p[2], uv[2]);
            }
            at(edge(hi), p[3], uv[3]);
            Push(mesh, p, uv, color);
        }
    }
}

// Sprites given in code, as the assigned or override sprite, are not among the described fields;
// the address and the atlas names are.
void UiImage::DescribeFields(FieldVisitor& fields) {
    Graphic::DescribeFields(fields);
    fields.Field("sprite", sprite);
    fields.Field("atlas", atlas);
    fields.Field("spriteName", spriteName);
    fields.Field("imageType", type, kTypes);
    fields.Field("fillCenter", fillCenter);
    fields.Field("fillMethod", fillMethod, kFillMethods);
    fields.Field("fillAmount", fillAmount);
    fields.Field("fillClockwise", fillClockwise);
    fields.Field("fillOrigin", fillOrigin);
    fields.Field("preserveAspect", preserveAspect);
}

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    texture = std::move(value);
    // Vertices alone are marked, as a RawImage reports no preferred size to a layout.
    SetVerticesDirty();
}

void RawImage::SetUvRect(glm::vec4 value) {
    uvRect = value;
    SetVerticesDirty();
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    const LocalRect r = Rect().Rect();
    // The far corner is the start plus the size, unclamped, so (1, 0, -1, 1) runs u from 1 to 0
    // and mirrors the picture.
    mesh.AddQuad(r.Min(), r.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                 color);
}

void RawImage::DescribeFields(FieldVisitor& fields) {
    Graphic::DescribeFields(fields);
    fields.Field("uvRect", uvRect);
}

}  // namespace Engine
