#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace Engine {

struct UiVertex {
    glm::vec2 position{0};  // the graphic's local space while it is filled; screen pixels after
    glm::vec2 uv{0};
    Color color;
};

// The quads of one graphic, four vertices each, in the order lower left, upper left, upper right,
// lower right.
struct UiMesh {
    std::vector<UiVertex> vertices;

    void Clear() { vertices.clear(); }
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, Color color) {
        vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
        vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
        vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
        vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    }
    std::size_t QuadCount() const { return vertices.size() / 4; }
};

}  // namespace Engine
