#pragma once

#include <optional>
#include <string>

#include "orvenna/view/scenes/ISceneLoader.h"

namespace Orvenna::View::Scenes {

// Loads scenes by address (AddressPrefix directly followed by the key) through the engine's scene
// manager, which fills scene NAME from the template "Scenes/NAME"; unloads them through it too.
// A load whose token is cancelled by the time it completes is unloaded again before the
// cancellation is raised, so nothing loaded for a cancelled request stays.
class DefaultSceneLoader : public ISceneLoader {
public:
    DefaultSceneLoader() = default;

    Engine::Task<SceneInstance> LoadSceneAsync(std::string key, Engine::LoadSceneMode loadMode,
                                               bool activateOnLoad,
                                               Engine::CancellationToken ct) override;
    Engine::Task<> UnloadSceneAsync(IScene* scene) override;
    // Through the engine's scene manager, which holds the content until the scene's next build.
    void ReadSceneAhead(const std::string& key) override;

    // Unset means no prefix.
    const std::optional<std::string>& AddressPrefix() const { return addressPrefix_; }
    void SetAddressPrefix(std::optional<std::string> prefix) { addressPrefix_ = std::move(prefix); }
    std::string AddressOf(const std::string& key) const {
        return addressPrefix_.value_or("") + key;
    }

private:
    std::optional<std::string> addressPrefix_;
};

}  // namespace Orvenna::View::Scenes
