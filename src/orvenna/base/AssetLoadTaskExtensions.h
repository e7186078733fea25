#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/CancellationToken.h"

namespace Orvenna {

// Awaitable tasks over the asset store's load handles. The task completes with the loaded asset
// (valid while the handle, or another use, keeps it) or fails with the load's error. With a token
// that is cancelled by the time the load completes, the task is cancelled and the asset stays
// loaded for the handle's owner to release.
class AssetLoadTaskExtensions {
public:
    template <class T>
    static Engine::Task<T*> ToTask(const Engine::AssetHandle<T>& handle,
                                   Engine::CancellationToken token = {}) {
        Engine::TaskCompletionSource<T*> source;
        handle.OnCompleted([source, token](const Engine::AssetHandle<T>& done) mutable {
            if (token.IsCancellationRequested()) {
                source.TrySetCanceled();
            } else if (!done.IsDone()) {
                return;
            } else if (done.Succeeded()) {
                source.TrySetResult(&done.Result());
            } else {
                source.TrySetException(done.Error());
            }
        });
        return source.GetTask();
    }

    // The same task, for `co_await AssetLoadTaskExtensions::GetAwaiter(handle)`.
    template <class T>
    static Engine::Task<T*> GetAwaiter(const Engine::AssetHandle<T>& handle,
                                       Engine::CancellationToken token = {}) {
        return ToTask(handle, token);
    }
};

}  // namespace Orvenna
