#pragma once

// Private to the physics package: what the world's parts share, its state behind the public
// class, the contact records it keeps between steps, and the look-ups through the components.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleTriangle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace detail {

// Two colliders in contact, the one with the lower instance id as `a`.
struct Pair {
    std::uint64_t idA = 0;
    std::uint64_t idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};  // from b toward a

    bool operator<(const Pair& other) const {
        return idA != other.idA ? idA < other.idA : idB < other.idB;
    }
    bool SameAs(const Pair& other) const { return idA == other.idA && idB == other.idB; }
};

enum class Phase { Enter, Stay, Exit };

struct Event {
    Pair pair;
    Phase phase = Phase::Enter;
    bool trigger = false;
};

inline int LayerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == detail::kBodyObject) {
        return static_cast<const Rigidbody*>(object->getUserPointer())->Owner().Layer();
    }
    return static_cast<const Collider*>(object->getUserPointer())->Owner().Layer();
}

// The collider's shape centre and rotation in world space.
inline void WorldPose(const Collider& collider, glm::vec3& position, glm::quat& rotation) {
    const Transform& t = collider.GetTransform();
    position = t.TransformPoint(collider.Center());
    rotation = t.Rotation();
}

// Reaches what the components keep for the world.
struct PhysicsAccess {
    // The solid collider at a compound child index, or null.
    static Collider* Solid(const Rigidbody& body, int child) {
        if (child < 0 || child >= static_cast<int>(body.solids_.size())) {
            return body.solids_.empty() ? nullptr : body.solids_.front();
        }
        return body.solids_[static_cast<std::size_t>(child)];
    }
    // Whether any of the body's solid colliders is on a layer of `mask`.
    static bool AnySolidIn(const Rigidbody& body, LayerMask mask) {
        return std::any_of(body.solids_.begin(), body.solids_.end(), [mask](const Collider* c) {
            return (mask & (LayerMask{1} << c->Owner().Layer())) != 0;
        });
    }
};

}  // namespace detail

struct PhysicsWorld::Impl {
    // Drops broadphase pairs between layers that the matrix says ignore each other.
    struct LayerFilter final : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
            if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return world->LayersCollide(detail::LayerOf(a), detail::LayerOf(b));
        }
    };

    // Gathers the colliders whose boxes meet a box.
    struct Gather final : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };

    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, written
    // through (so resident) at start: some 4 MiB for a world whose pairs number in the tens.
    // Past the pools, Bullet allocates; these sizes leave a race far from that.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration configuration{Pools()};
    detail::CapsuleAlgorithms capsuleAlgorithms;  // outlive the dispatcher
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<Collider*> colliders;  // every registered collider, in registration order
    std::vector<Rigidbody*> bodies;
    std::vector<detail::Pair> triggers, previousTriggers;
    std::vector<detail::Pair> collisions, previousCollisions;
    std::vector<detail::Event> events;
    std::vector<btCollisionObject*> found;
    std::vector<Collider*> movedStatics;
    // Kept lists for a body's colliders while it comes into or leaves the world; taken out by
    // the call that uses one and put back after, so that a nested call works on a fresh list.
    std::vector<Collider*> bodyColliders;
    bool dispatching = false;
    int balancedLeaves[2] = {};

    // Bullet's bounding-volume trees grow lopsided when objects come in order along a course
    // (each insert goes down to the nearest, newest leaf), and every query then walks a chain.
    // Rebuilding a tree once it has grown by a quarter keeps queries logarithmic at an amortised
    // cost of O(log n) an object.
    void Rebalance() {
        for (int i = 0; i < 2; ++i) {
            btDbvt& tree = broadphase.m_sets[i];
            if (tree.m_leaves < balancedLeaves[i]) balancedLeaves[i] = tree.m_leaves;
            if (tree.m_leaves > 16 && tree.m_leaves > balancedLeaves[i] + balancedLeaves[i] / 4) {
                tree.optimizeTopDown();
                balancedLeaves[i] = tree.m_leaves;
            }
        }
    }
};

}  // namespace Engine
