/*
 * Boxes a moved box again without visiting its corners: the centre is transformed as a point, the
 * extents without translation.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace Engine {

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    const glm::vec3 newCenter = glm::vec3(matrix * glm::vec4(center, 1));
    glm::vec3 newExtents{0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Absolute, so that negative matrix terms widen the box too.
            newExtents[row] += std::abs(matrix[column][row]) * extents[column];
        }
    }
    return {newCenter, newExtents};
}

}  // namespace Engine
