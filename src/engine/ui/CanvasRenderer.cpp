#include "engine/ui/CanvasRenderer.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"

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

void Draw(const CanvasDrawList& list, SpriteBatch& batch, std::vector<SpriteVertex>& scratch) {
    for (const UiDrawBatch& item : list.batches) {
        scratch.clear();
        for (std::size_t i = 0; i < item.vertexCount; ++i) {
            const UiVertex& v = list.vertices[item.firstVertex + i];
            scratch.push_back({v.position, v.uv, v.color});
        }
        switch (item.kind) {
            case UiDrawBatch::Kind::Draw:
                if (item.clip) batch.PushClipRect(item.clipRect);
                batch.DrawQuads(item.texture, scratch);
                if (item.clip) batch.PopClipRect();
                break;
            case UiDrawBatch::Kind::StencilPush: {
                bool visible = false;
                for (auto& v : scratch) {
                    visible = visible || v.color.a > 0;
                }
                if (item.clip) batch.PushClipRect(item.clipRect);
                if (visible) batch.DrawQuads(item.texture, scratch);
                // The shape marks the stencil whatever its colour; only its texture's alpha counts.
                for (auto& v : scratch) v.color.a = 1;
                batch.BeginMask();
                batch.DrawQuads(item.texture, scratch);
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
    for (Canvas* canvas : Canvas::AllInDrawingOrder()) {
        if (canvas->IsActiveAndEnabled() && BelongsTo(*canvas, camera))
            Draw(canvas->DrawList(), batch, scratch);
    }
}

}  // namespace Engine
