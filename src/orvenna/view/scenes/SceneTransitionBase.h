#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "orvenna/view/scenes/ISceneTransition.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace Orvenna::View::Scenes {

// The script of every transition scene. A run: each out-scene hears Exit and loses its touch
// input; the subclass's StartTransition runs, combining the steps below in the order it chooses
// (it must load the in-scene); then the transition scene starts to unload itself (its own Unload
// runs at once) and the in-scene hears Enter. A failure inside StartTransition fails the run and
// leaves the transition scene loaded. A transition runs once.
class SceneTransitionBase : public SceneBase, public ISceneTransition {
public:
    const std::optional<std::vector<IScene*>>& OutScenes() const final { return outScenes_; }
    void SetOutScenes(std::optional<std::vector<IScene*>> scenes) final {
        outScenes_ = std::move(scenes);
    }
    std::shared_ptr<ISceneData> InSceneData() const final { return inSceneData_; }
    void SetInSceneData(std::shared_ptr<ISceneData> data) final { inSceneData_ = std::move(data); }
    IScene* InScene() const { return inScene_.Get(); }

    Engine::Task<IScene*> RunAsync() final;

protected:
    SceneTransitionBase() = default;

    virtual Engine::Task<> StartTransition() = 0;
    // Loads the in-scene additively (once; a second call loads nothing), then hands it the active
    // scene when an out-scene holds it. No token: nothing cancels it once the run has begun.
    virtual Engine::Task<> LoadInSceneAsync();
    virtual Engine::Task<> SwitchActiveSceneAsync();
    // Unloads every out-scene (their Unload hooks in order) and unsets OutScenes.
    virtual Engine::Task<> UnloadOutScenesAsync();
    virtual Engine::Task<> UnloadUnUsedAssetsAsync();

private:
    // Switches off every raycaster under the script's root objects: the scene takes no touches.
    static void DisableEventSystems(IScene& scene);
    void FinishTransition();

    std::optional<std::vector<IScene*>> outScenes_;
    std::shared_ptr<ISceneData> inSceneData_;
    SceneScriptRef inScene_;
};

}  // namespace Orvenna::View::Scenes
