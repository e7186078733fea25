#include "orvenna/game-framework/GFAppUpdateService.h"

#include "engine/async/Tasks.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Debug.h"
#include "orvenna/view/scenes/ISceneTransition.h"

namespace Orvenna::GameFramework {

Engine::Task<> GFAppUpdateService::InitializeAppUpdateAsync() {
    if (Debug::isDebugBuild()) co_return;
    co_await ShowAppUpdateDialogIfNeededAsync();
    if (minVersionChanges_) {
        minVersionSubscription_ = minVersionChanges_->Subscribe(
            [this](const std::string&) { ShowAppUpdateDialogIfNeededAsync().Forget(); });
    }
}

Engine::Task<> GFAppUpdateService::WaitIfAppUpdateRequiredAsync() {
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
    if (pendingChecks_++ == 0) gate_.emplace();
    std::exception_ptr failure;
    try {
        if (!check_) {
            throw Engine::InvalidOperationException(
                "The app update service has no update check to run.");
        }
        co_await check_();
    } catch (...) {
        failure = std::current_exception();
    }
    if (--pendingChecks_ == 0) gate_->TrySetResult();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Orvenna::GameFramework
