/*
 * Passes the work to the sprite atlas service, which it looks up on each use, turning a null
 * result into an exception. Preloading starts one task per key and then joins them all.
 */
#include "orvenna/game-framework/GFSpriteAtlasService.h"

#include "engine/async/Tasks.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/SpriteAtlasService.h"

namespace Orvenna::GameFramework {
namespace {

using View::UI::SpriteAtlasService;

SpriteAtlasService& Atlases() {
    auto* service = Base::Service::ServiceLocator::Get<SpriteAtlasService>();
    if (!service) {
        throw Engine::InvalidOperationException("The sprite atlas service could not be made.");
    }
    return *service;
}

// Takes the key by value, so each load owns its string for as long as it runs and does not refer
// to the service's key list.
Engine::Task<> Preload(std::string key) {
    co_await Atlases().LoadAsync(std::move(key));
}

}  // namespace

GFSpriteAtlasService::GFSpriteAtlasService()
    : preloadAtlasKeys_{DialogAtlasKey, LocaleAtlasKey, GameListAtlasKey} {}

Engine::Task<> GFSpriteAtlasService::InitializeAsync() {
    SpriteAtlasService& atlases = Atlases();
    if (!atlases.IsInitalized()) co_await atlases.InitializeAsync();
}

Engine::Task<> GFSpriteAtlasService::PreloadAtlasesAsync() {
    std::vector<Engine::Task<>> loads;
    loads.reserve(preloadAtlasKeys_.size());
    for (const auto& key : preloadAtlasKeys_) loads.push_back(Preload(key));
    co_await Engine::Tasks::WhenAll(std::move(loads));
}

}  // namespace Orvenna::GameFramework
