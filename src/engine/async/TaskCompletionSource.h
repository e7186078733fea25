#pragma once

#include <memory>

#include "engine/async/Task.h"

namespace Engine {

// A task completed by hand. The first completion wins; later ones return false. Awaiters resume
// inside the call that completes it.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(detail::MakeNode<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    template <class... U>
    bool TrySetResult(U&&... value) {
        return state_->TrySetResult(std::forward<U>(value)...);
    }
    bool TrySetException(std::exception_ptr error) { return state_->TrySetException(error); }
    bool TrySetCanceled(std::exception_ptr error = nullptr) {
        return state_->TrySetCanceled(error);
    }
    bool IsCompleted() const { return state_->IsCompleted(); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace Engine
