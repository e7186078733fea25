/*
 * Builds one property block from the component's fields and copies it to the water renderers when
 * the component wakes. SetUpPropertyBlock stores the values under the shader's property names and
 * gets the textures through Load. Changing a field after Awake does not alter the blocks already
 * handed out.
 */
#include "app/common/helpers/WaterPropertyBlockSetter.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"

namespace Assets::Scripts::Water {
namespace {

// The store's shared picture; the pointer holds a handle of its load, and with it the use, for
// as long as any block copy draws with it.
std::shared_ptr<Engine::Texture> Load(const Engine::AssetReference<Engine::Texture>& texture) {
    auto handle = std::make_shared<Engine::AssetHandle<Engine::Texture>>(
        Engine::AssetStore::Current().LoadNow<Engine::Texture>(texture.Address()));
    // Shares ownership of the handle while pointing at the picture inside its result. The last
    // copy to go destroys the handle, not the picture directly.
    return std::shared_ptr<Engine::Texture>(handle, &handle->Result());
}

}  // namespace

void WaterPropertyBlockSetter::SetUpPropertyBlock(Engine::MaterialPropertyBlock& block) {
    block.SetColor("_WaterColor", waterColor);
    block.SetColor("_BorderColor", borderColor);
    block.SetVector("_Tiling", {waterTile.x, waterTile.y, 0, 0});
    block.SetVector("_DistTiling", {distortionTile.x, distortionTile.y, 0, 0});
    // The direction goes into x and z, unlike the tilings above, which use x and y: (0.1, 0.2) is
    // stored as (0.1, 0, 0.2, 0).
    block.SetVector("_MoveDirection", {moveDirection.x, 0, moveDirection.y, 0});
    if (waterTex.HasAddress()) block.SetTexture("_WaterTex", Load(waterTex));
    if (distortionTex.HasAddress()) block.SetTexture("_DistTex", Load(distortionTex));
    block.SetFloat("_TextureVisibility", textureVisibility);
    block.SetFloat("_WaterHeight", waterHeight);
    block.SetFloat("_WaterDeep", waterDeep);
    block.SetFloat("_WaterDepth", waterDepthParam);
    block.SetFloat("_WaterMinAlpha", waterMinAlpha);
    block.SetFloat("_BorderWidth", borderWidth);
}

void WaterPropertyBlockSetter::Awake() {
    // Starts empty, so a texture that is skipped this time cannot linger from an earlier fill.
    block_ = {};
    SetUpPropertyBlock(block_);
    // Copied only once the block is complete: a texture that fails to load throws before any
    // renderer is changed.
    for (const auto& renderer : waterRenderers) renderer->PropertyBlock() = block_;
}

void WaterPropertyBlockSetter::DescribeFields(Engine::FieldVisitor& fields) {
    // A new look value needs a line here and one in SetUpPropertyBlock; with this one alone it
    // would not reach the shader.
    fields.Field("waterRenderers", waterRenderers);
    fields.Field("waterColor", waterColor);
    fields.Field("borderColor", borderColor);
    fields.Field("waterTex", waterTex);
    fields.Field("distortionTex", distortionTex);
    fields.Field("waterTile", waterTile);
    fields.Field("distortionTile", distortionTile);
    fields.Field("moveDirection", moveDirection);
    fields.Field("textureVisibility", textureVisibility);
    fields.Field("waterHeight", waterHeight);
    fields.Field("waterDeep", waterDeep);
    fields.Field("waterDepthParam", waterDepthParam);
    fields.Field("waterMinAlpha", waterMinAlpha);
    fields.Field("borderWidth", borderWidth);
}

}  // namespace Assets::Scripts::Water

ENGINE_REGISTER_COMPONENT(Assets::Scripts::Water::WaterPropertyBlockSetter);
