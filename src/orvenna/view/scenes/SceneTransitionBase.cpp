/*
 * Drives one change of scenes from inside a transition scene. RunAsync tells the out-scenes to
 * exit and mutes their input, awaits the subclass's StartTransition, then finishes by unloading
 * the transition scene itself and telling the in-scene it has entered. The steps a subclass
 * combines share outScenes_ and inScene_, so their order counts: loading fills inScene_, and
 * unloading the out-scenes clears outScenes_.
 */
#include "orvenna/view/scenes/SceneTransitionBase.h"

#include "engine/input/Raycaster.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/scenes/SceneService.h"

namespace Orvenna::View::Scenes {
namespace {

SceneService& Service() {
    auto* service = Base::Service::ServiceLocator::Get<SceneService>();
    if (!service) throw Engine::InvalidOperationException("The scene service is not available.");
    return *service;
}

}  // namespace

Engine::Task<IScene*> SceneTransitionBase::RunAsync() {
    if (outScenes_) {
        for (IScene* out : *outScenes_) {
            out->OnExitTransitionStarted();
            DisableEventSystems(*out);
        }
    }
    co_await StartTransition();
    FinishTransition();
    co_return inScene_.Get();
}

void SceneTransitionBase::DisableEventSystems(IScene& scene) {
    std::vector<Engine::Raycaster*> raycasters;
    for (const auto& root : scene.Scene().RootObjects())
        root->GetComponentsInChildren<Engine::Raycaster>(raycasters);
    for (Engine::Raycaster* raycaster : raycasters) raycaster->SetEnabled(false);
}

void SceneTransitionBase::FinishTransition() {
    // The unload is started, not awaited, and comes before the check, so a transition that loaded
    // nothing still goes away while the run fails.
    Service().UnloadSceneAsync(this).Forget();
    if (!inScene_) {
        throw Engine::InvalidOperationException(
            "The transition finished without loading the scene it brings in.");
    }
    inScene_->OnEnterTransitionFinished();
}

Engine::Task<> SceneTransitionBase::LoadInSceneAsync() {
    if (inScene_) co_return;
    IScene* in = co_await Service().LoadSceneAsync(inSceneData_, {});
    inScene_ = SceneScriptRef(in);
    co_await SwitchActiveSceneAsync();
}

// Does nothing until the in-scene is loaded, or once UnloadOutScenesAsync has unset outScenes_.
// When the active scene is not among the out-scenes, it stays active.
Engine::Task<> SceneTransitionBase::SwitchActiveSceneAsync() {
    IScene* in = inScene_.Get();
    if (!in || !outScenes_) co_return;
    Engine::Scene* active = Engine::Runtime::Current().Scenes().ActiveScene();
    for (IScene* out : *outScenes_) {
        if (&out->Scene() == active) {
            co_await Service().SetActiveSceneAsync(in);
            co_return;
        }
    }
}

Engine::Task<> SceneTransitionBase::UnloadOutScenesAsync() {
    if (!outScenes_) co_return;
    co_await Service().UnloadScenesAsync(*outScenes_);
    outScenes_.reset();
}

Engine::Task<> SceneTransitionBase::UnloadUnUsedAssetsAsync() {
    co_await Service().UnloadUnUsedAssetsAsync();
}

}  // namespace Orvenna::View::Scenes
