#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Exception.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

// What every task state shares, whatever its result type.
class TaskStateBase {
public:
    virtual ~TaskStateBase();

    TaskStatus Status() const { return status_; }
    bool IsCompleted() const { return status_ != TaskStatus::Pending; }
    std::exception_ptr Error() const { return error_; }

    // Runs `continuation` once the task completes; at once when it has.
    void OnCompleted(std::coroutine_handle<> continuation);
    void OnCompleted(std::function<void()> callback);
    // Somebody has seen the outcome: a failure is no longer reported as unobserved.
    void MarkObserved() { observed_ = true; }
    // Rethrows the failure or cancellation, if any.
    void ThrowIfFailed() const;

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled(std::exception_ptr error = nullptr);

protected:
    bool BeginCompletion() const { return status_ == TaskStatus::Pending; }
    void Complete(TaskStatus status, std::exception_ptr error);

private:
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    bool observed_ = false;
    // The first awaiter, held in place (nearly every task has one at most); any more after it.
    std::coroutine_handle<> continuation_;
    std::vector<std::coroutine_handle<>> continuations_;
    std::vector<std::function<void()>> callbacks_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        if (!BeginCompletion()) return false;
        result_.emplace(std::move(value));
        Complete(TaskStatus::Succeeded, nullptr);
        return true;
    }
    const T& Result() const {
        ThrowIfFailed();
        return *result_;
    }

private:
    std::optional<T> result_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        if (!BeginCompletion()) return false;
        Complete(TaskStatus::Succeeded, nullptr);
        return true;
    }
    void Result() const { ThrowIfFailed(); }
};

// True while teardown destroys frames: nothing resumes then.
bool ResumptionBlocked();

}  // namespace detail
}  // namespace Engine
