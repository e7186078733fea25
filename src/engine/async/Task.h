#pragma once

#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/FramePool.h"
#include "engine/async/TaskState.h"
#include "engine/core/NodeAllocator.h"

namespace Engine {

template <class T = void>
class Task;

namespace detail {

// Links every live coroutine frame of a run, so that teardown can destroy those left suspended.
struct FrameNode {
    FrameNode* previous = nullptr;
    FrameNode* next = nullptr;
    std::coroutine_handle<> frame;
};
void RegisterFrame(FrameNode& node);
void UnregisterFrame(FrameNode& node);

template <class T>
class PromiseBase {
public:
    PromiseBase() : state_(MakeNode<TaskState<T>>()) {}

    // Frames and states come from kept lists of free blocks: a task started again and again
    // allocates nothing once the lists have grown to the number alive at once.
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    // Tasks start at once and run to their first wait.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> frame) noexcept {
            // The frame goes first; then the task completes and resumes its awaiters, so that
            // they never run while this coroutine's locals or frame still exist.
            P& promise = frame.promise();
            std::shared_ptr<TaskState<T>> state = std::move(promise.state_);
            std::exception_ptr error = promise.error_;
            auto value = promise.TakeValue();
            UnregisterFrame(promise.node_);
            frame.destroy();
            if (error) {
                if (IsCancellation(error)) {
                    state->TrySetCanceled(error);
                } else {
                    state->TrySetException(error);
                }
            } else if constexpr (std::is_void_v<T>) {
                state->TrySetResult();
            } else {
                state->TrySetResult(std::move(*value));
            }
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { error_ = std::current_exception(); }

protected:
    void Track(std::coroutine_handle<> frame) {
        node_.frame = frame;
        RegisterFrame(node_);
    }

    std::shared_ptr<TaskState<T>> state_;
    std::exception_ptr error_;
    FrameNode node_;
};

template <class T>
class Promise final : public PromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    std::optional<T> TakeValue() { return std::move(value_); }

private:
    std::optional<T> value_;
};

template <>
class Promise<void> final : public PromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() {}
    std::nullptr_t TakeValue() { return nullptr; }
};

}  // namespace detail

// An awaitable unit of work on the main loop. A coroutine returning Task<T> starts at once and
// runs to its first wait; awaiting the task resumes the awaiter when it completes, with its result,
// its exception, or OperationCanceledException. A task may be awaited any number of times.
// Dropping a task without awaiting it lets it run on ("fire and forget"); if it then fails, the
// failure goes to the unobserved-exception event (Tasks::UnobservedException), while a
// cancellation ends it quietly.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Succeeded; }
    bool IsCompleted() const { return !state_ || state_->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The failure, once faulted or cancelled; reading it observes it.
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->MarkObserved();
        return state_->Error();
    }
    // The result of a completed task; rethrows its failure. Pending: InvalidOperationException.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw InvalidOperationException("The task has not completed yet.");
        if constexpr (std::is_void_v<T>) {
            if (state_) {
                state_->MarkObserved();
                state_->Result();
            }
        } else {
            state_->MarkObserved();
            return state_->Result();
        }
    }
    // Runs `callback` once the task completes (at once when it has); the callback observes it.
    void ContinueWith(std::function<void(const Task&)> callback) const {
        if (!state_) {
            callback(*this);
            return;
        }
        // Weak: a state must not own itself through its own callback.
        std::weak_ptr<detail::TaskState<T>> weak = state_;
        state_->OnCompleted([weak, callback = std::move(callback)] {
            if (auto state = weak.lock()) {
                state->MarkObserved();
                callback(Task(std::move(state)));
            }
        });
    }
    // Lets the task run on by itself. The same as dropping it; says so in the code.
    void Forget() && { state_.reset(); }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() const noexcept { return !state || state->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> awaiting) { state->OnCompleted(awaiting); }
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>) {
                if (state) {
                    state->MarkObserved();
                    state->Result();
                }
            } else {
                state->MarkObserved();
                return T(state->Result());
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

    const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() {
    this->Track(std::coroutine_handle<Promise<T>>::from_promise(*this));
    return Task<T>(this->state_);
}

inline Task<void> Promise<void>::get_return_object() {
    Track(std::coroutine_handle<Promise<void>>::from_promise(*this));
    return Task<void>(state_);
}

}  // namespace detail
}  // namespace Engine
