/*
 * Checks how subjects, replay subjects and reactive properties deliver values, errors and
 * completion to their subscribers. Each test subscribes handlers or a Journal, pushes events in
 * from the emitting side, then compares the recorded strings with the exact sequence expected, so
 * order, losses and duplicates all show. The harder cases act from inside a handler: they
 * subscribe, dispose, complete or emit while a delivery is still running. Subscriptions are kept
 * in named locals, so they last until the test disposes them or its scope ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/ReplaySubject.h"
#include "engine/reactive/Subject.h"
#include "support/engine/StreamJournal.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;
using Testing::Journal;

namespace {

TEST(SubjectTest, DeliversInSubscriptionOrderUntilTheEnd) {
    Subject<int> subject;
    std::vector<std::string> log;
    auto a = subject.Subscribe([&](int v) { log.push_back(fmt::format("a{}", v)); });
    auto b = subject.Subscribe([&](int v) { log.push_back(fmt::format("b{}", v)); },
                               [&](std::exception_ptr) { log.push_back("b-error"); },
                               [&] { log.push_back("b-done"); });
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnCompleted();
    // Sent after the end, so it must vanish: neither a3 nor b3 may appear in the log.
    subject.OnNext(3);
    EXPECT_THAT(log, ElementsAre("a1", "b1", "a2", "b2", "b-done"));
    // Completion releases the observers by itself; a and b still hold their subscriptions here,
    // yet the count is already zero.
    EXPECT_EQ(subject.ObserverCount(), 0u);

    Journal late;
    auto c = late.Watch(subject.AsObservable());
    EXPECT_THAT(late.events, ElementsAre("done")) << "a late subscriber gets the end at once";
}

TEST(SubjectTest, ReentrantSubscribeAndUnsubscribeDuringDelivery) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Declared ahead of the handlers because the first lambda captures them by reference and
    // disposes or assigns them while it runs.
    Subscription self, other, added;
    self = subject.Subscribe([&](int v) {
        log.push_back(fmt::format("self{}", v));
        self.Dispose();   // leaves after its first value
        other.Dispose();  // the next subscriber misses this very value
        // The handler still uses its captures after disposing its own subscription, so the subject
        // must keep the closure alive until this call returns.
        added = subject.Subscribe([&](int w) { log.push_back(fmt::format("added{}", w)); });
    });
    other = subject.Subscribe([&](int v) { log.push_back(fmt::format("other{}", v)); });
    auto last = subject.Subscribe([&](int v) { log.push_back(fmt::format("last{}", v)); });

    subject.OnNext(1);
    EXPECT_THAT(log, ElementsAre("self1", "last1")) << "the one added waits for the next value";
    log.clear();
    subject.OnNext(2);
    EXPECT_THAT(log, ElementsAre("last2", "added2"));
    // The two left are last and added; self and other both went during the first delivery.
    EXPECT_EQ(subject.ObserverCount(), 2u);
}

TEST(SubjectTest, CompletingDuringDeliveryStopsTheRestAtOnce) {
    Subject<int> subject;
    std::vector<std::string> log;
    // The end is sent from within the delivery of 1: both done handlers run inside that nested
    // call, and when control returns to the outer delivery, b must no longer be offered the value.
    auto a = subject.Subscribe([&](int) { subject.OnCompleted(); }, [](std::exception_ptr) {},
                               [&] { log.push_back("a-done"); });
    auto b = subject.Subscribe([&](int) { log.push_back("b-value"); }, [](std::exception_ptr) {},
                               [&] { log.push_back("b-done"); });
    subject.OnNext(1);
    EXPECT_THAT(log, ElementsAre("a-done", "b-done"));
}

TEST(SubjectTest, AHandlerThatThrowsReachesTheEmitterAndTheSubjectStaysUsable) {
    Subject<int> subject;
    std::vector<int> seen;
    auto thrower = subject.Subscribe([](int v) {
        if (v == 1) throw InvalidOperationException("bad value");
    });
    auto after = subject.Subscribe([&](int v) { seen.push_back(v); });

    // The exception passes through OnNext to whoever emitted. The thrower subscribed first, so the
    // delivery of 1 breaks off before the second handler is reached.
    EXPECT_THROW(subject.OnNext(1), InvalidOperationException);
    EXPECT_TRUE(seen.empty()) << "subscribers after the one that threw miss that value";
    thrower.Dispose();  // removed at once: the failed delivery is over
    subject.OnNext(2);
    EXPECT_THAT(seen, ElementsAre(2));
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(SubjectTest, ErrorsReachEverySubscriberAndLaterOnes) {
    Subject<int> subject;
    Journal first, late;
    auto a = first.Watch(subject.AsObservable());
    subject.OnError(std::make_exception_ptr(ArgumentException("broken")));
    // The error has already ended the stream, so this adds no "done" to the first journal, and the
    // late one gets the error as its end.
    subject.OnCompleted();
    auto b = late.Watch(subject.AsObservable());
    EXPECT_THAT(first.events, ElementsAre("error:broken"));
    EXPECT_THAT(late.events, ElementsAre("error:broken"));
}

TEST(SubjectTest, StreamsAndSubscriptionsOutliveTheirSubject) {
    // Both live in the outer scope so that they are still held when the subject is destroyed at
    // the end of the inner block.
    Observable<int> stream;
    Subscription subscription;
    {
        Subject<int> subject;
        stream = subject.AsObservable();
        subscription = stream.Subscribe([](int) {});
    }
    // Disposing now has to cope with a subject that is already gone.
    subscription.Dispose();
    Journal journal;
    auto again = journal.Watch(stream);
    // Destroying a subject is not the same as completing it: a new subscriber hears neither a
    // value nor an end.
    EXPECT_TRUE(journal.events.empty());
}

TEST(ReplaySubjectTest, LateSubscribersGetWhatWasKeptThenTheRest) {
    struct Case {
        std::size_t bufferSize;
        std::vector<std::string> late;
    };
    // With a buffer of 2, the values 1, 2, 3 leave 2 and 3 to replay, then 4 and the end arrive
    // live. With 0 nothing is replayed, and the late journal starts at 4.
    const Case cases[] = {
        {ReplaySubject<int>::kUnbounded, {"1", "2", "3", "4", "done"}},
        {2, {"2", "3", "4", "done"}},
        {0, {"4", "done"}},
    };
    for (const auto& c : cases) {
        ReplaySubject<int> subject(c.bufferSize);
        Journal early, late;
        auto a = early.Watch(subject.AsObservable());
        subject.OnNext(1);
        subject.OnNext(2);
        subject.OnNext(3);
        auto b = late.Watch(subject.AsObservable());
        subject.OnNext(4);
        subject.OnCompleted();
        EXPECT_THAT(early.events, ElementsAre("1", "2", "3", "4", "done"));
        EXPECT_EQ(late.events, c.late) << "buffer of " << c.bufferSize;

        Journal afterEnd;
        auto d = afterEnd.Watch(subject.AsObservable());
        EXPECT_EQ(afterEnd.events.back(), "done");
        // Four values were sent in all, so a buffer of 2 gives 3, 4 and done, which is 2 + 1
        // events; a buffer of 0 gives done alone, and the unbounded one 4 + 1.
        EXPECT_EQ(afterEnd.events.size(), std::min<std::size_t>(c.bufferSize, 4) + 1);
    }
}

TEST(ReplaySubjectTest, AValueSentDuringTheReplayKeepsItsPlace) {
    ReplaySubject<int> subject(2);
    subject.OnNext(1);
    subject.OnNext(2);
    std::vector<int> seen;
    // The replay starts with 1 and 2 kept. Sending 3 in the middle leaves 2 and 3 in the buffer,
    // yet this subscriber must still get 2, then 3 once, and not 3 ahead of 2.
    auto a = subject.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) subject.OnNext(3);  // drops 1 from the buffer while it is replayed
    });
    subject.OnNext(4);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
}

TEST(ReactivePropertyTest, StartsWithTheCurrentValueAndEmitsOnlyChanges) {
    ReactiveProperty<int> property(5);
    Journal journal;
    auto a = journal.Watch(property.AsObservable());
    property.SetValue(5);
    property.SetValue(6);
    property.SetValue(6);
    property.SetValue(7);
    EXPECT_THAT(journal.events, ElementsAre("5", "6", "7"));
    EXPECT_EQ(property.Value(), 7);

    Journal late;
    auto b = late.Watch(property.AsObservable());
    // Only the current value is handed to a newcomer; the earlier 5 and 6 are not replayed.
    EXPECT_THAT(late.events, ElementsAre("7"));
}

TEST(ReactivePropertyTest, AValueSetByAHandlerReachesEveryoneInOrder) {
    ReactiveProperty<int> property(0);
    std::vector<std::string> log;
    auto a = property.Subscribe([&](int v) {
        log.push_back(fmt::format("a{}", v));
        // Sets 2 while 1 is still on its way to b. The new value has to wait until b has seen 1,
        // otherwise b would get 2 first and end on the stale 1.
        if (v == 1) property.SetValue(2);
    });
    auto b = property.Subscribe([&](int v) { log.push_back(fmt::format("b{}", v)); });
    // Drops a0 and b0, the starting values each handler received on subscribing.
    log.clear();
    property.SetValue(1);
    EXPECT_THAT(log, ElementsAre("a1", "b1", "a2", "b2"));

    // Set by a new subscriber while it receives its first value.
    Subscription c = property.Subscribe([&](int v) {
        log.push_back(fmt::format("c{}", v));
        // Runs before Subscribe has returned, so c must already count as a subscriber to get the 3
        // it sets. The condition ends the chain, as 3 triggers no further set.
        if (v == 2) property.SetValue(3);
    });
    EXPECT_EQ(log.back(), "c3");
    EXPECT_EQ(property.Value(), 3);
}

}  // namespace

namespace {

TEST(SubjectTest, ASubjectCanBeFedByAnotherStream) {
    Subject<int> source;
    Subject<int> relay;
    Journal journal;
    auto watch = journal.Watch(relay.AsObservable());
    // The relay's observer side is handed over whole, so completion is forwarded as well as
    // values; the journal watches the relay alone.
    auto feed = source.AsObservable().Subscribe(relay.AsObserver());
    source.OnNext(1);
    source.OnCompleted();
    EXPECT_THAT(journal.events, ElementsAre("1", "done"));
}

TEST(SubjectTest, AnErrorWithoutAHandlerIsLogged) {
    Testing::TestRuntime rig;  // keeps the log lines
    Subject<int> subject;
    // Gives a value handler only, which leaves the error nowhere to go but the log.
    auto s = subject.Subscribe([](int) {});
    subject.OnError(std::make_exception_ptr(ArgumentException("nobody handles this")));
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("nobody handles this"));
}

}  // namespace
