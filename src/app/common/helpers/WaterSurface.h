#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Assets::Scripts::Water {

// A flat rectangle of water, `size` world units along x and z, centred on its object and facing
// up, with uv 0..1 across it. On waking it gives its object's MeshRenderer (added when there is
// none) this mesh and a material of the engine's "Water" shader, one per surface; the values
// come from a WaterPropertyBlockSetter. The material is blended over what lies below, unless
// `floorColor` is set (alpha above 0): then the water stands for a flat floor of that colour at
// its depth, mixed in by the shader, and is drawn opaque, which costs a fraction of a floor of
// its own under a blended surface.
class WaterSurface final : public Engine::Component {
public:
    glm::vec2 size{10};
    Engine::Color floorColor{0, 0, 0, 0};

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

}  // namespace Assets::Scripts::Water
