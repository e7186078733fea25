#include "engine/physics/ShapeTouch.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace Engine::detail {

namespace {

// Reports whether a contact test found a point at or inside the surfaces.
struct TouchTest final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

// The core's farthest point in a world direction, in world space.
btVector3 Support(const btConvexShape& shape, const btTransform& pose, const btVector3& direction) {
    return pose(shape.localGetSupportingVertexWithoutMargin(direction * pose.getBasis()));
}

}  // namespace

bool ShapesTouch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    if (shapeA->isConvex() && shapeB->isConvex()) {
        const auto* convexA = static_cast<const btConvexShape*>(shapeA);
        const auto* convexB = static_cast<const btConvexShape*>(shapeB);
        const btTransform& poseA = a.getWorldTransform();
        const btTransform& poseB = b.getWorldTransform();
        // The search for the cores' distance may stop short of it. Its two points, one on
        // each core, are no nearer than the cores: within both margins, the shapes touch. A gap
        // wider than both margins along the direction it found proves them apart.
        btGjkEpaSolver2::sResults result;
        if (btGjkEpaSolver2::Distance(convexA, poseA, convexB, poseB,
                                      poseB.getOrigin() - poseA.getOrigin(), result)) {
            const btScalar margins = convexA->getMargin() + convexB->getMargin();
            if (result.distance <= margins) return true;
            const btVector3& towardA = result.normal;
            const btScalar gap = towardA.dot(Support(*convexA, poseA, -towardA)) -
                                 towardA.dot(Support(*convexB, poseB, towardA));
            if (gap > margins) return false;
        } else if (result.status == btGjkEpaSolver2::sResults::Penetrating) {
            return true;
        }
        // Near the surface, or the search gave up: the full test decides.
    }
    TouchTest touch;
    world.contactPairTest(&a, &b, touch);
    return touch.touching;
}

}  // namespace Engine::detail
