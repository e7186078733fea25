// Ray queries against the world's colliders.
#include <algorithm>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::ToBullet;
using detail::ToGlm;

namespace {

// Sees colliders by layer mask and trigger choice; a hit on a body's compound shape is
// resolved to the child collider.
struct RayFilter : btCollisionWorld::RayResultCallback {
    LayerMask mask = kDefaultRaycastLayers;
    bool triggers = true;
    glm::vec3 from{0}, to{0};
    // The ray's full length, which turns Bullet's hit fraction into a distance.
    float length = 0;

    // Objects that the mask would refuse every hit on are left out before their shapes are
    // tested: Resolve would drop those hits anyway.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == detail::kColliderObject) {
            const auto* collider = static_cast<const Collider*>(object->getUserPointer());
            // The trigger choice is applied only here; Resolve looks at nothing but the layer.
            if (collider->IsTrigger() && !triggers) return false;
            // A body's own solid objects are tested through its compound.
            if (collider->AttachedRigidbody() && !collider->IsTrigger()) return false;
            return (mask & (LayerMask{1} << collider->Owner().Layer())) != 0;
        }
        if (object->getUserIndex() == detail::kBodyObject) {
            const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            // One solid on a wanted layer lets the whole body through. With a mask of layer 3 and
            // solids on layers 3 and 5, the body is tested and Resolve then drops a hit on the
            // layer 5 solid.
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
            // For a compound shape Bullet reports the child's index in m_triangleIndex. Without
            // shape info, index 0 picks the first solid.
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
        // The fraction runs from 0 at `from` to 1 at `to`: with a length of 50, a fraction of 0.2
        // is a distance of 10.
        hit.point = from + (to - from) * fraction;
        hit.distance = length * fraction;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            // A normal is a direction, so it takes the object's rotation without its position.
            normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        }
        hit.normal = glm::normalize(ToGlm(normal));
        return hit;
    }
};

// Keeps the nearest accepted hit; `best.collider` stays null until there is one.
struct ClosestRay final : RayFilter {
    RaycastHit best;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        Collider* collider = Resolve(result);
        // The fraction is returned unchanged, so a collider hidden by the mask does not shorten
        // the ray and what lies behind it can still be hit.
        if (!collider) return m_closestHitFraction;
        // At equal distance the lower instance id wins, so the answer does not hang on the order
        // in which Bullet visits objects. m_collisionObject is tested first because `best` has no
        // collider to compare before the first hit.
        if (m_collisionObject && result.m_hitFraction == m_closestHitFraction &&
            collider->InstanceId() > best.collider->InstanceId()) {
            return m_closestHitFraction;
        }
        // Lowering the fraction lets Bullet pass over whatever lies farther along the ray.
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
        // Never lowered from its starting value, so a near hit does not cut off the ones behind
        // it.
        return m_closestHitFraction;
    }
};

// Fills in the ray, or returns false when there is nothing to cast.
template <class Ray>
bool SetUp(Ray& ray, glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
           QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is refused along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    // The default distance of 1e30 is cut to 1e6, which keeps the end point in a range floats can
    // work with.
    const float reach = std::min(maxDistance, 1e6f);
    ray.mask = mask;
    ray.triggers = triggers == QueryTriggers::Collide;
    ray.from = origin;
    // Dividing by the length makes the reach independent of the direction's size: from the origin,
    // direction (0, 0, 2) and a distance of 10 end at (0, 0, 10).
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
    // Written only once a hit is certain, which keeps the caller's `hit` as it was on a miss.
    hit = ray.best;
    return true;
}

int PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    // Cleared before SetUp can refuse the ray, so a return of 0 always comes with an empty list.
    hits.clear();
    AllRay ray;
    ray.hits = &hits;
    if (!SetUp(ray, origin, direction, maxDistance, mask, triggers)) return 0;
    impl_->world.rayTest(ToBullet(ray.from), ToBullet(ray.to), ray);
    // Bullet reports hits in the order it visits objects, not by distance. The id settles ties, so
    // equal distances come out in the same order each time.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return static_cast<int>(hits.size());
}

}  // namespace Engine
