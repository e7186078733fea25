/*
 * Turns the graphics listed by a canvas into raycast hits for one pointer position. Raycast walks
 * the list once, drops each graphic that fails a test and appends a hit for each one left; it
 * neither clears nor sorts the results it is given. SortOrderPriority ranks the raycaster
 * separately, by the render mode of the root canvas.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void GraphicRaycaster::Raycast(const PointerEventData& pointer,
                               std::vector<RaycastResult>& results) {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled() || canvas->renderMode == RenderMode::WorldSpace)
        return;
    // Layer and order come from the canvas that SortingCanvas picks, while the graphics come from
    // this one.
    const Canvas& sorting = canvas->SortingCanvas();
    for (const Handle<Graphic>& handle : canvas->Graphics()) {
        Graphic* graphic = handle.Get();
        if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled() ||
            graphic->Depth() < 0)
            continue;
        // The alphas are multiplied, so either one being 0 is enough to skip the graphic.
        if (ignoreInvisible && graphic->FadeColor().a * graphic->color.a <= 0) continue;
        if (!graphic->ContainsScreenPoint(pointer.position)) continue;
        if (!CanvasGroup::BlocksRaycastsAbove(graphic->Owner())) continue;
        RaycastResult hit;
        hit.object = Handle<SceneObject>(graphic->Owner());
        hit.module = this;
        hit.sortingLayer = sorting.sortingLayer;
        hit.sortingOrder = sorting.sortingOrder;
        hit.depth = graphic->Depth();
        hit.screenPosition = pointer.position;
        hit.worldPosition = {pointer.position, 0};
        hit.worldNormal = {0, 0, -1};
        results.push_back(hit);
    }
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->RootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
}

void GraphicRaycaster::DescribeFields(FieldVisitor& fields) {
    fields.Field("ignoreInvisible", ignoreInvisible);
}

}  // namespace Engine
