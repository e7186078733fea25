/*
 * Follows a tap from the screen through a camera's ray to a trigger volume and counts the clicks
 * that arrive there. The same tap is made three times while the camera and the volume are moved,
 * so only their relative position decides the outcome. Each press and each release gets a frame of
 * its own.
 */
#include <gtest/gtest.h>

#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

class Tapped : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A finger on the screen reaches a trigger volume in front of a camera through the camera's ray.
TEST(CameraPointerTest, ATapThroughTheCameraHitsATriggerVolumeInFrontOfIt) {
    Testing::TestRuntime rig;
    SceneObject& eye = SceneObject::Create("GameCamera");
    eye.AddComponent<Camera>();
    eye.AddComponent<PhysicsRaycaster>();
    SceneObject& surface = SceneObject::Create("TouchManager", &eye.GetTransform());
    // Local to the camera: with a depth of 1 the box spans z from 7.5 to 8.5 in front of it.
    surface.GetTransform().SetLocalPosition({0, 0, 8});
    auto& box = surface.AddComponent<BoxCollider>();
    box.SetSize({30, 40, 1});
    box.SetIsTrigger(true);
    auto& tapped = surface.AddComponent<Tapped>();
    rig.Frame();

    Input& input = Input::Current();
    input.QueuePointer(0, PointerAction::Down, {540, 960});
    rig.Frame();
    input.QueuePointer(0, PointerAction::Up, {540, 960});
    rig.Frame();
    EXPECT_EQ(tapped.clicks, 1);

    // The surface is a child of the camera and turns with it, staying 8 units ahead, so this tap
    // does hit.
    eye.GetTransform().SetEulerAngles({0, 180, 0});  // looking away: the ray misses
    rig.Frame();
    input.QueuePointer(0, PointerAction::Down, {540, 960});
    rig.Frame();
    input.QueuePointer(0, PointerAction::Up, {540, 960});
    rig.Frame();
    EXPECT_EQ(tapped.clicks, 2) << "the surface turns with its camera";
    // Detaching comes before turning back; in the other order the surface would swing round with
    // the camera and be hit again.
    surface.GetTransform().SetParent(nullptr);     // left behind the camera, at z = -8,
    eye.GetTransform().SetEulerAngles({0, 0, 0});  // which turns back to +z
    rig.Frame();
    input.QueuePointer(0, PointerAction::Down, {540, 960});
    rig.Frame();
    input.QueuePointer(0, PointerAction::Up, {540, 960});
    rig.Frame();
    EXPECT_EQ(tapped.clicks, 2) << "left behind, it is no longer in view";
}

}  // namespace
