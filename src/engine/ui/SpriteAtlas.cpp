/*
 * Finds sprites by name and brings together requests for an atlas with its registration, whichever
 * comes first. Unanswered callbacks wait by tag in waiting_ until Register hands them the atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/scene/Runtime.h"

namespace Engine {

SpriteAtlas::SpriteAtlas(std::string tag, std::vector<std::shared_ptr<const Sprite>> sprites)
    : tag_(std::move(tag)), sprites_(std::move(sprites)) {}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    // Searches in order, so the first of several equal names wins.
    for (const auto& sprite : sprites_) {
        if (sprite->name == name) return sprite;
    }
    return nullptr;
}

SpriteAtlasManager& SpriteAtlasManager::Current() {
    return Runtime::Current().Static<SpriteAtlasManager>();
}

void SpriteAtlasManager::Request(const std::string& tag,
                                 std::function<void(const SpriteAtlas& atlas)> ready) {
    if (const SpriteAtlas* atlas = Find(tag)) {
        ready(*atlas);
        return;
    }
    auto [entry, added] = waiting_.try_emplace(tag);
    // Queued before the signal is raised, so a listener that provides the atlas at once finds this
    // waiter. Later requests for the tag only join the queue.
    entry->second.push_back(std::move(ready));
    if (!added) return;
    Runtime* runtime = &Runtime::Current();
    const Provide provide = [runtime](const SpriteAtlas& atlas) {
        // A late answer after the run ended has nobody left to give the atlas to.
        if (Runtime::CurrentOrNull() == runtime) Current().Register(atlas);
    };
    atlasRequested_.Emit(tag, provide);
}

void SpriteAtlasManager::Register(const SpriteAtlas& original) {
    auto atlas = std::make_shared<SpriteAtlas>(original);
    atlases_[atlas->Tag()] = atlas;
    std::vector<std::function<void(const SpriteAtlas&)>> waiters;
    if (auto found = waiting_.find(atlas->Tag()); found != waiting_.end()) {
        waiters = std::move(found->second);
        // The waiters are taken out before they are called, so a callback may make new requests
        // without changing the list being walked. The atlas is already stored, so a request for
        // the same tag is answered at once.
        waiting_.erase(found);
    }
    for (auto& ready : waiters) ready(*atlas);
    atlasRegistered_.Emit(*atlas);
}

void SpriteAtlasManager::Unregister(std::string_view tag) {
    if (auto found = atlases_.find(tag); found != atlases_.end()) atlases_.erase(found);
}

// The pointer is borrowed: registering the tag again or unregistering it ends its life.
const SpriteAtlas* SpriteAtlasManager::Find(std::string_view tag) const {
    auto found = atlases_.find(tag);
    return found == atlases_.end() ? nullptr : found->second.get();
}

}  // namespace Engine
