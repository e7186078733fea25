/*
 * Checks how scenes are loaded, activated, read ahead and unloaded, then how per-run statics and
 * transforms behave. The fixture installs a scene source that stands in for real content: it notes
 * the name in built and creates one root, while subscriptions write the scene events to events as
 * text. Synchronous loads finish inside the call; asynchronous ones move on only when a test runs
 * frames, which lets the tests count them. The last two tests use a runtime of their own instead
 * of the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Every scene holds one root named after the scene; "Broken" fails halfway through.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // The source runs while its scene is being built, so the root it creates joins that scene
        // without being told which one.
        scenes().SetSceneSource([this](std::string_view name, Scene&) {
            built.emplace_back(name);
            SceneObject::Create(std::string(name) + "Root");
            // Thrown after the root exists, so a failed load has an object to clean up.
            if (name == "Broken") throw LoadException("Scenes/Broken.json: bad");
        });
        scenes().SceneLoaded().Subscribe(
            [this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.Name()); });
        scenes().SceneUnloaded().Subscribe(
            [this](Scene& s) { events.push_back("unloaded " + s.Name()); });
        // Either side may be null, written as "-".
        scenes().ActiveSceneChanged().Subscribe([this](Scene* from, Scene* to) {
            events.push_back("active " + (from ? from->Name() : "-") + ">" +
                             (to ? to->Name() : "-"));
        });
    }
    SceneManager& scenes() { return rig.runtime().Scenes(); }
    // Names in the manager's own order. The persistent scene is not among those counted by
    // SceneCount.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(scenes().SceneCount()));
        for (int i = 0; i < scenes().SceneCount(); ++i)
            names.push_back(scenes().GetSceneAt(i).Name());
        return names;
    }

    std::vector<std::string> built;
    std::vector<std::string> events;
    Testing::TestRuntime rig;  // last, so that teardown's events still have somewhere to go
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverySceneButThePersistentOne) {
    SceneObject& keeper = SceneObject::Create("Keeper");
    // Moves the object out of the scene it was created in, which is why it outlives the unloading
    // of Untitled and later of Title.
    scenes().MakePersistent(keeper);
    scenes().LoadScene("Title");
    scenes().LoadScene("Stage", LoadSceneMode::Additive);
    EXPECT_THAT(Names(), ElementsAre("Title", "Stage"));
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Title")
        << "an additive load leaves the active scene";

    scenes().LoadScene("Game");
    EXPECT_THAT(Names(), ElementsAre("Game"));
    EXPECT_FALSE(keeper.IsDestroyed());
    EXPECT_EQ(&keeper.GetScene(), &scenes().PersistentScene());
    // The new scene is built and made active first; then the old ones go.
    EXPECT_THAT(events, ElementsAre("active Untitled>Title", "unloaded Untitled", "loaded Title",
                                    "loaded Stage", "active Title>Game", "unloaded Title",
                                    "unloaded Stage", "loaded Game"));
}

// A single load builds the new scene before it drops the old ones, so an exception in the source
// can still be answered by throwing away the new scene alone.
TEST_F(SceneManagerTest, ASingleLoadThatFailsLeavesTheLoadedScenesAsTheyWere) {
    scenes().LoadScene("Title");
    scenes().LoadScene("Stage", LoadSceneMode::Additive);
    EXPECT_THROW(scenes().LoadScene("Broken"), LoadException);
    EXPECT_THAT(Names(), ElementsAre("Title", "Stage"));
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Title");
    // The two left are TitleRoot and StageRoot.
    EXPECT_EQ(scenes().ObjectCount(), 2) << "only the half-built scene's objects went";
}

TEST_F(SceneManagerTest, NewObjectsJoinTheSceneBeingBuiltThenTheActiveOne) {
    scenes().LoadScene("Title");
    Scene& stage = scenes().LoadScene("Stage", LoadSceneMode::Additive);
    EXPECT_EQ(stage.RootCount(), 1) << "StageRoot went into Stage while it was built";
    // Stage is finished by now and was loaded additively, so Title is still active and receives
    // the object.
    EXPECT_EQ(SceneObject::Create("Later").GetScene().Name(), "Title");
    ASSERT_TRUE(scenes().SetActiveScene(stage));
    EXPECT_EQ(SceneObject::Create("Later").GetScene().Name(), "Stage");
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneHandsActivityToTheFirstRemaining) {
    Scene& title = scenes().LoadScene("Title");
    scenes().LoadScene("Stage", LoadSceneMode::Additive);
    Handle<Scene> handle(title);
    scenes().UnloadScene(title);
    EXPECT_FALSE(handle) << "a handle to an unloaded scene reads empty";
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Stage");
    // Stage is the last scene left, and the last one cannot be unloaded.
    EXPECT_THROW(scenes().UnloadScene(*scenes().ActiveScene()), InvalidOperationException);
}

TEST_F(SceneManagerTest, AsyncLoadsTakeFramesAndHeldActivationWaitsAtNinetyPercent) {
    auto held = scenes().LoadSceneAsync("Stage", LoadSceneMode::Additive);
    held->SetAllowSceneActivation(false);
    auto next = scenes().LoadSceneAsync("Bonus", LoadSceneMode::Additive);
    // Far more frames than a load needs, so what stops both is the hold: Stage waits for
    // permission and Bonus queues behind it.
    rig.Frames(5);
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
    EXPECT_FALSE(next->IsDone()) << "loads activate in the order they were asked for";
    // The source is not called while activation is held; 0.9 means ready to build, not partly
    // built.
    EXPECT_TRUE(built.empty());

    std::vector<std::string> completions;
    // The callback can already read the scene from the operation, so the scene is in place before
    // completion is announced.
    held->OnCompleted([&](SceneOperation& op) { completions.push_back(op.GetScene()->Name()); });
    held->SetAllowSceneActivation(true);
    rig.Frame();
    EXPECT_TRUE(held->IsDone());
    EXPECT_THAT(completions, ElementsAre("Stage"));
    rig.Frames(2);
    EXPECT_TRUE(next->IsDone());
    EXPECT_THAT(Names(), ElementsAre("Untitled", "Stage", "Bonus"));
}

// Content read ahead (in a wait before the load) saves the load its reading frame: it builds on
// its first step, or waits there at 0.9 while activation is held. The content is held until that
// build and no longer; the next load of the scene reads again.
TEST_F(SceneManagerTest, AReadAheadSceneBuildsOnItsFirstStepAndHoldsItsContentUntilThen) {
    std::vector<std::string> reads;
    int held = 0;
    scenes().SetSceneSource(
        [this](std::string_view name, Scene&) {
            built.emplace_back(name);
            SceneObject::Create(std::string(name) + "Root");
        },
        [&](std::string_view name) -> std::shared_ptr<void> {
            // Thrown before the name and the count are noted, so a failed read leaves both reads
            // and held as they were.
            if (name == "Missing") throw LoadException("Scenes/Missing: no such template");
            reads.emplace_back(name);
            ++held;
            // The deleter runs when the last owner lets go, so held counts the contents still
            // alive at any moment.
            return std::shared_ptr<int>(new int(0), [&held](int* content) {
                --held;
                delete content;
            });
        });
    // Loads a scene and returns how many frames that took. With holdActivation, the load is
    // checked at 0.9 after its first frame and then released, so it builds in the second. The
    // limit of 5 ends the loop if a load never finishes.
    const auto framesToLoad = [&](const char* name, bool holdActivation = false) {
        auto operation = scenes().LoadSceneAsync(name, LoadSceneMode::Additive);
        operation->SetAllowSceneActivation(!holdActivation);
        int frames = 0;
        while (!operation->IsDone() && frames < 5) {
            rig.Frame();
            ++frames;
            if (holdActivation && frames == 1) {
                EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
                operation->SetAllowSceneActivation(true);
            }
        }
        return frames;
    };
    EXPECT_EQ(framesToLoad("Stage"), 2) << "read in its first frame, built in the next";
    scenes().ReadAhead("Bonus");
    scenes().ReadAhead("Bonus");  // read again, held once
    // Stage is absent although it was loaded above: the reader function is called by ReadAhead,
    // not by a load's own reading frame.
    EXPECT_THAT(reads, ElementsAre("Bonus", "Bonus"));
    // The second read replaced the content of the first, which was let go.
    EXPECT_EQ(held, 1);
    EXPECT_EQ(framesToLoad("Bonus"), 1);
    EXPECT_EQ(held, 0) << "let go once built";
    EXPECT_EQ(framesToLoad("Bonus"), 2) << "a later load reads again";
    scenes().ReadAhead("Extra");
    EXPECT_EQ(framesToLoad("Extra", true), 2) << "held at 0.9 after its first step";
    EXPECT_THAT(built, ElementsAre("Stage", "Bonus", "Bonus", "Extra"));

    EXPECT_THROW(scenes().ReadAhead("Missing"), LoadException);
    EXPECT_EQ(held, 0);
    // Installing a source without a reader takes the old reader away as well.
    scenes().SetSceneSource([](std::string_view, Scene&) {});
    scenes().ReadAhead("Stage");  // no reader: nothing to do
    // Bonus twice and Extra once; Missing threw before it was noted, and the last call had no
    // reader.
    EXPECT_EQ(reads.size(), 3u);
}

TEST_F(SceneManagerTest, AFailedLoadLeavesNoSceneAndReportsItsError) {
    auto operation = scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
    rig.Frames(3);
    ASSERT_TRUE(operation->IsDone());
    // An asynchronous failure does not come out of Frame; it is kept in the operation until
    // someone asks for it.
    EXPECT_THROW(std::rethrow_exception(operation->Error()), LoadException);
    EXPECT_THAT(Names(), ElementsAre("Untitled"));
    EXPECT_EQ(scenes().ObjectCount(), 0) << "the half-built scene's objects are gone";

    // Without a source even a good name cannot be loaded, and the synchronous call throws
    // directly.
    scenes().SetSceneSource(nullptr);
    EXPECT_THROW(scenes().LoadScene("Title"), LoadException);
}

TEST_F(SceneManagerTest, AsyncUnloadDestroysTheScenesObjects) {
    Scene& stage = scenes().LoadScene("Stage", LoadSceneMode::Additive);
    // Taken before the unload, since stage itself must not be used once its scene is gone.
    Handle<SceneObject> root(*stage.RootObjects().front());
    auto operation = scenes().UnloadSceneAsync(stage);
    rig.Frames(2);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Error(), nullptr);
    EXPECT_FALSE(root);
}

TEST(RuntimeStatics, PerRunSingletonsGoWithTheirRunNewestFirst) {
    // Static because the member functions of a local class cannot use the enclosing function's
    // automatic variables.
    static std::vector<std::string> order;
    struct First {
        ~First() { order.push_back("First"); }
        int value = 0;
    };
    struct Second {
        ~Second() { order.push_back("Second"); }
    };
    {
        Testing::TestRuntime rig;
        rig.runtime().Static<First>().value = 5;
        rig.runtime().Static<Second>();
        // The same object comes back within one run, with the 5 written above, rather than a fresh
        // one.
        EXPECT_EQ(rig.runtime().Static<First>().value, 5);
    }
    // First was asked for first and so made first; the end of the run destroys them in reverse.
    EXPECT_THAT(order, ElementsAre("Second", "First"));
    Testing::TestRuntime again;
    EXPECT_EQ(again.runtime().Static<First>().value, 0) << "a new run starts from scratch";
}

TEST(TransformMath, EulerAnglesFollowTheEnginesConventions) {
    Testing::TestRuntime rig;
    Transform& t = SceneObject::Create("T").GetTransform();
    t.SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(t.Forward().y, -1, 1e-6) << "a positive x pitches the nose down";
    t.SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(t.Forward().x, 1, 1e-6) << "a positive y turns right";
    // All three lie within 0 to 360, the range the angles are read back in: 200 returns as 200 and
    // not as -160.
    const glm::vec3 angles{30, 200, 350};
    t.SetEulerAngles(angles);
    const glm::vec3 back = t.EulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], angles[i], 1e-3);

    Transform& child = SceneObject::Create("C", &t).GetTransform();
    child.SetPosition({1, 2, 3});
    Transform& other = SceneObject::Create("O").GetTransform();
    other.SetLocalScale({2, 2, 2});
    // Changing the parent keeps the world position. Under a parent at the origin with scale 2, the
    // local position has to become (0.5, 1, 1.5) for the child to stay at (1, 2, 3).
    child.SetParent(&other);
    const glm::vec3 p = child.Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // The child already hangs below other, so this would close a loop in the tree.
    EXPECT_THROW(other.SetParent(&child), ArgumentException);
}

}  // namespace
