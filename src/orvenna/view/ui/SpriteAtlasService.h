#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/SpriteAtlas.h"
#include "orvenna/base/Service.h"
#include "orvenna/view/ui/ISpriteAtlasLoader.h"

namespace Orvenna::View::UI {

// Sprite atlases by key, one cached load a key (running, succeeded or failed), shared by every
// user, released one at a time or all together with each released key announced. It answers the
// engine's late-binding requests for atlases by tag while it is enabled. A failed load stays
// cached and is not retried until its key is released. Main loop only.
class SpriteAtlasService : public Base::Service::SceneObjectService<SpriteAtlasService> {
public:
    struct SpriteAtlasWithState {
        explicit SpriteAtlasWithState(std::shared_ptr<const Engine::SpriteAtlas> atlas)
            : SpriteAtlas(std::move(atlas)) {}
        std::shared_ptr<const Engine::SpriteAtlas> SpriteAtlas;
        bool Released = false;
    };

    // Releases what is cached, starts a fresh released-key stream and takes the loader (the
    // default one when null).
    Engine::Task<> InitializeAsync(std::shared_ptr<ISpriteAtlasLoader> loader = nullptr);
    // Waits for the initialisation if need be. The token never stops the load itself: a caller
    // cancelled by the time it ends releases the atlas for every user.
    Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>> LoadAsync(
        std::string key, Engine::CancellationToken ct = {});
    Engine::Task<> ReleaseAsync(std::string key);
    Engine::Task<> ReleaseAllAsync();
    // Loaded and not released; throws the load's error for a failed one.
    bool IsValid(const std::string& key) const;
    std::map<std::string, std::shared_ptr<const Engine::SpriteAtlas>> LoadedSpriteAtlases() const;

    // Valid only after InitializeAsync.
    void OverrideWithAddress(const std::string& targetAddress, const std::string& newAdress);
    void OverrideWithReference(const std::string& targetAddress,
                               const AssetReferenceAtlas& assetRefAtlas);

    // Unset before the first InitializeAsync.
    Engine::Observable<std::string> OnSpriteAtlasReleasedAsObservable() const;
    // "{0}" stands for the key.
    const std::string& AddressFormat() const { return addressFormat_; }
    void SetAddressFormat(std::string format) { addressFormat_ = std::move(format); }
    bool IsInitalized() const { return isInitialized_; }
    ISpriteAtlasLoader* Loader() const { return loader_.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    using Entry = Engine::Task<std::shared_ptr<SpriteAtlasWithState>>;

    Engine::Task<std::shared_ptr<SpriteAtlasWithState>> LoadEntry(std::string key);
    void ReleaseSpriteAtlas(const std::string& key, const Entry& entry);
    void OnAtlasRequested(const std::string& tag,
                          const Engine::SpriteAtlasManager::Provide& callback);
    Engine::Task<> DeferredInvoke(Entry entry, Engine::SpriteAtlasManager::Provide callback);
    Engine::Task<> LoadAndProvide(std::string tag, Engine::SpriteAtlasManager::Provide callback);
    void Listen(bool on);

    std::map<std::string, Entry> tasks_;
    std::unique_ptr<Engine::Subject<std::string>> onSpriteAtlasReleased_;
    bool isInitialized_ = false;
    std::string addressFormat_ = "{0}";
    std::shared_ptr<ISpriteAtlasLoader> loader_;
    int requestedListener_ = 0, registeredListener_ = 0;
};

}  // namespace Orvenna::View::UI
