#pragma once

#include "engine/input/Raycaster.h"

namespace Engine {

// Finds the graphics of the canvas on its own object under a pointer: those that take touches
// (raycastTarget), are not cut away by a mask above them and sit under no CanvasGroup that blocks
// raycasts. Hits carry their draw order as depth, so the topmost comes first. Overlay canvases
// are asked before camera ones. Uses the graphics of the canvas's last rebuild, so what was
// drawn is what is touched. A nested canvas with its own sorting needs its own raycaster.
class GraphicRaycaster : public Raycaster {
public:
    // Hits on graphics whose tint is fully transparent are still hits, unless this is set.
    bool ignoreInvisible = false;

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    int SortOrderPriority() const override;
    void DescribeFields(FieldVisitor& fields) override;
};

}  // namespace Engine
