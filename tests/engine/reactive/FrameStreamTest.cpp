/*
 * Checks the streams and operators driven by the frame loop: per-frame ticks, value polling,
 * timers, intervals and delays. The tests subscribe, then advance a TestRuntime by hand, so time
 * moves only through Frame, Frames or RunFor and the expected events can be written out exactly.
 * Journal records values, completion and errors as text. Subscriptions are kept in variables,
 * because destroying one ends it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/StreamJournal.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Journal;

namespace {

class FrameStreamTest : public ::testing::Test {
protected:
    Testing::TestRuntime rig;
    Journal journal;
};

TEST_F(FrameStreamTest, EveryUpdateDeliversTheFrameAtItsPhaseUntilDisposed) {
    std::vector<std::string> order;
    auto late = EveryUpdate(Phase::LateUpdate).Subscribe([&](std::int64_t f) {
        order.push_back(fmt::format("late{}", f));
    });
    auto update = EveryUpdate().Subscribe(
        [&](std::int64_t f) { order.push_back(fmt::format("update{}", f)); });
    auto fixed = EveryUpdate(Phase::FixedUpdate).Subscribe([&](std::int64_t f) {
        order.push_back(fmt::format("fixed{}", f));
    });
    rig.Frame(0.04);  // two physics steps
    // Both steps belong to frame 1, so the fixed handler runs twice with the same number, ahead of
    // update and late update, whatever the order of subscribing.
    EXPECT_THAT(order, ElementsAre("fixed1", "fixed1", "update1", "late1"));
    order.clear();
    update.Dispose();
    // Too short for another physics step, and update is disposed, so late update alone reports
    // frame 2.
    rig.Frame(0.01);
    EXPECT_THAT(order, ElementsAre("late2"));
}

TEST_F(FrameStreamTest, AFrameStreamDisposedByItsOwnHandlerStopsAtOnce) {
    int calls = 0;
    // Declared before the subscribe call so that the handler can capture it by reference; the
    // handler first runs in a later frame, when the assignment is done.
    Subscription self;
    self = EveryUpdate().Subscribe([&] {
        ++calls;
        self.Dispose();
    });
    rig.Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.runtime().Scheduler().PendingCount(), 0u);
}

TEST_F(FrameStreamTest, AThrowingHandlerIsLoggedAndItsSubscriptionEnds) {
    int calls = 0;
    auto s = EveryUpdate().Subscribe([&] {
        ++calls;
        throw InvalidOperationException("handler failed");
    });
    // The exception does not leave Frames, and the handler is not called again in the frames that
    // follow.
    rig.Frames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("handler failed"));
}

TEST_F(FrameStreamTest, NextFrameSkipsTheRestOfTheFrameThatSubscribes) {
    // Subscribed before this frame's update phase has run, as a component's Start would.
    struct Starter : Component {
        Journal* journal = nullptr;
        Subscription wait;
        void Start() override { wait = journal->Watch(NextFrame()); }
    };
    auto& starter = SceneObject::Create("Starter").AddComponent<Starter>();
    // Start runs within the first Frame, not in AddComponent, which leaves time to set the pointer
    // it reads.
    starter.journal = &journal;
    rig.Frame();
    EXPECT_THAT(journal.events, IsEmpty());
    rig.Frame();
    EXPECT_THAT(journal.events, ElementsAre("unit", "done"));
    rig.Frame();
    EXPECT_EQ(journal.events.size(), 2u);
}

TEST_F(FrameStreamTest, EveryValueChangedGivesTheFirstValueAtOnceThenChanges) {
    int value = 1;
    auto s = journal.Watch(EveryValueChanged([&] { return value; }));
    EXPECT_THAT(journal.events, ElementsAre("1"));
    rig.Frame();
    value = 2;
    rig.Frame();
    rig.Frame();
    // Going back to 1 counts as a change, since the comparison is with the last value and not with
    // all seen so far.
    value = 1;
    rig.Frame();
    EXPECT_THAT(journal.events, ElementsAre("1", "2", "1"));

    // A getter that fails ends its stream with the error.
    bool fail = false;
    Journal failing;
    auto t = failing.Watch(EveryValueChanged([&] {
        if (fail) throw MissingReferenceException();
        return 0;
    }));
    // Set after subscribing, because the getter already runs once inside the subscribe call; the
    // second frame shows that the error comes only once.
    fail = true;
    rig.Frames(2);
    EXPECT_THAT(failing.events, ElementsAre("0", "error:" + MissingReferenceException().Message()));
}

TEST_F(FrameStreamTest, TimersCountScaledOrUnscaledTime) {
    struct Case {
        TimeKind kind;
        double timeScale;
        bool fires;
    };
    const Case cases[] = {
        {TimeKind::Scaled, 1, true},
        {TimeKind::Scaled, 0, false},
        {TimeKind::Unscaled, 0, true},
        {TimeKind::Scaled, 0.5, false},
    };
    for (const auto& c : cases) {
        rig.runtime().SetTimeScale(c.timeScale);
        Journal timer;
        auto s = timer.Watch(Timer(0.5, c.kind));
        // Stops 1/60 s short of the due time; the next call goes 1/60 s past it, to about 0.517 s.
        // At scale 0.5 that is only about 0.258 s of scaled time, so that timer stays silent.
        rig.RunFor(0.5 - 1.0 / 60);
        EXPECT_THAT(timer.events, IsEmpty());
        rig.RunFor(2.0 / 60);
        if (c.fires) {
            EXPECT_THAT(timer.events, ElementsAre("unit", "done")) << c.timeScale;
        } else {
            EXPECT_THAT(timer.events, IsEmpty()) << c.timeScale;
        }
    }
    rig.runtime().SetTimeScale(1);
    rig.RunFor(1);
    EXPECT_EQ(rig.runtime().Scheduler().PendingCount(), 0u) << "fired timers leave the loop";
}

TEST_F(FrameStreamTest, IntervalCatchesUpOnLongFrames) {
    auto s = journal.Watch(Interval(0.25));
    rig.Frame(0.1);
    rig.Frame(0.1);
    rig.Frame(0.1);  // 0.3
    EXPECT_THAT(journal.events, ElementsAre("0"));
    // Ticks are due at 0.25, 0.5, 0.75 and 1.0, numbered from 0.
    for (int i = 0; i < 7; ++i) rig.Frame(0.1);  // 1.0, in frames capped at 0.1
    EXPECT_THAT(journal.events, ElementsAre("0", "1", "2", "3"));
    s.Dispose();
    rig.Frames(10, 0.1);
    EXPECT_EQ(journal.events.size(), 4u);
    EXPECT_THROW((void)Interval(0), ArgumentOutOfRangeException);
}

TEST_F(FrameStreamTest, DelayShiftsValuesAndTheCompletionButNotErrors) {
    Subject<int> subject;
    auto s = journal.Watch(subject.AsObservable().Delay(0.1));
    subject.OnNext(1);
    rig.Frame(0.05);
    subject.OnNext(2);
    // Sent at 0.05 together with the 2, so both are due at 0.15, and the completion must not
    // overtake the value.
    subject.OnCompleted();
    rig.Frame(0.05);  // 0.1: the first is due
    EXPECT_THAT(journal.events, ElementsAre("1"));
    rig.Frame(0.05);  // 0.15: the second and the completion
    EXPECT_THAT(journal.events, ElementsAre("1", "2", "done"));

    Subject<int> failing;
    Journal failed;
    auto t = failed.Watch(failing.AsObservable().Delay(1));
    failing.OnNext(1);
    // The error passes at once and drops the 1 still waiting, which the two seconds run afterwards
    // confirm.
    failing.OnError(std::make_exception_ptr(ArgumentException("broken")));
    EXPECT_THAT(failed.events, ElementsAre("error:broken"));
    rig.RunFor(2);
    EXPECT_THAT(failed.events, ElementsAre("error:broken"));

    // Unscaled delays go on while the game is paused by a time scale of 0.
    rig.runtime().SetTimeScale(0);
    Subject<int> paused;
    Journal scaled, unscaled;
    auto u = scaled.Watch(paused.AsObservable().Delay(0.2));
    auto v = unscaled.Watch(paused.AsObservable().Delay(0.2, TimeKind::Unscaled));
    paused.OnNext(7);
    rig.RunFor(0.5);
    EXPECT_THAT(scaled.events, IsEmpty());
    EXPECT_THAT(unscaled.events, ElementsAre("7"));
}

TEST_F(FrameStreamTest, DelayFrameWaitsWholeFramesAtItsPhase) {
    Subject<int> subject;
    std::vector<std::string> log;
    auto s = subject.AsObservable().DelayFrame(2, Phase::LateUpdate).Subscribe([&](int v) {
        log.push_back(fmt::format("{}@{}", v, rig.runtime().GetTime().frameCount));
    });
    rig.Frame();  // frame 1
    subject.OnNext(1);
    rig.Frames(3);
    subject.OnNext(2);
    rig.Frames(3);
    // Sent after frame 1, the 1 waits through frame 2 and arrives in frame 3; the 2, sent after
    // frame 4, arrives in frame 6.
    EXPECT_THAT(log, ElementsAre("1@3", "2@6"));

    Journal now;
    // A delay of 0 still does not deliver inside OnNext; the value waits for the phase to run
    // next.
    auto t = now.Watch(subject.AsObservable().DelayFrame(0));
    subject.OnNext(3);
    EXPECT_THAT(now.events, IsEmpty());
    rig.Frame();
    EXPECT_THAT(now.events, ElementsAre("3"));
}

TEST(FrameStreamTeardownTest, StreamsThatOutliveTheRuntimeEndQuietly) {
    Subject<int> subject;
    // Declared outside the block so that they outlive the runtime.
    Subscription delayed, timer, every;
    int deliveries = 0;
    {
        Testing::TestRuntime rig;
        delayed = subject.AsObservable().Delay(1).Subscribe([&](int) { ++deliveries; });
        timer = Timer(1).Subscribe([&] { ++deliveries; });
        every = EveryUpdate().Subscribe([&] { ++deliveries; });
        subject.OnNext(1);
        rig.Frame();
        // Only the per-frame stream has delivered: the delay and the timer need a full second.
        EXPECT_EQ(deliveries, 1);
    }
    subject.OnNext(2);  // the delay's frame step has gone with the runtime
    delayed.Dispose();
    timer.Dispose();
    every.Dispose();
    EXPECT_EQ(deliveries, 1);
    EXPECT_THROW((void)EveryUpdate().Subscribe([] {}), InvalidOperationException);

    // A new runtime in the same process starts clean.
    Testing::TestRuntime next;
    next.Frame();
    EXPECT_EQ(next.runtime().Scheduler().PendingCount(), 0u);
}

}  // namespace
