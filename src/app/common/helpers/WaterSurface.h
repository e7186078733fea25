#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace Assets::Scripts::Water {

// A flat rectangle of water, `size` world units along x and z, centred on its object and facing
// up, with uv 0..1 across it. On waking it gives its object's MeshRenderer (added when there is
// none) this mesh and a blended material of the engine's "Water" shader, one per surface; the
// values come from a WaterPropertyBlockSetter.
class WaterSurface final : public Engine::Component {
public:
    glm::vec2 size{10};

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Assets::Scripts::Water
