/*
 * Replaces scenes by way of a transition scene and checks where the transition camera stands after
 * each step, and how update checks and transitions hold each other back. The scenes are JSON texts
 * in a temporary folder, and a transition subclass writes its steps to a shared list. An update
 * check ends only when a test completes the source it waits on, so each test decides in which
 * order a check, a new version and a transition meet. Time passes only in frames that the tests
 * run, and errors of tasks nobody awaited gather in the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"
#include "engine/reactive/Subject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFAppUpdateService.h"
#include "orvenna/game-framework/GFSceneTransition.h"
#include "orvenna/view/scenes/SceneService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Engine::Camera;
using Engine::CameraRenderType;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::GFAppUpdateService;
using Orvenna::View::Scenes::SceneData;
using Orvenna::View::Scenes::SceneService;
using Orvenna::View::Scenes::SceneTransitionData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Fixture {

// Global because the transition component is created by loading a scene, which leaves the tests no
// handle on it. The fixture's constructor empties it, and so does each round of the camera test.
std::vector<std::string> steps;

class PlainScene : public Orvenna::View::Scenes::SceneBase {};

// Notes where the transition camera stands after each step: "Start:Overlay on Title".
class NotingTransition : public Orvenna::GameFramework::GFSceneTransition {
public:
    bool loadFirst = false;
    void DescribeFields(Engine::FieldVisitor& fields) override {
        // The inherited fields have to be described too, otherwise the base class would lose the
        // values that the scene text gives for them.
        GFSceneTransition::DescribeFields(fields);
        fields.Field("loadFirst", loadFirst);
    }

protected:
    Engine::Task<> StartTransition() override {
        co_await GFSceneTransition::StartTransition();
        // Each note follows the awaited step, so it records the state that the step left behind.
        // If the base's start throws, nothing is noted at all.
        Note("Start");
        if (loadFirst) {
            co_await LoadInSceneAsync();
            Note("Load");
            co_await UnloadOutScenesAsync();
            Note("Unload");
        } else {
            co_await UnloadOutScenesAsync();
            Note("Unload");
            co_await LoadInSceneAsync();
            Note("Load");
        }
        // No note follows this step, so a complete transition leaves three entries.
        co_await UnloadUnUsedAssetsAsync();
    }

private:
    // Searches the cameras of all loaded scenes for stacks that hold the transition camera and
    // appends each owner's name. A stack that failed to let go would therefore show up as an extra
    // name, as in "Overlay, stacked on TitleCamera GameCamera".
    void Note(const std::string& step) {
        Camera* own = TransitionCamera();
        std::string where =
            own->RenderType() == CameraRenderType::Base ? "Base" : "Overlay, stacked on";
        auto& scenes = Engine::Runtime::Current().Scenes();
        for (int i = 0; i < scenes.SceneCount(); ++i) {
            for (const auto& root : scenes.GetSceneAt(i).RootObjects()) {
                std::vector<Camera*> cameras;
                // The true argument takes in inactive cameras, so being stacked on a hidden camera
                // would be noticed as well.
                root->GetComponentsInChildren(cameras, true);
                for (Camera* camera : cameras) {
                    for (const auto& stacked : camera->Stack()) {
                        if (stacked.Get() == own) where += " " + camera->Owner().Name();
                    }
                }
            }
        }
        steps.push_back(step + ": " + where);
    }
};

}  // namespace Fixture

// The scene texts name these component types without their namespace, and a type must be
// registered before a scene that uses it is loaded.
ENGINE_REGISTER_COMPONENT(Fixture::PlainScene);
ENGINE_REGISTER_COMPONENT(Fixture::NotingTransition);

namespace {

// The argument is pasted in directly after the Script object, so it has to be empty or begin with
// a comma.
std::string Scene(const std::string& cameras) {
    return R"({"objects": [{"name": "Script", "components": [{"type": "PlainScene"}]})" + cameras +
           "]}";
}
std::string CameraObject(const std::string& name, bool overlay, bool active = true) {
    // Starts with a comma because a camera always follows another object in the list. Several
    // results can be joined as they are.
    return R"(, {"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Camera", "renderType": ")" +
           (overlay ? "Overlay" : "Base") + R"("}]})";
}

class SceneTransitionTest : public ::testing::Test {
protected:
    SceneTransitionTest() {
        Fixture::steps.clear();
        folder_.Write("Scenes/Title.json", Scene(CameraObject("TitleCamera", false)));
        folder_.Write("Scenes/Game.json", Scene(CameraObject("GameCamera", false)));
        folder_.Write("Scenes/OverlayOnly.json", Scene(CameraObject("HudCamera", true)));
        // The order matters: an inactive base camera comes first, then an overlay, and the active
        // base last. Taking the first camera, or the first base camera, would pick the wrong one.
        folder_.Write("Scenes/BaseSecond.json",
                      Scene(CameraObject("HiddenCamera", false, false) +
                            CameraObject("HudCamera", true) + CameraObject("MainCamera", false)));
        folder_.Write("Scenes/NoCamera.json", Scene(""));
        // The text is split around the loadFirst value, so the two transition scenes differ in
        // that flag alone.
        const std::string fade = R"({"objects": [{"name": "Script", "components": [
            {"type": "NotingTransition", "transitionCamera": "FadeCamera", "loadFirst": )";
        const std::string fadeCamera = R"(}]}, {"name": "FadeCamera",
            "components": [{"type": "Camera", "clearFlags": "Nothing"}]}]})";
        folder_.Write("Scenes/Fade.json", fade + "false" + fadeCamera);
        folder_.Write("Scenes/FadeLoadFirst.json", fade + "true" + fadeCamera);
        auto& store = Engine::AssetStore::Current();
        store.SetRoots({folder_.Path()});
        store.InstallSceneSource(rig_.runtime().Scenes());
        // Replace drops the task it gets, so a failed transition can be seen only through this
        // subscription.
        unobserved_ = Engine::Tasks::UnobservedException().Subscribe(
            [this](std::exception_ptr error) { failures_.push_back(error); });
        scenes_ = ServiceLocator::Get<SceneService>();
        scenes_->Initialize();
        updates_ = ServiceLocator::Get<GFAppUpdateService>();
        updates_->SetCheck([this]() -> Engine::Task<> {
            // Counts the check when it starts. The pending source is read at that moment, so
            // putting a new source in its place affects later checks only.
            ++checks_;
            co_await pendingCheck_.GetTask();
        });
        updates_->SetMinVersionChanges(minVersions_.AsObservable());
    }
    ~SceneTransitionTest() override {
        // The callback captures this fixture and the event outlives it; a callback left behind
        // would write to a destroyed vector.
        Engine::Tasks::UnobservedException().Unsubscribe(unobserved_);
    }

    void Replace(const std::string& scene, const std::string& transition = "Fade") {
        scenes_->ReplaceSceneAsync(std::make_shared<SceneData>(scene),
                                   std::make_shared<SceneTransitionData>(transition));
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        auto& scenes = rig_.runtime().Scenes();
        for (int i = 0; i < scenes.SceneCount(); ++i) names.push_back(scenes.GetSceneAt(i).Name());
        return names;
    }
    Camera& CameraOf(const std::string& scene, const std::string& object) {
        // The scene must be loaded, since the lookup result is dereferenced unchecked. Only root
        // objects are searched, and a name that is not among them throws.
        for (const auto& root : rig_.runtime().Scenes().GetSceneByName(scene)->RootObjects()) {
            if (root->Name() == object) return *root->GetComponent<Camera>();
        }
        throw std::runtime_error("no camera " + object);
    }

    // Declared before the runtime, so it is destroyed after it and the scene texts exist for as
    // long as the runtime does.
    Testing::TemporaryFolder folder_;
    Testing::TestRuntime rig_;
    SceneService* scenes_ = nullptr;
    GFAppUpdateService* updates_ = nullptr;
    Engine::TaskCompletionSource<> pendingCheck_;
    Engine::Subject<std::string> minVersions_;
    int checks_ = 0;
    int unobserved_ = 0;
    std::vector<std::exception_ptr> failures_;
};

TEST_F(SceneTransitionTest, TheTransitionCameraMovesFromTheOutgoingToTheIncomingCamera) {
    struct Case {
        const char* transition;
        const char* scene;
        std::vector<std::string> steps;
        const char* lastCamera;  // the incoming camera that must let go at the end
    };
    // With "Fade" the old scene goes before the new one is there, so the camera has nothing to be
    // stacked on in between and draws as a base. "FadeLoadFirst" hands it from one stack straight
    // to the next. Where the new scene has no active base camera, it stays a base until the end.
    const Case cases[] = {
        {"Fade",
         "Game",
         {"Start: Overlay, stacked on TitleCamera", "Unload: Base",
          "Load: Overlay, stacked on GameCamera"},
         "GameCamera"},
        {"FadeLoadFirst",
         "Game",
         {"Start: Overlay, stacked on TitleCamera", "Load: Overlay, stacked on GameCamera",
          "Unload: Overlay, stacked on GameCamera"},
         "GameCamera"},
        // The overlay, the inactive base and the base that draws: the active base wins.
        {"Fade",
         "BaseSecond",
         {"Start: Overlay, stacked on TitleCamera", "Unload: Base",
          "Load: Overlay, stacked on MainCamera"},
         "MainCamera"},
        {"FadeLoadFirst",
         "OverlayOnly",
         {"Start: Overlay, stacked on TitleCamera", "Load: Base", "Unload: Base"},
         nullptr},
        {"Fade",
         "NoCamera",
         {"Start: Overlay, stacked on TitleCamera", "Unload: Base", "Load: Base"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.transition) + " to " + c.scene);
        // Each round starts from Title again. The scene left by the previous round has to go with
        // this load, because the final list may hold just the one scene.
        rig_.runtime().Scenes().LoadScene("Title");
        Fixture::steps.clear();
        Replace(c.scene, c.transition);
        rig_.Frames(12);
        EXPECT_EQ(Fixture::steps, c.steps);
        EXPECT_THAT(SceneNames(), ElementsAre(c.scene));
        if (c.lastCamera) {
            EXPECT_THAT(CameraOf(c.scene, c.lastCamera).Stack(), IsEmpty())
                << "the transition scene went, and its camera left the stack";
        }
        EXPECT_THAT(failures_, IsEmpty());
    }
}

TEST_F(SceneTransitionTest, OutgoingScenesWithoutACameraFailTheTransitionBeforeAnyChange) {
    rig_.runtime().Scenes().LoadScene("NoCamera");
    Replace("Game");
    rig_.Frames(8);
    // The failure comes from the base class's start step, before the first note. The transition
    // scene is loaded by then, but the old scene is still there and Game never arrives.
    EXPECT_THAT(Fixture::steps, IsEmpty());
    EXPECT_THAT(SceneNames(), ElementsAre("NoCamera", "Fade"));
    ASSERT_EQ(failures_.size(), 1u);
}

TEST_F(SceneTransitionTest, APendingCheckHoldsTransitionsBackUntilItEnds) {
    rig_.runtime().Scenes().LoadScene("Title");
    auto first = updates_->InitializeAppUpdateAsync();
    rig_.Frames(2);
    EXPECT_EQ(checks_, 1) << "no transition scene: the first check runs at once";
    EXPECT_TRUE(updates_->IsGateClosed());
    Replace("Game");
    rig_.Frames(10);
    EXPECT_THAT(Fixture::steps, IsEmpty());
    EXPECT_FALSE(first.IsCompleted()) << "the title set-up waits for the first check";
    // Completing this one source releases both waiters: the title set-up and the transition that
    // stopped before its first step.
    pendingCheck_.TrySetResult();
    rig_.Frames(12);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(updates_->IsGateClosed());
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    EXPECT_EQ(Fixture::steps.size(), 3u);
}

TEST_F(SceneTransitionTest, AVersionArrivingDuringATransitionWaitsForItAndNeitherStalls) {
    pendingCheck_.TrySetResult();
    auto first = updates_->InitializeAppUpdateAsync();
    rig_.Frames(2);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    rig_.runtime().Scenes().LoadScene("Title");
    // A new, unfinished source for the next check. The old one is already complete and would let
    // that check end at once.
    pendingCheck_ = {};
    Replace("Game");
    // A value arrives as soon as the transition scene is loaded.
    for (int i = 0; i < 10 && SceneNames().size() < 2; ++i) rig_.Frame();
    ASSERT_THAT(SceneNames(), ElementsAre("Title", "Fade"));
    // The new check waits for the transition scene to go. If the running transition waited for the
    // check in turn, neither could ever end.
    minVersions_.OnNext("2");
    rig_.Frames(12);
    EXPECT_THAT(SceneNames(), ElementsAre("Game")) << "the running transition went on";
    EXPECT_EQ(checks_, 2) << "the check ran once the transition scene had gone";
    EXPECT_TRUE(updates_->IsGateClosed());
    // The next transition waits for this check.
    Replace("Title");
    rig_.Frames(8);
    // The transition scene is loaded but Game has not been unloaded: the wait for the check lies
    // between these two steps.
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Fade"));
    pendingCheck_.TrySetResult();
    rig_.Frames(12);
    EXPECT_THAT(SceneNames(), ElementsAre("Title"));
    EXPECT_THAT(failures_, IsEmpty());
}

TEST_F(SceneTransitionTest, OverlappingChecksOpenTheGateOnlyWhenTheLastEnds) {
    std::vector<Engine::TaskCompletionSource<>> ends(3);
    int calls = 0;
    updates_->SetCheck([&]() -> Engine::Task<> {
        // The index is taken before the first wait, so each check stays tied to its own source
        // however many start after it.
        const int index = calls++;
        co_await ends[index].GetTask();
    });
    auto first = updates_->InitializeAppUpdateAsync();
    ends[0].TrySetResult();
    rig_.Frames(2);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // Two versions arrive without a frame between them. Both start a check, which with the first
    // makes three, and the gate has to stay closed until both have ended.
    minVersions_.OnNext("1");
    minVersions_.OnNext("2");
    rig_.Frames(2);
    ASSERT_EQ(calls, 3);
    auto wait = updates_->WaitIfAppUpdateRequiredAsync();
    ends[1].TrySetResult();
    rig_.Frames(2);
    EXPECT_FALSE(wait.IsCompleted()) << "the earlier check must not open the later's gate";
    ends[2].TrySetException(std::make_exception_ptr(std::runtime_error("bad version")));
    rig_.Frames(2);
    EXPECT_TRUE(wait.IsCompletedSuccessfully()) << "a failed check opens the gate too";
    EXPECT_EQ(failures_.size(), 1u) << "and its error is reported";
}

TEST_F(SceneTransitionTest, AFailedFirstCheckFailsTheSetUpAndOpensTheGate) {
    // The first check has a caller holding its task, so its error shows there as a fault. Checks
    // started by a new version report theirs as unobserved exceptions.
    pendingCheck_.TrySetException(std::make_exception_ptr(std::runtime_error("bad version")));
    auto failed = updates_->InitializeAppUpdateAsync();
    rig_.Frames(2);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(updates_->IsGateClosed());
}

TEST_F(SceneTransitionTest, InADebugBuildNothingIsCheckedAndNothingWaits) {
    Orvenna::Debug::SetDebugBuild(true);
    auto first = updates_->InitializeAppUpdateAsync();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // Outside a debug build this version would start a check, and that check would never end, as
    // the pending source is not completed here. The finished transition shows that nothing waited.
    minVersions_.OnNext("99");
    rig_.runtime().Scenes().LoadScene("Title");
    Replace("Game");
    rig_.Frames(12);
    EXPECT_EQ(checks_, 0);
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
}

}  // namespace
