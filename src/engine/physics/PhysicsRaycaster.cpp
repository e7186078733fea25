/*
 * Turns a pointer position into a world-space ray and reports what it hits in the physics world.
 * Raycast() asks the object's ray source for the ray, range and layers, queries the world, and
 * converts each hit to a result. Without a source or a world it adds nothing.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

bool PointerRaySource::RayFromMatrix(const glm::mat4& viewProjection, glm::vec2 screenSize,
                                     glm::vec2 point, glm::vec3& origin, glm::vec3& direction) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return false;
    // On an 800 by 600 screen the point (600, 150) becomes (0.5, -0.5). y is not flipped, so 0
    // maps to -1.
    const glm::vec2 ndc = point / screenSize * 2.0f - 1.0f;
    if (ndc.x < -1 || ndc.x > 1 || ndc.y < -1 || ndc.y > 1) return false;
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    if (nearPoint.w == 0 || farPoint.w == 0) return false;
    // The ray starts on the near plane, so distances along it are measured from there.
    origin = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 toward = glm::vec3(farPoint) / farPoint.w - origin;
    if (glm::length(toward) <= 0) return false;
    direction = glm::normalize(toward);
    return true;
}

PointerRaySource* PhysicsRaycaster::Source() const {
    // A source already set wins; otherwise the first match in component order is looked up anew on
    // each call.
    if (source_) return source_;
    for (const auto& component : Owner().Components()) {
        if (auto* source = dynamic_cast<PointerRaySource*>(component.get())) return source;
    }
    return nullptr;
}

void PhysicsRaycaster::Raycast(const PointerEventData& pointer,
                               std::vector<RaycastResult>& results) {
    PointerRaySource* source = Source();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!source || !world) return;
    glm::vec3 origin, direction;
    if (!source->ScreenPointToRay(pointer.position, origin, direction)) return;
    // A layer must be in both masks to be hit.
    world->RaycastAll(origin, direction, hits_, source->FarDistance(),
                      eventMask_ & source->CullingMask(), QueryTriggers::Collide);
    for (const RaycastHit& hit : hits_) {
        RaycastResult result;
        result.object = Handle<SceneObject>(hit.collider->Owner());
        result.module = this;
        result.distance = hit.distance;
        result.screenPosition = pointer.position;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        results.push_back(result);
    }
}

float PhysicsRaycaster::CameraDepth() const {
    PointerRaySource* source = Source();
    return source ? source->Depth() : 0;
}

void PhysicsRaycaster::DescribeFields(FieldVisitor& fields) {
    int mask = static_cast<int>(eventMask_);
    fields.Field("eventMask", mask);
    // The visitor works on an int copy, so a changed value has to be written back.
    eventMask_ = static_cast<LayerMask>(mask);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::PhysicsRaycaster);
