#pragma once

#include <vector>

#include "engine/input/PointerEventData.h"
#include "engine/scene/Component.h"

namespace Engine {

// Finds what lies under a pointer. A raycaster registers with the event system while it is
// enabled. The UI's canvases have one each; a camera can have one for colliders.
class Raycaster : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Appends every hit at the pointer's position; the event system sorts them.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
    // Screen-space UI before cameras: higher goes first.
    virtual int SortOrderPriority() const { return 0; }
    // For cameras: the camera's depth; higher goes first.
    virtual float CameraDepth() const { return 0; }
};

}  // namespace Engine
