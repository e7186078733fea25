#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box: its centre and half its size on each axis.
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};

    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    // The box, moved by `matrix`, and boxed again around its eight corners.
    Bounds Transformed(const glm::mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
