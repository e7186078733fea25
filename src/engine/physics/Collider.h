#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

namespace detail {
struct PhysicsAccess;
}  // namespace detail

class PhysicsWorld;
class Rigidbody;

// A shape for contacts and rays, placed at its object's pose shifted by `center` (in the
// object's local axes, scaled). Without a rigidbody on its object or a parent it is static;
// with one it moves with that body. A trigger takes part in no solid contact: it only reports
// what overlaps it. Friction and bounciness are zero throughout. The shape is built when the
// collider is enabled, from its object's scale at that moment; changing a field rebuilds it.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 center);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const { return body_; }
    // The shape's world-space bounding box, as of the last physics step or change.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    // True while the collider takes part in the simulation (enabled and active).
    bool IsRegistered() const { return registered_; }

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

protected:
    // The collision shape for this collider's own fields, with `scale` applied; it is placed at
    // the collider's pose, shifted by Center().
    virtual std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const = 0;
    // True when the shape can only be static (triangle meshes).
    virtual bool IsConcave() const { return false; }
    // Call after a shape field changed: a registered collider rebuilds its shape.
    void Rebuild();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend struct detail::PhysicsAccess;

    glm::vec3 center_{0};
    bool isTrigger_ = false;

    bool registered_ = false;
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;  // this collider's index in its body's compound shape
    int listIndex_ = -1;   // in the world's list of colliders
    // The collider's pose relative to its body (center included); for a static collider the
    // pose relative to the world.
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    bool poseQueued_ = false;  // static, moved, waiting for the next step
    std::unique_ptr<btCollisionShape> shape_;
    // Its own object: in the world for static colliders and triggers (for rays and overlap
    // tests), outside it for a body's solid colliders (for trigger tests only).
    std::unique_ptr<btCollisionObject> object_;
    bool objectInWorld_ = false;
    // World pose at the end of the step before the last, and at the end of the last: the
    // overlap tests of a fast collider follow its whole move between the two, code's moves
    // included.
    glm::vec3 previousPosition_{0};
    glm::quat previousRotation_{1, 0, 0, 0};
    glm::vec3 stepPosition_{0};
    glm::quat stepRotation_{1, 0, 0, 0};
};

}  // namespace Engine
