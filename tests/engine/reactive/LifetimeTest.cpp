/*
 * Checks how long subscriptions live and what ends them: their own handle, a composite or serial
 * slot, the destruction of a component or object, or the end of the runtime. Counters, logs and
 * ObserverCount show whether they ended when expected. The scene tests rely on two ways to
 * destroy: Destroy takes effect at the end of the frame, so a Frame call must follow, while
 * DestroyImmediate acts within the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/CompositeSubscription.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/Lifetime.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/SerialSubscription.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/StreamJournal.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Journal;

namespace {

// Counts the disposals of the subscriptions it hands out.
struct DisposalCounter {
    int disposed = 0;
    // The action captures this, so the counter must outlive the active subscriptions it made; the
    // tests declare it before the handles, which are then destroyed first.
    Subscription Make() {
        return Subscription([this] { ++disposed; });
    }
};

TEST(SubscriptionTest, DisposesOnceOnDisposeReplacementOrDestructionButNotAfterDetach) {
    DisposalCounter counter;
    {
        Subscription a = counter.Make();
        a.Dispose();
        a.Dispose();
        EXPECT_FALSE(a.IsActive());
        EXPECT_EQ(counter.disposed, 1);

        Subscription b = counter.Make();
        b = counter.Make();  // replaces, disposing the first
        EXPECT_EQ(counter.disposed, 2);
        Subscription moved = std::move(b);
        // Moving hands over the duty to dispose, so b must be inactive; otherwise both destructors
        // would run the action and the count would reach 4.
        EXPECT_FALSE(b.IsActive());
        EXPECT_TRUE(moved.IsActive());

        Subscription kept = counter.Make();
        kept.Detach();
    }
    EXPECT_EQ(counter.disposed, 3) << "the moved one once, the detached one never";
}

TEST(SubscriptionTest, CompositeEndsAllTogetherAndLaterOnesAtOnce) {
    DisposalCounter counter;
    CompositeSubscription all;
    all.Add(counter.Make());
    // AddTo takes the temporary over; otherwise it would end with this statement.
    counter.Make().AddTo(all);
    EXPECT_EQ(all.Count(), 2u);
    all.Clear();
    EXPECT_EQ(counter.disposed, 2);
    all.Add(counter.Make());
    EXPECT_EQ(counter.disposed, 2) << "a cleared composite stays usable";
    all.Dispose();
    EXPECT_EQ(counter.disposed, 3);
    all.Add(counter.Make());
    EXPECT_EQ(counter.disposed, 4) << "a disposed one ends what it is given";
}

TEST(SubscriptionTest, SerialDisposesTheOneItReplaces) {
    DisposalCounter counter;
    std::vector<int> order;
    SerialSubscription slot;
    slot.Set(Subscription([&] { order.push_back(1); }));
    slot.Set(Subscription([&] { order.push_back(2); }));
    EXPECT_THAT(order, ElementsAre(1));
    slot.Clear();
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_FALSE(slot.HasCurrent());
    slot.Set(counter.Make());
    EXPECT_TRUE(slot.HasCurrent());
    slot.Dispose();
    slot.Set(counter.Make());
    // One disposal came from slot.Dispose, the other from the Set after it, which ends the
    // newcomer at once instead of keeping it.
    EXPECT_EQ(counter.disposed, 2);
    EXPECT_TRUE(slot.IsDisposed());
}

// Has no behaviour of its own; it gives the tests a component to tie subscriptions to.
class Holder : public Component {};

class LifetimeTest : public ::testing::Test {
protected:
    Testing::TestRuntime rig;
};

TEST_F(LifetimeTest, AddToEndsTheSubscriptionWhenTheOwnerIsDestroyed) {
    Subject<int> subject;
    SceneObject& object = SceneObject::Create("Owner");
    Holder& holder = object.AddComponent<Holder>();
    SceneObject& other = SceneObject::Create("Other");
    std::vector<std::string> log;
    subject.Subscribe([&](int v) { log.push_back(fmt::format("component{}", v)); }).AddTo(holder);
    subject.Subscribe([&](int v) { log.push_back(fmt::format("object{}", v)); }).AddTo(other);
    EveryUpdate().Subscribe([&] { log.push_back("frame"); }).AddTo(holder);

    subject.OnNext(1);
    rig.Frame();
    EXPECT_THAT(log, ElementsAre("component1", "object1", "frame"));
    log.clear();

    SceneObject::Destroy(object);
    SceneObject::Destroy(other);
    subject.OnNext(2);
    EXPECT_THAT(log, ElementsAre("component2", "object2")) << "destruction waits for the frame end";
    log.clear();
    rig.Frame();  // the frame step still runs this frame; the destruction ends it
    rig.Frames(2);
    subject.OnNext(3);
    EXPECT_THAT(log, ElementsAre("frame"));
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST_F(LifetimeTest, AddToAnOwnerBeingDestroyedEndsAtOnce) {
    struct LateSubscriber : Component {
        Subject<int>* subject = nullptr;
        std::size_t* countAfter = nullptr;
        void OnDestroy() override {
            // Runs while the component is already being destroyed, so AddTo has no later moment to
            // wait for and has to end the subscription within the call.
            subject->Subscribe([](int) {}).AddTo(*this);
            *countAfter = subject->ObserverCount();
        }
    };
    Subject<int> subject;
    // Starts at a value other than 0, so that the final 0 proves OnDestroy ran and wrote it.
    std::size_t countAfter = 99;
    SceneObject& object = SceneObject::Create("Owner");
    auto& late = object.AddComponent<LateSubscriber>();
    late.subject = &subject;
    late.countAfter = &countAfter;
    SceneObject::DestroyImmediate(object);
    EXPECT_EQ(countAfter, 0u);
}

TEST_F(LifetimeTest, OnDestroyAsObservableReportsTheDestructionOnce) {
    SceneObject& object = SceneObject::Create("Watched");
    Holder& holder = object.AddComponent<Holder>();
    Journal component, sceneObject, detached, disposed;
    auto a = component.Watch(OnDestroyAsObservable(holder));
    auto b = sceneObject.Watch(OnDestroyAsObservable(object));
    // Detached, the subscription has no handle left that could end it, yet the destruction still
    // reaches it.
    detached.Watch(OnDestroyAsObservable(object)).Detach();
    auto d = disposed.Watch(OnDestroyAsObservable(object));
    d.Dispose();
    rig.Frame();
    EXPECT_THAT(component.events, IsEmpty());

    SceneObject::Destroy(object);
    rig.Frame();
    EXPECT_THAT(component.events, ElementsAre("unit", "done"));
    EXPECT_THAT(sceneObject.events, ElementsAre("unit", "done"));
    EXPECT_THAT(detached.events, ElementsAre("unit", "done"));
    EXPECT_THAT(disposed.events, IsEmpty());

    // Subscribing to a stream made before the destruction, after it.
    SceneObject& gone = SceneObject::Create("Gone");
    auto stream = OnDestroyAsObservable(gone);
    SceneObject::DestroyImmediate(gone);
    Journal late;
    // The object is gone by now, so the stream must deliver within the subscribe call; a
    // subscriber waiting for a later event would never hear one.
    auto e = late.Watch(stream);
    EXPECT_THAT(late.events, ElementsAre("unit", "done"));
}

TEST_F(LifetimeTest, ASubscriptionTiedToAComponentHearsOfItsDestruction) {
    struct Item : Component {
        std::vector<std::string>* log = nullptr;
        Subject<int>* respawn = nullptr;
        void Awake() override {
            // Both subscriptions are tied to this same component, so the order at its destruction
            // matters: the destruction handler runs while the respawn subscription still counts as
            // 1, and only afterwards is that one ended.
            respawn->Subscribe([this](int) { log->push_back("respawn"); }).AddTo(*this);
            OnDestroyAsObservable(*this)
                .Subscribe([this] {
                    log->push_back(
                        fmt::format("destroyed, {} listening", respawn->ObserverCount()));
                })
                .AddTo(*this);
        }
    };
    std::vector<std::string> log;
    Subject<int> respawn;
    SceneObject& object = SceneObject::Create("Item");
    // Awake uses both pointers, so the object stays inactive until they are set; SetActive(true)
    // then lets it run.
    object.SetActive(false);
    Item& item = object.AddComponent<Item>();
    item.log = &log;
    item.respawn = &respawn;
    object.SetActive(true);
    respawn.OnNext(1);
    SceneObject::DestroyImmediate(object);
    respawn.OnNext(2);
    EXPECT_THAT(log, ElementsAre("respawn", "destroyed, 1 listening"));
    EXPECT_EQ(respawn.ObserverCount(), 0u);
}

TEST_F(LifetimeTest, AThrowingDestructionHandlerIsLoggedAndTheRestStillEnds) {
    Subject<int> subject;
    SceneObject& object = SceneObject::Create("Owner");
    Holder& holder = object.AddComponent<Holder>();
    OnDestroyAsObservable(holder)
        .Subscribe([] { throw InvalidOperationException("cleanup failed"); })
        .AddTo(holder);
    // Tied after the throwing handler, so its end shows that the failure does not stop the rest of
    // the cleanup.
    subject.Subscribe([](int) {}).AddTo(holder);
    Journal journal;
    // Not tied to the holder by AddTo: this one ends through the destroy token, which must be
    // cancelled in spite of the exception.
    auto s = journal.Watch(subject.AsObservable().TakeUntil(holder.DestroyToken()));
    SceneObject::DestroyImmediate(object);
    EXPECT_EQ(subject.ObserverCount(), 0u);
    EXPECT_THAT(journal.events, ElementsAre("done"));
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("cleanup failed"));
}

TEST_F(LifetimeTest, TakeUntilTheDestroyTokenEndsWithTheComponent) {
    Subject<int> subject;
    SceneObject& object = SceneObject::Create("Owner");
    Holder& holder = object.AddComponent<Holder>();
    Journal journal;
    // Taking until the token completes the stream, so the journal gets done; a disposed
    // subscription would just fall silent.
    auto s = journal.Watch(subject.AsObservable().TakeUntil(holder.DestroyToken()));
    subject.OnNext(1);
    SceneObject::DestroyImmediate(object);
    subject.OnNext(2);
    EXPECT_THAT(journal.events, ElementsAre("1", "done"));
}

// Messages need no base class or registration: the argument type of Publish picks the receivers.
struct Score {
    int points;
};
struct Phase2 {
    std::string name;
};

TEST_F(LifetimeTest, TheBrokerDeliversByTypeToCurrentReceivers) {
    MessageBroker& broker = MessageBroker::Default();
    // The default broker is the current runtime's own static, so its receivers do not carry over
    // to another runtime.
    EXPECT_EQ(&broker, &rig.runtime().Static<MessageBroker>());
    broker.Publish(Score{1});  // nobody listens yet: nothing happens
    std::vector<std::string> log;
    auto a = broker.Receive<Score>().Subscribe(
        [&](const Score& s) { log.push_back(fmt::format("a{}", s.points)); });
    auto b = broker.Receive<Phase2>().Subscribe(
        [&](const Phase2& p) { log.push_back("phase " + p.name); });
    auto c = broker.Receive<Score>().Subscribe([&](const Score& s) {
        log.push_back(fmt::format("c{}", s.points));
        // Publishing from inside a handler is allowed; its line comes right after c2, before the
        // test goes on to publish ready.
        broker.Publish(Phase2{"nested"});
    });
    broker.Publish(Score{2});
    broker.Publish(Phase2{"ready"});
    a.Dispose();
    broker.Publish(Score{3});
    // After a is disposed, Score{3} reaches c alone, which again publishes the nested message.
    EXPECT_THAT(log, ElementsAre("a2", "c2", "phase nested", "phase ready", "c3", "phase nested"));
}

TEST(BrokerTeardownTest, EachRuntimeHasItsOwnBrokerAndLeftoversEndQuietly) {
    Subscription leftover;
    int received = 0;
    {
        Testing::TestRuntime rig;
        leftover =
            MessageBroker::Default().Receive<Score>().Subscribe([&](const Score&) { ++received; });
        MessageBroker::Default().Publish(Score{1});
    }
    leftover.Dispose();  // its broker went with the runtime
    Testing::TestRuntime next;
    MessageBroker::Default().Publish(Score{2});
    // The one message came from the first runtime; the second runtime's broker has no receivers.
    EXPECT_EQ(received, 1);
}

}  // namespace
