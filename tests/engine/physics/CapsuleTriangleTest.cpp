#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CapsuleTriangle.h"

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

// How a scene tests a capsule against a mesh: Bullet's general convex test for each triangle,
// ours for each triangle under Bullet's mesh test, or ours for the whole mesh.
enum class Route { General, Triangles, Mesh };

// A collision world with a capsule and a mesh in it (one triangle, or the triangles given),
// added in a chosen order (which makes the first one the contact manifold's first body).
struct Scene {
    btDefaultCollisionConfiguration configuration;
    Engine::detail::CapsuleAlgorithms create;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> mesh;
    btCapsuleShape capsule{1, 1};
    btCollisionObject ground, body;

    Scene(Route route, bool capsuleFirst, const btTransform& pose,
          const std::vector<btVector3>& corners = {},
          const btTransform& groundPose = btTransform::getIdentity()) {
        if (route == Route::Mesh) Engine::detail::UseCapsuleAlgorithms(dispatcher, create);
        if (route == Route::Triangles) {
            dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                   TRIANGLE_SHAPE_PROXYTYPE, &create.triangle);
            dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE,
                                                   CAPSULE_SHAPE_PROXYTYPE, &create.triangle);
        }
        if (corners.empty()) {
            triangles.addTriangle({-10, 0, -10}, {-10, 0, 10}, {10, 0, 0});
        } else {
            for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
                triangles.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
            }
        }
        mesh = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        ground.setCollisionShape(mesh.get());
        ground.setWorldTransform(groundPose);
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
        Scene reference(Route::General, true, transform);
        ASSERT_EQ(reference.Deepest(general, generalNormal), pose.touching);
        for (const auto& [route, capsuleFirst] :
             {std::pair{Route::Triangles, true}, std::pair{Route::Triangles, false},
              std::pair{Route::Mesh, true}, std::pair{Route::Mesh, false}}) {
            SCOPED_TRACE(capsuleFirst);
            SCOPED_TRACE(route == Route::Mesh ? "the whole mesh" : "each triangle");
            Scene scene(route, capsuleFirst, transform);
            btScalar distance = 0;
            btVector3 normal;
            ASSERT_EQ(scene.Deepest(distance, normal), pose.touching);
            if (!pose.touching) continue;
            EXPECT_NEAR(distance, general, 2e-3f);
            EXPECT_GT(normal.dot(generalNormal), 0.999f);
        }
    }
}

// A capsule over a bumpy mesh of many triangles, in random poses on it, near it and through it:
// the whole-mesh test leaves the manifold as ours for each triangle under Bullet's mesh test
// does, point for point.
TEST(CapsuleTriangleTest, TheWholeMeshGivesEachTrianglesContacts) {
    std::vector<btVector3> corners;
    const auto height = [](int x, int z) { return 0.3f * std::sin(x * 1.3f) * std::cos(z * 0.7f); };
    for (int x = -4; x < 4; ++x) {
        for (int z = -4; z < 4; ++z) {
            const btVector3 a(x, height(x, z), z), b(x + 1, height(x + 1, z), z),
                c(x, height(x, z + 1), z + 1), d(x + 1, height(x + 1, z + 1), z + 1);
            corners.insert(corners.end(), {a, c, b, b, c, d});
        }
    }
    // The mesh's object turned and moved, so that its space is not the world's.
    const btTransform turned(btQuaternion({0, 1, 0}, 0.3f), {0.5f, -0.2f, 1});
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-2.5f, 2.5f), up(-0.5f, 2.0f), turn(-3.1f, 3.1f);
    int touching = 0;
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        btQuaternion rotation;
        rotation.setEuler(turn(random), turn(random), turn(random));
        const btTransform pose(rotation, {across(random), up(random), across(random)});
        for (const bool capsuleFirst : {true, false}) {
            Scene triangles(Route::Triangles, capsuleFirst, pose, corners, turned);
            Scene mesh(Route::Mesh, capsuleFirst, pose, corners, turned);
            ASSERT_EQ(triangles.dispatcher.getNumManifolds(), mesh.dispatcher.getNumManifolds());
            for (int m = 0; m < mesh.dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold& expected =
                    *triangles.dispatcher.getManifoldByIndexInternal(m);
                const btPersistentManifold& actual = *mesh.dispatcher.getManifoldByIndexInternal(m);
                ASSERT_EQ(actual.getNumContacts(), expected.getNumContacts());
                touching += actual.getNumContacts() > 0;
                for (int p = 0; p < actual.getNumContacts(); ++p) {
                    const btManifoldPoint& want = expected.getContactPoint(p);
                    const btManifoldPoint& got = actual.getContactPoint(p);
                    EXPECT_NEAR(got.getDistance(), want.getDistance(), 1e-4f);
                    EXPECT_LT((got.getPositionWorldOnB() - want.getPositionWorldOnB()).length(),
                              1e-4f);
                    EXPECT_GT(got.m_normalWorldOnB.dot(want.m_normalWorldOnB), 0.9999f);
                    EXPECT_EQ(got.m_index0, want.m_index0);
                    EXPECT_EQ(got.m_index1, want.m_index1);
                }
            }
        }
    }
    EXPECT_GT(touching, 60);
}

}  // namespace
