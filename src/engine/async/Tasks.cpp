/*
 * Builds frame-based waits and task combinators on the runtime's scheduler. The waits wrap a
 * condition and pass it to Poll, whose coroutine stays suspended while a scheduler step checks the
 * condition and the token. WhenAny and WithCancellation instead let callbacks race to complete a
 * shared TaskCompletionSource, where the first to arrive decides the outcome.
 */
#include "engine/async/Tasks.h"

#include "engine/async/AsyncContext.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

// Suspends until `ready` holds or `token` is cancelled, checking once a frame at `phase`. The
// awaiter stays in its coroutine's frame while it waits, so the scheduler's step only points at
// it (a step that small is held without allocating).
struct PollAwaiter {
    PollAwaiter(Phase phase, std::function<bool()> ready, CancellationToken token)
        : phase(phase), ready(std::move(ready)), token(std::move(token)) {}

    Phase phase;
    std::function<bool()> ready;
    CancellationToken token;
    std::coroutine_handle<> awaiting;
    std::exception_ptr failure;

    // Even a condition that already holds waits for the step's first check.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) {
        awaiting = frame;
        Runtime::Current().Scheduler().AddStep(phase, [self = this] { return self->Check(); });
    }
    void await_resume() const {
        if (failure) std::rethrow_exception(failure);
        // Looked at again here, so a condition that cancels the token and then returns true still
        // ends the wait as cancelled.
        token.ThrowIfCancellationRequested();
    }

    // Once a frame: false, after resuming the coroutine, once the wait is over.
    bool Check() {
        // Once cancellation is seen, the condition is not called again.
        if (!token.IsCancellationRequested()) {
            bool done = false;
            try {
                done = ready();
            } catch (...) {
                // The condition's failure ends the wait with it, in await_resume.
                failure = std::current_exception();
                done = true;
            }
            if (!done) return true;
        }
        // Resuming may finish the coroutine and destroy this awaiter with its frame, so no member
        // may be read after this line.
        awaiting.resume();
        return false;
    }
};

Task<> Poll(Phase phase, std::function<bool()> ready, CancellationToken token) {
    co_await PollAwaiter(phase, std::move(ready), std::move(token));
}

const Time& FrameTime() {
    return Runtime::Current().GetTime();
}

}  // namespace

namespace detail {

// Runs `complete` once from an Update step rather than inside the caller, so awaiters do not
// resume in the middle of a cancel call. With no runtime, or during teardown, the request is
// dropped.
void PostCancellation(std::function<void()> complete) {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime || runtime->IsTearingDown()) return;
    runtime->Scheduler().AddStep(Phase::Update, [complete = std::move(complete)] {
        complete();
        return false;
    });
}

}  // namespace detail

namespace Tasks {

Signal<std::exception_ptr>& UnobservedException() {
    return Runtime::Current().Static<detail::AsyncContext>().unobserved;
}

// Takes effect only while UnobservedException has no handlers; LogType::Assert then keeps the
// failure out of the log.
void SetUnobservedExceptionLogType(LogType type) {
    Runtime::Current().Static<detail::AsyncContext>().logType = type;
}

LogType UnobservedExceptionLogType() {
    return Runtime::Current().Static<detail::AsyncContext>().logType;
}

void YieldAwaiter::await_suspend(std::coroutine_handle<> awaiting) const {
    Runtime::Current().Scheduler().Post(phase, awaiting);
}

YieldAwaiter Yield(Phase phase, CancellationToken token) {
    return YieldAwaiter{phase, std::move(token)};
}

Task<> NextFrame(Phase phase, CancellationToken token) {
    // Taken at the call, so checks within the same frame do not count: called in frame 10, the
    // wait ends at the first check that sees 11 or more.
    const auto frame = FrameTime().frameCount;
    return Poll(
        phase, [frame] { return FrameTime().frameCount > frame; }, std::move(token));
}

// Counts checks rather than frame numbers: 3 goes to 2, 1, 0 and ends at the third check. Zero and
// negative counts act as 1.
Task<> DelayFrame(int frames, Phase phase, CancellationToken token) {
    // The count lives in the condition, which the wait keeps and calls in place.
    return Poll(
        phase, [left = frames < 1 ? 1 : frames]() mutable { return --left <= 0; },
        std::move(token));
}

Task<> Delay(double seconds, bool ignoreTimeScale, Phase phase, CancellationToken token) {
    const double start = ignoreTimeScale ? FrameTime().unscaledTime : FrameTime().time;
    // Fixed at the call, so uneven frames do not add up to drift: 0.5 seconds from time 2.0 ends
    // at the first check at or past 2.5. A zero or negative delay ends at the first check.
    const double end = start + seconds;
    return Poll(
        phase,
        [end, ignoreTimeScale] {
            // The small tolerance keeps a rounding error in the clock from costing one more frame.
            return (ignoreTimeScale ? FrameTime().unscaledTime : FrameTime().time) >= end - 1e-9;
        },
        std::move(token));
}

Task<> Delay(std::chrono::milliseconds time, bool ignoreTimeScale, Phase phase,
             CancellationToken token) {
    return Delay(static_cast<double>(time.count()) / 1000.0, ignoreTimeScale, phase,
                 std::move(token));
}

Task<> WaitUntil(std::function<bool()> condition, Phase phase, CancellationToken token) {
    return Poll(phase, std::move(condition), std::move(token));
}

Task<> WaitWhile(std::function<bool()> condition, Phase phase, CancellationToken token) {
    return Poll(
        phase, [condition = std::move(condition)] { return !condition(); }, std::move(token));
}

// The tasks are already running, so awaiting them in turn takes as long as the slowest. Each await
// also marks its task observed, so failures other than the one rethrown are not reported. An empty
// list completes at once.
Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // Every task is waited for first; the outcome is decided below, in order.
        }
    }
    bool canceled = false;
    for (auto& task : tasks) {
        // The first fault in list order wins, even over a cancellation before it: a cancelled task
        // followed by a faulted one rethrows the fault.
        if (task.IsFaulted()) std::rethrow_exception(task.Exception());
        canceled = canceled || task.IsCanceled();
    }
    if (canceled) throw TaskCanceledException();
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
    // Thrown inside a coroutine, so it reaches the caller through the returned task, not from the
    // call itself.
    if (tasks.empty()) throw ArgumentException("WhenAny needs at least one task.");
    TaskCompletionSource<int> source;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Runs at once for a task that has completed, so the lowest index wins among those already
        // done. The index says nothing about success, and ContinueWith marks each task observed,
        // so the caller must check the winner for failure.
        tasks[i].ContinueWith(
            // A callback, not a coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            [source, i](const Task<>&) mutable { source.TrySetResult(static_cast<int>(i)); });
    }
    co_return co_await source.GetTask();
}

// Cancelling ends only this wait; the wrapped task runs on, and a failure it has later goes
// unreported because the callback observes it.
Task<> WithCancellation(Task<> task, CancellationToken token) {
    if (!token.CanBeCanceled() || task.IsCompleted()) {
        co_await task;
        co_return;
    }
    TaskCompletionSource<> source;
    auto registration = token.Register([source]() mutable {
        // Being posted, the cancellation loses to a task that completes before that Update step
        // runs.
        detail::PostCancellation([source]() mutable { source.TrySetCanceled(); });
    });
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    task.ContinueWith([source](const Task<>& done) mutable {
        if (done.IsCompletedSuccessfully()) {
            source.TrySetResult();
        } else if (done.IsCanceled()) {
            // Passes on the task's own exception, so the awaiter sees the original cancellation.
            source.TrySetCanceled(done.Exception());
        } else {
            source.TrySetException(done.Exception());
        }
    });
    co_await source.GetTask();
}

Task<> CompletedTask() {
    // A task without a state counts as succeeded, so awaiting it does not suspend.
    return Task<>();
}

int LiveFrameCount() {
    detail::AsyncContext* context = detail::CurrentAsyncContext();
    return context ? context->FrameCount() : 0;
}

}  // namespace Tasks
}  // namespace Engine
