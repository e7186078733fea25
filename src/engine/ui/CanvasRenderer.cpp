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

// A texture for each page of the run's glyph atlas, over the page's own pixels: coverage pages
// as single-channel textures drawn white. A page that changes sends the rows that did, straight
// from the page; no copy of it is made for the upload, nor held. A page that has grown gets a
// texture of its new size.
struct GlyphPageTextures {
    std::vector<std::shared_ptr<Texture>> pages;

    const Texture* Page(int index) {
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        if (index < 0 || index >= static_cast<int>(atlas.Pages().size())) return nullptr;
        const auto at = static_cast<std::size_t>(index);
        const GlyphAtlasPage& page = atlas.Pages()[at];
        if (pages.size() <= at) pages.resize(at + 1);
        if (!pages[at] || pages[at]->Height() != page.height) {
            const TexelFormat format =
                page.format == AtlasFormat::Alpha8 ? TexelFormat::Coverage8 : TexelFormat::Rgba8;
            pages[at] = Texture::FromView(page.width, page.height, format, [at] {
                return std::span<const std::uint8_t>(GlyphAtlas::Shared().Pages().at(at).pixels);
            });
            atlas.ClearDirty(index);
        } else if (page.dirty) {
            pages[at]->MarkRowsChanged(page.dirtyTop, page.dirtyBottom);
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
        // Page uv count rows from the top, in the atlas's page size; textures count them from the
        // bottom, in the rows the page holds.
        float rows = 1;
        if (item.glyphPage >= 0 && texture) {
            rows = static_cast<float>(GlyphAtlas::Shared().PageSize()) /
                   static_cast<float>(texture->Height());
        }
        for (std::size_t i = 0; i < item.vertexCount; ++i) {
            const UiVertex& v = list.vertices[item.firstVertex + i];
            const glm::vec2 uv = item.glyphPage >= 0 ? glm::vec2(v.uv.x, 1 - v.uv.y * rows) : v.uv;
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
