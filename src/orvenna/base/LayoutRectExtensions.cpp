/*
 * Maps anchor and pivot presets to vectors, converts screen points into a parent's local space and
 * fits a UI element over a screen rectangle. Presets are table lookups by enum value.
 * GetLocalPointScreen does the geometry: it takes a line through the screen point in parent space
 * and cuts it with the parent's z = 0 plane, and the named-point helpers only feed it a point.
 * ApplyRect first resets the element, then converts two corners with that method and derives size
 * and position from them.
 */
#include "orvenna/base/LayoutRectExtensions.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace Orvenna::Base {

// The preset's number is the row index, so the rows must keep the order of the enum. In rows 0 to
// 8 both anchors are the same point; 9 to 11 stretch along x, 12 to 14 along y, and 15 along both.
// TopCenter (7) is (0.5, 1) twice, while HorizontalStretchTop (11) runs from (0, 1) to (1, 1).
const std::array<std::array<glm::vec2, 2>, 16> AnchorPresetExtensions::AnchorPoints = {{
    {glm::vec2(0, 0), glm::vec2(0, 0)},
    {glm::vec2(0.5f, 0), glm::vec2(0.5f, 0)},
    {glm::vec2(1, 0), glm::vec2(1, 0)},
    {glm::vec2(0, 0.5f), glm::vec2(0, 0.5f)},
    {glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, 0.5f)},
    {glm::vec2(1, 0.5f), glm::vec2(1, 0.5f)},
    {glm::vec2(0, 1), glm::vec2(0, 1)},
    {glm::vec2(0.5f, 1), glm::vec2(0.5f, 1)},
    {glm::vec2(1, 1), glm::vec2(1, 1)},
    {glm::vec2(0, 0), glm::vec2(1, 0)},
    {glm::vec2(0, 0.5f), glm::vec2(1, 0.5f)},
    {glm::vec2(0, 1), glm::vec2(1, 1)},
    {glm::vec2(0, 0), glm::vec2(0, 1)},
    {glm::vec2(0.5f, 0), glm::vec2(0.5f, 1)},
    {glm::vec2(1, 0), glm::vec2(1, 1)},
    {glm::vec2(0, 0), glm::vec2(1, 1)},
}};

// Also indexed by enum value: the remainder by 3 picks the column and the quotient the row, in
// steps of one half. MiddleRight is 5, so column 2 and row 1 give (1, 0.5).
const std::array<glm::vec2, 9> PivotPresetExtensions::PivotPoints = {{
    {0, 0},
    {0.5f, 0},
    {1, 0},
    {0, 0.5f},
    {0.5f, 0.5f},
    {1, 0.5f},
    {0, 1},
    {0.5f, 1},
    {1, 1},
}};

glm::vec2 AnchorPresetExtensions::ToMinVector(AnchorPreset preset) {
    // A value outside the enum, such as a cast 16, makes at() throw std::out_of_range rather than
    // read past the table.
    return AnchorPoints.at(static_cast<std::size_t>(preset))[0];
}
glm::vec2 AnchorPresetExtensions::ToMaxVector(AnchorPreset preset) {
    return AnchorPoints.at(static_cast<std::size_t>(preset))[1];
}
glm::vec2 PivotPresetExtensions::ToVector(PivotPreset preset) {
    return PivotPoints.at(static_cast<std::size_t>(preset));
}

namespace {
// Whole pixels on purpose: the callers' division by 2 is then an integer division.
int ScreenWidth() {
    return static_cast<int>(Engine::Screen::Current().Width());
}
int ScreenHeight() {
    return static_cast<int>(Engine::Screen::Current().Height());
}
glm::vec2 Point(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
}  // namespace

void LayoutRectExtensions::SetAnchors(Engine::LayoutRect& element, AnchorPreset preset) {
    element.SetAnchorMin(AnchorPresetExtensions::ToMinVector(preset));
    element.SetAnchorMax(AnchorPresetExtensions::ToMaxVector(preset));
}

void LayoutRectExtensions::SetPivot(Engine::LayoutRect& element, PivotPreset preset) {
    element.SetPivot(PivotPresetExtensions::ToVector(preset));
}

const Engine::Camera* LayoutRectExtensions::GetCameraByRenderMode(const Engine::Canvas& canvas) {
    if (canvas.renderMode == Engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas.worldCamera.Get();
}

glm::vec2 LayoutRectExtensions::GetLocalPointScreen(const Engine::LayoutRect& element,
                                                    const Engine::Canvas& canvas,
                                                    glm::vec2 screenPoint) {
    const Engine::Transform* parent = element.Parent();
    // Without a parent there is no local space to convert to, so the pixels come back unchanged.
    if (!parent) return screenPoint;
    // Screen-space canvases, the camera's too, are laid out in screen pixels: the point goes
    // along the screen's forward axis onto the parent's plane. A world-space canvas takes the
    // camera's ray through the point.
    glm::vec3 origin = parent->InverseTransformPoint(glm::vec3(screenPoint, 0));
    glm::vec3 direction = parent->InverseTransformDirection(glm::vec3(0, 0, 1));
    const Engine::Camera* camera = GetCameraByRenderMode(canvas);
    // A camera alone is not enough: a camera-rendered screen-space canvas has one too, but keeps
    // the pixel line set up above.
    if (camera && canvas.renderMode == Engine::RenderMode::WorldSpace) {
        const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = parent->InverseTransformPoint(ray.origin);
        direction = parent->InverseTransformDirection(ray.direction);
    }
    // The line runs along the plane, so the division below would blow up; the starting point's x
    // and y serve instead.
    if (std::abs(direction.z) < 1e-6f) return {origin.x, origin.y};
    // Slides the origin along the direction until z is 0. Origin (10, 20, -50) with direction
    // (0.5, 0, 1) has the ratio -50 and lands on (35, 20, 0). The ratio may have either sign, so a
    // plane behind the origin is met as well.
    const glm::vec3 local = origin - direction * (origin.z / direction.z);
    return {local.x, local.y};
}

glm::vec2 LayoutRectExtensions::GetLocalPointScreenMiddleCenter(const Engine::LayoutRect& element,
                                                                const Engine::Canvas& canvas) {
    return GetLocalPointScreen(element, canvas, Point(ScreenWidth() / 2, ScreenHeight() / 2));
}
glm::vec2 LayoutRectExtensions::GetLocalPointScreenTopCenter(const Engine::LayoutRect& element,
                                                             const Engine::Canvas& canvas) {
    // Screen y grows upward, so the top edge is the full height: a 1920 by 1080 screen gives (960,
    // 1080).
    return GetLocalPointScreen(element, canvas, Point(ScreenWidth() / 2, ScreenHeight()));
}
glm::vec2 LayoutRectExtensions::GetLocalPointScreenBottomCenter(const Engine::LayoutRect& element,
                                                                const Engine::Canvas& canvas) {
    return GetLocalPointScreen(element, canvas, Point(ScreenWidth() / 2, 0));
}
glm::vec2 LayoutRectExtensions::GetLocalPointScreenMiddleLeft(const Engine::LayoutRect& element,
                                                              const Engine::Canvas& canvas) {
    return GetLocalPointScreen(element, canvas, Point(0, ScreenHeight() / 2));
}
glm::vec2 LayoutRectExtensions::GetLocalPointScreenMiddleRight(const Engine::LayoutRect& element,
                                                               const Engine::Canvas& canvas) {
    return GetLocalPointScreen(element, canvas, Point(ScreenWidth(), ScreenHeight() / 2));
}

void LayoutRectExtensions::ApplySafeArea(Engine::LayoutRect& element,
                                         const Engine::Canvas& canvas) {
    ApplyRect(element, canvas, Engine::Screen::Current().SafeArea());
}

void LayoutRectExtensions::ApplyScreenArea(Engine::LayoutRect& element,
                                           const Engine::Canvas& canvas) {
    ApplyRect(element, canvas,
              {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())});
}

void LayoutRectExtensions::ApplyRect(Engine::LayoutRect& element, const Engine::Canvas& canvas,
                                     Engine::ScreenRect rect) {
    // With both anchors on one point nothing stretches with the parent, so the size delta set
    // below is the whole size.
    element.SetAnchorMin({0.5f, 0.5f});
    element.SetAnchorMax({0.5f, 0.5f});
    element.SetPivot({0, 0});
    element.SetAnchoredPosition({0, 0});
    const glm::vec3 position = element.LocalPosition();
    // Depth 0 puts the element in the parent's plane, where the corners are computed, and scale 1
    // keeps its size in the parent's units.
    element.SetLocalPosition({position.x, position.y, 0});
    element.SetLocalScale({1, 1, 1});
    // The element only supplies its parent here, so the resets above do not affect the two
    // corners.
    const glm::vec2 a = GetLocalPointScreen(element, canvas, rect.Min());
    const glm::vec2 b = GetLocalPointScreen(element, canvas, rect.Max());
    const glm::vec2 size = b - a;
    element.SetSizeDelta(size);
    // Places the pivot inside the rectangle. Corners (-960, -540) and (960, 540) give size (1920,
    // 1080); with the pivot at (0, 0) the second term vanishes and the position is (-960, -540).
    element.SetAnchoredPosition(a + size * element.Pivot());
}

}  // namespace Orvenna::Base
