// The drawing package's components and assets, as templates and the asset store know them.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

std::shared_ptr<Texture> LoadTexture(const AssetFile& file) {
    return Texture::FromFile(file.path.string());
}

}  // namespace
}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::Camera);
ENGINE_REGISTER_COMPONENT(Engine::Light);
ENGINE_REGISTER_COMPONENT(Engine::ParticleSystem);
ENGINE_REGISTER_COMPONENT(Engine::SceneRenderSettings);
ENGINE_REGISTER_ASSET_LOADER(Engine::Texture, Engine::LoadTexture, ".png", ".jpg");
