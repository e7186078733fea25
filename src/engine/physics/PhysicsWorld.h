#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

class btDiscreteDynamicsWorld;

namespace Engine {

class Collider;
class Rigidbody;

// The simulation of one run, made on first use and installed as the runtime's physics stepper.
// Each physics step: bodies take up transforms moved by code, drag applies, Bullet advances
// 0.02 s, poses are written back, and contacts are found; then DispatchContacts() sends the
// step's Enter, Stay and Exit callbacks (see ContactListener for their order). Triggers are
// found by bounding boxes, then an exact shape test, along the whole move of a fast collider, so
// a thin trigger is never skipped. Only colliders that move with a body are tested against
// others, and static colliders are placed anew only when their transforms change, so the cost
// follows the bodies and their neighbourhood, not the course's size.
// Layers: a collider is on its object's layer; a body's solids on the body object's layer.
class PhysicsWorld final : public PhysicsStepper, private TransformWatcher {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current run's world, made and installed on first use.
    static PhysicsWorld& Current();
    // The current run's world if it exists, without making it.
    static PhysicsWorld* Find();

    glm::vec3 Gravity() const { return gravity_; }

    // The collision matrix: pairs of layers whose colliders ignore each other, for solid
    // contacts and triggers alike. Every pair collides by default. Layers are 0 to 31.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    // The closest hit along the ray within maxDistance; `direction` need not be unit length.
    // False, and `hit` untouched, when nothing is hit.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every collider the ray crosses, nearest first (equal distances by instance id), in place
    // of what `hits` held. Returns the count.
    int RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>& hits,
                   float maxDistance = 1e30f, LayerMask mask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::Collide) const;

    void Simulate(float deltaTime) override;
    void DispatchContacts() override;

    // Registration, by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    struct Impl;

private:
    friend class Rigidbody;

    btDiscreteDynamicsWorld& Dynamics();
    // A static collider's object moved: it is placed anew at the next step.
    void OnWorldPoseChanged(Transform& transform) override;
    void Interpolate(bool restore);
    void FindTriggers();
    void FindCollisions();
    void PlaceObject(Collider& collider, glm::vec3 position, glm::quat rotation);

    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0, -9.81f, 0};
    std::uint32_t ignored_[kLayerCount] = {};
};

}  // namespace Engine
