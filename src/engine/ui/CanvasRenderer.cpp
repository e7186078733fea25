#include "engine/ui/CanvasRenderer.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Engine {
namespace {

// Canvases drawn with a camera are those in its space; everything else is an overlay.
bool BelongsTo(const Canvas& canvas, const Camera* camera) {
    const Canvas& root = *canvas.RootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) return false;
    const Camera* own =
        root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
    return own == camera;
}

// The RGBA pixels of a page of the run's glyph atlas: coverage pages become white with the
// coverage as alpha.
Image PageRgba(std::size_t index) {
    const GlyphAtlasPage& page = GlyphAtlas::Shared().Pages().at(index);
    Image rgba(page.width, page.height);
    const std::size_t count = static_cast<std::size_t>(page.width) * page.height;
    const bool alphaOnly = page.format == AtlasFormat::Alpha8;
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            rgba.pixels[i * 4 + static_cast<std::size_t>(c)] =
                alphaOnly ? (c == 3 ? page.pixels[i] : 255)
                          : page.pixels[i * 4 + static_cast<std::size_t>(c)];
        }
    }
    return rgba;
}

// A texture for each page of the run's glyph atlas, sent again whole once the page is dirty. A
// page changes only when new glyphs come, rarely once a run has warmed up, so its RGBA form is
// made for each upload and not held in between.
struct GlyphPageTextures {
    std::vector<std::shared_ptr<Texture>> pages;

    const Texture* Page(int index) {
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        if (index < 0 || index >= static_cast<int>(atlas.Pages().size())) return nullptr;
        const auto at = static_cast<std::size_t>(index);
        const GlyphAtlasPage& page = atlas.Pages()[at];
        if (pages.size() <= at) pages.resize(at + 1);
        if (!pages[at]) {
            pages[at] = Texture::FromSource(page.width, page.height, [at] { return PageRgba(at); });
            atlas.ClearDirty(index);
        } else if (page.dirty) {
            pages[at]->Invalidate();
            atlas.ClearDirty(index);
        }
        return pages[at].get();
    }
};

void Draw(const CanvasDrawList& list, SpriteBatch& batch, std::vector<SpriteVertex>& scratch) {
    GlyphPageTextures* glyphs = nullptr;
    for (const UiDrawBatch& item : list.batches) {
        scratch.clear();
        const Texture* texture = item.texture;
        if (item.glyphPage >= 0) {
            if (!glyphs) glyphs = &Runtime::Current().Static<GlyphPageTextures>();
            texture = glyphs->Page(item.glyphPage);
        }
        for (std::size_t i = 0; i < item.vertexCount; ++i) {
            const UiVertex& v = list.vertices[item.firstVertex + i];
            // Page uv count rows from the top; textures count them from the bottom.
            const glm::vec2 uv = item.glyphPage >= 0 ? glm::vec2(v.uv.x, 1 - v.uv.y) : v.uv;
            scratch.push_back({v.position, uv, v.color});
        }
        switch (item.kind) {
            case UiDrawBatch::Kind::Draw:
                if (item.clip) batch.PushClipRect(item.clipRect);
                batch.DrawQuads(texture, scratch);
                if (item.clip) batch.PopClipRect();
                break;
            case UiDrawBatch::Kind::StencilPush: {
                bool visible = false;
                for (auto& v : scratch) {
                    visible = visible || v.color.a > 0;
                }
                if (item.clip) batch.PushClipRect(item.clipRect);
                if (visible) batch.DrawQuads(texture, scratch);
                // The shape marks the stencil whatever its colour; only its texture's alpha counts.
                for (auto& v : scratch) v.color.a = 1;
                batch.BeginMask();
                batch.DrawQuads(texture, scratch);
                batch.EndMask();
                if (item.clip) batch.PopClipRect();
                break;
            }
            case UiDrawBatch::Kind::StencilPop: batch.PopMask(); break;
        }
    }
}

}  // namespace

void DrawCanvases(Camera* camera, SpriteBatch& batch) {
    static thread_local std::vector<SpriteVertex> scratch;
    static thread_local std::vector<Canvas*> canvases;
    Canvas::AllInDrawingOrder(canvases);
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled() && BelongsTo(*canvas, camera))
            Draw(canvas->DrawList(), batch, scratch);
    }
}

}  // namespace Engine
