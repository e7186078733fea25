#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// Sprites cut from one picture, found by name. `tag` is the name images ask for it by; data files
// (`.atlas.json`) default it to the last part of their address.
class SpriteAtlas {
public:
    SpriteAtlas(std::string tag, std::vector<std::shared_ptr<const Sprite>> sprites);

    const std::string& Tag() const { return tag_; }
    // Null when the atlas has no sprite of that name. The sprite outlives the atlas if held.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return sprites_; }

private:
    std::string tag_;
    std::vector<std::shared_ptr<const Sprite>> sprites_;
};

// Late binding of atlased sprites, one a run. Something that needs a sprite of an atlas asks for
// the atlas by tag; when none is registered, AtlasRequested is raised (once a tag until answered)
// with the tag and a callback that hands the atlas over, whenever the listener has it. Every
// waiter of that tag then gets the atlas, and the atlas counts as registered from then on.
class SpriteAtlasManager {
public:
    // Takes a copy of the atlas (its sprites are shared, not copied).
    using Provide = std::function<void(const SpriteAtlas& atlas)>;

    static SpriteAtlasManager& Current();

    // `ready` runs with the atlas: at once when it is registered, else when it arrives.
    void Request(const std::string& tag, std::function<void(const SpriteAtlas& atlas)> ready);
    // Makes (a copy of) the atlas known, answers whoever waits for its tag and raises
    // AtlasRegistered.
    void Register(const SpriteAtlas& atlas);
    // Forgets the atlas of that tag (images keep the sprites they took from it).
    void Unregister(std::string_view tag);
    const SpriteAtlas* Find(std::string_view tag) const;
    bool IsWaiting(std::string_view tag) const { return waiting_.find(tag) != waiting_.end(); }

    Signal<const std::string&, const Provide&>& AtlasRequested() { return atlasRequested_; }
    Signal<const SpriteAtlas&>& AtlasRegistered() { return atlasRegistered_; }

private:
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
    std::map<std::string, std::vector<std::function<void(const SpriteAtlas&)>>, std::less<>>
        waiting_;
    Signal<const std::string&, const Provide&> atlasRequested_;
    Signal<const SpriteAtlas&> atlasRegistered_;
};

}  // namespace Engine
