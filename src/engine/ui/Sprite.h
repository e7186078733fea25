#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Texture;

// A region of a texture, with borders for nine-slicing. Pixel units, origin at the texture's
// lower left corner.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec2 textureSize{0};
    glm::vec4 rect{0};    // x, y, width, height
    glm::vec4 border{0};  // left, bottom, right, top
    glm::vec2 pivot{0.5f};

    glm::vec2 Size() const { return {rect.z, rect.w}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Texture coordinates of a point given in the sprite's own pixels.
    glm::vec2 Uv(glm::vec2 pixel) const {
        return textureSize.x > 0 ? (glm::vec2(rect.x, rect.y) + pixel) / textureSize : glm::vec2(0);
    }
};

}  // namespace Engine
