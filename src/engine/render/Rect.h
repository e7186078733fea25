#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle: its lower left corner and its size. Used in screen pixels (origin
// bottom left) and for viewports in 0..1 of the screen.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.y >= y && point.x < XMax() && point.y < YMax();
    }
    // The common part of both; zero-sized, never negative, when they do not meet.
    Rect Intersect(const Rect& other) const {
        const float left = std::max(x, other.x), bottom = std::max(y, other.y);
        const float right = std::min(XMax(), other.XMax()), top = std::min(YMax(), other.YMax());
        return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
