#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/Raycaster.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// What turns a screen point into a world ray: a camera implements it.
class PointerRaySource {
public:
    virtual ~PointerRaySource() = default;
    // A ray through a screen point (pixels, origin bottom left); false when the point is
    // outside the view. `direction` is unit length.
    virtual bool ScreenPointToRay(glm::vec2 point, glm::vec3& origin,
                                  glm::vec3& direction) const = 0;
    // How far the ray reaches, in world units.
    virtual float FarDistance() const = 0;
    // Layers this source sees.
    virtual LayerMask CullingMask() const { return kAllLayers; }
    // Sources with a higher depth are in front.
    virtual float Depth() const { return 0; }

    // The ray through a screen point for a view-projection matrix (clip depth -1 to 1) and the
    // screen's size in pixels: from the near plane toward the far one.
    static bool RayFromMatrix(const glm::mat4& viewProjection, glm::vec2 screenSize,
                              glm::vec2 point, glm::vec3& origin, glm::vec3& direction);
};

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
