// Finding the step's trigger overlaps and solid contacts, and sending their callbacks.
#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>

#include "engine/core/Guarded.h"
#include "engine/core/TypeTable.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeTouch.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::Event;
using detail::Pair;
using detail::ToBullet;
using detail::ToGlm;

namespace {

// In this file a phase is a contact's, not the frame's.
using detail::Phase;

// More samples than this along one move are not worth their cost; a longer move than this in
// one step is a teleport, which touches nothing on its way.
constexpr int kMaxSweepSamples = 16;
constexpr float kMaxSweepDistance = 10;

// Two colliders give the same pair whichever of them is found first: ids 9 and 4 come out as idA
// 4, idB 9 in either order. Sorting, duplicate removal and the comparison between steps all read
// these ids and never the pointers.
Pair MakePair(Collider* x, Collider* y) {
    Pair pair;
    if (x->InstanceId() > y->InstanceId()) std::swap(x, y);
    pair.a = x;
    pair.b = y;
    pair.idA = x->InstanceId();
    pair.idB = y->InstanceId();
    return pair;
}

}  // namespace

// Runs after Simulate has placed every body's colliders, since it reads both their present and
// previous poses. Only colliders on a body act as movers, so two colliders without bodies are
// never paired. The result is left sorted and without duplicates, as Diff needs it.
void PhysicsWorld::FindTriggers() {
    Impl& w = *impl_;
    w.triggers.clear();
    Impl::Gather gather;
    gather.out = &w.found;
    for (Rigidbody* body : w.bodies) {
        for (Collider* mover : body->colliders_) {
            btCollisionObject& object = *mover->object_;
            const btTransform now = object.getWorldTransform();
            const btTransform before = ToBullet(mover->previousPosition_, mover->previousRotation_);
            btVector3 min, max, beforeMin, beforeMax;
            mover->shape_->getAabb(now, min, max);
            mover->shape_->getAabb(before, beforeMin, beforeMax);
            // Enough samples along the move that no stretch of it is longer than half the
            // collider's smallest extent.
            const btVector3 extent = max - min;
            // The floor keeps a flat shape, whose box may have no thickness, from dividing by zero
            // below.
            const float smallest = std::max(1e-3f, std::min({extent.x(), extent.y(), extent.z()}));
            const float travel = (now.getOrigin() - before.getOrigin()).length();
            int samples = 1;
            if (travel <= kMaxSweepDistance) {
                // A box 1 m at its smallest that moved 2 m gets 2 / 0.5 = 4 samples, one each 0.5
                // m. No travel rounds to 0 and is raised to 1, so the present pose is still
                // tested. The cap is reached once travel passes 7.5 times the smallest extent.
                samples = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * smallest))), 1,
                                     kMaxSweepSamples);
                // The box now covers both ends of the move, so the broadphase query also returns
                // what was only passed on the way. A teleport skips this and is tested with its
                // end box and one sample.
                min.setMin(beforeMin);
                max.setMax(beforeMax);
            }
            // Gather only appends, so the last mover's finds must go first.
            w.found.clear();
            w.broadphase.aabbTest(min, max, gather);

            const int moverLayer = mover->Owner().Layer();
            for (btCollisionObject* other : w.found) {
                Collider* first = nullptr;
                std::span<Collider* const> candidates;
                // A body's solids share one object in the broadphase, so a find on it stands for
                // all of them and each is tested in turn. Other objects stand for a single
                // collider.
                if (other->getUserIndex() == detail::kBodyObject) {
                    auto* otherBody = static_cast<Rigidbody*>(other->getUserPointer());
                    if (otherBody == body) continue;
                    candidates = otherBody->solids_;
                } else {
                    first = static_cast<Collider*>(other->getUserPointer());
                    if (first == mover || first->body_ == body) continue;
                    // The span points at `first` itself, which is why that variable is declared
                    // outside this branch: it has to live as long as the loop over the candidates.
                    candidates = std::span<Collider* const>(&first, 1);
                }
                for (Collider* candidate : candidates) {
                    // One trigger is enough to make an overlap. Two solids are left to
                    // FindCollisions.
                    if (!mover->isTrigger_ && !candidate->isTrigger_) continue;
                    if (!LayersCollide(moverLayer, candidate->Owner().Layer())) continue;
                    btVector3 otherMin, otherMax;
                    // A body's box can be met where this solid's is not, so the solid's own box is
                    // checked before the costlier shape test.
                    candidate->shape_->getAabb(candidate->object_->getWorldTransform(), otherMin,
                                               otherMax);
                    if (!TestAabbAgainstAabb2(min, max, otherMin, otherMax)) continue;
                    bool touching = false;
                    // Goes from the present pose back toward the previous one and stops at the
                    // first touch. With 4 samples, f is 1 (already in place), then 0.75, 0.5 and
                    // 0.25; the previous pose itself is not sampled. The candidate stays at its
                    // present pose throughout.
                    for (int i = samples; i >= 1 && !touching; --i) {
                        if (i < samples) {
                            btTransform pose;
                            const float f = static_cast<float>(i) / static_cast<float>(samples);
                            pose.setOrigin(before.getOrigin().lerp(now.getOrigin(), f));
                            pose.setRotation(before.getRotation().slerp(now.getRotation(), f));
                            object.setWorldTransform(pose);
                        }
                        touching = detail::ShapesTouch(w.world, object, *candidate->object_);
                    }
                    // The sweep may have left the object at a pose along the way. The next
                    // candidate's first sample relies on the present pose, and so does everything
                    // that reads the object later.
                    object.setWorldTransform(now);
                    if (touching) w.triggers.push_back(MakePair(mover, candidate));
                }
            }
        }
    }
    // Two moving colliders that touch are found once from each side. Sorting brings the equal
    // pairs together, which std::unique needs.
    std::sort(w.triggers.begin(), w.triggers.end());
    w.triggers.erase(std::unique(w.triggers.begin(), w.triggers.end(),
                                 [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                     w.triggers.end());
}

// Reads the contact manifolds that the step left in the dispatcher. Each yields at most one pair,
// with the colliders, point and normal of its first contact point.
void PhysicsWorld::FindCollisions() {
    Impl& w = *impl_;
    w.collisions.clear();
    const int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = w.dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold while only the bounding boxes overlap, so one without points
        // is no contact.
        if (manifold->getNumContacts() == 0) continue;
        const btManifoldPoint& point = manifold->getContactPoint(0);
        auto resolve = [](const btCollisionObject* object, int child) -> Collider* {
            if (object->getUserIndex() == detail::kBodyObject) {
                // For a body's compound the contact's index names the child, which is the position
                // in the body's solids. An index out of range gives the first solid, and a body
                // without solids gives null.
                return detail::PhysicsAccess::Solid(
                    *static_cast<const Rigidbody*>(object->getUserPointer()), child);
            }
            return static_cast<Collider*>(object->getUserPointer());
        };
        Collider* x = resolve(manifold->getBody0(), point.m_index0);
        Collider* y = resolve(manifold->getBody1(), point.m_index1);
        if (!x || !y || x == y) continue;
        Pair pair = MakePair(x, y);
        // The two surfaces' points differ by the gap or penetration depth, so the middle is taken.
        pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0.
        const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        // x belongs to body 0, so the normal already points toward x. If x has id 9 and y has id
        // 4, y becomes `a` and the normal is turned to keep the rule of pointing from b toward a.
        pair.normal = pair.a == x ? normal : -normal;
        w.collisions.push_back(pair);
    }
    std::sort(w.collisions.begin(), w.collisions.end());
    // Several manifolds can resolve to the same two colliders; one pair is kept, with the point
    // and normal of just one of them.
    w.collisions.erase(std::unique(w.collisions.begin(), w.collisions.end(),
                                   [](const Pair& a, const Pair& b) { return a.SameAs(b); }),
                       w.collisions.end());
}

namespace {

// Enter and Stay for what is in `now`, Exit for what only `before` has; both sorted.
void Diff(const std::vector<Pair>& before, const std::vector<Pair>& now, bool trigger,
          std::vector<Event>& events) {
    // Walks both lists at once, always taking the lower pair. Before {(1,2), (3,4)} and now
    // {(3,4), (5,6)} give Exit (1,2), Stay (3,4), Enter (5,6).
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            events.push_back({before[i++], Phase::Exit, trigger});
        } else if (i == before.size() || now[j] < before[i]) {
            events.push_back({now[j++], Phase::Enter, trigger});
        } else {
            // The pair comes from `now`, so that Stay carries this step's point and normal.
            events.push_back({now[j++], Phase::Stay, trigger});
            ++i;
        }
    }
}

// Whether components of a type listen for contacts, by type: every step delivers the cars'
// contacts to each of their components, and most of them are no listeners.
struct ListenerTypes {
    TypeTable<bool> table;
};

// Calls the listeners among one object's components, for one side of the event.
void Notify(SceneObject& object, const Event& event, Collider& self, Collider& other,
            const Collision& collision) {
    TypeTable<bool>& listens = Runtime::Current().Static<ListenerTypes>().table;
    const auto& components = object.Components();
    // Goes by index and reads the size anew each time, because a callback may add or remove
    // components and so invalidate iterators.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        const bool listening = listens.Of(typeid(*component), [component] {
            return dynamic_cast<ContactListener*>(component) != nullptr;
        });
        if (!listening) continue;
        // The table holds only a yes or no for the type; the pointer has to be found for each
        // component.
        auto* listener = dynamic_cast<ContactListener*>(component);
        if (!listener || !component->IsActiveAndEnabled()) continue;
        // A listener earlier in this event may have ended the pair.
        if (!event.pair.a || !self.IsRegistered()) return;
        RunGuarded([&] {
            if (event.trigger) {
                switch (event.phase) {
                    case Phase::Enter: listener->OnTriggerEnter(other); break;
                    case Phase::Stay: listener->OnTriggerStay(other); break;
                    case Phase::Exit: listener->OnTriggerExit(other); break;
                }
            } else {
                switch (event.phase) {
                    case Phase::Enter: listener->OnCollisionEnter(collision); break;
                    case Phase::Stay: listener->OnCollisionStay(collision); break;
                    case Phase::Exit: listener->OnCollisionExit(collision); break;
                }
            }
        });
    }
}

// Tells one side of the event, so `self`, `other`, the normal and the velocity are all seen from
// that side.
void Deliver(const Event& event, bool sideA) {
    // Checked for each side, since a callback on the first may have removed a collider and cleared
    // the pair.
    if (!event.pair.a || !event.pair.b) return;
    Collider& self = sideA ? *event.pair.a : *event.pair.b;
    Collider& other = sideA ? *event.pair.b : *event.pair.a;
    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        // An Exit has no present contact, so point and normal keep their defaults.
        if (event.phase != Phase::Exit) {
            collision.point = event.pair.point;
            // Turned for side b, so that either side gets a normal pointing from the other
            // collider toward itself.
            collision.normal = sideA ? event.pair.normal : -event.pair.normal;
        }
        const glm::vec3 mine =
            self.AttachedRigidbody() ? self.AttachedRigidbody()->Velocity() : glm::vec3(0);
        const glm::vec3 theirs =
            collision.rigidbody ? collision.rigidbody->Velocity() : glm::vec3(0);
        // A collider without a body counts as still. A car at (10, 0, 0) against a wall reads (10,
        // 0, 0), and the wall's side reads (-10, 0, 0).
        collision.relativeVelocity = mine - theirs;
    }
    SceneObject& own = self.Owner();
    Notify(own, event, self, other, collision);
    // Listeners on the body's object also hear of colliders on other objects. When both are one
    // object, a second call would deliver the event twice.
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->Owner() != &own) {
        Notify(body->Owner(), event, self, other, collision);
    }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    Impl& w = *impl_;
    // A call from within a callback must not rebuild the event list that the loop below is
    // walking.
    if (w.dispatching) return;
    w.events.clear();
    Diff(w.previousTriggers, w.triggers, true, w.events);
    Diff(w.previousCollisions, w.collisions, false, w.events);
    // This step's pairs become what the next step is compared with. The events hold copies of the
    // pairs, so swapping and clearing the lists leaves them whole.
    std::swap(w.previousTriggers, w.triggers);
    std::swap(w.previousCollisions, w.collisions);
    w.triggers.clear();
    w.collisions.clear();
    w.dispatching = true;
    for (std::size_t i = 0; i < w.events.size(); ++i) {
        // Callbacks never grow this list; Remove only clears the pairs of what it removes.
        Deliver(w.events[i], true);
        Deliver(w.events[i], false);
    }
    w.dispatching = false;
    w.events.clear();
}

}  // namespace Engine
