#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/TypeTable.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::ToBullet;
using detail::ToGlm;

namespace {

// Broadphase groups. Triggers make no broadphase pairs at all: their overlaps are found by the
// world's own pass, and rays see them through their own filter.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// More samples than this along one move are not worth their cost; a longer move than this in
// one step is a teleport, which touches nothing on its way.
constexpr int kMaxSweepSamples = 16;
constexpr float kMaxSweepDistance = 10;

// Contact pairs of each kind a world has room for before it grows its lists.
constexpr std::size_t kReservedPairs = 128;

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

Pair MakePair(Collider* x, Collider* y) {
    Pair pair;
    if (x->InstanceId() > y->InstanceId()) std::swap(x, y);
    pair.a = x;
    pair.b = y;
    pair.idA = x->InstanceId();
    pair.idB = y->InstanceId();
    return pair;
}

int LayerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == detail::kBodyObject) {
        return static_cast<const Rigidbody*>(object->getUserPointer())->Owner().Layer();
    }
    return static_cast<const Collider*>(object->getUserPointer())->Owner().Layer();
}

// Reports whether two shapes touch or overlap.
struct TouchTest final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Bullet's world, with the passes that visit every object narrowed to the bodies: the course's
// static colliders never move on their own (the world places moved ones itself), and nothing
// sleeps, so islands are not needed and all contacts are solved as one group.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isKinematicObject()) body->saveKinematicState(timeStep);
        }
    }
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override {
        bodies_.resize(0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            bodies_.push_back(m_nonStaticRigidBodies[i]);
        }
        btDispatcher* dispatcher = getDispatcher();
        const int manifolds = dispatcher->getNumManifolds();
        m_constraintSolver->prepareSolve(bodies_.size(), manifolds);
        if (bodies_.size() > 0) {
            m_constraintSolver->solveGroup(
                &bodies_[0], bodies_.size(),
                manifolds > 0 ? dispatcher->getInternalManifoldPointer() : nullptr, manifolds,
                nullptr, 0, info, m_debugDrawer, dispatcher);
        }
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

private:
    btAlignedObjectArray<btCollisionObject*> bodies_;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Drops broadphase pairs between layers that the matrix says ignore each other.
    struct LayerFilter final : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
            if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return world->LayersCollide(LayerOf(a), LayerOf(b));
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
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<Collider*> colliders;  // every registered collider, in registration order
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> triggers, previousTriggers;
    std::vector<Pair> collisions, previousCollisions;
    std::vector<Event> events;
    std::vector<btCollisionObject*> found;
    std::vector<Collider*> movedStatics;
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

// Reaches what the components keep for the world.
struct detail::PhysicsAccess {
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

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.world = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBullet(gravity_));
    // One solver order for every run of the same input.
    impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->colliders.reserve(512);
    impl_->found.reserve(64);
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

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBullet(gravity));
    for (Rigidbody* body : impl_->bodies) body->ApplySettings();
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

// ---- registration ----------------------------------------------------------------------------

namespace {

Rigidbody* FindBody(const Collider& collider) {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        if (auto* body = o->GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

// The collider's shape centre and rotation in world space.
void WorldPose(const Collider& collider, glm::vec3& position, glm::quat& rotation) {
    const Transform& t = collider.GetTransform();
    position = t.TransformPoint(collider.Center());
    rotation = t.Rotation();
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
    std::vector<Collider*> below;
    body.Owner().GetComponentsInChildren<Collider>(below);
    for (Collider* collider : below) {
        if (collider->registered_ && collider->body_ != &body) {
            Remove(*collider);
            Add(*collider);
        }
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    std::erase(impl_->bodies, &body);
    const std::vector<Collider*> attached = body.colliders_;
    for (Collider* collider : attached) Remove(*collider);
    if (body.bodyInWorld_) impl_->world.removeRigidBody(body.body_.get());
    body.bodyInWorld_ = false;
    // They stay where they are, static or on a body higher up.
    for (Collider* collider : attached) {
        if (collider->IsActiveAndEnabled()) Add(*collider);
    }
}

// ---- rays ------------------------------------------------------------------------------------

namespace {

// Sees colliders by layer mask and trigger choice; a hit on a body's compound shape is
// resolved to the child collider.
struct RayFilter : btCollisionWorld::RayResultCallback {
    LayerMask mask = kDefaultRaycastLayers;
    bool triggers = true;
    glm::vec3 from{0}, to{0};
    float length = 0;

    // Objects that the mask would refuse every hit on are left out before their shapes are
    // tested: Resolve would drop those hits anyway.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == detail::kColliderObject) {
            const auto* collider = static_cast<const Collider*>(object->getUserPointer());
            if (collider->IsTrigger() && !triggers) return false;
            // A body's own solid objects are tested through its compound.
            if (collider->AttachedRigidbody() && !collider->IsTrigger()) return false;
            return (mask & (LayerMask{1} << collider->Owner().Layer())) != 0;
        }
        if (object->getUserIndex() == detail::kBodyObject) {
            const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            return detail::PhysicsAccess::AnySolidIn(*body, mask);
        }
        return true;
    }

    // The collider hit, or null when the mask hides it.
    Collider* Resolve(const btCollisionWorld::LocalRayResult& result) const {
        Collider* collider = nullptr;
        const btCollisionObject* object = result.m_collisionObject;
        if (object->getUserIndex() == detail::kBodyObject) {
            const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            const int child =
                result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
            collider = detail::PhysicsAccess::Solid(*body, child);
        } else {
            collider = static_cast<Collider*>(object->getUserPointer());
        }
        if (!collider) return nullptr;
        if (!(mask & (LayerMask{1} << collider->Owner().Layer()))) return nullptr;
        return collider;
    }

    RaycastHit Hit(Collider* collider, const btCollisionWorld::LocalRayResult& result,
                   bool normalInWorldSpace) const {
        RaycastHit hit;
        hit.collider = collider;
        hit.rigidbody = collider->AttachedRigidbody();
        const float fraction = result.m_hitFraction;
        hit.point = from + (to - from) * fraction;
        hit.distance = length * fraction;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        }
        hit.normal = glm::normalize(ToGlm(normal));
        return hit;
    }
};

struct ClosestRay final : RayFilter {
    RaycastHit best;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        Collider* collider = Resolve(result);
        if (!collider) return m_closestHitFraction;
        if (m_collisionObject && result.m_hitFraction == m_closestHitFraction &&
            collider->InstanceId() > best.collider->InstanceId()) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        best = Hit(collider, result, normalInWorldSpace);
        return m_closestHitFraction;
    }
};

struct AllRay final : RayFilter {
    std::vector<RaycastHit>* hits = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        if (Collider* collider = Resolve(result)) {
            m_collisionObject = result.m_collisionObject;
            hits->push_back(Hit(collider, result, normalInWorldSpace));
        }
        return m_closestHitFraction;
    }
};

template <class Ray>
bool SetUp(Ray& ray, glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
           QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, 1e6f);
    ray.mask = mask;
    ray.triggers = triggers == QueryTriggers::Collide;
    ray.from = origin;
    ray.to = origin + direction / length * reach;
    ray.length = reach;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    ClosestRay ray;
    if (!SetUp(ray, origin, direction, maxDistance, mask, triggers)) return false;
    impl_->world.rayTest(ToBullet(ray.from), ToBullet(ray.to), ray);
    if (!ray.best.collider) return false;
    hit = ray.best;
    return true;
}

int PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    hits.clear();
    AllRay ray;
    ray.hits = &hits;
    if (!SetUp(ray, origin, direction, maxDistance, mask, triggers)) return 0;
    impl_->world.rayTest(ToBullet(ray.from), ToBullet(ray.to), ray);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return static_cast<int>(hits.size());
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

void PhysicsWorld::FindTriggers() {
    Impl& w = *impl_;
    w.triggers.clear();
    Impl::Gather gather;
    gather.out = &w.found;
    TouchTest touch;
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
            const float smallest = std::max(1e-3f, std::min({extent.x(), extent.y(), extent.z()}));
            const float travel = (now.getOrigin() - before.getOrigin()).length();
            int samples = 1;
            if (travel <= kMaxSweepDistance) {
                samples = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * smallest))), 1,
                                     kMaxSweepSamples);
                min.setMin(beforeMin);
                max.setMax(beforeMax);
            }
            w.found.clear();
            w.broadphase.aabbTest(min, max, gather);

            const int moverLayer = mover->Owner().Layer();
            for (btCollisionObject* other : w.found) {
                Collider* first = nullptr;
                std::span<Collider* const> candidates;
                if (other->getUserIndex() == detail::kBodyObject) {
                    auto* otherBody = static_cast<Rigidbody*>(other->getUserPointer());
                    if (otherBody == body) continue;
                    candidates = otherBody->solids_;
                } else {
                    first = static_cast<Collider*>(other->getUserPointer());
                    if (first == mover || first->body_ == body) continue;
                    candidates = std::span<Collider* const>(&first, 1);
                }
                for (Collider* candidate : candidates) {
                    if (!mover->isTrigger_ && !candidate->isTrigger_) continue;
                    if (!LayersCollide(moverLayer, candidate->Owner().Layer())) continue;
                    btVector3 otherMin, otherMax;
                    candidate->shape_->getAabb(candidate->object_->getWorldTransform(), otherMin,
                                               otherMax);
                    if (!TestAabbAgainstAabb2(min, max, otherMin, otherMax)) continue;
                    touch.touching = false;
                    for (int i = samples; i >= 1 && !touch.touching; --i) {
                        if (i < samples) {
                            btTransform pose;
                            const float f = static_cast<float>(i) / static_cast<float>(samples);
                            pose.setOrigin(before.getOrigin().lerp(now.getOrigin(), f));
                            pose.setRotation(before.getRotation().slerp(now.getRotation(), f));
                            object.setWorldTransform(pose);
                        }
                        w.world.contactPairTest(&object, candidate->object_.get(), touch);
                    }
                    object.setWorldTransform(now);
                    if (touch.touching) w.triggers.push_back(MakePair(mover, candidate));
                }
            }
        }
    }
    std::sort(w.triggers.begin(), w.triggers.end());
    w.triggers.erase(std::unique(w.triggers.begin(), w.triggers.end(),
                                 [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                     w.triggers.end());
}

void PhysicsWorld::FindCollisions() {
    Impl& w = *impl_;
    w.collisions.clear();
    const int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = w.dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btManifoldPoint& point = manifold->getContactPoint(0);
        auto resolve = [](const btCollisionObject* object, int child) -> Collider* {
            if (object->getUserIndex() == detail::kBodyObject) {
                return detail::PhysicsAccess::Solid(
                    *static_cast<const Rigidbody*>(object->getUserPointer()), child);
            }
            return static_cast<Collider*>(object->getUserPointer());
        };
        Collider* x = resolve(manifold->getBody0(), point.m_index0);
        Collider* y = resolve(manifold->getBody1(), point.m_index1);
        if (!x || !y || x == y) continue;
        Pair pair = MakePair(x, y);
        pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0.
        const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        pair.normal = pair.a == x ? normal : -normal;
        w.collisions.push_back(pair);
    }
    std::sort(w.collisions.begin(), w.collisions.end());
    w.collisions.erase(std::unique(w.collisions.begin(), w.collisions.end(),
                                   [](const Pair& a, const Pair& b) { return a.SameAs(b); }),
                       w.collisions.end());
}

// ---- contacts --------------------------------------------------------------------------------

namespace {

// Enter and Stay for what is in `now`, Exit for what only `before` has; both sorted.
void Diff(const std::vector<Pair>& before, const std::vector<Pair>& now, bool trigger,
          std::vector<Event>& events) {
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            events.push_back({before[i++], Phase::Exit, trigger});
        } else if (i == before.size() || now[j] < before[i]) {
            events.push_back({now[j++], Phase::Enter, trigger});
        } else {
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

void Notify(SceneObject& object, const Event& event, Collider& self, Collider& other,
            const Collision& collision) {
    TypeTable<bool>& listens = Runtime::Current().Static<ListenerTypes>().table;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        const bool listening = listens.Of(typeid(*component), [component] {
            return dynamic_cast<ContactListener*>(component) != nullptr;
        });
        if (!listening) continue;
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

void Deliver(const Event& event, bool sideA) {
    if (!event.pair.a || !event.pair.b) return;
    Collider& self = sideA ? *event.pair.a : *event.pair.b;
    Collider& other = sideA ? *event.pair.b : *event.pair.a;
    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        if (event.phase != Phase::Exit) {
            collision.point = event.pair.point;
            collision.normal = sideA ? event.pair.normal : -event.pair.normal;
        }
        const glm::vec3 mine =
            self.AttachedRigidbody() ? self.AttachedRigidbody()->Velocity() : glm::vec3(0);
        const glm::vec3 theirs =
            collision.rigidbody ? collision.rigidbody->Velocity() : glm::vec3(0);
        collision.relativeVelocity = mine - theirs;
    }
    SceneObject& own = self.Owner();
    Notify(own, event, self, other, collision);
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->Owner() != &own) {
        Notify(body->Owner(), event, self, other, collision);
    }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    Impl& w = *impl_;
    if (w.dispatching) return;
    w.events.clear();
    Diff(w.previousTriggers, w.triggers, true, w.events);
    Diff(w.previousCollisions, w.collisions, false, w.events);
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
