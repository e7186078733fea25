#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Which layers a query sees: bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

// What turns a screen point into a world ray: a camera implements it.
class PointerRaySource {
public:
    virtual ~PointerRaySource() = default;
    // A ray through a screen point (pixels, origin bottom left); false when the point is
    // outside the view. `direction` is unit length.
    virtual bool ScreenPointToRay(glm::vec2 point, glm::vec3& origin,
                                  glm::vec3& direction) const = 0;
    // How far the ray reaches, in world units.
    virtual float FarDistance() const = 0;
    // Layers this source sees.
    virtual LayerMask CullingMask() const { return kAllLayers; }
    // Sources with a higher depth are in front.
    virtual float Depth() const { return 0; }

    // The ray through a screen point for a view-projection matrix (clip depth -1 to 1) and the
    // screen's size in pixels: from the near plane toward the far one.
    static bool RayFromMatrix(const glm::mat4& viewProjection, glm::vec2 screenSize,
                              glm::vec2 point, glm::vec3& origin, glm::vec3& direction);
};

}  // namespace Engine
