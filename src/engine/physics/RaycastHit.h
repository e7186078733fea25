#pragma once

#include <cstdint>

#include "engine/input/PointerRaySource.h"

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;

// One hit of a physics ray. Distance is along the ray's unit direction, from its origin.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);

enum class QueryTriggers { Ignore, Collide };

}  // namespace Engine
