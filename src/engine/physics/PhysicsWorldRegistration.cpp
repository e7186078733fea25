// Registering colliders and bodies: their Bullet objects, and which body each collider moves with.
#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::Event;
using detail::Pair;
using detail::ToBullet;
using detail::WorldPose;

namespace {

// Broadphase groups. Triggers make no broadphase pairs at all: their overlaps are found by the
// world's own pass, and rays see them through their own filter.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

Rigidbody* FindBody(const Collider& collider) {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        if (auto* body = o->GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registered_) return;
    Impl& w = *impl_;
    collider.registered_ = true;
    collider.shape_ = collider.MakeShape(collider.GetTransform().LossyScale());
    collider.shape_->setMargin(std::min(collider.shape_->getMargin(), 0.04f));
    collider.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape_.get());
    object.setUserPointer(&collider);
    object.setUserIndex(detail::kColliderObject);
    object.setFriction(0);
    object.setRestitution(0);
    // Bullet leaves the bounds of sleeping objects alone: the world moves these itself, so that
    // a step costs nothing for the course's static colliders.
    object.setActivationState(ISLAND_SLEEPING);

    glm::vec3 position;
    glm::quat rotation;
    WorldPose(collider, position, rotation);
    object.setWorldTransform(ToBullet(position, rotation));
    collider.previousPosition_ = collider.stepPosition_ = position;
    collider.previousRotation_ = collider.stepRotation_ = rotation;
    collider.localPosition_ = position;
    collider.localRotation_ = rotation;
    collider.listIndex_ = static_cast<int>(w.colliders.size());
    w.colliders.push_back(&collider);

    collider.body_ = FindBody(collider);
    if (collider.body_) {
        Rigidbody& body = *collider.body_;
        if (collider.IsConcave() && body.IsDynamic()) {
            collider.body_ = nullptr;
            collider.registered_ = false;
            w.colliders.pop_back();
            collider.listIndex_ = -1;
            collider.object_.reset();
            collider.shape_.reset();
            Log::Error(
                fmt::format("The mesh collider of \"{}\" cannot move with a dynamic body; "
                            "make the body kinematic or the mesh static.",
                            collider.Owner().Name()));
            return;
        }
        const glm::quat inverse = glm::inverse(body.Rotation());
        collider.localPosition_ = inverse * (position - body.Position());
        collider.localRotation_ = inverse * rotation;
        body.colliders_.push_back(&collider);
        if (collider.isTrigger_) {
            object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            w.world.addCollisionObject(&object, kTriggerGroup, 0);
            collider.objectInWorld_ = true;
        } else {
            body.shapeDirty_ = true;
            body.ApplySettings();
        }
    } else {
        // Told when code moves it, so that a step visits only the static colliders that moved.
        collider.GetTransform().SetWatcher(this);
        object.setCollisionFlags(
            btCollisionObject::CF_STATIC_OBJECT |
            (collider.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        if (collider.isTrigger_) {
            w.world.addCollisionObject(&object, kTriggerGroup, 0);
        } else {
            w.world.addCollisionObject(&object, kStaticGroup,
                                       btBroadphaseProxy::AllFilter ^ kStaticGroup ^ kTriggerGroup);
        }
        collider.objectInWorld_ = true;
    }
    w.Rebalance();
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.registered_) return;
    Impl& w = *impl_;
    collider.registered_ = false;
    if (collider.objectInWorld_) w.world.removeCollisionObject(collider.object_.get());
    collider.objectInWorld_ = false;
    if (Rigidbody* body = collider.body_) {
        std::erase(body->colliders_, &collider);
        if (!collider.isTrigger_) {
            body->shapeDirty_ = true;
            body->ApplySettings();
        }
    }
    collider.body_ = nullptr;
    if (collider.poseQueued_) {
        std::erase(w.movedStatics, &collider);
        collider.poseQueued_ = false;
    }
    // The order of this list matters to nothing, so the last one takes the gap.
    Collider* last = w.colliders.back();
    w.colliders[static_cast<std::size_t>(collider.listIndex_)] = last;
    last->listIndex_ = collider.listIndex_;
    w.colliders.pop_back();
    collider.listIndex_ = -1;
    // Its pairs end quietly; events still queued for it are dropped.
    auto involves = [&collider](const Pair& pair) {
        return pair.a == &collider || pair.b == &collider;
    };
    std::erase_if(w.previousTriggers, involves);
    std::erase_if(w.previousCollisions, involves);
    std::erase_if(w.triggers, involves);
    std::erase_if(w.collisions, involves);
    for (Event& event : w.events) {
        if (involves(event.pair)) event.pair.a = event.pair.b = nullptr;
    }
    collider.object_.reset();
    collider.shape_.reset();
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    impl_->bodies.push_back(&body);
    body.ApplySettings();
    // Colliders below it that were static, or moved with a body higher up, move with it now.
    std::vector<Collider*> below = std::move(impl_->bodyColliders);
    below.clear();
    body.Owner().GetComponentsInChildren<Collider>(below);
    for (Collider* collider : below) {
        if (collider->registered_ && collider->body_ != &body) {
            Remove(*collider);
            Add(*collider);
        }
    }
    impl_->bodyColliders = std::move(below);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    std::erase(impl_->bodies, &body);
    std::vector<Collider*> attached = std::move(impl_->bodyColliders);
    attached.assign(body.colliders_.begin(), body.colliders_.end());
    for (Collider* collider : attached) Remove(*collider);
    if (body.bodyInWorld_) impl_->world.removeRigidBody(body.body_.get());
    body.bodyInWorld_ = false;
    // They stay where they are, static or on a body higher up.
    for (Collider* collider : attached) {
        if (collider->IsActiveAndEnabled()) Add(*collider);
    }
    impl_->bodyColliders = std::move(attached);
}

}  // namespace Engine
