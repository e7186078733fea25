/*
 * Keeps one task per key in tasks_ and serves both direct callers and the engine's requests by tag
 * from it. LoadAsync stores the task before the loader runs, so later callers join it; the release
 * methods wait for running loads, mark the shared state as released, hand the atlas back to the
 * loader and announce the key. Loads wait until InitializeAsync has set the loader. Since every
 * co_await lets other calls change tasks_, entries are copied before a wait and looked up again
 * after it.
 */
#include "orvenna/view/ui/SpriteAtlasService.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"

namespace Orvenna::View::UI {
namespace {

bool IsRunning(const Engine::Task<std::shared_ptr<SpriteAtlasService::SpriteAtlasWithState>>& t) {
    return !t.IsCompleted();
}

}  // namespace

Engine::Task<> SpriteAtlasService::InitializeAsync(std::shared_ptr<ISpriteAtlasLoader> loader) {
    // Cleared first, so that loads asked for during the release wait for the new loader.
    isInitialized_ = false;
    // Must come before the two replacements below: the old loader takes back its own atlases, and
    // the old stream's subscribers hear of the released keys. They have to subscribe again for
    // later ones.
    if (!tasks_.empty()) co_await ReleaseAllAsync();
    onSpriteAtlasReleased_ = std::make_unique<Engine::Subject<std::string>>();
    loader_ = loader ? std::move(loader) : std::make_shared<DefaultSpriteAtlasLoader>();
    isInitialized_ = true;
}

Engine::Observable<std::string> SpriteAtlasService::OnSpriteAtlasReleasedAsObservable() const {
    return onSpriteAtlasReleased_ ? onSpriteAtlasReleased_->AsObservable()
                                  : Engine::Observable<std::string>();
}

Engine::Task<std::shared_ptr<SpriteAtlasService::SpriteAtlasWithState>>
SpriteAtlasService::LoadEntry(std::string key) {
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    args.push_back(key);
    // The format is known only at run time: "ui/{0}" turns the key "icons" into "ui/icons".
    const std::string address = fmt::vformat(addressFormat_, args);
    auto atlas = co_await loader_->CreateSpriteAtalasTask(address);
    co_return std::make_shared<SpriteAtlasWithState>(std::move(atlas));
}

Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>> SpriteAtlasService::LoadAsync(
    std::string key, Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (!isInitialized_) {
        // The wait itself does not watch the token; a cancellation is noticed only once
        // initialisation has ended.
        co_await Engine::Tasks::WaitWhile([this] { return !isInitialized_; });
        ct.ThrowIfCancellationRequested();
    }
    if (auto found = tasks_.find(key); found != tasks_.end()) {
        Entry entry = found->second;
        // For a failed load Result() throws the stored error, so each caller that finds the cached
        // failure gets it.
        if (entry.IsCompleted() && !entry.Result()->Released) co_return entry.Result()->SpriteAtlas;
        co_await Engine::Tasks::WaitUntil([entry] { return entry.IsCompleted(); });
        // A joining caller that was cancelled only throws. The release on cancellation further
        // down belongs to the caller that started the load.
        ct.ThrowIfCancellationRequested();
        co_return entry.Result()->SpriteAtlas;
    }
    // Cached before it starts, so that a second caller joins it.
    Engine::TaskCompletionSource<std::shared_ptr<SpriteAtlasWithState>> source;
    // The map, this caller and those who join share this task; the continuation below settles it
    // with the load's result or error.
    Entry entry = source.GetTask();
    tasks_.emplace(key, entry);
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    LoadEntry(key).ContinueWith([source](const Entry& done) mutable {
        if (done.IsCompletedSuccessfully()) {
            source.TrySetResult(done.Result());
        } else {
            source.TrySetException(done.Exception());
        }
    });
    // A failed load throws here and leaves its entry in the map.
    std::shared_ptr<SpriteAtlasWithState> loaded = co_await entry;
    if (ct.IsCancellationRequested()) {
        co_await ReleaseAsync(key);
        throw Engine::OperationCanceledException();
    }
    // A release waiting for the same load may have run before this caller resumed; it then gets an
    // exception instead of a released atlas.
    if (loaded->Released) throw Engine::InvalidOperationException();
    co_return loaded->SpriteAtlas;
}

Engine::Task<> SpriteAtlasService::ReleaseAsync(std::string key) {
    auto found = tasks_.find(key);
    if (found == tasks_.end()) co_return;
    // A copy, because the wait below can invalidate the iterator.
    Entry entry = found->second;
    if (IsRunning(entry))
        co_await Engine::Tasks::WaitUntil([entry] { return entry.IsCompleted(); });
    // Another release may have dropped it meanwhile.
    found = tasks_.find(key);
    if (found == tasks_.end() || !(found->second.State() == entry.State())) co_return;
    ReleaseSpriteAtlas(key, entry);
    // Failed entries are erased too, which is what lets the next LoadAsync for the key start a new
    // load.
    tasks_.erase(found);
}

Engine::Task<> SpriteAtlasService::ReleaseAllAsync() {
    co_await Engine::Tasks::WaitUntil([this] {
        // The whole map is checked anew each time, so a load started during the wait prolongs it.
        for (const auto& [key, entry] : tasks_) {
            if (IsRunning(entry)) return false;
        }
        return true;
    });
    // Moved out before the loop: a listener told of a released key may load again and change
    // tasks_ without disturbing the iteration.
    auto all = std::move(tasks_);
    tasks_.clear();
    for (const auto& [key, entry] : all) ReleaseSpriteAtlas(key, entry);
}

void SpriteAtlasService::ReleaseSpriteAtlas(const std::string& key, const Entry& entry) {
    if (!entry.IsCompletedSuccessfully()) {
        (void)entry.Exception();  // seen: a failed entry is only dropped
        return;
    }
    const auto& state = entry.Result();
    // The state is shared by all who hold the entry, which is how a LoadAsync still waiting learns
    // of the release.
    state->Released = true;
    loader_->ReleaseSpriteAtlas(state->SpriteAtlas);
    // The engine asks again for a tag it no longer holds.
    Engine::SpriteAtlasManager::Current().Unregister(key);
    // Announced last, when the loader and the engine have let go of the atlas. ReleaseAsync has
    // not erased the key yet, but IsValid already answers false for it.
    if (onSpriteAtlasReleased_) onSpriteAtlasReleased_->OnNext(key);
}

bool SpriteAtlasService::IsValid(const std::string& key) const {
    auto found = tasks_.find(key);
    return found != tasks_.end() && found->second.IsCompleted() &&
           !found->second.Result()->Released;
}

std::map<std::string, std::shared_ptr<const Engine::SpriteAtlas>>
SpriteAtlasService::LoadedSpriteAtlases() const {
    std::map<std::string, std::shared_ptr<const Engine::SpriteAtlas>> loaded;
    for (const auto& [key, entry] : tasks_) {
        if (IsValid(key)) loaded.emplace(key, entry.Result()->SpriteAtlas);
    }
    return loaded;
}

void SpriteAtlasService::OverrideWithAddress(const std::string& targetAddress,
                                             const std::string& newAdress) {
    if (!loader_)
        throw Engine::NullReferenceException("The sprite atlas service has no loader yet.");
    loader_->OverrideWithAddress(targetAddress, newAdress);
}

void SpriteAtlasService::OverrideWithReference(const std::string& targetAddress,
                                               const AssetReferenceAtlas& assetRefAtlas) {
    if (!loader_)
        throw Engine::NullReferenceException("The sprite atlas service has no loader yet.");
    loader_->OverrideWithReference(targetAddress, assetRefAtlas);
}

void SpriteAtlasService::OnAtlasRequested(const std::string& tag,
                                          const Engine::SpriteAtlasManager::Provide& callback) {
    // The tag serves as the key. A running load is joined, a loaded atlas is handed over at once,
    // and a key that is absent or marked released is loaded.
    if (auto found = tasks_.find(tag); found != tasks_.end()) {
        const Entry& entry = found->second;
        if (IsRunning(entry)) {
            DeferredInvoke(entry, callback).Forget();
            return;
        }
        if (!entry.Result()->Released) {
            if (callback) callback(*entry.Result()->SpriteAtlas);
            return;
        }
    }
    LoadAndProvide(tag, callback).Forget();
}

Engine::Task<> SpriteAtlasService::DeferredInvoke(Entry entry,
                                                  Engine::SpriteAtlasManager::Provide callback) {
    // The entry and the callback are held by value, as this outlives the request that started it.
    // A load that fails or is released meanwhile ends without a callback.
    co_await Engine::Tasks::WaitUntil([entry] { return entry.IsCompleted(); });
    if (!entry.IsCompletedSuccessfully()) {
        (void)entry.Exception();
        co_return;
    }
    if (!entry.Result()->Released && callback) callback(*entry.Result()->SpriteAtlas);
}

Engine::Task<> SpriteAtlasService::LoadAndProvide(std::string tag,
                                                  Engine::SpriteAtlasManager::Provide callback) {
    // No token is passed, so this load is never released for a cancelled caller.
    auto atlas = co_await LoadAsync(tag);
    if (callback) callback(*atlas);
}

void SpriteAtlasService::Listen(bool on) {
    auto& manager = Engine::SpriteAtlasManager::Current();
    // Dropping the old subscriptions first keeps a repeated Listen(true) from answering each
    // request twice.
    manager.AtlasRequested().Unsubscribe(requestedListener_);
    manager.AtlasRegistered().Unsubscribe(registeredListener_);
    requestedListener_ = registeredListener_ = 0;
    if (!on) return;
    requestedListener_ = manager.AtlasRequested().Subscribe(
        [this](const std::string& tag, const Engine::SpriteAtlasManager::Provide& provide) {
            OnAtlasRequested(tag, provide);
        });
    registeredListener_ = manager.AtlasRegistered().Subscribe([](const Engine::SpriteAtlas&) {});
}

void SpriteAtlasService::OnEnable() {
    Listen(true);
}

void SpriteAtlasService::OnDisable() {
    // Only the engine's requests stop being answered; cached atlases stay loaded.
    Listen(false);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::SpriteAtlasService);
