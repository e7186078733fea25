#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/PointerRaySource.h"
#include "engine/input/Raycaster.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Lets taps hit 3D objects: casts the pointer's ray from the PointerRaySource on its own object
// (or the one set) through the physics world, triggers included, and reports every collider
// crossed, nearest first, as the collider's object.
class PhysicsRaycaster final : public Raycaster {
public:
    // Layers that receive pointer events, within the source's own mask.
    LayerMask EventMask() const { return eventMask_; }
    void SetEventMask(LayerMask mask) { eventMask_ = mask; }
    // Null: the source on this object.
    void SetSource(PointerRaySource* source) { source_ = source; }

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    float CameraDepth() const override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    PointerRaySource* Source() const;

    LayerMask eventMask_ = kAllLayers;
    PointerRaySource* source_ = nullptr;
    std::vector<RaycastHit> hits_;
};

}  // namespace Engine
