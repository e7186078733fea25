/*
 * Loads sprite atlases by address, after applying overrides, and keeps the asset handle of a
 * loaded atlas under the atlas's pointer until ReleaseSpriteAtlas is called with it. An override
 * counts for the loads that resolve their address after it was set.
 */
#include "orvenna/base/AssetLoadTaskExtensions.h"
#include "orvenna/view/ui/ISpriteAtlasLoader.h"

namespace Orvenna::View::UI {

void DefaultSpriteAtlasLoader::OverrideWithAddress(const std::string& targetAddress,
                                                   const std::string& newAdress) {
    // emplace keeps an existing value, so the old override has to go first.
    overridenAddresses_.erase(targetAddress);
    overridenAddresses_.emplace(targetAddress, newAdress);
}

void DefaultSpriteAtlasLoader::OverrideWithReference(const std::string& targetAddress,
                                                     const AssetReferenceAtlas& newReference) {
    overridenReferences_.erase(targetAddress);
    overridenReferences_.emplace(targetAddress, newReference);
}

std::string DefaultSpriteAtlasLoader::ResolveAddress(const std::string& address) const {
    // A reference override wins over an address override, and one step is taken: with A to B and B
    // to C, loading A gets B.
    if (auto reference = overridenReferences_.find(address);
        reference != overridenReferences_.end())
        return reference->second.Address();
    if (auto other = overridenAddresses_.find(address); other != overridenAddresses_.end())
        return other->second;
    return address;
}

Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>>
DefaultSpriteAtlasLoader::CreateSpriteAtalasTask(std::string address) {
    auto handle = Engine::AssetStore::Current().Load<Engine::SpriteAtlas>(ResolveAddress(address));
    Engine::SpriteAtlas* atlas = co_await AssetLoadTaskExtensions::ToTask(handle);
    handles_.emplace(atlas, handle);
    // Not owning: the handle kept here holds the atlas until it is released.
    co_return std::shared_ptr<const Engine::SpriteAtlas>(std::shared_ptr<void>(), atlas);
}

void DefaultSpriteAtlasLoader::ReleaseSpriteAtlas(
    const std::shared_ptr<const Engine::SpriteAtlas>& atlas) {
    auto found = handles_.find(atlas.get());
    // An atlas with no kept handle is ignored.
    if (found == handles_.end()) return;
    found->second.Release();
    handles_.erase(found);
}

}  // namespace Orvenna::View::UI
