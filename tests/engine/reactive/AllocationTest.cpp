#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "support/engine/TestRuntime.h"

// Counts the heap allocations of this program while a test asks for it.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Engine;

namespace {

template <class F>
long AllocationsOf(F work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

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
    auto c = subject.AsObservable().Skip(1).Take(1000000).Subscribe([&](int v) { sum -= v; });
    auto d = property.Subscribe([&](int v) { sum += v; });
    auto e = broker.Receive<Moved>().Subscribe([&](const Moved& m) { sum += m.lane; });
    auto f = EveryUpdate().Subscribe([&](std::int64_t frame) { sum += int(frame % 2); });
    int watched = 0;
    auto g = EveryValueChanged([&] { return watched; }).Subscribe([&](int v) { sum += v; });
    rig.Frames(2);
    subject.OnNext(1);

    const long count = AllocationsOf([&] {
        for (int i = 0; i < 1000; ++i) {
            subject.OnNext(i);
            property.SetValue(i % 3);
            broker.Publish(Moved{i});
            watched = i / 10;
            rig.Frame();
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_NE(sum, 0);
    EXPECT_GT(AllocationsOf([&] { auto more = subject.Subscribe([](int) {}); }), 0)
        << "the counter sees allocations: subscribing makes some";
}

}  // namespace
