/*
 * Exercises how the ServiceLocator makes, registers, replaces and forgets services. The small
 * services in Fixture write their constructions, engine callbacks and disposals to a shared
 * journal, and the tests compare that log to learn what the locator did and in which order. Plain
 * services are simply constructed, while scene object services live as components on an object.
 * Each TestRuntime stands for one run with a registry of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Disposable.h"
#include "orvenna/base/ServiceLocator.h"
#include "support/engine/TestRuntime.h"

using Engine::SceneObject;
using Orvenna::Base::IDisposable;
using Orvenna::Base::Service::SceneObjectService;
using Orvenna::Base::Service::Service;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;

namespace Fixture {

// Points at the running test's log and owns nothing. The locator constructs services without
// arguments, so they reach the log through this global; while it is null, notes are dropped.
std::vector<std::string>* journal = nullptr;
void Note(std::string text) {
    if (journal) journal->push_back(std::move(text));
}

class Counted : public Service<Counted> {
public:
    Counted() { Note("Counted()"); }
};

class Disposing : public Service<Disposing>, public IDisposable {
public:
    // The default keeps the class constructible without arguments, and the name tells instances
    // apart in the log.
    explicit Disposing(std::string name = "made") : name_(std::move(name)) {}
    void Dispose() override { Note("Dispose " + name_); }

private:
    std::string name_;
};

class Failing : public Service<Failing> {
public:
    Failing() {
        // Noted before the throw, so that each failed attempt leaves a trace.
        Note("Failing()");
        throw Engine::InvalidOperationException("cannot start");
    }
};

class Hooked : public SceneObjectService<Hooked> {
public:
    void Awake() override {
        Note("Awake persistent=" + std::to_string(Owner().GetScene().IsPersistent()) +
             " hidden=" + std::to_string(Owner().HideInHierarchy()));
    }
    void Update() override { Note("Update"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

// An abstract service and the implementation registered under its key.
class Ads : public SceneObjectService<Ads> {
public:
    virtual std::string Network() const = 0;
};
class AdsStandIn : public Ads, public IDisposable {
public:
    std::string Network() const override { return "stand-in"; }
    void Dispose() override { Note("Dispose AdsStandIn"); }
};

}  // namespace Fixture

using namespace Fixture;

class ServiceLocatorTest : public ::testing::Test {
protected:
    ServiceLocatorTest() { journal = &log; }
    // This body runs before the members are destroyed, so whatever services note while rig shuts
    // down is dropped.
    ~ServiceLocatorTest() override { journal = nullptr; }
    std::vector<std::string> log;
    Testing::TestRuntime rig;
};

TEST_F(ServiceLocatorTest, GetMakesAPlainServiceOnceAndKeepsIt) {
    Counted* first = ServiceLocator::Get<Counted>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ServiceLocator::Get<Counted>(), first);
    EXPECT_THAT(log, ElementsAre("Counted()"));
    // The key contains the namespace, joined by a dot. Moving these classes elsewhere would change
    // it, and with it the object name "__Fixture.Hooked" expected below.
    EXPECT_EQ(ServiceLocator::GetKey<Counted>(), "Fixture.Counted");
}

TEST_F(ServiceLocatorTest, AFailingConstructorGivesNullAndIsTriedAgain) {
    EXPECT_EQ(ServiceLocator::Get<Failing>(), nullptr);
    // A failure is not remembered: the second Get runs the constructor again, hence two log
    // entries. Get turns the exception into null, whereas CreateService lets it through.
    EXPECT_EQ(ServiceLocator::Get<Failing>(), nullptr);
    EXPECT_THAT(log, ElementsAre("Failing()", "Failing()"));
    EXPECT_THROW(ServiceLocator::CreateService<Failing>(), Engine::InvalidOperationException);
}

TEST_F(ServiceLocatorTest, ASceneObjectServiceLivesOnAHiddenObjectThatOutlivesItsScene) {
    auto& scenes = rig.runtime().Scenes();
    Hooked* service = ServiceLocator::Get<Hooked>();
    ASSERT_NE(service, nullptr);
    // Awake ran inside the creation, before the object was moved and hidden.
    EXPECT_THAT(log, ElementsAre("Awake persistent=0 hidden=0"));
    EXPECT_EQ(service->Owner().Name(), "__Fixture.Hooked");
    EXPECT_TRUE(service->Owner().HideInHierarchy());
    EXPECT_TRUE(service->Owner().GetScene().IsPersistent());

    Engine::Scene& next = scenes.CreateScene("Next");
    // Another scene takes over before the first is unloaded. A service still belonging to the
    // first scene would be destroyed with it.
    scenes.SetActiveScene(next);
    scenes.UnloadScene(scenes.GetSceneAt(0));
    rig.Frame();
    rig.runtime().SetPaused(true);
    ASSERT_EQ(ServiceLocator::Get<Hooked>(), service);
    // A single Awake shows that Get returned the surviving service; Update comes from the one
    // frame and Pause from SetPaused.
    EXPECT_THAT(log, ElementsAre("Awake persistent=0 hidden=0", "Update", "Pause"));
}

TEST_F(ServiceLocatorTest, AServicePlacedInASceneIsNeverAdopted) {
    SceneObject& placed = SceneObject::Create("Placed");
    placed.AddComponent<Hooked>();
    // Drops the Awake of the placed component, so an empty log afterwards proves that Get
    // constructed nothing.
    log.clear();
    EXPECT_EQ(ServiceLocator::Get<Hooked>(), nullptr);
    EXPECT_EQ(ServiceLocator::Get<Hooked>(), nullptr);
    EXPECT_THAT(log, ElementsAre());  // nothing was made

    // An inactive one does not count.
    placed.SetActive(false);
    Hooked* made = ServiceLocator::Get<Hooked>();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(&made->Owner(), &placed);
}

TEST_F(ServiceLocatorTest, AnImplementationIsFoundUnderItsAbstractKeyOnly) {
    EXPECT_EQ(ServiceLocator::Get<Ads>(), nullptr);  // abstract: cannot be made

    AdsStandIn* standIn = ServiceLocator::CreateSceneObjectService<AdsStandIn>();
    ASSERT_NE(standIn, nullptr);
    // Creating the service does not register it; Add does, under the key of the type argument
    // rather than that of the object's class.
    ServiceLocator::Add<Ads>(standIn);
    ASSERT_EQ(ServiceLocator::Get<Ads>(), standIn);
    EXPECT_EQ(ServiceLocator::Get<Ads>()->Network(), "stand-in");

    // Its own key holds nothing, and a live instance blocks making another.
    EXPECT_EQ(ServiceLocator::Get<AdsStandIn>(), nullptr);
    EXPECT_EQ(ServiceLocator::CreateSceneObjectService<AdsStandIn>(), nullptr);
    EXPECT_EQ(ServiceLocator::Get<AdsStandIn>(), nullptr);
}

TEST_F(ServiceLocatorTest, AddReplacesDisposingTheOldServiceAndDestroyingItsObject) {
    AdsStandIn* first = ServiceLocator::CreateSceneObjectService<AdsStandIn>();
    ServiceLocator::Add<Ads>(first);
    // A handle can be asked whether its object is alive after destruction, when a plain pointer
    // would dangle.
    Engine::Handle<SceneObject> firstObject(first->Owner());

    // The first is still alive, so a second must be made by hand under another object.
    SceneObject& other = SceneObject::Create("Second");
    AdsStandIn& second = other.AddComponent<AdsStandIn>();
    ServiceLocator::Add<Ads>(&second);
    EXPECT_THAT(log, ElementsAre("Dispose AdsStandIn"));
    EXPECT_EQ(ServiceLocator::Get<Ads>(), &second);
    // Dispose has already run inside Add, but the object is checked only after a frame.
    rig.Frame();
    EXPECT_FALSE(firstObject.IsAlive());

    // A plain service is disposed the same way; null changes nothing.
    log.clear();
    Disposing old("old"), replacement("new");
    ServiceLocator::Add<Disposing>(&old);
    ServiceLocator::Add<Disposing>(nullptr);
    EXPECT_EQ(ServiceLocator::Get<Disposing>(), &old);
    ServiceLocator::Add<Disposing>(&replacement);
    // The single entry comes from the replacement, so adding null neither disposed nor removed the
    // old service.
    EXPECT_THAT(log, ElementsAre("Dispose old"));
    EXPECT_EQ(ServiceLocator::Get<Disposing>(), &replacement);
}

TEST_F(ServiceLocatorTest, AKeyHoldingAnotherClassGivesNull) {
    Counted* counted = ServiceLocator::Get<Counted>();
    // Stores a Counted under the key of Disposing. Get checks the class of what it finds and gives
    // null instead of a wrongly typed pointer.
    ServiceLocator::Add<Counted>(ServiceLocator::GetKey<Disposing>(), counted);
    EXPECT_EQ(ServiceLocator::Get<Disposing>(), nullptr);
}

// Needs two runtimes in one test, so it does without the fixture and sets and clears the journal
// itself.
TEST(ServiceLocatorRunTest, EachRunStartsWithAnEmptyRegistry) {
    std::vector<std::string> log;
    journal = &log;
    Counted* first;
    {
        Testing::TestRuntime rig;
        first = ServiceLocator::Get<Counted>();
        EXPECT_EQ(ServiceLocator::Get<Counted>(), first);
    }
    {
        Testing::TestRuntime rig;
        EXPECT_NE(ServiceLocator::Get<Counted>(), nullptr);
    }
    // Two constructions prove the fresh registry. Comparing pointers across runs would not, since
    // the second service may reuse the first one's address.
    EXPECT_THAT(log, ElementsAre("Counted()", "Counted()"));
    journal = nullptr;
}
