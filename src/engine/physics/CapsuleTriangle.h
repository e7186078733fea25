#pragma once

// Private to the physics package.

#include <memory>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

namespace Engine::detail {

// The nearest points of a segment and a triangle, and their distance (zero where the segment
// passes through the triangle). A triangle of no area is taken as its edges.
struct SegmentTriangleClosest {
    btVector3 onSegment, onTriangle;
    btScalar distance = 0;
};
SegmentTriangleClosest ClosestSegmentTriangle(const btVector3& p0, const btVector3& p1,
                                              const btVector3& a, const btVector3& b,
                                              const btVector3& c);

// Contacts of a capsule with a triangle of a mesh, found from the nearest points of the
// capsule's axis and the triangle: what the general convex test finds by iterating, at a
// fraction of its cost. A car resting on the road meets a few of these every step.
class CapsuleTriangleAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleTriangleAlgorithm(btPersistentManifold* manifold,
                             const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1);
    ~CapsuleTriangleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

// Has `dispatcher` test capsules against triangles with the algorithm above, in either order.
// The function it registers must outlive the dispatcher.
void UseCapsuleTriangleAlgorithm(btCollisionDispatcher& dispatcher,
                                 CapsuleTriangleAlgorithm::CreateFunc& create);

}  // namespace Engine::detail
