/*
 * Converts points between window, drawable and screen coordinates. The constructor works out one
 * uniform scale and a centred viewport, and every conversion goes through drawable pixels using
 * those two. Window points also need the pixel density and a flip of y.
 */
#include "engine/render/ScreenMapping.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exception.h"

namespace Engine {

ScreenMapping::ScreenMapping(float screenHeight, glm::ivec2 windowSize, glm::ivec2 drawableSize)
    : screenHeight_(screenHeight), windowSize_(windowSize), drawableSize_(drawableSize) {
    // The conversions divide by the window size and the scale, so none of these may be zero.
    if (screenHeight <= 0 || windowSize.x <= 0 || windowSize.y <= 0 || drawableSize.x <= 0 ||
        drawableSize.y <= 0) {
        throw ArgumentOutOfRangeException(
            fmt::format("ScreenMapping: screen height {} window {}x{} drawable {}x{}", screenHeight,
                        windowSize.x, windowSize.y, drawableSize.x, drawableSize.y));
    }
    // The tighter side decides, so the whole screen fits: a 1080x960 drawable with height 1920
    // gives min(1, 0.5) = 0.5, a viewport 540 wide starting at x = 270.
    scale_ = std::min(static_cast<float>(drawableSize.x) / kScreenWidth,
                      static_cast<float>(drawableSize.y) / screenHeight);
    const float width = kScreenWidth * scale_, height = screenHeight * scale_;
    viewport_ = {(static_cast<float>(drawableSize.x) - width) * 0.5f,
                 (static_cast<float>(drawableSize.y) - height) * 0.5f, width, height};
}

float ScreenMapping::ScreenHeightFor(glm::ivec2 firstWindowSize) {
    // A window without a shape yet gets the default height instead of a division by zero.
    if (firstWindowSize.x <= 0 || firstWindowSize.y <= 0) return 1920;
    return std::round(kScreenWidth * static_cast<float>(firstWindowSize.y) /
                      static_cast<float>(firstWindowSize.x));
}

glm::vec2 ScreenMapping::WindowToScreen(glm::vec2 windowPoint) const {
    const glm::vec2 density = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    const glm::vec2 drawable{windowPoint.x * density.x,
                             static_cast<float>(drawableSize_.y) - windowPoint.y * density.y};
    // Not clamped: a point over the bars comes out below zero or beyond the screen's size.
    return (drawable - viewport_.Min()) / scale_;
}

glm::vec2 ScreenMapping::ScreenToWindow(glm::vec2 screenPoint) const {
    const glm::vec2 density = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    const glm::vec2 drawable = ScreenToDrawable(screenPoint);
    return {drawable.x / density.x, (static_cast<float>(drawableSize_.y) - drawable.y) / density.y};
}

glm::vec2 ScreenMapping::ScreenToDrawable(glm::vec2 screenPoint) const {
    return viewport_.Min() + screenPoint * scale_;
}

ScreenRect ScreenMapping::ScreenToDrawable(const ScreenRect& screenRect) const {
    const glm::vec2 min = ScreenToDrawable(screenRect.Min());
    // The viewport's offset moves the corner only; the size is just scaled.
    return {min.x, min.y, screenRect.width * scale_, screenRect.height * scale_};
}

}  // namespace Engine
