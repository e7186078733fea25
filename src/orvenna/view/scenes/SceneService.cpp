/*
 * Changes scenes: loads them, pairs each with its data record, calls the script hooks and unloads
 * the old ones. The LoadSceneAsync that takes a mode is the core under the add, replace and
 * transition operations: it stashes the record under the scene's name, has the loader bring the
 * scene in, and looks for the script on the root objects. Preloaded scenes wait in a queue and
 * must be loaded in that order before any other. Script pointers needed after an await are kept as
 * SceneScriptRef, since a scene can go in the meantime.
 */
#include "orvenna/view/scenes/SceneService.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/async/AsyncContext.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/view/scenes/DefaultSceneLoader.h"
#include "orvenna/view/scenes/ISceneTransition.h"

namespace Orvenna::View::Scenes {
namespace {

Engine::SceneManager& Manager() {
    return Engine::Runtime::Current().Scenes();
}

// Calls a hook on a script that must exist: the operations that hook the new scene need one.
IScene& Require(IScene* script, const std::shared_ptr<ISceneData>& data) {
    if (!script) {
        throw Engine::InvalidOperationException(fmt::format(
            "The scene '{}' has no scene script on its root objects.", data->SceneName()));
    }
    return *script;
}

}  // namespace

// Starts with the default loader, so the service can load before Initialize is called or when it
// is given no loader.
SceneService::SceneService() : sceneLoader_(std::make_shared<DefaultSceneLoader>()) {}
SceneService::~SceneService() = default;

void SceneService::Initialize(std::shared_ptr<ISceneLoader> sceneLoader) {
    // A null loader keeps the one in use; the stash and the preload queue are emptied either way.
    if (sceneLoader) sceneLoader_ = std::move(sceneLoader);
    sceneDataStash_.clear();
    preloadEntries_.clear();
}

// Null when another kind of loader has been set.
DefaultSceneLoader* SceneService::SceneLoaderAsDefault() const {
    return dynamic_cast<DefaultSceneLoader*>(sceneLoader_.get());
}

// Looks at the root objects in order and returns the first script found, or null. Only components
// on the roots themselves are asked for.
IScene* SceneService::FindSceneScript(Engine::Scene& scene) {
    for (const auto& root : scene.RootObjects()) {
        if (root->IsDestroyed()) continue;
        if (auto* script = root->GetComponent<IScene>()) return script;
    }
    return nullptr;
}

IScene* SceneService::FindSceneScript(const std::string& sceneName) {
    Engine::Scene* scene = Manager().GetSceneByName(sceneName);
    return scene ? FindSceneScript(*scene) : nullptr;
}

std::vector<IScene*> SceneService::FindAllSceneScripts() {
    std::vector<IScene*> scripts;
    Engine::SceneManager& scenes = Manager();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        IScene* script = FindSceneScript(scenes.GetSceneAt(i));
        // Scenes that are listed but not loaded yet are left out, so callers do not run hooks on a
        // scene still coming in.
        if (script && script->Scene().IsLoaded()) scripts.push_back(script);
    }
    return scripts;
}

// Holds at most one unclaimed record per scene name. A second load of the same name is refused
// here until the first record has been claimed or withdrawn.
void SceneService::StashSceneData(std::shared_ptr<ISceneData> sceneData) {
    if (!sceneData) throw Engine::ArgumentNullException("The scene data is null.");
    // Copied out first, because the record is moved into the map and the name is still needed for
    // the message.
    const std::string name = sceneData->SceneName();
    if (!sceneDataStash_.try_emplace(name, std::move(sceneData)).second) {
        throw Engine::ArgumentException(
            fmt::format("An item with the same key has already been added. Key: {}", name));
    }
}

// Taking the record removes it, so a second call for the same name gets null and the name is free
// for another load.
std::shared_ptr<ISceneData> SceneService::PopStashedSceneData(const std::string& sceneName) {
    auto found = sceneDataStash_.find(sceneName);
    if (found == sceneDataStash_.end()) return nullptr;
    auto data = std::move(found->second);
    sceneDataStash_.erase(found);
    return data;
}

Engine::Task<IScene*> SceneService::LoadSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                                   Engine::CancellationToken ct) {
    return LoadSceneAsync(std::move(sceneData), Engine::LoadSceneMode::Additive, std::move(ct));
}

// Loads one scene and yields its script. While preloads are queued, only the front one may be
// loaded: with A and B queued, asking for B fails with the wrong-order message, asking for C with
// the other one, and asking for A goes ahead.
Engine::Task<IScene*> SceneService::LoadSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                                   Engine::LoadSceneMode mode,
                                                   Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (!sceneData) throw Engine::ArgumentNullException("The scene data is null.");
    const std::string name = sceneData->SceneName();
    if (!preloadEntries_.empty()) {
        if (name != preloadEntries_.front().SceneName) {
            const bool queued = std::any_of(
                preloadEntries_.begin(), preloadEntries_.end(),
                // A callback, not a coroutine.
                // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                [&](const PreloadEntry& entry) { return entry.SceneName == name; });
            throw Engine::InvalidOperationException(
                queued ? "Wrong order. You must load preloaded scenes in order."
                       : "Preloaded scenes exists. You must load all preloaded scenes in order.");
        }
        if (mode == Engine::LoadSceneMode::Single)
            throw Engine::InvalidOperationException("Preloaded scene can't load with SingleMode.");
    }
    // Must come before the load, because the script claims the record as it wakes, which happens
    // while the load is still being awaited. A copy goes in, so that sceneData can be compared
    // with the stash further down.
    StashSceneData(sceneData);

    std::exception_ptr failure;
    Engine::Handle<Engine::Scene> scene;
    try {
        if (preloadEntries_.empty()) {
            SceneInstance instance = co_await sceneLoader_->LoadSceneAsync(name, mode, true, ct);
            scene = instance.Scene();
        } else {
            // Taken off the queue before the await, so a load requested meanwhile already finds
            // the next preload at the front.
            PreloadEntry entry = std::move(preloadEntries_.front());
            preloadEntries_.erase(preloadEntries_.begin());
            scene = co_await ActivatePreloadedSceneAsync(std::move(entry), ct);
        }
        // The loader's task and the scene's loaded state are separate things, and the script is
        // looked up only once the scene reports itself loaded.
        co_await Engine::Tasks::WaitUntil(
            [scene] {
                // A scene unloaded before it could be used would leave this wait for ever.
                if (!scene) throw Engine::InvalidOperationException("The loaded scene is gone.");
                return scene->IsLoaded();
            },
            Engine::Phase::Update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (Engine::IsCancellation(failure)) {
            auto stashed = sceneDataStash_.find(name);
            // Withdraws only this call's own record. The script may have claimed it already, and
            // another load may since have stashed a different record under the same name.
            if (stashed != sceneDataStash_.end() && stashed->second == sceneData)
                sceneDataStash_.erase(stashed);
        }
        std::rethrow_exception(failure);
    }
    // Null when no root object carries a script; callers that need one check with Require.
    co_return FindSceneScript(*scene);
}

// Finishes a preload in two steps: waits for the held load to become ready if it is not yet, then
// lets the scene activate. The token is that of the load now asking, not the one given to
// PreloadScene. The entry is taken by value, so the coroutine owns it across its awaits.
Engine::Task<Engine::Handle<Engine::Scene>> SceneService::ActivatePreloadedSceneAsync(
    PreloadEntry entry, Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (!entry.Task.IsCompleted()) {
        co_await entry.Task;
        ct.ThrowIfCancellationRequested();
    }
    SceneInstance instance = entry.Task.Result();
    co_await instance.ActivateAsync();
    ct.ThrowIfCancellationRequested();
    co_return instance.Scene();
}

// Holds back LoadException only; anything else the loader throws reaches the caller.
void SceneService::ReadSceneAhead(const ISceneData& sceneData) {
    try {
        sceneLoader_->ReadSceneAhead(sceneData.SceneName());
    } catch (const Engine::LoadException&) {
        // The load reads it again and fails with this, where someone waits to hear of it.
    }
}

// Starts an additive load with activation held and queues it; the order of these calls is the
// order in which the scenes must be loaded. No record is stashed yet: the scene comes to life only
// when LoadSceneAsync activates it, and that call stashes the record first.
void SceneService::PreloadScene(std::string sceneName, Engine::CancellationToken ct) {
    const bool queued =
        std::any_of(preloadEntries_.begin(), preloadEntries_.end(),
                    [&](const PreloadEntry& entry) { return entry.SceneName == sceneName; });
    if (queued) throw Engine::InvalidOperationException("Preloaded scenes already exists.");
    auto task = sceneLoader_->LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive, false,
                                             std::move(ct));
    // Unobserved until a load takes it: a failure is reported then, and to that load.
    task.ContinueWith([](const Engine::Task<SceneInstance>& done) {
        if (done.IsFaulted()) Engine::detail::ReportUnobserved(done.Exception());
    });
    // The name is moved only now, after the loader was given its own copy.
    preloadEntries_.push_back({std::move(sceneName), std::move(task)});
}

void SceneService::ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                                     Engine::CancellationToken ct) {
    // Nothing waits on the change, so a token cancelled already is refused here, at the call.
    ct.ThrowIfCancellationRequested();
    ReplaceAll(std::move(inSceneData), std::move(ct)).Forget();
}

void SceneService::ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                                     std::shared_ptr<ISceneTransitionData> transitionData,
                                     Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    ReplaceAll(std::move(inSceneData), std::move(transitionData), std::move(ct)).Forget();
}

// Replaces everything loaded with one scene. The Single load removes the old scenes itself,
// without passing through UnloadSceneAsync, so their OnUnload has to be called here, right after
// the exit hook. Both run before the first await, while the script pointers just collected still
// hold.
Engine::Task<> SceneService::ReplaceAll(std::shared_ptr<ISceneData> inSceneData,
                                        Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    for (IScene* script : FindAllSceneScripts()) {
        script->OnExitTransitionStarted();
        script->OnUnload();
    }
    IScene* in = co_await LoadSceneAsync(inSceneData, Engine::LoadSceneMode::Single, ct);
    Require(in, inSceneData).OnEnterTransitionFinished();
}

// Loads the transition scene additively, so the outgoing scenes stay until the transition sends
// them away. A scene without any script also ends in the exception below, since casting null gives
// null.
Engine::Task<ISceneTransition*> SceneService::LoadTransition(
    std::shared_ptr<ISceneTransitionData> transitionData, Engine::CancellationToken ct) {
    IScene* script = co_await LoadSceneAsync(transitionData, Engine::LoadSceneMode::Additive, ct);
    auto* transition = dynamic_cast<ISceneTransition*>(script);
    if (!transition) {
        throw Engine::InvalidOperationException(
            fmt::format("The scene '{}' has no transition script.", transitionData->SceneName()));
    }
    co_return transition;
}

Engine::Task<> SceneService::ReplaceAll(std::shared_ptr<ISceneData> inSceneData,
                                        std::shared_ptr<ISceneTransitionData> transitionData,
                                        Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    // Collected before the transition scene loads; afterwards the transition's own script would be
    // among the scenes to send away.
    std::vector<IScene*> outScenes = FindAllSceneScripts();
    std::vector<SceneScriptRef> held(outScenes.begin(), outScenes.end());
    ISceneTransition* transition = co_await LoadTransition(transitionData, ct);
    // Scripts that went while the transition loaded are no longer there to send away.
    std::vector<IScene*> live;
    for (const auto& ref : held) {
        if (IScene* script = ref.Get()) live.push_back(script);
    }
    transition->SetOutScenes(std::move(live));
    transition->SetInSceneData(std::move(inSceneData));
    // Not awaited: this task ends once the transition has been started, not when the new scene is
    // in.
    transition->RunAsync().Forget();
}

Engine::Task<IScene*> SceneService::AddSubSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                                     Engine::CancellationToken ct) {
    IScene* in = co_await LoadSceneAsync(sceneData, Engine::LoadSceneMode::Additive, ct);
    Require(in, sceneData).OnEnterTransitionFinished();
    co_return in;
}

// Calls the exit hook, then unloads, which calls OnUnload. The token counts only before the first
// hook; after that the removal runs to its end.
Engine::Task<> SceneService::RemoveSubSceneAsync(IScene* scene, Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (!scene) throw Engine::ArgumentNullException("There is no scene script to remove.");
    scene->OnExitTransitionStarted();
    co_await UnloadSceneAsync(scene);
}

Engine::Task<> SceneService::RemoveSubSceneAsync(std::string sceneName,
                                                 Engine::CancellationToken ct) {
    // The name is looked up at the call. A name with no script gives null, which the other
    // overload refuses.
    return RemoveSubSceneAsync(FindSceneScript(sceneName), std::move(ct));
}

// Swaps one scene for another without a transition: exit hook, load, hand over the active role,
// unload, free assets, enter hook. The new scene is in before the old one goes, so both are loaded
// for a while.
Engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(IScene* outScene,
                                                         std::shared_ptr<ISceneData> inSceneData,
                                                         Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    if (!outScene) throw Engine::ArgumentNullException("There is no scene script to replace.");
    SceneScriptRef out(outScene);
    outScene->OnExitTransitionStarted();
    IScene* loaded = co_await LoadSceneAsync(inSceneData, Engine::LoadSceneMode::Additive, ct);
    SceneScriptRef in(&Require(loaded, inSceneData));
    // Done while both scenes are loaded, and only if the outgoing scene was the active one;
    // another active scene keeps its role. Following out throws if its script went during the
    // load.
    if (Manager().ActiveScene() == &out->Scene()) co_await SetActiveSceneAsync(in.Get());
    co_await UnloadSceneAsync(out.Get());
    // After the unload, so that assets used only by the old scene can go, and after the load, so
    // that those the new scene shares are in use.
    co_await UnloadUnUsedAssetsAsync();
    in->OnEnterTransitionFinished();
    co_return in.Get();
}

Engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(std::string outSceneName,
                                                         std::shared_ptr<ISceneData> inSceneData,
                                                         Engine::CancellationToken ct) {
    return ReplaceSubSceneAsync(FindSceneScript(outSceneName), std::move(inSceneData),
                                std::move(ct));
}

// Leaves the swap to the transition, whose result is the new scene's script; no hook of the
// outgoing scene is called here.
Engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(
    IScene* outScene, std::shared_ptr<ISceneData> inSceneData,
    std::shared_ptr<ISceneTransitionData> transitionData, Engine::CancellationToken ct) {
    if (!outScene) throw Engine::ArgumentNullException("There is no scene script to replace.");
    SceneScriptRef out(outScene);
    ISceneTransition* transition = co_await LoadTransition(transitionData, ct);
    // Throws if the outgoing script went while the transition loaded. Replacing all scenes merely
    // drops such scripts, but here it is the one scene to replace.
    transition->SetOutScenes(std::vector<IScene*>{&out.Follow()});
    transition->SetInSceneData(std::move(inSceneData));
    co_return co_await transition->RunAsync();
}

Engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(
    std::string outSceneName, std::shared_ptr<ISceneData> inSceneData,
    std::shared_ptr<ISceneTransitionData> transitionData, Engine::CancellationToken ct) {
    return ReplaceSubSceneAsync(FindSceneScript(outSceneName), std::move(inSceneData),
                                std::move(transitionData), std::move(ct));
}

// Makes the script's scene active and yields the previous and the new active scene, taken from the
// engine's change event.
Engine::Task<SceneService::ActiveScenePair> SceneService::SetActiveSceneAsync(IScene* scene) {
    if (!scene) throw Engine::ArgumentNullException("There is no scene script to activate.");
    Engine::SceneManager& scenes = Manager();
    Engine::Scene& target = scene->Scene();
    // Nothing would change, so no event could be waited for; the same scene is returned as both
    // halves of the pair.
    if (scenes.ActiveScene() == &target) {
        co_return ActiveScenePair(Engine::Handle<Engine::Scene>(target),
                                  Engine::Handle<Engine::Scene>(target));
    }
    Engine::TaskCompletionSource<ActiveScenePair> changed;
    // Subscribed before the switch, so that an event raised inside SetActiveScene is caught. The
    // listener is removed right after that call, so the result depends on the event being raised
    // during it.
    const int listener = scenes.ActiveSceneChanged().Subscribe(
        [changed](Engine::Scene* previous, Engine::Scene* next) mutable {
            changed.TrySetResult(ActiveScenePair(previous, next));
        });
    if (!scenes.SetActiveScene(target)) {
        scenes.ActiveSceneChanged().Unsubscribe(listener);
        throw Engine::InvalidOperationException(
            fmt::format("The scene '{}' cannot be made active.", target.Name()));
    }
    scenes.ActiveSceneChanged().Unsubscribe(listener);
    co_return co_await changed.GetTask();
}

Engine::Task<> SceneService::UnloadSceneAsync(IScene* scene) {
    if (!scene) throw Engine::ArgumentNullException("There is no scene script to unload.");
    // The loader leaves this hook to its caller, and it must run while the script still exists.
    scene->OnUnload();
    co_await sceneLoader_->UnloadSceneAsync(scene);
}

// Collects one unload for each script, OnUnload included, and waits for them together rather than
// one after another.
Engine::Task<> SceneService::UnloadScenesAsync(std::vector<IScene*> scenes) {
    std::vector<Engine::Task<>> unloads;
    unloads.reserve(scenes.size());
    for (IScene* scene : scenes) unloads.push_back(UnloadSceneAsync(scene));
    co_await Engine::Tasks::WhenAll(std::move(unloads));
}

// Does its work without suspending; it is a task so that callers can await it as a step like the
// others.
Engine::Task<> SceneService::UnloadUnUsedAssetsAsync() {
    Engine::AssetStore::Current().UnloadUnusedAssets();
    co_return;
}

}  // namespace Orvenna::View::Scenes
