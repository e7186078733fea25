// The sound package's components and assets, as templates and the asset store know them.
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Engine {
namespace {

// Long pieces (music) stay compressed and are decoded as they play.
constexpr std::uintmax_t kStreamFromBytes = 512 * 1024;

std::shared_ptr<AudioClip> LoadClip(const AssetFile& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file.path, error);
    const bool stream = !error && size >= kStreamFromBytes && file.path.extension() == ".ogg";
    auto clip = stream ? AudioClip::LoadStreamed(file.path) : AudioClip::Load(file.path);
    return std::const_pointer_cast<AudioClip>(clip);
}

std::shared_ptr<AudioMixer> LoadMixer(const AssetFile& file) {
    return AudioMixer::FromJson(file.ReadAll(), file.name);
}

}  // namespace
}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::AudioSource);
ENGINE_REGISTER_ASSET_LOADER(Engine::AudioClip, Engine::LoadClip, ".ogg", ".wav");
ENGINE_REGISTER_ASSET_LOADER(Engine::AudioMixer, Engine::LoadMixer, ".json");
