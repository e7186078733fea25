/*
 * Settles a task's outcome once and wakes whoever waits for it. Waiters that arrive early are
 * stored, while later ones run inside OnCompleted itself. A fault that nobody observed is reported
 * when the state is destroyed.
 */
#include "engine/async/TaskState.h"

#include <utility>

#include "engine/async/AsyncContext.h"

namespace Engine::detail {

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_) ReportUnobserved(error_);
}

void TaskStateBase::OnCompleted(std::coroutine_handle<> continuation) {
    if (IsCompleted()) {
        continuation.resume();
        return;
    }
    if (!continuation_) {
        continuation_ = continuation;
        return;
    }
    continuations_.push_back(continuation);
}

void TaskStateBase::OnCompleted(std::function<void()> callback) {
    if (IsCompleted()) {
        callback();
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void TaskStateBase::ThrowIfFailed() const {
    if (status_ == TaskStatus::Faulted) std::rethrow_exception(error_);
    if (status_ == TaskStatus::Canceled) {
        if (error_) std::rethrow_exception(error_);
        // A task can be cancelled without an exception, and its awaiters still need one to be
        // thrown.
        throw TaskCanceledException();
    }
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    if (!BeginCompletion()) return false;
    Complete(TaskStatus::Faulted, std::move(error));
    return true;
}

bool TaskStateBase::TrySetCanceled(std::exception_ptr error) {
    if (!BeginCompletion()) return false;
    Complete(TaskStatus::Canceled, std::move(error));
    return true;
}

void TaskStateBase::Complete(TaskStatus status, std::exception_ptr error) {
    status_ = status;
    error_ = std::move(error);
    // The waiters move to locals first, because a callback or resumed coroutine may release the
    // last reference to this state; no member is touched once they start running.
    const std::coroutine_handle<> first = std::exchange(continuation_, nullptr);
    auto continuations = std::move(continuations_);
    auto callbacks = std::move(callbacks_);
    // The outcome stays recorded, but the stored waiters are dropped without being run.
    if (ResumptionBlocked()) return;
    for (auto& callback : callbacks) callback();
    if (first) first.resume();
    for (auto continuation : continuations) continuation.resume();
}

}  // namespace Engine::detail
