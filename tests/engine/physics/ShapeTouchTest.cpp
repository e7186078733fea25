#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ShapeTouch.h"

using Engine::detail::ShapesTouch;

namespace {

// A collision world with nothing in it: both the quick answer and the contact test take objects
// as they stand, in the world or not.
struct Bare {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

struct ContactTouch final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

bool ContactTest(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    ContactTouch touch;
    world.contactPairTest(&a, &b, touch);
    return touch.touching;
}

std::unique_ptr<btCollisionShape> RandomShape(std::mt19937& random) {
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    std::unique_ptr<btCollisionShape> shape;
    switch (random() % 4) {
        case 0:
            shape =
                std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
            break;
        case 1: shape = std::make_unique<btSphereShape>(size(random)); break;
        case 2:
            shape = std::make_unique<btCapsuleShape>(size(random) * 0.5f, size(random) * 2);
            break;
        default:
            // A scaled box, as a collider under a scaled object has.
            shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            shape->setLocalScaling(btVector3(size(random), size(random), size(random)));
            break;
    }
    return shape;
}

btTransform RandomPose(std::mt19937& random) {
    std::uniform_real_distribution<float> place(-1.5f, 1.5f), turn(-3.1f, 3.1f);
    btQuaternion rotation;
    rotation.setEuler(turn(random), turn(random), turn(random));
    return btTransform(rotation, btVector3(place(random), place(random), place(random)));
}

// Boxes, spheres, capsules and scaled boxes in random poses, apart, touching and through each
// other: the quick answer is the contact test's wherever a shift of 2 mm does not change that.
TEST(ShapeTouchTest, AgreesWithTheContactTestAwayFromTheSurface) {
    Bare bare;
    std::mt19937 random(11);
    int touching = 0, apart = 0;
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const auto shapeA = RandomShape(random), shapeB = RandomShape(random);
        btCollisionObject a, b;
        a.setCollisionShape(shapeA.get());
        b.setCollisionShape(shapeB.get());
        a.setWorldTransform(RandomPose(random));
        const btTransform pose = RandomPose(random);
        b.setWorldTransform(pose);
        const bool expected = ContactTest(bare.world, a, b);

        btVector3 across = pose.getOrigin() - a.getWorldTransform().getOrigin();
        across = across.length2() > 1e-8f ? across.normalized() : btVector3(1, 0, 0);
        bool borderline = false;
        for (const float shift : {-0.002f, 0.002f}) {
            btTransform moved = pose;
            moved.setOrigin(pose.getOrigin() + across * shift);
            b.setWorldTransform(moved);
            borderline = borderline || ContactTest(bare.world, a, b) != expected;
        }
        b.setWorldTransform(pose);
        if (borderline) continue;
        EXPECT_EQ(ShapesTouch(bare.world, a, b), expected);
        EXPECT_EQ(ShapesTouch(bare.world, b, a), expected);
        ++(expected ? touching : apart);
    }
    EXPECT_GT(touching, 300);
    EXPECT_GT(apart, 300);
}

// A shape that is not convex goes to the contact test: a box on a triangle mesh's face, and just
// above it.
TEST(ShapeTouchTest, MeshesTakeTheContactTest) {
    Bare bare;
    btTriangleMesh triangles;
    triangles.addTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
    triangles.addTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    btBvhTriangleMeshShape ground(&triangles, true);
    btBoxShape box({0.5f, 0.5f, 0.5f});
    btCollisionObject floor, block;
    floor.setCollisionShape(&ground);
    block.setCollisionShape(&box);
    block.setWorldTransform(btTransform(btQuaternion::getIdentity(), {1, 0.4f, 1}));
    EXPECT_TRUE(ShapesTouch(bare.world, block, floor));
    EXPECT_TRUE(ShapesTouch(bare.world, floor, block));
    block.setWorldTransform(btTransform(btQuaternion::getIdentity(), {1, 0.6f, 1}));
    EXPECT_FALSE(ShapesTouch(bare.world, block, floor));
}

}  // namespace
