#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "orvenna/base/Service.h"
#include "orvenna/view/scenes/IScene.h"
#include "orvenna/view/scenes/ISceneData.h"
#include "orvenna/view/scenes/ISceneLoader.h"

namespace Orvenna::View::Scenes {

class DefaultSceneLoader;
class ISceneTransition;

// A scene being loaded ahead with its activation held back, oldest first in the queue.
struct PreloadEntry {
    std::string SceneName;
    Engine::Task<SceneInstance> Task;
};

// The one way scenes change: the whole set replaced by a new scene (directly or through a
// transition scene that covers the change), additive sub-scenes added, removed and replaced, and
// scenes preloaded. Every scene it loads gets its record through the stash: the record waits
// under its SceneName until the scene's script claims it as it wakes. Scene scripts receive Exit,
// Unload and Enter at fixed points of each operation. Operations are not serialised; the stash
// and the preload queue are all they share. Main loop only.
class SceneService : public Base::Service::Service<SceneService> {
public:
    SceneService();
    ~SceneService() override;

    // Installs `sceneLoader` when given (null keeps the current one), then empties the stash and
    // the preload queue (scenes still preloading stay as they are).
    void Initialize(std::shared_ptr<ISceneLoader> sceneLoader = nullptr);
    ISceneLoader* SceneLoader() const { return sceneLoader_.get(); }
    // The loader when it is the default one, so that a title can set its prefix; else null.
    DefaultSceneLoader* SceneLoaderAsDefault() const;

    // Replaces every loaded scene. Returns at once; failures go to the unobserved-task event.
    // Throws OperationCanceledException at the call when `ct` is cancelled already.
    void ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                           Engine::CancellationToken ct = {});
    void ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                           std::shared_ptr<ISceneTransitionData> transitionData,
                           Engine::CancellationToken ct = {});

    // The new scene's script; a scene without one fails after the load, and stays loaded.
    Engine::Task<IScene*> AddSubSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                           Engine::CancellationToken ct = {});
    Engine::Task<> RemoveSubSceneAsync(std::string sceneName, Engine::CancellationToken ct = {});
    Engine::Task<> RemoveSubSceneAsync(IScene* scene, Engine::CancellationToken ct = {});
    Engine::Task<IScene*> ReplaceSubSceneAsync(std::string outSceneName,
                                               std::shared_ptr<ISceneData> inSceneData,
                                               Engine::CancellationToken ct = {});
    Engine::Task<IScene*> ReplaceSubSceneAsync(IScene* outScene,
                                               std::shared_ptr<ISceneData> inSceneData,
                                               Engine::CancellationToken ct = {});
    Engine::Task<IScene*> ReplaceSubSceneAsync(std::string outSceneName,
                                               std::shared_ptr<ISceneData> inSceneData,
                                               std::shared_ptr<ISceneTransitionData> transitionData,
                                               Engine::CancellationToken ct = {});
    Engine::Task<IScene*> ReplaceSubSceneAsync(IScene* outScene,
                                               std::shared_ptr<ISceneData> inSceneData,
                                               std::shared_ptr<ISceneTransitionData> transitionData,
                                               Engine::CancellationToken ct = {});

    // Reads the content of a scene that is to be loaded later (in a wait before it), so that its
    // load takes a frame less; any load of it may come, by any operation. Content that cannot be
    // read is left for the load to report, with the load's error.
    void ReadSceneAhead(const ISceneData& sceneData);

    // Starts loading `sceneName` additively with activation held; the next core load must take
    // the queued scenes in order. Throws InvalidOperationException when it is queued already.
    void PreloadScene(std::string sceneName, Engine::CancellationToken ct = {});
    const std::vector<PreloadEntry>& PreloadEntries() const { return preloadEntries_; }

    using ActiveScenePair = std::pair<Engine::Handle<Engine::Scene>, Engine::Handle<Engine::Scene>>;
    // (previous, new) active scene. Making the active scene active again completes at once with
    // that scene twice.
    Engine::Task<ActiveScenePair> SetActiveSceneAsync(IScene* scene);

    // The first IScene component on the scene's root objects, in root order; null when none.
    static IScene* FindSceneScript(const std::string& sceneName);
    static IScene* FindSceneScript(Engine::Scene& scene);

    // For the scene base and the transition base.
    Engine::Task<IScene*> LoadSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                         Engine::CancellationToken ct);
    Engine::Task<> UnloadSceneAsync(IScene* scene);
    Engine::Task<> UnloadScenesAsync(std::vector<IScene*> scenes);
    Engine::Task<> UnloadUnUsedAssetsAsync();
    // Throws ArgumentException when a record of that name waits already.
    void StashSceneData(std::shared_ptr<ISceneData> sceneData);
    std::shared_ptr<ISceneData> PopStashedSceneData(const std::string& sceneName);
    bool HasStashedSceneData(const std::string& sceneName) const {
        return sceneDataStash_.contains(sceneName);
    }

private:
    Engine::Task<IScene*> LoadSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                         Engine::LoadSceneMode mode, Engine::CancellationToken ct);
    Engine::Task<Engine::Handle<Engine::Scene>> ActivatePreloadedSceneAsync(
        PreloadEntry entry, Engine::CancellationToken ct);
    static std::vector<IScene*> FindAllSceneScripts();
    Engine::Task<> ReplaceAll(std::shared_ptr<ISceneData> inSceneData,
                              Engine::CancellationToken ct);
    Engine::Task<> ReplaceAll(std::shared_ptr<ISceneData> inSceneData,
                              std::shared_ptr<ISceneTransitionData> transitionData,
                              Engine::CancellationToken ct);
    Engine::Task<ISceneTransition*> LoadTransition(
        std::shared_ptr<ISceneTransitionData> transitionData, Engine::CancellationToken ct);

    std::map<std::string, std::shared_ptr<ISceneData>, std::less<>> sceneDataStash_;
    std::vector<PreloadEntry> preloadEntries_;
    std::shared_ptr<ISceneLoader> sceneLoader_;
};

}  // namespace Orvenna::View::Scenes
