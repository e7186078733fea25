/*
 * Turns the engine's callback-style scene operations into tasks. AwaitOperation is the bridge:
 * full loads, activations and unloads are awaited through it and so fail with the operation's own
 * error. A load comes back as a SceneInstance around its operation, and for a held scene that
 * instance's ActivateAsync does the last step.
 */
#include "orvenna/view/scenes/DefaultSceneLoader.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "orvenna/view/scenes/IScene.h"

namespace Orvenna::View::Scenes {

Engine::Task<> AwaitOperation(std::shared_ptr<Engine::SceneOperation> operation) {
    Engine::TaskCompletionSource<> done;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    operation->OnCompleted([done](Engine::SceneOperation& finished) mutable {
        if (finished.Error()) {
            done.TrySetException(finished.Error());
        } else {
            done.TrySetResult();
        }
    });
    co_await done.GetTask();
}

Engine::Task<> SceneInstance::ActivateAsync() const {
    if (!operation_) throw Engine::InvalidOperationException("The scene instance is empty.");
    operation_->SetAllowSceneActivation(true);
    co_await AwaitOperation(operation_);
}

Engine::Task<SceneInstance> DefaultSceneLoader::LoadSceneAsync(std::string key,
                                                               Engine::LoadSceneMode loadMode,
                                                               bool activateOnLoad,
                                                               Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    auto operation = Engine::Runtime::Current().Scenes().LoadSceneAsync(AddressOf(key), loadMode);
    // Set before anything is awaited, because the two waits below depend on it: a held operation
    // is only expected to reach the ready state.
    operation->SetAllowSceneActivation(activateOnLoad);
    if (activateOnLoad) {
        co_await AwaitOperation(operation);
    } else {
        // Ready once the content is read; the engine then holds it until activation.
        co_await Engine::Tasks::WaitUntil(
            // A callback, not a coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            [operation] { return operation->IsDone() || operation->Progress() >= 0.9f; },
            Engine::Phase::EarlyUpdate);
        // The wait looks only at completion and progress, so a load error has to be raised here.
        if (operation->Error()) std::rethrow_exception(operation->Error());
    }
    // The engine operation never gets the token. A cancel in mid-load therefore takes effect only
    // here, after the wait above is over.
    if (ct.IsCancellationRequested()) {
        // Undone before the cancellation is raised; a held scene must exist before it can go.
        if (!operation->IsDone()) co_await SceneInstance(operation).ActivateAsync();
        // The handle may be empty or the scene not loaded; then there is nothing to take back.
        if (Engine::Scene* scene = operation->GetScene().Get(); scene && scene->IsLoaded())
            co_await AwaitOperation(Engine::Runtime::Current().Scenes().UnloadSceneAsync(*scene));
        throw Engine::OperationCanceledException();
    }
    co_return SceneInstance(operation);
}

void DefaultSceneLoader::ReadSceneAhead(const std::string& key) {
    Engine::Runtime::Current().Scenes().ReadAhead(AddressOf(key));
}

Engine::Task<> DefaultSceneLoader::UnloadSceneAsync(IScene* scene) {
    if (!scene) throw Engine::ArgumentNullException("There is no scene script to unload.");
    co_await AwaitOperation(Engine::Runtime::Current().Scenes().UnloadSceneAsync(scene->Scene()));
}

}  // namespace Orvenna::View::Scenes
