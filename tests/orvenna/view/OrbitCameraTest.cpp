/*
 * Checks an orbit camera's placement, its limits and the inertia that large commands leave behind.
 * Each test gets a fresh runtime and a camera that has lived through one frame, sends it commands,
 * and reads back distance, degrees, origin and forces. Commands change those values at once;
 * stepping the rig's frames plays out the inertia.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "orvenna/view/cameras/OrbitCamera.h"
#include "support/engine/TestRuntime.h"

using Orvenna::View::Cameras::OrbitCamera;

namespace {

class OrbitCameraTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so the runtime is up when the object is created.
    OrbitCameraTest() {
        camera = &Engine::SceneObject::Create("Camera").AddComponent<OrbitCamera>();
        rig.Frame();
    }
    Testing::TestRuntime rig;
    OrbitCamera* camera = nullptr;
};

TEST_F(OrbitCameraTest, ItSitsOnTheSphereAndLooksAtTheOrigin) {
    camera->SetOrigin({1, 2, 3});
    camera->SetDegrees({30, 90});
    camera->UpdatePosition();
    const Engine::Transform& t = camera->GetTransform();
    EXPECT_NEAR(glm::length(t.Position() - glm::vec3(1, 2, 3)), 10, 1e-4f);
    // With the distance at 10, y is 2 + 10 * sin 30 = 7 and x is 1 - 10 * cos 30, about -7.66.
    EXPECT_NEAR(t.Position().y, 2 + 10 * 0.5f, 1e-4f) << "30 degrees up";
    EXPECT_NEAR(t.Position().x, 1 - 10 * std::cos(0.5235988f), 1e-4f) << "bearing 90: on -x";
    const glm::vec3 toOrigin = glm::normalize(glm::vec3(1, 2, 3) - t.Position());
    EXPECT_GT(glm::dot(t.Forward(), toOrigin), 0.9999f);
    EXPECT_GT(t.Up().y, 0) << "upright";
}

TEST_F(OrbitCameraTest, LimitsClampTheWrites) {
    camera->SetDegrees({120, 400});
    EXPECT_FLOAT_EQ(camera->Degrees().x, 89.9f);
    EXPECT_FLOAT_EQ(camera->Degrees().y, 400);
    camera->SetDistance(0.5f);
    EXPECT_FLOAT_EQ(camera->Distance(), 1);
    camera->DollyBy(5000);
    EXPECT_FLOAT_EQ(camera->Distance(), 1000);
}

TEST_F(OrbitCameraTest, LargeCommandsLeaveInertiaThatDecaysUntilItStops) {
    camera->DollyBy(5);
    EXPECT_FLOAT_EQ(camera->Distance(), 15);
    EXPECT_EQ(camera->DollyForce(), 0) << "5 is not above 999 / 100";

    // 20 is above 9.99, so a force stays and shrinks by 0.92 a frame: 18.4, then 16.928. The whole
    // glide adds at most 230, which keeps the distance clear of the 1000 limit.
    camera->DollyBy(20);
    EXPECT_FLOAT_EQ(camera->Distance(), 35);
    rig.Frame();
    EXPECT_NEAR(camera->Distance(), 35 + 18.4f, 1e-4f);
    rig.Frame();
    EXPECT_NEAR(camera->Distance(), 35 + 18.4f + 16.928f, 1e-3f);
    rig.Frames(200);
    EXPECT_EQ(camera->DollyForce(), 0);
    const float rest = camera->Distance();
    rig.Frame();
    EXPECT_EQ(camera->Distance(), rest);

    camera->OrbitBy({3, 0});
    EXPECT_EQ(camera->OrbitForce(), glm::vec2(0));
    const float before = camera->Degrees().x;
    camera->OrbitBy({4, 0});
    EXPECT_FLOAT_EQ(camera->Degrees().x, before + 4);
    rig.Frame();
    EXPECT_NEAR(camera->Degrees().x, before + 4 + 3.68f, 1e-4f);

    // A fast translate then an orbit in one frame: only the orbit's inertia remains.
    camera->TranslateBy({5, 0});
    EXPECT_EQ(camera->MoveForce(), glm::vec3(5, 0, 0));
    // The orbit clears the pending move force, and 1 degree is too small to leave a force of its
    // own.
    camera->OrbitBy({1, 0});
    EXPECT_EQ(camera->MoveForce(), glm::vec3(0));
    EXPECT_EQ(camera->OrbitForce(), glm::vec2(0));
}

TEST_F(OrbitCameraTest, TranslatingMovesTheOriginAlongTheCamerasOwnAxes) {
    camera->SetDegrees({0, 90});  // looking along +x: its right is -z
    camera->UpdatePosition();
    camera->TranslateBy({0.05f, 0});
    EXPECT_NEAR(camera->Origin().z, -0.05f, 1e-5f);
    EXPECT_NEAR(camera->Origin().x, 0, 1e-5f);
    EXPECT_EQ(camera->MoveForce(), glm::vec3(0)) << "0.05 is not above 10 / 100";
}

}  // namespace
