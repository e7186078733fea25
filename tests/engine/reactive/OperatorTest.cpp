/*
 * Checks the stream operators that need no frame loop. Values are pushed through subjects and
 * properties by hand and delivered within the call that sends them, so a journal can be compared
 * right after it. Two things are checked over and over: what reaches the subscriber, including how
 * the stream ends, and whether ObserverCount falls to 0, which shows that the operator let go of
 * its sources.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "support/engine/StreamJournal.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Journal;

namespace {

// The journal writes this error as error:broken, the text the tests below compare with.
std::exception_ptr Broken() {
    return std::make_exception_ptr(ArgumentException("broken"));
}

// Each stateless operator over 1..5, then the same with an error in place of the completion.
TEST(OperatorTest, ValueOperatorsPassTheEndOn) {
    struct Case {
        const char* name;
        std::function<Observable<int>(Observable<int>)> apply;
        std::vector<std::string> values;
    };
    // Take(10) asks for more than the five values sent, so the end seen is the source's own;
    // Take(5) would complete by itself and the error would never show. The DistinctUntilChanged
    // case sees no repeats and thus passes all five.
    const std::vector<Case> cases = {
        {"Where",
         [](auto s) { return s.Where([](int v) { return v % 2 == 1; }); },
         {"1", "3", "5"}},
        {"Select",
         [](auto s) { return s.Select([](int v) { return v * 10; }); },
         {"10", "20", "30", "40", "50"}},
        {"Skip", [](auto s) { return s.Skip(3); }, {"4", "5"}},
        {"Take", [](auto s) { return s.Take(10); }, {"1", "2", "3", "4", "5"}},
        {"Do", [](auto s) { return s.Do([](int) {}); }, {"1", "2", "3", "4", "5"}},
        {"DistinctUntilChanged",
         [](auto s) { return s.DistinctUntilChanged(); },
         {"1", "2", "3", "4", "5"}},
    };
    for (const auto& c : cases) {
        for (bool fail : {false, true}) {
            Subject<int> subject;
            Journal journal;
            auto subscription = journal.Watch(c.apply(subject.AsObservable()));
            for (int v = 1; v <= 5; ++v) subject.OnNext(v);
            if (fail) {
                subject.OnError(Broken());
            } else {
                subject.OnCompleted();
            }
            // The case is const and shared by both runs, so the ending goes on a copy.
            auto expected = c.values;
            expected.push_back(fail ? "error:broken" : "done");
            EXPECT_EQ(journal.events, expected) << c.name << (fail ? " with an error" : "");
        }
    }
}

TEST(OperatorTest, DistinctUntilChangedDropsRepeatsOnly) {
    Subject<int> subject;
    Journal journal;
    auto s = journal.Watch(subject.AsObservable().DistinctUntilChanged());
    // Each value is compared only with the one before it: the later 1 passes because a 2 came
    // between.
    for (int v : {1, 1, 2, 2, 2, 1, 3, 3}) subject.OnNext(v);
    EXPECT_THAT(journal.events, ElementsAre("1", "2", "1", "3"));
}

TEST(OperatorTest, FirstAndTakeEndTheUpstreamSubscription) {
    Subject<int> subject;
    Journal first, firstOdd, take;
    auto a = first.Watch(subject.AsObservable().First());
    // 1 fails the test v > 1, so this one waits for 2, the first value that passes.
    auto b = firstOdd.Watch(subject.AsObservable().First([](int v) { return v > 1; }));
    auto c = take.Watch(subject.AsObservable().Take(2));
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_THAT(first.events, ElementsAre("1", "done"));
    EXPECT_THAT(firstOdd.events, ElementsAre("2", "done"));
    EXPECT_THAT(take.events, ElementsAre("1", "2", "done"));
    // The subject itself has not ended, so 0 means that each operator dropped its subscription
    // once it had enough.
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST(OperatorTest, FirstOnAStreamThatEndsWithoutAValueIsAnError) {
    Subject<int> subject;
    Journal journal;
    auto s = journal.Watch(subject.AsObservable().First());
    subject.OnCompleted();
    // An empty end turns into an error instead of a plain done, so code that waits for one value
    // hears that none will come. The exact message is pinned here.
    EXPECT_THAT(journal.events, ElementsAre("error:The stream completed without a value."));
}

TEST(OperatorTest, FirstAndTakeOfAPropertyEndDuringTheSubscribeCall) {
    ReactiveProperty<int> property(4);
    Journal first, none;
    // A property gives its current value inside the subscribe call, so First is done before it
    // holds the inner subscription it has to dispose; that handle must be ended when it arrives.
    auto a = first.Watch(property.AsObservable().First());
    // Take(0) completes without letting the current 4 through.
    auto b = none.Watch(property.AsObservable().Take(0));
    EXPECT_THAT(first.events, ElementsAre("4", "done"));
    EXPECT_THAT(none.events, ElementsAre("done"));
    EXPECT_EQ(property.ObserverCount(), 0u) << "the subscription made inside is disposed";
    property.SetValue(5);
    EXPECT_THAT(first.events, ElementsAre("4", "done"));
}

TEST(OperatorTest, FirstValueHandsOverTheValueOrTheError) {
    Subject<std::string> subject;
    std::vector<std::string> log;
    auto wait = FirstValue(
        subject.AsObservable(), [&](const std::string& v) { log.push_back(v); },
        [&](std::exception_ptr) { log.push_back("error"); });
    subject.OnNext("ready");
    subject.OnNext("again");
    Subject<std::string> empty;
    auto never = FirstValue(
        empty.AsObservable(), [&](const std::string& v) { log.push_back(v); },
        [&](std::exception_ptr) { log.push_back("error"); });
    // The error callback also covers a stream that ends without a value.
    empty.OnCompleted();
    Subject<std::string> abandoned;
    auto givenUp = FirstValue(
        abandoned.AsObservable(), [&](const std::string& v) { log.push_back(v); },
        [&](std::exception_ptr) { log.push_back("error"); });
    // Giving up calls neither callback, so this wait adds nothing to the log.
    givenUp.Dispose();
    abandoned.OnNext("late");
    EXPECT_THAT(log, ElementsAre("ready", "error"));
}

TEST(OperatorTest, MergeInterleavesAndEndsWhenAllHave) {
    Subject<int> a, b, c;
    Journal journal;
    auto s = journal.Watch(Merge(a.AsObservable(), b.AsObservable(), c.AsObservable()));
    a.OnNext(1);
    b.OnNext(2);
    // One source ending, or two, is not the end of the merge: done comes only after c, the last
    // one, has completed.
    a.OnCompleted();
    c.OnNext(3);
    b.OnCompleted();
    EXPECT_THAT(journal.events, ElementsAre("1", "2", "3"));
    c.OnCompleted();
    EXPECT_THAT(journal.events, ElementsAre("1", "2", "3", "done"));

    Subject<int> d, e;
    Journal failed;
    auto t = failed.Watch(d.AsObservable().Merge(e.AsObservable()));
    // An error does not wait for the other sources: it ends the merge at once, and the 9 sent
    // afterwards is lost.
    d.OnError(Broken());
    e.OnNext(9);
    EXPECT_THAT(failed.events, ElementsAre("error:broken"));
    EXPECT_EQ(e.ObserverCount(), 0u) << "an error ends the other sources' subscriptions";
}

TEST(OperatorTest, StreamsOfDifferentTypesMergeAsUnits) {
    Subject<int> numbers;
    Subject<std::string> words;
    Journal journal;
    // Merge needs one element type, so both streams are first reduced to units; the values
    // themselves are dropped on the way.
    auto s = journal.Watch(
        Merge(numbers.AsObservable().AsUnitObservable(), words.AsObservable().AsUnitObservable()));
    numbers.OnNext(1);
    words.OnNext("a");
    EXPECT_THAT(journal.events, ElementsAre("unit", "unit"));
}

TEST(OperatorTest, DoRunsItsEffectsBeforePassingOn) {
    Subject<int> subject;
    std::vector<std::string> log;
    auto s = subject.AsObservable()
                 .Do([&](int v) { log.push_back(fmt::format("do{}", v)); },
                     [&](std::exception_ptr) { log.push_back("do-error"); })
                 .Subscribe([&](int v) { log.push_back(fmt::format("got{}", v)); },
                            [&](std::exception_ptr) { log.push_back("got-error"); });
    subject.OnNext(1);
    // The second callback sees the error without swallowing it: got-error still follows do-error.
    subject.OnError(Broken());
    EXPECT_THAT(log, ElementsAre("do1", "got1", "do-error", "got-error"));
}

TEST(OperatorTest, ShareSubscribesOnceForAllAndStartsAnewAfterTheEnd) {
    Subject<int> subject;
    int upstreamSubscriptions = 0;
    // Counts each time the source behind Share is subscribed to. The subscription returned here is
    // the one that has to end when the last sharer leaves.
    auto counted = Observable<int>::Create([&](std::shared_ptr<Observer<int>> observer) {
                       ++upstreamSubscriptions;
                       return subject.AsObservable().Subscribe(std::move(observer));
                   }).Share();
    Journal a, b;
    auto sa = a.Watch(counted);
    auto sb = b.Watch(counted);
    EXPECT_EQ(upstreamSubscriptions, 1);
    EXPECT_EQ(subject.ObserverCount(), 1u);
    subject.OnNext(1);
    sa.Dispose();
    subject.OnNext(2);
    EXPECT_THAT(a.events, ElementsAre("1"));
    EXPECT_THAT(b.events, ElementsAre("1", "2"));
    sb.Dispose();
    EXPECT_EQ(subject.ObserverCount(), 0u) << "the last one leaving ends the shared subscription";

    Journal c;
    // With nobody left, a new subscriber starts the source again. Earlier values are not replayed:
    // c gets only done.
    auto sc = c.Watch(counted);
    EXPECT_EQ(upstreamSubscriptions, 2);
    subject.OnCompleted();
    EXPECT_THAT(c.events, ElementsAre("done"));
}

TEST(OperatorTest, SwitchFollowsTheLatestInnerStream) {
    Subject<Observable<int>> outer;
    Subject<int> first, second;
    Journal journal;
    auto s = journal.Watch(outer.AsObservable().Switch());
    outer.OnNext(first.AsObservable());
    first.OnNext(1);
    // The arrival of a second inner stream ends the subscription to the first, hence the 0
    // observers checked below.
    outer.OnNext(second.AsObservable());
    first.OnNext(2);  // dropped: no longer the latest
    second.OnNext(3);
    EXPECT_EQ(first.ObserverCount(), 0u);
    // The outer end means no more inner streams, yet the latest one may still deliver; done waits
    // for both.
    outer.OnCompleted();
    second.OnNext(4);
    EXPECT_THAT(journal.events, ElementsAre("1", "3", "4")) << "the latest inner one goes on";
    second.OnCompleted();
    EXPECT_THAT(journal.events, ElementsAre("1", "3", "4", "done"));

    Subject<Observable<int>> outer2;
    Subject<int> inner;
    Journal failed;
    auto t = failed.Watch(outer2.AsObservable().Switch());
    outer2.OnNext(inner.AsObservable());
    // An inner error ends the whole, including the subscription to the outer stream, which is
    // still open.
    inner.OnError(Broken());
    EXPECT_THAT(failed.events, ElementsAre("error:broken"));
    EXPECT_EQ(outer2.ObserverCount(), 0u);
}

TEST(OperatorTest, BufferGroupsByCountAndFlushesTheRest) {
    Subject<int> subject;
    Journal journal;
    auto s = journal.Watch(subject.AsObservable().Buffer(2));
    // Two full pairs leave the 5 alone; the completion sends it as a short group before done.
    for (int v = 1; v <= 5; ++v) subject.OnNext(v);
    subject.OnCompleted();
    EXPECT_THAT(journal.events, ElementsAre("[1, 2]", "[3, 4]", "[5]", "done"));

    Subject<int> failing;
    Journal failed;
    auto t = failed.Watch(failing.AsObservable().Buffer(2));
    failing.OnNext(1);
    failing.OnError(Broken());
    EXPECT_THAT(failed.events, ElementsAre("error:broken")) << "an error drops the rest";
    EXPECT_THROW((void)failing.AsObservable().Buffer(0), ArgumentOutOfRangeException);
}

TEST(OperatorTest, TakeUntilAnotherStream) {
    Subject<int> source;
    Subject<Unit> stop;
    Journal journal;
    auto s = journal.Watch(source.AsObservable().TakeUntil(stop.AsObservable()));
    source.OnNext(1);
    stop.OnNext(Unit{});
    source.OnNext(2);
    EXPECT_THAT(journal.events, ElementsAre("1", "done"));
    // Both counts are unsigned, so a sum of 0 means that neither the source nor the signal is
    // still observed.
    EXPECT_EQ(source.ObserverCount() + stop.ObserverCount(), 0u);

    // A signal that ends without a value changes nothing; one that fails passes its error on.
    Subject<int> source2;
    // The signal's element type may differ from the source's, as its values serve only as a
    // trigger.
    Subject<std::string> signal;
    Journal other;
    auto t = other.Watch(source2.AsObservable().TakeUntil(signal.AsObservable()));
    signal.OnCompleted();
    source2.OnNext(5);
    source2.OnCompleted();
    EXPECT_THAT(other.events, ElementsAre("5", "done"));

    Subject<int> source3;
    Subject<int> failing;
    Journal failed;
    auto u = failed.Watch(source3.AsObservable().TakeUntil(failing.AsObservable()));
    failing.OnError(Broken());
    EXPECT_THAT(failed.events, ElementsAre("error:broken"));
    EXPECT_EQ(source3.ObserverCount(), 0u);

    // A signal that delivers at once means no subscription to the source at all.
    ReactiveProperty<bool> already(true);
    Journal none;
    // The signal therefore has to be subscribed first: in the other order a source with a current
    // value could slip one through before done.
    auto v = none.Watch(source3.AsObservable().TakeUntil(already.AsObservable()));
    EXPECT_THAT(none.events, ElementsAre("done"));
    EXPECT_EQ(source3.ObserverCount(), 0u);
}

TEST(OperatorTest, TakeUntilACancellationToken) {
    Subject<int> source;
    CancellationTokenSource cancel;
    Journal journal;
    auto s = journal.Watch(source.AsObservable().TakeUntil(cancel.Token()));
    source.OnNext(1);
    cancel.Cancel();
    source.OnNext(2);
    EXPECT_THAT(journal.events, ElementsAre("1", "done"));
    EXPECT_EQ(source.ObserverCount(), 0u);

    Journal late;
    // The token is cancelled already, so the stream completes inside the subscribe call.
    auto t = late.Watch(source.AsObservable().TakeUntil(cancel.Token()));
    EXPECT_THAT(late.events, ElementsAre("done"));

    // Disposed first: a later cancellation reports nothing.
    CancellationTokenSource unused;
    Journal disposed;
    auto u = disposed.Watch(source.AsObservable().TakeUntil(unused.Token()));
    // Disposing must also cut the link to the token, or the cancellation would still reach the
    // journal.
    u.Dispose();
    unused.Cancel();
    EXPECT_THAT(disposed.events, IsEmpty());
}

TEST(OperatorTest, CountsOutOfRangeAreRejected) {
    Subject<int> subject;
    // The count is checked when the operator is applied, with no subscriber needed. Take(0) is
    // valid, as used above; negative counts are refused.
    EXPECT_THROW((void)subject.AsObservable().Take(-1), ArgumentOutOfRangeException);
    EXPECT_THROW((void)subject.AsObservable().Skip(-1), ArgumentOutOfRangeException);
    // A default Observable has no source: it can be built, but subscribing throws.
    EXPECT_THROW((void)Observable<int>().Subscribe([](int) {}), InvalidOperationException);
}

}  // namespace
