#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;

// One solid contact, as seen from the collider whose listener receives it: `collider` is the
// other one. Point and normal are world space, the normal pointing from the other collider
// toward this one; relativeVelocity is this body's velocity minus the other's. An Exit carries
// no point.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for a static one
    glm::vec3 point{0};
    glm::vec3 normal{0};
    glm::vec3 relativeVelocity{0};
};

// Contact callbacks. A component that also derives from ContactListener receives the events of
// every collider on its own scene object, and of the colliders attached to a rigidbody on its
// object. They run after each physics step, in a fixed order: trigger pairs first, then solid
// pairs, each sorted by the instance ids of their two colliders (lower first); within a pair the
// lower collider's object hears first, its components in order. A pair whose collider was
// disabled or destroyed in the meantime is dropped without an Exit. Only pairs in which at least
// one collider is attached to a rigidbody are reported.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace Engine
