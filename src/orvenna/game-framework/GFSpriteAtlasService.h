#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// The framework's three shared sprite atlases: starts the sprite atlas service and warms them up.
class GFSpriteAtlasService : public Base::Service::Service<GFSpriteAtlasService> {
public:
    static constexpr const char* DialogAtlasKey = "Dialog";
    static constexpr const char* LocaleAtlasKey = "Locale";
    static constexpr const char* GameListAtlasKey = "GameList";

    GFSpriteAtlasService();

    // Dialog, Locale, GameList.
    const std::vector<std::string>& PreloadAtlasKeys() const { return preloadAtlasKeys_; }

    // Starts the sprite atlas service with its default loader; an initialised one, and its
    // cache, are left as they are.
    Engine::Task<> InitializeAsync();
    // Loads the three atlases together into the sprite atlas service's cache; fails when one
    // fails, after all have ended.
    Engine::Task<> PreloadAtlasesAsync();

private:
    std::vector<std::string> preloadAtlasKeys_;
};

}  // namespace Orvenna::GameFramework
