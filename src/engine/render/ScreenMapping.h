#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Screen.h"

namespace Engine {

// How the phone's screen sits in the window. The screen is 1080 pixels wide, its height fixed by
// the window's first shape, origin bottom left. The window scales it uniformly and centres it, so
// a window of another shape shows bars at two sides. Window points have their origin top left,
// y down, as the window system reports pointers; drawable pixels are the framebuffer's (more than
// window points on a high-density display), origin bottom left as GL has it.
class ScreenMapping {
public:
    static constexpr float kScreenWidth = Screen::kWidth;

    ScreenMapping() = default;
    // `screenHeight` in screen pixels; both sizes must be positive.
    ScreenMapping(float screenHeight, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // The screen height that a window of this first shape gives: 1920 for 540x960.
    static float ScreenHeightFor(glm::ivec2 firstWindowSize);

    glm::vec2 ScreenSize() const { return {kScreenWidth, screenHeight_}; }
    glm::ivec2 WindowSize() const { return windowSize_; }
    glm::ivec2 DrawableSize() const { return drawableSize_; }
    // Where the screen lies in drawable pixels.
    const ScreenRect& DrawableViewport() const { return viewport_; }
    // Drawable pixels per screen pixel.
    float Scale() const { return scale_; }

    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;
    glm::vec2 ScreenToWindow(glm::vec2 screenPoint) const;
    glm::vec2 ScreenToDrawable(glm::vec2 screenPoint) const;
    // A rectangle in screen pixels to drawable pixels.
    ScreenRect ScreenToDrawable(const ScreenRect& screenRect) const;

    bool operator==(const ScreenMapping&) const = default;

private:
    float screenHeight_ = 1920;
    glm::ivec2 windowSize_{540, 960};
    glm::ivec2 drawableSize_{540, 960};
    ScreenRect viewport_{0, 0, 540, 960};
    float scale_ = 0.5f;
};

}  // namespace Engine
