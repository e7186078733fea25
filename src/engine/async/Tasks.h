#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/FrameScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace Engine {

// Waits on the frame loop, and ways to combine tasks. Every wait takes an optional token: once it
// is cancelled the wait ends, at its next check, with OperationCanceledException. Waits poll once
// a frame at their phase, so a coroutine never resumes inside another object's hook.
namespace Tasks {

// The event that receives failures of tasks nobody awaited. With no listener, the failure is
// written to the log with the type set below ("UnobservedTaskException:" and the exception's text,
// or the exception itself for LogType::Exception).
Signal<std::exception_ptr>& UnobservedException();
void SetUnobservedExceptionLogType(LogType type);
LogType UnobservedExceptionLogType();

// Resumes at the next run of `phase`: later in this frame when that phase is still to come,
// else in the next frame.
struct YieldAwaiter {
    Phase phase;
    CancellationToken token;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const { token.ThrowIfCancellationRequested(); }
};
YieldAwaiter Yield(Phase phase = Phase::Update, CancellationToken token = {});

// Resumes at `phase` in a later frame, never the present one.
Task<> NextFrame(Phase phase = Phase::Update, CancellationToken token = {});
// Resumes after `frames` runs of `phase`.
Task<> DelayFrame(int frames, Phase phase = Phase::Update, CancellationToken token = {});
// Resumes once `seconds` of scaled (or unscaled) frame time have passed, checked at `phase`.
Task<> Delay(double seconds, bool ignoreTimeScale = false, Phase phase = Phase::Update,
             CancellationToken token = {});
Task<> Delay(std::chrono::milliseconds time, bool ignoreTimeScale = false,
             Phase phase = Phase::Update, CancellationToken token = {});
// Checks once a frame at `phase`; resumes on the first check that holds (or fails).
Task<> WaitUntil(std::function<bool()> condition, Phase phase = Phase::Update,
                 CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, Phase phase = Phase::Update,
                 CancellationToken token = {});

// Completes when every task has; fails with the first failure in order (after all are done), or
// is cancelled when one was and none failed.
Task<> WhenAll(std::vector<Task<>> tasks);
template <class... T>
    requires(sizeof...(T) > 1 && (!std::is_void_v<T> && ...))
Task<std::tuple<T...>> WhenAll(Task<T>... tasks);
// The index of the first task to complete, however it completed.
Task<int> WhenAny(std::vector<Task<>> tasks);

// `task`'s outcome, or a cancellation as soon as `token` fires (posted to the next Update, so
// that nothing resumes inside the code that cancels).
Task<> WithCancellation(Task<> task, CancellationToken token);
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token);

Task<> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
    TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.TrySetException(error);
    return source.GetTask();
}
template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> source;
    source.TrySetCanceled();
    return source.GetTask();
}

// Suspended coroutine frames of this run (for tests and leak reports).
int LiveFrameCount();

}  // namespace Tasks

namespace detail {
void PostCancellation(std::function<void()> complete);
}

template <class... T>
    requires(sizeof...(T) > 1 && (!std::is_void_v<T> && ...))
Task<std::tuple<T...>> Tasks::WhenAll(Task<T>... tasks) {
    std::vector<Task<>> all;
    (all.push_back([](Task<T> t) -> Task<> { co_await t; }(tasks)), ...);
    co_await WhenAll(std::move(all));
    co_return std::tuple<T...>(tasks.Result()...);
}

template <class T>
Task<T> Tasks::WithCancellation(Task<T> task, CancellationToken token) {
    if (!token.CanBeCanceled() || task.IsCompleted()) co_return co_await task;
    TaskCompletionSource<T> source;
    auto registration = token.Register([source]() mutable {
        detail::PostCancellation([source]() mutable { source.TrySetCanceled(); });
    });
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    task.ContinueWith([source](const Task<T>& done) mutable {
        if (done.IsCompletedSuccessfully()) {
            source.TrySetResult(done.Result());
        } else if (done.IsCanceled()) {
            source.TrySetCanceled(done.Exception());
        } else {
            source.TrySetException(done.Exception());
        }
    });
    co_return co_await source.GetTask();
}

}  // namespace Engine
