/*
 * Runs update checks and lets scene transitions wait for them. InitializeAppUpdateAsync awaits the
 * first check, and each delivered minimum version then starts another. The checks share a counter
 * and one completion source, on which WaitIfAppUpdateRequiredAsync waits.
 */
#include "orvenna/game-framework/GFAppUpdateService.h"

#include "engine/async/Tasks.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/view/scenes/ISceneTransition.h"

namespace Orvenna::GameFramework {
namespace {

// The update dialog when the remote minimum version asks for it.
Engine::Task<> CheckRemoteMinVersion() {
    std::string minVersion = RequireService<GFRemoteConfigService>().GetAppMinVersion();
    co_await RequireService<GFDialogService>().ShowAppUpdateDialogIfNeededAsync(
        std::move(minVersion));
}

}  // namespace

Engine::Task<> GFAppUpdateService::InitializeAppUpdateAsync() {
    if (Debug::isDebugBuild()) co_return;
    co_await ShowAppUpdateDialogIfNeededAsync();
    // The delivered value is not used: each check reads the current one.
    const auto changes =
        minVersionChanges_
            ? *minVersionChanges_
            : RequireService<GFRemoteConfigService>().OnAppMinVersionChangedAsObservable();
    // Reached only when the first check has ended normally; if it throws, no delivery starts a
    // further check.
    minVersionSubscription_ = changes.Subscribe(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        [this](const std::string&) { ShowAppUpdateDialogIfNeededAsync().Forget(); });
}

Engine::Task<> GFAppUpdateService::WaitIfAppUpdateRequiredAsync() {
    // A completed gate_ stays in place until the next check replaces it, so the counter tells
    // whether there is anything to wait for.
    if (gate_ && pendingChecks_ > 0) co_await gate_->GetTask();
}

bool GFAppUpdateService::TransitionSceneExists() {
    auto& scenes = Engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (const auto& root : scenes.GetSceneAt(i).RootObjects()) {
            if (root->GetComponent<View::Scenes::ISceneTransition>()) return true;
        }
    }
    return false;
}

Engine::Task<> GFAppUpdateService::ShowAppUpdateDialogIfNeededAsync() {
    co_await Engine::Tasks::WaitWhile([] { return TransitionSceneExists(); });
    // With two overlapping checks the counter goes 0, 1, 2, 1, 0: the first makes the gate, the
    // second shares it, and only the return to 0 completes it.
    if (pendingChecks_++ == 0) gate_.emplace();
    // The exception is held back so that a failed check also lowers the counter and frees the
    // waiting transitions before its caller sees the failure.
    std::exception_ptr failure;
    try {
        co_await (check_ ? check_() : CheckRemoteMinVersion());
    } catch (...) {
        failure = std::current_exception();
    }
    if (--pendingChecks_ == 0) gate_->TrySetResult();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Orvenna::GameFramework
