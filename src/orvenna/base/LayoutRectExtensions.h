#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/scene/Screen.h"

namespace Engine {
class Canvas;
class Camera;
class LayoutRect;
}  // namespace Engine

namespace Orvenna::Base {

enum class AnchorPreset {
    BottomLeft = 0,
    BottomCenter = 1,
    BottomRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
    HorizontalStretchBottom = 9,
    HorizontalStretchMiddle = 10,
    HorizontalStretchTop = 11,
    VerticalStretchLeft = 12,
    VerticalStretchCenter = 13,
    VerticalStretchRight = 14,
    StretchAll = 15,
};

enum class PivotPreset {
    BottomLeft = 0,
    BottomCenter = 1,
    BottomRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
};

class AnchorPresetExtensions {
public:
    // Anchor minimum, then maximum, for each preset in order.
    static const std::array<std::array<glm::vec2, 2>, 16> AnchorPoints;
    static glm::vec2 ToMinVector(AnchorPreset preset);
    static glm::vec2 ToMaxVector(AnchorPreset preset);
};

class PivotPresetExtensions {
public:
    static const std::array<glm::vec2, 9> PivotPoints;
    static glm::vec2 ToVector(PivotPreset preset);
};

// Presets, screen points and screen fitting for a UI element's layout rectangle. W and H are the
// screen's size in whole pixels; their halves are whole too (1081 gives 540).
class LayoutRectExtensions {
public:
    static void SetAnchors(Engine::LayoutRect& element, AnchorPreset preset);
    static void SetPivot(Engine::LayoutRect& element, PivotPreset preset);

    // A screen point (pixels, origin bottom left) in the local space of the element's parent
    // rectangle, relative to the parent's pivot. Screen-space canvases, with or without their
    // camera, are laid out in screen pixels; on a world-space canvas the point is the one where
    // the camera's ray through the screen point meets the parent's plane (without a camera, or
    // for a ray along that plane, the point straight ahead of the screen point).
    static glm::vec2 GetLocalPointScreen(const Engine::LayoutRect& element,
                                         const Engine::Canvas& canvas, glm::vec2 screenPoint);
    static glm::vec2 GetLocalPointScreenMiddleCenter(const Engine::LayoutRect& element,
                                                     const Engine::Canvas& canvas);
    static glm::vec2 GetLocalPointScreenTopCenter(const Engine::LayoutRect& element,
                                                  const Engine::Canvas& canvas);
    static glm::vec2 GetLocalPointScreenBottomCenter(const Engine::LayoutRect& element,
                                                     const Engine::Canvas& canvas);
    static glm::vec2 GetLocalPointScreenMiddleLeft(const Engine::LayoutRect& element,
                                                   const Engine::Canvas& canvas);
    static glm::vec2 GetLocalPointScreenMiddleRight(const Engine::LayoutRect& element,
                                                    const Engine::Canvas& canvas);

    // Fits the element exactly over the safe area, the whole screen, or a screen rectangle. It
    // leaves the element with both anchors at (0.5, 0.5), its pivot at (0, 0) and scale 1.
    static void ApplySafeArea(Engine::LayoutRect& element, const Engine::Canvas& canvas);
    static void ApplyScreenArea(Engine::LayoutRect& element, const Engine::Canvas& canvas);
    static void ApplyRect(Engine::LayoutRect& element, const Engine::Canvas& canvas,
                          Engine::ScreenRect rect);

private:
    // None for a screen-space overlay canvas, else its camera.
    static const Engine::Camera* GetCameraByRenderMode(const Engine::Canvas& canvas);
};

}  // namespace Orvenna::Base
