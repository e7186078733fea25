#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::ToBullet;
using detail::WorldPose;

namespace {

// Contact pairs of each kind a world has room for before it grows its lists.
constexpr std::size_t kReservedPairs = 128;

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.world = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBullet(gravity_));
    // One solver order for every run of the same input.
    impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    impl_->world.setForceUpdateAllAabbs(false);
    detail::UseCapsuleAlgorithms(impl_->dispatcher, impl_->capsuleAlgorithms);
    impl_->colliders.reserve(512);
    impl_->found.reserve(64);
    impl_->bodyColliders.reserve(16);  // a car's wheels and body
    // Room for a race's contacts from the start, so that a step that meets more than the last
    // one did does not grow these lists.
    for (auto* pairs : {&impl_->triggers, &impl_->previousTriggers, &impl_->collisions,
                        &impl_->previousCollisions}) {
        pairs->reserve(kReservedPairs);
    }
    impl_->events.reserve(4 * kReservedPairs);

    Runtime& runtime = Runtime::Current();
    runtime.SetPhysics(this);
    // Interpolated bodies show their physics pose to everything that runs on a step, and a
    // blend of the last two steps to everything else.
    runtime.Scheduler().AddStep(Engine::Phase::Input, [&runtime] {
        if (auto* world = runtime.FindStatic<PhysicsWorld>()) world->Interpolate(true);
        return true;
    });
    runtime.Scheduler().AddStep(Engine::Phase::EarlyUpdate, [&runtime] {
        if (auto* world = runtime.FindStatic<PhysicsWorld>()) world->Interpolate(false);
        return true;
    });
}

PhysicsWorld::~PhysicsWorld() {
    while (!impl_->bodies.empty()) Remove(*impl_->bodies.back());
    while (!impl_->colliders.empty()) Remove(*impl_->colliders.back());
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->SetPhysics(nullptr);
}

btDiscreteDynamicsWorld& PhysicsWorld::Dynamics() {
    return impl_->world;
}

PhysicsWorld& PhysicsWorld::Current() {
    return Runtime::Current().Static<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->FindStatic<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        throw ArgumentException(fmt::format("Layers are 0 to 31, not {} and {}.", layerA, layerB));
    }
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (ignore) {
        ignored_[layerA] |= bitB;
        ignored_[layerB] |= bitA;
    } else {
        ignored_[layerA] &= ~bitB;
        ignored_[layerB] &= ~bitA;
    }
    // Pairs already made keep going until their proxies are refreshed.
    auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (auto* proxy = objects[i]->getBroadphaseHandle()) {
            impl_->world.getPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (ignored_[layerA] & (1u << layerB)) == 0;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::Simulate(float deltaTime) {
    Impl& w = *impl_;
    // Take up what code moved since the last step.
    for (Rigidbody* body : w.bodies) body->TakeUpTransform(deltaTime);
    for (Collider* collider : w.movedStatics) {
        glm::vec3 position;
        glm::quat rotation;
        WorldPose(*collider, position, rotation);  // reading it lets the transform tell again
        collider->poseQueued_ = false;
        PlaceObject(*collider, position, rotation);
    }
    w.movedStatics.clear();

    w.world.stepSimulation(deltaTime, 0, deltaTime);
    // The step may have moved resting objects into the broadphase's tree of fixed ones.
    w.Rebalance();

    for (Rigidbody* body : w.bodies) {
        body->WriteBack();
        const glm::vec3 bodyPosition = body->Position();
        const glm::quat bodyRotation = body->Rotation();
        for (Collider* collider : body->colliders_) {
            collider->previousPosition_ = collider->stepPosition_;
            collider->previousRotation_ = collider->stepRotation_;
            collider->stepPosition_ = bodyPosition + bodyRotation * collider->localPosition_;
            collider->stepRotation_ = bodyRotation * collider->localRotation_;
            PlaceObject(*collider, collider->stepPosition_, collider->stepRotation_);
        }
    }
    FindTriggers();
    FindCollisions();
}

void PhysicsWorld::OnWorldPoseChanged(Transform& transform) {
    bool watched = false;
    const auto& components = transform.Owner().Components();
    for (const auto& component : components) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->registered_ || collider->body_) continue;
        watched = true;
        if (!collider->poseQueued_) {
            collider->poseQueued_ = true;
            impl_->movedStatics.push_back(collider);
        }
    }
    if (!watched) transform.SetWatcher(nullptr);
}

void PhysicsWorld::PlaceObject(Collider& collider, glm::vec3 position, glm::quat rotation) {
    collider.object_->setWorldTransform(ToBullet(position, rotation));
    if (collider.objectInWorld_) impl_->world.updateSingleAabb(collider.object_.get());
}

void PhysicsWorld::Interpolate(bool restore) {
    const float blend = Runtime::Current().GetTime().FixedInterpolation();
    for (Rigidbody* body : impl_->bodies) body->Draw(restore, blend);
}

}  // namespace Engine
