/*
 * Proves that once the streams are set up, passing values through them makes no allocation.
 * Subscriptions of several kinds feed one sum, a warm-up runs them, and only then is a loop of
 * 1000 rounds measured by the allocation counter.
 */
#include <gtest/gtest.h>

#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

struct Moved {
    int lane;
};

TEST(AllocationTest, WarmDeliveryAllocatesNothing) {
    Testing::TestRuntime rig;
    Subject<int> subject;
    ReactiveProperty<int> property(0);
    MessageBroker& broker = MessageBroker::Default();
    int sum = 0;
    auto a = subject.Subscribe([&](int v) { sum += v; });
    auto b = subject.AsObservable()
                 .Where([](int v) { return v % 2 == 0; })
                 .Select([](int v) { return v * 2; })
                 .DistinctUntilChanged()
                 .Subscribe([&](int v) { sum += v; });
    // The warm-up OnNext(1) uses up the Skip, and Take's limit lies far above the 1000 measured
    // values, so this chain stays live throughout the loop.
    auto c = subject.AsObservable().Skip(1).Take(1000000).Subscribe([&](int v) { sum -= v; });
    auto d = property.Subscribe([&](int v) { sum += v; });
    auto e = broker.Receive<Moved>().Subscribe([&](const Moved& m) { sum += m.lane; });
    auto f = EveryUpdate().Subscribe([&](std::int64_t frame) { sum += int(frame % 2); });
    int watched = 0;
    auto g = EveryValueChanged([&] { return watched; }).Subscribe([&](int v) { sum += v; });
    rig.Frames(2);
    subject.OnNext(1);

    const auto count = Testing::AllocationsDuring([&] {
        for (int i = 0; i < 1000; ++i) {
            subject.OnNext(i);
            property.SetValue(i % 3);
            broker.Publish(Moved{i});
            // Changes at most once in ten rounds, so the poll is measured both with and without a
            // change to report.
            watched = i / 10;
            rig.Frame();
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_NE(sum, 0);
    EXPECT_GT(Testing::AllocationsDuring([&] { auto more = subject.Subscribe([](int) {}); }), 0)
        << "the counter sees allocations: subscribing makes some";
}

}  // namespace
