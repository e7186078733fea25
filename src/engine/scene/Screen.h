#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Signal.h"

namespace Engine {

// A rectangle in screen pixels: origin at its lower left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

// The phone's screen as the layers above see it: 1080 pixels wide, its height from the window's
// first shape, origin bottom left. The window scales it; it never changes the width. The safe
// area is the part that no notch or rounded corner covers.
class Screen {
public:
    static constexpr float kWidth = 1080;

    static Screen& Current();

    float Width() const { return width_; }
    float Height() const { return height_; }
    glm::vec2 Size() const { return {width_, height_}; }
    const ScreenRect& SafeArea() const { return safeArea_; }
    // Dots per inch of the screen pixels, for sizes in physical units.
    float Dpi() const { return dpi_; }
    // Window pixels per screen pixel, for text that must be crisp.
    float PixelScale() const { return pixelScale_; }

    // The window sets these. A change of size or safe area is announced once.
    void Set(float width, float height, ScreenRect safeArea, float pixelScale, float dpi);
    Signal<>& Changed() { return changed_; }

private:
    float width_ = kWidth;
    float height_ = 1920;
    ScreenRect safeArea_{0, 0, kWidth, 1920};
    float dpi_ = 440;
    float pixelScale_ = 0.5f;
    Signal<> changed_;
};

}  // namespace Engine
