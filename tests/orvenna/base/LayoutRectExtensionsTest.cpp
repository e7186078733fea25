/*
 * Places a child rectangle under a canvas with the layout helpers and compares the outcome with
 * exact anchors, pivots and screen rectangles. Fixture tests call MakeCanvas first, which sets the
 * shared current Screen, builds canvas and child, and runs a frame. The preset tables need no
 * scene, so their test does without the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/LayoutRectExtensions.h"
#include "support/engine/TestRuntime.h"

using namespace Orvenna::Base;
using Engine::Canvas;
using Engine::LayoutRect;
using Engine::SceneObject;

namespace {

// A screen-space root canvas over the whole screen and one child under it.
class LayoutRectExtensionsTest : public ::testing::Test {
protected:
    void MakeCanvas(float width, float height, Engine::ScreenRect safe) {
        Engine::Screen::Current().Set(width, height, safe, 0.5f, 440);
        SceneObject& root = SceneObject::CreateWith<LayoutRect>("Canvas");
        canvas = &root.AddComponent<Canvas>();
        SceneObject& object = SceneObject::CreateWith<LayoutRect>("Child", &root.GetTransform());
        child = static_cast<LayoutRect*>(&object.GetTransform());
        rig.Frame();
    }
    // World units match screen pixels while the canvas is in a screen-space mode, so the
    // world-space checks compare local points instead. MakeCanvas must have run, as child is null
    // before it.
    Engine::ScreenRect ChildOnScreen() const { return child->WorldRect(); }

    Testing::TestRuntime rig;
    Canvas* canvas = nullptr;
    LayoutRect* child = nullptr;
};

}  // namespace

TEST(LayoutPresetTest, EveryPresetHasItsRow) {
    EXPECT_EQ(AnchorPresetExtensions::ToMinVector(AnchorPreset::StretchAll), glm::vec2(0, 0));
    EXPECT_EQ(AnchorPresetExtensions::ToMaxVector(AnchorPreset::StretchAll), glm::vec2(1, 1));
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Here x
    // stays at 0.5 while y spans 0 to 1.
    EXPECT_EQ(AnchorPresetExtensions::ToMinVector(AnchorPreset::VerticalStretchCenter),
              glm::vec2(0.5f, 0));
    EXPECT_EQ(AnchorPresetExtensions::ToMaxVector(AnchorPreset::VerticalStretchCenter),
              glm::vec2(0.5f, 1));
    EXPECT_EQ(AnchorPresetExtensions::ToMinVector(AnchorPreset::HorizontalStretchTop),
              glm::vec2(0, 1));
    EXPECT_EQ(AnchorPresetExtensions::ToMaxVector(AnchorPreset::TopRight), glm::vec2(1, 1));
    EXPECT_EQ(PivotPresetExtensions::ToVector(PivotPreset::TopCenter), glm::vec2(0.5f, 1));
    EXPECT_EQ(PivotPresetExtensions::ToVector(PivotPreset::MiddleLeft), glm::vec2(0, 0.5f));
}

TEST_F(LayoutRectExtensionsTest, PresetsSetAnchorsAndPivot) {
    MakeCanvas(1080, 1920, {0, 0, 1080, 1920});
    LayoutRectExtensions::SetAnchors(*child, AnchorPreset::StretchAll);
    LayoutRectExtensions::SetPivot(*child, PivotPreset::BottomRight);
    EXPECT_EQ(child->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(child->AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(child->Pivot(), glm::vec2(1, 0));
}

TEST_F(LayoutRectExtensionsTest, ScreenAreaCoversTheWholeScreen) {
    MakeCanvas(1080, 1920, {0, 0, 1080, 1920});
    // Neither the old anchors nor the scale may survive the call: at scale 2 a 1080 by 1920 size
    // would cover 2160 by 3840.
    child->SetAnchors({0, 1}, {0.2f, 1});
    child->SetLocalScale({2, 2, 1});
    LayoutRectExtensions::ApplyScreenArea(*child, *canvas);
    // With both anchors on one point the size delta is the whole size, as the parent's size adds
    // nothing.
    EXPECT_EQ(child->SizeDelta(), glm::vec2(1080, 1920));
    EXPECT_EQ(child->AnchorMin(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(child->AnchorMax(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(child->Pivot(), glm::vec2(0, 0));
    EXPECT_EQ(ChildOnScreen(), (Engine::ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(LayoutRectExtensionsTest, SafeAreaFitsTheUncoveredPart) {
    MakeCanvas(1080, 2340, {0, 90, 1080, 2130});
    // Left at the top right, the pivot would hang the rectangle below and left of its intended
    // corner, so the helper has to reset it.
    child->SetPivot({1, 1});
    LayoutRectExtensions::ApplySafeArea(*child, *canvas);
    EXPECT_EQ(child->Pivot(), glm::vec2(0, 0));
    EXPECT_EQ(child->AnchorMin(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(ChildOnScreen(), (Engine::ScreenRect{0, 90, 1080, 2130}));
}

TEST_F(LayoutRectExtensionsTest, ScreenPointsUseWholeHalves) {
    // Odd sizes tell whole halves from exact ones: 1081 / 2 gives 540 and 1921 / 2 gives 960, so
    // middle coordinates land at -0.5, not 0. Far edges use the full size: 1921 - 960.5 = 960.5.
    MakeCanvas(1081, 1921, {0, 0, 1081, 1921});
    // The root's pivot is its centre, at screen (540.5, 960.5).
    EXPECT_EQ(LayoutRectExtensions::GetLocalPointScreenMiddleCenter(*child, *canvas),
              glm::vec2(540 - 540.5f, 960 - 960.5f));
    EXPECT_EQ(LayoutRectExtensions::GetLocalPointScreenTopCenter(*child, *canvas),
              glm::vec2(-0.5f, 960.5f));
    EXPECT_EQ(LayoutRectExtensions::GetLocalPointScreenBottomCenter(*child, *canvas),
              glm::vec2(-0.5f, -960.5f));
    EXPECT_EQ(LayoutRectExtensions::GetLocalPointScreenMiddleLeft(*child, *canvas),
              glm::vec2(-540.5f, -0.5f));
    EXPECT_EQ(LayoutRectExtensions::GetLocalPointScreenMiddleRight(*child, *canvas),
              glm::vec2(540.5f, -0.5f));
}

// A screen-space canvas drawn by a camera is laid out in screen pixels like an overlay; on a
// world-space canvas the camera's ray through the point meets the canvas's plane.
TEST_F(LayoutRectExtensionsTest, CanvasesDrawnByACameraConvertThroughIt) {
    // The safe rectangle reaches above the 1920 screen and is expected back unchanged, so it is
    // not clipped.
    MakeCanvas(1080, 1920, {0, 90, 1080, 2130});
    SceneObject& eye = SceneObject::Create("Camera");
    eye.GetTransform().SetLocalPosition({540, 960, -1000});
    canvas->worldCamera = eye.AddComponent<Engine::Camera>();
    canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    LayoutRectExtensions::ApplySafeArea(*child, *canvas);
    EXPECT_EQ(ChildOnScreen(), (Engine::ScreenRect{0, 90, 1080, 2130}));

    canvas->renderMode = Engine::RenderMode::WorldSpace;
    const glm::vec2 centre = LayoutRectExtensions::GetLocalPointScreenMiddleCenter(*child, *canvas);
    EXPECT_NEAR(centre.x, 0, 0.1f);
    EXPECT_NEAR(centre.y, 0, 0.1f);
    // 60 degrees of view upright: the screen's right edge is 1000 tan 30 x 1080 / 1920 across.
    const glm::vec2 right = LayoutRectExtensions::GetLocalPointScreenMiddleRight(*child, *canvas);
    // 1000 tan 30 is about 577.35, half the height seen at the plane, and the aspect ratio brings
    // it to about 324.76. The product starts as a float, so no integer division occurs.
    EXPECT_NEAR(right.x, 1000 * std::tan(glm::radians(30.0f)) * 1080 / 1920, 0.1f);
    EXPECT_NEAR(right.y, 0, 0.1f);
}
