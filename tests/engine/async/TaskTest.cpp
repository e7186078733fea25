/*
 * Drives the engine's coroutine tasks through a runtime whose frames the tests step by hand, so
 * each resumption can be pinned to a frame and a phase. Coroutine bodies write to a log, a flag or
 * a counter, and the test reads it between steps. Completion sources stand in for work that ends
 * on demand, and cancellation tokens for work that is given up. The last two tests look at what
 * tasks cost: allocations when they are started again, and frames still suspended when the runtime
 * goes away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Tasks.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class TaskTest : public ::testing::Test {
protected:
    // Declared before `log` and so destroyed after it: a coroutine still suspended at teardown
    // holds a dangling log pointer and must not run again.
    Testing::TestRuntime rig;
    std::vector<std::string> log;
};

// Takes the task by value, so the coroutine's own frame keeps it for as long as the wait lasts.
Task<int> Twice(Task<int> input) {
    co_return 2 * co_await input;
}

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstWait) {
    // The log comes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures stay in the lambda object and would dangle if that went first.
    auto body = [](std::vector<std::string>* out) -> Task<> {
        out->push_back("before");
        co_await Tasks::Yield();
        out->push_back("after");
    };
    Task<> task = body(&log);
    EXPECT_THAT(log, ElementsAre("before"));
    EXPECT_FALSE(task.IsCompleted());
    rig.Frame();
    EXPECT_THAT(log, ElementsAre("before", "after"));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTest, CompletionSourceResumesEveryAwaiterAndTheFirstCompletionWins) {
    TaskCompletionSource<int> source;
    Task<int> a = Twice(source.GetTask());
    Task<int> b = Twice(source.GetTask());
    // No frame is stepped between this call and the reads of `a` and `b`, so completing the source
    // must itself carry both awaiters to their end: 2 * 21 = 42.
    EXPECT_TRUE(source.TrySetResult(21));
    EXPECT_FALSE(source.TrySetResult(5));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(a.Result(), 42);
    EXPECT_EQ(b.Result(), 42);
    // Nothing has completed this task, and asking for its result throws instead of blocking.
    EXPECT_THROW(Task<int>(TaskCompletionSource<int>().GetTask()).Result(),
                 InvalidOperationException);
}

// Where each wait resumes, relative to the frame's phases.
TEST_F(TaskTest, YieldResumesAtTheNamedPhase) {
    auto body = [](std::vector<std::string>* out) -> Task<> {
        co_await Tasks::Yield(Phase::Update);
        out->push_back("Update " + std::to_string(Runtime::Current().GetTime().frameCount));
        co_await Tasks::Yield(Phase::LateUpdate);  // later in the same frame
        out->push_back("LateUpdate " + std::to_string(Runtime::Current().GetTime().frameCount));
        co_await Tasks::Yield(Phase::EarlyUpdate);  // already past: the next frame
        out->push_back("EarlyUpdate " + std::to_string(Runtime::Current().GetTime().frameCount));
    };
    body(&log).Forget();
    rig.Frames(2);
    // The first stepped frame has count 1. Update and LateUpdate both fit into it in that order,
    // and the step back to EarlyUpdate costs a frame.
    EXPECT_THAT(log, ElementsAre("Update 1", "LateUpdate 1", "EarlyUpdate 2"));
}

TEST_F(TaskTest, DelayFollowsScaledOrUnscaledTime) {
    bool scaledDone = false, unscaledDone = false;
    auto wait = [](double seconds, bool unscaled, bool* done) -> Task<> {
        co_await Tasks::Delay(seconds, unscaled);
        *done = true;
    };
    wait(0.5, false, &scaledDone).Forget();
    wait(0.5, true, &unscaledDone).Forget();
    // Set after both waits have begun, so a running delay has to follow a later change of scale.
    // At 0.5 the clocks read 0.45 s unscaled and 0.225 s scaled after the first run, 0.55 and
    // 0.275 after the second, 1.05 and 0.525 after the third.
    rig.runtime().SetTimeScale(0.5);
    rig.RunFor(0.45);
    EXPECT_FALSE(unscaledDone);
    rig.RunFor(0.1);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone) << "only a quarter second of scaled time has passed";
    rig.RunFor(0.5);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndReportsTheFirstFailureInOrder) {
    TaskCompletionSource<> first, second;
    Task<> all = Tasks::WhenAll({first.GetTask(), second.GetTask()});
    // The second task fails first in time. The ArgumentException expected below shows that the
    // order of the arguments decides which failure is reported.
    second.TrySetException(std::make_exception_ptr(FormatException("second")));
    EXPECT_FALSE(all.IsCompleted()) << "the first is still running";
    first.TrySetException(std::make_exception_ptr(ArgumentException("first")));
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Result(), ArgumentException);

    TaskCompletionSource<int> x;
    TaskCompletionSource<std::string> y;
    auto both = Tasks::WhenAll(x.GetTask(), y.GetTask());
    // Completed in reverse, to show that the tuple keeps the order of the arguments.
    y.TrySetResult("y");
    x.TrySetResult(7);
    EXPECT_EQ(both.Result(), std::make_tuple(7, std::string("y")));

    TaskCompletionSource<> slow, fast;
    Task<int> any = Tasks::WhenAny({slow.GetTask(), fast.GetTask()});
    // A cancelled task counts as ended for WhenAny, whose result is the index of the task that
    // ended first: `fast` is at 1, and `slow` never ends.
    fast.TrySetCanceled();
    EXPECT_EQ(any.Result(), 1);
}

TEST_F(TaskTest, ACancelledWaitThrowsAtItsNextCheckAndEndsQuietly) {
    CancellationTokenSource source;
    auto body = [](CancellationToken token, std::vector<std::string>* out) -> Task<> {
        try {
            // Ten seconds is far more than the few frames stepped here, so only the token can end
            // this wait.
            co_await Tasks::Delay(10.0, false, Phase::Update, token);
            out->push_back("finished");
        } catch (const OperationCanceledException&) {
            out->push_back("canceled");
            // Without the rethrow the coroutine would end normally and the task would count as
            // successful, not canceled.
            throw;
        }
    };
    Task<> task = body(source.Token(), &log);
    rig.Frame();
    source.Cancel();
    EXPECT_TRUE(log.empty()) << "nothing resumes inside Cancel()";
    rig.Frame();
    EXPECT_THAT(log, ElementsAre("canceled"));
    EXPECT_TRUE(task.IsCanceled());
    // Lets go of the task before the errors are read, so that a report made on release would be
    // seen as well.
    task = {};
    EXPECT_TRUE(rig.Errors().empty()) << "a cancellation is no failure";
}

TEST_F(TaskTest, AFailureNobodyAwaitsReachesTheUnobservedEventOnce) {
    std::vector<std::string> reported;
    // The listener holds `reported` by reference, so it has to be unsubscribed before that vector
    // goes out of scope.
    int subscription = Tasks::UnobservedException().Subscribe(
        [&](std::exception_ptr error) { reported.push_back(DescribeException(error)); });

    auto failing = []() -> Task<> {
        co_await Tasks::Yield();
        throw InvalidOperationException("lost");
    };
    failing().Forget();
    Task<> awaited = failing();
    rig.Frame();
    // Both tasks have failed by now, but only the forgotten one is reported; the other is still
    // held and can yet be observed.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], ::testing::HasSubstr("lost"));
    // Reading the result rethrows the failure and marks it as observed, so releasing the task
    // afterwards reports nothing.
    EXPECT_THROW(awaited.Result(), InvalidOperationException);
    awaited = {};
    EXPECT_EQ(reported.size(), 1u) << "an observed failure is not reported";
    Tasks::UnobservedException().Unsubscribe(subscription);

    failing().Forget();  // with no listener it goes to the log
    rig.Frame();
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("lost"));
}

// Counts down in the background until its component is destroyed.
class Ticker : public Component {
public:
    int ticks = 0;
    void Start() override { Run(DestroyToken()).Forget(); }

private:
    // A member coroutine reaches `ticks` through `this`, which its frame does not keep alive. The
    // token is what stops it from touching a destroyed component.
    Task<> Run(CancellationToken token) {
        // The loop has no exit of its own: it ends when the wait is cancelled, and `++ticks` is
        // then not reached.
        for (;;) {
            co_await Tasks::Yield(Phase::Update, token);
            ++ticks;
        }
    }
};

TEST_F(TaskTest, ADestroyedOwnerEndsItsTasksWithoutResumingIntoIt) {
    auto& ticker = SceneObject::Create("T").AddComponent<Ticker>();
    rig.Frames(3);
    EXPECT_EQ(ticker.ticks, 3) << "Start runs before frame 1's Update phase, which resumes it";
    const int frames = Tasks::LiveFrameCount();
    // The last use of `ticker`, since the reference may name a dead component from here on.
    SceneObject::Destroy(ticker.Owner());
    rig.Frames(3);
    EXPECT_EQ(Tasks::LiveFrameCount(), frames - 1);
    EXPECT_TRUE(rig.Errors().empty());
}

TEST_F(TaskTest, WithCancellationGivesUpOnATaskThatNeverEnds) {
    TaskCompletionSource<int> never;
    CancellationTokenSource source;
    Task<int> guarded = Tasks::WithCancellation(never.GetTask(), source.Token());
    // The inner task stays incomplete for good, so the token is the only way for `guarded` to end.
    source.Cancel();
    EXPECT_FALSE(guarded.IsCompleted()) << "completion is posted, not run inside Cancel()";
    rig.Frame();
    EXPECT_TRUE(guarded.IsCanceled());
}

TEST_F(TaskTest, WaitUntilChecksOnceAFrameAndPassesOnTheConditionsFailure) {
    int checks = 0;
    // True at the third check, so of the five frames below the last two must not call it again.
    Task<> wait = Tasks::WaitUntil([&] { return ++checks == 3; });
    EXPECT_EQ(checks, 0) << "the first check is in the next Update";
    rig.Frames(5);
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());

    // The throw has to end up in the task; it must not escape from the frame that runs the check.
    Task<> broken = Tasks::WaitUntil([]() -> bool { throw FormatException("bad"); });
    rig.Frame();
    EXPECT_THROW(broken.Result(), FormatException);
}

}  // namespace

// Work that a game starts again and again (an animation's steps, a deferred call): once the first
// run has come and gone, the next ones reuse its frames and states and allocate nothing, however
// their waits end. (A task's first awaiter is held in place; a second one of the same task takes
// a list.)
TEST_F(TaskTest, TasksStartedAgainAllocateNothingOnceTheFirstAreGone) {
    struct Run {
        int finished = 0, cancelled = 0, failed = 0;
    } run;
    // A chain of different waits in one coroutine, so that each kind is covered by the allocation
    // count. The source is passed by value, and copies share one state: a result set on the
    // caller's copy ends the wait here.
    auto step = [](Run* out, TaskCompletionSource<int> source) -> Task<> {
        co_await Tasks::Delay(0.05);
        co_await Tasks::DelayFrame(2);
        co_await Tasks::NextFrame(Phase::LateUpdate);
        co_await Tasks::Yield();
        const int value = co_await source.GetTask();
        out->finished += value;
    };
    // The condition is never true, so this run always ends by cancellation, which it catches and
    // counts.
    auto waitUntil = [](Run* out, CancellationToken token) -> Task<> {
        try {
            co_await Tasks::WaitUntil([] { return false; }, Phase::Update, token);
        } catch (const OperationCanceledException&) {
            ++out->cancelled;
        }
    };
    auto failing = [](Run* out) -> Task<> {
        try {
            co_await Tasks::WaitUntil([]() -> bool { throw InvalidOperationException("no"); });
        } catch (const InvalidOperationException&) {
            ++out->failed;
        }
    };
    CancellationTokenSource cancel;
    TaskCompletionSource<int> source;
    const auto once = [&] {
        cancel = CancellationTokenSource();
        source = TaskCompletionSource<int>();
        step(&run, source).Forget();
        waitUntil(&run, cancel.Token()).Forget();
        failing(&run).Forget();
        rig.Frames(10);
        source.TrySetResult(1);
        cancel.Cancel();
        rig.Frames(2);
    };
    // The warm-up, outside the measure: it may allocate the frames and states that later rounds
    // reuse.
    once();
    // Reuse depends on the first run being gone, so the rounds mean nothing if a frame is still
    // alive.
    ASSERT_EQ(Tasks::LiveFrameCount(), 0);
    // Made outside the measure: a source and a token are the caller's, not the tasks'.
    std::vector<CancellationTokenSource> cancels(3);
    // One source for each round, because a completed source refuses a second result.
    std::vector<TaskCompletionSource<int>> sources(3);
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t made = Testing::AllocationsDuring([&] {
            step(&run, sources[round]).Forget();
            waitUntil(&run, cancels[round].Token()).Forget();
            failing(&run).Forget();
            rig.Frames(10);
            sources[round].TrySetResult(1);
            cancels[round].Cancel();
            rig.Frames(2);
        });
        EXPECT_EQ(made, 0u) << "round " << round;
        EXPECT_EQ(Tasks::LiveFrameCount(), 0);
    }
    // One warm-up and three rounds make 4. `finished` adds the source's value, which is 1 each
    // time, so it counts runs like the other two.
    EXPECT_EQ(run.finished, 4);
    EXPECT_EQ(run.cancelled, 4);
    EXPECT_EQ(run.failed, 4);
}

// Outside the fixture: teardown with frames left suspended destroys them (the sanitizer build
// reports a leak otherwise), and nothing resumes while it does.
TEST(TaskTeardown, SuspendedFramesAreDestroyedWithTheRuntime) {
    // Its use count shows from outside whether the coroutine frame, which holds a copy as a
    // parameter, still exists.
    auto waiting = std::make_shared<int>(0);
    {
        Testing::TestRuntime rig;
        // Declared after the runtime, so the source goes first at the end of the block, without
        // ever completing the wait.
        TaskCompletionSource<> never;
        auto body = [](Task<> forever, std::shared_ptr<int> held) -> Task<> {
            co_await forever;
            ++*held;
        };
        body(never.GetTask(), waiting).Forget();
        Tasks::Delay(100.0).Forget();
        EXPECT_EQ(Tasks::LiveFrameCount(), 2);  // body, and the poll behind Delay
        EXPECT_EQ(waiting.use_count(), 2);
    }
    EXPECT_EQ(waiting.use_count(), 1) << "the frame, with its parameters, is gone";
    // Still zero: the body was destroyed at its wait and not resumed past it.
    EXPECT_EQ(*waiting, 0);
}
