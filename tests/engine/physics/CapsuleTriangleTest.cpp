#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CapsuleTriangle.h"

using Engine::detail::CapsuleTriangleAlgorithm;
using Engine::detail::ClosestSegmentTriangle;

namespace {

// The least distance between the segment and the triangle over a fine grid of both: no less
// than the true one, and near it.
btScalar SearchedDistance(const btVector3& p0, const btVector3& p1, const btVector3& a,
                          const btVector3& b, const btVector3& c) {
    constexpr int kSteps = 40;
    btScalar best = std::numeric_limits<btScalar>::max();
    for (int i = 0; i <= kSteps; ++i) {
        const btVector3 p = p0.lerp(p1, static_cast<btScalar>(i) / kSteps);
        for (int u = 0; u <= kSteps; ++u) {
            for (int v = 0; u + v <= kSteps; ++v) {
                const btScalar s = static_cast<btScalar>(u) / kSteps,
                               t = static_cast<btScalar>(v) / kSteps;
                best = std::min(best, (p - (a + (b - a) * s + (c - a) * t)).length());
            }
        }
    }
    return best;
}

bool OnSegment(const btVector3& q, const btVector3& p0, const btVector3& p1) {
    const btVector3 d = p1 - p0;
    const btScalar t = std::clamp((q - p0).dot(d) / d.length2(), btScalar(0), btScalar(1));
    return (p0 + d * t - q).length() < 1e-4f;
}

bool OnTriangle(const btVector3& q, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 n = (b - a).cross(c - a).normalized();
    if (std::abs((q - a).dot(n)) > 1e-4f) return false;
    return (b - a).cross(q - a).dot(n) >= -1e-4f && (c - b).cross(q - b).dot(n) >= -1e-4f &&
           (a - c).cross(q - c).dot(n) >= -1e-4f;
}

// Random segments and triangles of a few units, near one another: over faces, beside edges and
// corners, through the face, parallel to it. The nearest points lie on both, their distance is
// the one given, and no pair of points of the two is nearer.
TEST(CapsuleTriangleTest, NearestPointsAreOnBothAndNoPairIsNearer) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2, 2);
    const auto point = [&] { return btVector3(spread(random), spread(random), spread(random)); };
    int through = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const btVector3 a = point(), b = point(), c = point();
        btVector3 p0 = point(), p1 = point();
        if (i % 10 == 0) p1 = p0 + (b - a) * 0.5f;  // parallel to an edge and to the face
        const auto closest = ClosestSegmentTriangle(p0, p1, a, b, c);
        EXPECT_TRUE(OnSegment(closest.onSegment, p0, p1));
        EXPECT_TRUE(OnTriangle(closest.onTriangle, a, b, c));
        EXPECT_NEAR((closest.onSegment - closest.onTriangle).length(), closest.distance, 1e-5f);
        EXPECT_LE(closest.distance, SearchedDistance(p0, p1, a, b, c) + 1e-4f);
        if (closest.distance == 0) ++through;
    }
    EXPECT_GT(through, 10) << "some segments pass through the face";

    // A triangle of no area is taken as its edges.
    const auto flat =
        ClosestSegmentTriangle({0, 1, 0}, {0, 2, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0});
    EXPECT_NEAR(flat.distance, 1, 1e-6f);
}

// A collision world with a capsule and a one-triangle mesh in it, added in a chosen order (which
// makes the first one the contact manifold's first body), with the capsule test registered or
// left as the general convex test.
struct Scene {
    btDefaultCollisionConfiguration configuration;
    CapsuleTriangleAlgorithm::CreateFunc create;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> mesh;
    btCapsuleShape capsule{1, 1};
    btCollisionObject ground, body;

    Scene(bool ours, bool capsuleFirst, const btTransform& pose) {
        if (ours) Engine::detail::UseCapsuleTriangleAlgorithm(dispatcher, create);
        triangles.addTriangle({-10, 0, -10}, {-10, 0, 10}, {10, 0, 0});
        mesh = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        ground.setCollisionShape(mesh.get());
        body.setCollisionShape(&capsule);
        body.setWorldTransform(pose);
        if (capsuleFirst) world.addCollisionObject(&body);
        world.addCollisionObject(&ground);
        if (!capsuleFirst) world.addCollisionObject(&body);
        world.performDiscreteCollisionDetection();
    }

    // The deepest contact: its distance, and its normal turned to point at the capsule.
    bool Deepest(btScalar& distance, btVector3& towardCapsule) {
        distance = std::numeric_limits<btScalar>::max();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            const bool capsuleIsB = manifold.getBody1() == &body;
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                const btManifoldPoint& point = manifold.getContactPoint(i);
                if (point.getDistance() >= distance) continue;
                distance = point.getDistance();
                towardCapsule = capsuleIsB ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                // A's point lies the distance from B's along the normal.
                EXPECT_NEAR((point.getPositionWorldOnA() - point.getPositionWorldOnB() -
                             point.m_normalWorldOnB * point.getDistance())
                                .length(),
                            0, 1e-4f);
            }
        }
        return distance != std::numeric_limits<btScalar>::max();
    }
};

// The capsule over the triangle's face, tipped over one of its ends, and reaching past an edge:
// in either order of the two bodies, the capsule test gives the general test's contact.
TEST(CapsuleTriangleTest, ContactsAgreeWithTheGeneralTestInEitherOrder) {
    struct Pose {
        const char* name;
        btVector3 origin;
        btQuaternion rotation;
        bool touching;
    };
    const Pose poses[] = {
        {"resting a little into the face", {1, 1.48f, 0}, btQuaternion::getIdentity(), true},
        {"a centimetre above the face", {1, 1.51f, 0}, btQuaternion::getIdentity(), false},
        {"well above the face", {1, 2.5f, 0}, btQuaternion::getIdentity(), false},
        {"tipped over", {2, 1.2f, 1}, btQuaternion({1, 0, 1}, 0.6f), true},
        {"lying on the face", {0, 0.98f, 0}, btQuaternion({0, 0, 1}, SIMD_HALF_PI), true},
        {"beside the slanted edge",
         {5.9f, 0.3f, 2.9f},
         btQuaternion({0, 0, 1}, SIMD_HALF_PI),
         true},
        {"through the face", {1, 0.3f, 0}, btQuaternion::getIdentity(), true},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        const btTransform transform(pose.rotation, pose.origin);
        btScalar general = 0;
        btVector3 generalNormal;
        Scene reference(false, true, transform);
        ASSERT_EQ(reference.Deepest(general, generalNormal), pose.touching);
        for (const bool capsuleFirst : {true, false}) {
            SCOPED_TRACE(capsuleFirst);
            Scene scene(true, capsuleFirst, transform);
            btScalar distance = 0;
            btVector3 normal;
            ASSERT_EQ(scene.Deepest(distance, normal), pose.touching);
            if (!pose.touching) continue;
            EXPECT_NEAR(distance, general, 2e-3f);
            EXPECT_GT(normal.dot(generalNormal), 0.999f);
        }
    }
}

}  // namespace
