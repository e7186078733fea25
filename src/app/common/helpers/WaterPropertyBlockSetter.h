#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/AssetReference.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Assets::Scripts::Water {

// Gives water renderers their look: on waking it makes a property block, fills it with
// SetUpPropertyBlock and hands a copy to each of `waterRenderers`, which draw with the engine's
// "Water" shader. The values, as that shader reads them:
// - the surface takes `waterColor`, and towards shallow sight lines a tint three tenths of the
//   way to `borderColor`; `borderColor` (its alpha too) also lights the ripples and the foam;
// - `waterTex` repeats `waterTile` times across the mesh's uv, scrolls `moveDirection` repeats a
//   second (x along u, y along v) and shows with `textureVisibility` (0 to 1); `distortionTex`,
//   repeated `distortionTile` times, bends it by up to an eighth of a repeat;
// - depth is that of a sight line through the water: the floor lies `waterDeep` below
//   `waterHeight` (the surface's world height); over `waterDepthParam` world units of water the
//   floor fades to 1/e, and the alpha goes from `waterMinAlpha` (looking straight into shallow
//   water) to 1;
// - a foam band of `borderWidth` (in uv, 0 for none) runs along the mesh's edges, its inner edge
//   broken up by `distortionTex`'s blue channel.
// A texture without an address is left out of the block, so the shader reads white there.
class WaterPropertyBlockSetter final : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::MeshRenderer>> waterRenderers;
    Engine::Color waterColor{0.12f, 0.5f, 0.78f, 1};
    Engine::Color borderColor = Engine::Color::White();
    Engine::AssetReference<Engine::Texture> waterTex;
    Engine::AssetReference<Engine::Texture> distortionTex;
    glm::vec2 waterTile{1};
    glm::vec2 distortionTile{1};
    glm::vec2 moveDirection{0};
    float textureVisibility = 1;
    float waterHeight = 0;
    float waterDeep = 1;
    float waterDepthParam = 1;
    float waterMinAlpha = 0.5f;
    float borderWidth = 0;

    // The block made on waking; empty before.
    const Engine::MaterialPropertyBlock& MaterialPropertyBlock() const { return block_; }

    // Sets the water's properties on `block`; loads the textures that have an address (throws
    // LoadException for a bad one).
    void SetUpPropertyBlock(Engine::MaterialPropertyBlock& block);

    // Throws MissingReferenceException for an entry of `waterRenderers` that is empty, once the
    // renderers before it have their block.
    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::MaterialPropertyBlock block_;
};

}  // namespace Assets::Scripts::Water
