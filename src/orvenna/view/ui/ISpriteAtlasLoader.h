#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/ui/SpriteAtlas.h"

namespace Orvenna::View::UI {

// An asset reference to a sprite atlas: the atlas's address in the asset store.
using AssetReferenceAtlas = Engine::AssetReference<Engine::SpriteAtlas>;

// Loads and releases the atlases of the sprite atlas service; an address may be redirected to
// another address or to an asset reference (which wins over an address redirection).
class ISpriteAtlasLoader {
public:
    virtual ~ISpriteAtlasLoader() = default;
    virtual const std::map<std::string, std::string>& OverridenAddresses() const = 0;
    virtual const std::map<std::string, AssetReferenceAtlas>& OverridenReferences() const = 0;
    // Each replaces an earlier redirection of the same address.
    virtual void OverrideWithAddress(const std::string& targetAddress,
                                     const std::string& newAdress) = 0;
    virtual void OverrideWithReference(const std::string& targetAddress,
                                       const AssetReferenceAtlas& newReference) = 0;
    // The atlas stays loaded until ReleaseSpriteAtlas; fails with the asset store's error.
    virtual Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>> CreateSpriteAtalasTask(
        std::string address) = 0;
    virtual void ReleaseSpriteAtlas(const std::shared_ptr<const Engine::SpriteAtlas>& atlas) = 0;
};

// Loads through the asset store, following the redirections.
class DefaultSpriteAtlasLoader : public ISpriteAtlasLoader {
public:
    const std::map<std::string, std::string>& OverridenAddresses() const override {
        return overridenAddresses_;
    }
    const std::map<std::string, AssetReferenceAtlas>& OverridenReferences() const override {
        return overridenReferences_;
    }
    void OverrideWithAddress(const std::string& targetAddress,
                             const std::string& newAdress) override;
    void OverrideWithReference(const std::string& targetAddress,
                               const AssetReferenceAtlas& newReference) override;
    Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>> CreateSpriteAtalasTask(
        std::string address) override;
    void ReleaseSpriteAtlas(const std::shared_ptr<const Engine::SpriteAtlas>& atlas) override;

    // The address a load of `address` reads from.
    std::string ResolveAddress(const std::string& address) const;

private:
    std::map<std::string, std::string> overridenAddresses_;
    std::map<std::string, AssetReferenceAtlas> overridenReferences_;
    // One load handle per atlas handed out; several keys may share an atlas.
    std::multimap<const Engine::SpriteAtlas*, Engine::AssetHandle<Engine::SpriteAtlas>> handles_;
};

}  // namespace Orvenna::View::UI
