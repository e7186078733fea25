#pragma once

// Private to the physics package.

#include <memory>
#include <new>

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

// A capsule's contact with a triangle whose surface stands `margin` off it: the normal points
// from the triangle toward the capsule, the points are the nearest of the axis and the
// triangle, and `depth` is negative where they overlap. False for a triangle of no area that
// the axis passes through.
struct CapsuleContact {
    btVector3 normal, onTriangle, onSegment;
    btScalar depth = 0;
};
bool CapsuleTriangleContact(const btVector3& p0, const btVector3& p1, btScalar radius,
                            const btVector3& a, const btVector3& b, const btVector3& c,
                            btScalar margin, CapsuleContact& contact);

// What the two capsule algorithms below share: the pair's contact manifold, made by the
// algorithm unless its caller gives one (Bullet's mesh test gives its own to each triangle's),
// and no time of impact (the world steps without continuous tests).
class CapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(info.m_manifold) {}
    ~CapsuleAlgorithm() override {
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

protected:
    // The manifold, made for the two objects if none was given.
    btPersistentManifold& Manifold(const btCollisionObject* body0, const btCollisionObject* body1) {
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(body0, body1);
            ownManifold_ = true;
        }
        return *manifold_;
    }
    bool OwnsManifold() const { return ownManifold_; }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

// Makes an algorithm of type A in the dispatcher's pool; it must outlive the dispatcher.
template <class A>
struct CreateAlgorithm final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        return new (info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(A)))
            A(info, body0, body1);
    }
};

// Contacts of a capsule with a triangle of a mesh, found from the nearest points of the
// capsule's axis and the triangle: what the general convex test finds by iterating, at a
// fraction of its cost.
class CapsuleTriangleAlgorithm final : public CapsuleAlgorithm {
public:
    using CapsuleAlgorithm::CapsuleAlgorithm;
    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

// Contacts of a capsule with a triangle mesh: the triangles near the capsule, each met as the
// algorithm above meets one, into one manifold of the pair. Bullet's test of a convex shape
// against a mesh makes a triangle shape and a fresh algorithm for each triangle, which costs as
// much again as the contact itself; a car on the road meets a few triangles every step.
class CapsuleMeshAlgorithm final : public CapsuleAlgorithm {
public:
    // Like Bullet's mesh test, it keeps a manifold of its own, whatever it is given.
    CapsuleMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                         const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1)
        : CapsuleAlgorithm(Unshared(info), body0, body1) {}
    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    static btCollisionAlgorithmConstructionInfo Unshared(
        btCollisionAlgorithmConstructionInfo info) {
        info.m_manifold = nullptr;
        return info;
    }
};

// The functions that make the two algorithms above; they must outlive the dispatcher.
struct CapsuleAlgorithms {
    CreateAlgorithm<CapsuleTriangleAlgorithm> triangle;
    CreateAlgorithm<CapsuleMeshAlgorithm> mesh;
};

// Has `dispatcher` test capsules against triangles and triangle meshes with the algorithms
// above, in either order.
void UseCapsuleAlgorithms(btCollisionDispatcher& dispatcher, CapsuleAlgorithms& create);

}  // namespace Engine::detail
