// The drawing package's components and assets, as templates and the asset store know them.
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// A picture's optional side file, NAME.texture.json beside it: {"mipmaps": true, "repeat": true}
// for a picture tiled over a surface. Without one, a picture is drawn as the interface wants it.
struct TextureSide : FieldList {
    TextureOptions options;
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("mipmaps", options.mipmaps);
        fields.Field("repeat", options.repeat);
    }
};

std::shared_ptr<Texture> LoadTexture(const AssetFile& file) {
    TextureSide side;
    auto sidePath = file.path;
    sidePath.replace_extension(".texture.json");
    if (std::filesystem::is_regular_file(sidePath)) {
        AssetFile sideFile{file.address, file.address + ".texture.json", sidePath};
        ReadJsonFields(sideFile.ReadAll(), side, sideFile.name);
    }
    return Texture::FromFile(file.path.string(), side.options);
}

}  // namespace
}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::Camera);
ENGINE_REGISTER_COMPONENT(Engine::Light);
ENGINE_REGISTER_COMPONENT(Engine::ParticleSystem);
ENGINE_REGISTER_COMPONENT(Engine::SceneRenderSettings);
ENGINE_REGISTER_ASSET_LOADER(Engine::Texture, Engine::LoadTexture, ".png", ".jpg");
