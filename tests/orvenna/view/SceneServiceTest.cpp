/*
 * Drives the scene service through replacing, adding, removing, preloading and cancelling scenes,
 * using small scene files written to a temporary folder. The scripts in those scenes append their
 * hooks to one shared journal, so a test can compare the exact order of exits, loads, unloads and
 * enters. Work moves on as the rig steps frames: awaited tasks are stepped until they complete,
 * while replacements that nobody awaits get a fixed number of frames and report their errors
 * through the unobserved-exception handler. The service and the asset store are reached through
 * global access points, so the fixture sets them up again for each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/scenes/DefaultSceneLoader.h"
#include "orvenna/view/scenes/SceneService.h"
#include "orvenna/view/scenes/SceneTransitionBase.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::View::Scenes::IScene;
using Orvenna::View::Scenes::SceneData;
using Orvenna::View::Scenes::SceneService;
using Orvenna::View::Scenes::SceneTransitionData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Fixture {

// Shared by the scripts of all tests, so the fixture clears it first. Tests clear it again after
// their set-up loads, to leave only the hooks of the operation under test.
std::vector<std::string> journal;

// A scene script that writes down its hooks, with the name of the record it claimed.
class JournalScene : public Orvenna::View::Scenes::SceneBase {
public:
    std::string label;
    // The scene file fills the label through this, which is how one script type can tell Title
    // from Stage1 in the journal.
    void DescribeFields(Engine::FieldVisitor& fields) override { fields.Field("label", label); }
    void Awake() override {
        // The base Awake comes first, before the record is read. A scene the engine opened itself
        // has no record and is written with a dash, as in "Title:Awake -".
        SceneBase::Awake();
        journal.push_back(label + ":Awake " + (SceneData() ? SceneData()->SceneName() : "-"));
    }
    void OnExitTransitionStarted() override { journal.push_back(label + ":Exit"); }
    void OnUnload() override { journal.push_back(label + ":Unload"); }
    void OnEnterTransitionFinished() override { journal.push_back(label + ":Enter"); }
    void OnAndroidBackKeyDown(Engine::Unit) override { journal.push_back(label + ":Back"); }
};

// Unloads the old scenes first and then loads the new one, or the other way round.
class JournalTransition : public Orvenna::View::Scenes::SceneTransitionBase {
public:
    // Both flags come from the scene file. Fade.json names neither, so it keeps these defaults:
    // unload first, no failure.
    bool loadFirst = false;
    bool fail = false;
    void DescribeFields(Engine::FieldVisitor& fields) override {
        fields.Field("loadFirst", loadFirst);
        fields.Field("fail", fail);
    }
    void Awake() override {
        SceneTransitionBase::Awake();
        journal.push_back("Fade:Awake " + (SceneData() ? SceneData()->SceneName() : "-"));
    }
    void OnUnload() override { journal.push_back("Fade:Unload"); }

protected:
    Engine::Task<> StartTransition() override {
        journal.push_back("Fade:Start");
        // Thrown after Fade:Start but before either step, so nothing has been loaded or unloaded
        // when the transition breaks.
        if (fail) throw Engine::InvalidOperationException("the fade broke");
        if (loadFirst) {
            co_await LoadInSceneAsync();
            co_await UnloadOutScenesAsync();
        } else {
            co_await UnloadOutScenesAsync();
            co_await LoadInSceneAsync();
        }
        co_await LoadInSceneAsync();      // a second call loads nothing
        co_await UnloadOutScenesAsync();  // nor unloads
        co_await UnloadUnUsedAssetsAsync();
    }
};

}  // namespace Fixture

ENGINE_REGISTER_COMPONENT(Fixture::JournalScene);
ENGINE_REGISTER_COMPONENT(Fixture::JournalTransition);

namespace {

// Wraps one component, given as a complete JSON object, in a scene. The second object carries a
// raycaster, so that the tests can see whether a scene's touch input is on.
std::string SceneWith(const std::string& script) {
    return R"({"objects": [{"name": "Script", "components": [)" + script +
           R"(]}, {"name": "Canvas", "transform": {"type": "LayoutRect"},
              "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}]})";
}

class SceneServiceTest : public ::testing::Test {
protected:
    // The files are written before the store is pointed at the folder, and the store becomes the
    // runtime's scene source before any test loads by name. Initialize comes last and gives each
    // test an empty stash.
    SceneServiceTest() {
        Fixture::journal.clear();
        for (const char* name : {"Title", "Game", "Stage1", "Stage2"}) {
            folder_.Write(
                std::string("Scenes/") + name + ".json",
                SceneWith(R"({"type": "JournalScene", "label": ")" + std::string(name) + R"("})"));
        }
        // An object without components: the scene loads, but there is no script to call hooks on.
        folder_.Write("Scenes/Bare.json", R"({"objects": [{"name": "Nothing"}]})");
        folder_.Write("Scenes/Fade.json", SceneWith(R"({"type": "JournalTransition"})"));
        folder_.Write("Scenes/FadeLoadFirst.json",
                      SceneWith(R"({"type": "JournalTransition", "loadFirst": true})"));
        folder_.Write("Scenes/FadeBroken.json",
                      SceneWith(R"({"type": "JournalTransition", "fail": true})"));
        // Readable JSON that names an unregistered component, so the load fails at a later point
        // than it does for a file that does not exist.
        folder_.Write("Scenes/Broken.json", R"({"objects": [{"name": "X", "components": [
            {"type": "NoSuchComponent"}]}]})");
        auto& store = Engine::AssetStore::Current();
        store.SetRoots({folder_.Path()});
        store.InstallSceneSource(rig_.runtime().Scenes());
        // Catches the errors of tasks nobody awaits, such as those of ReplaceSceneAsync. Many
        // tests check that this list is empty or holds exactly one message.
        unobserved_ = Engine::Tasks::UnobservedException().Subscribe(
            [this](std::exception_ptr error) { failures_.push_back(Message(error)); });
        service_ = ServiceLocator::Get<SceneService>();
        service_->Initialize();
    }
    // The handler captures this fixture, so it has to be removed before the members it writes to
    // are destroyed.
    ~SceneServiceTest() override { Engine::Tasks::UnobservedException().Unsubscribe(unobserved_); }

    // An exception_ptr can be read only by throwing it again. It must not be null, and anything
    // not derived from std::exception passes through to the caller.
    static std::string Message(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return Engine::MessageOf(e);
        }
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        auto& scenes = rig_.runtime().Scenes();
        names.reserve(static_cast<std::size_t>(scenes.SceneCount()));
        for (int i = 0; i < scenes.SceneCount(); ++i) names.push_back(scenes.GetSceneAt(i).Name());
        return names;
    }
    std::string ActiveName() { return rig_.runtime().Scenes().ActiveScene()->Name(); }
    // Steps frames until the task completes, at most 20 by default, then hands out its result. A
    // task that is already complete costs no frame.
    template <class T>
    T Await(Engine::Task<T> task, int frames = 20) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) rig_.Frame();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // The error message of a task that must fail within a few frames.
    template <class T>
    std::string Failure(Engine::Task<T> task) {
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) rig_.Frame();
        if (!task.IsFaulted() && !task.IsCanceled()) return "did not fail";
        return Message(task.Exception());
    }
    static auto Data(std::string name) { return std::make_shared<SceneData>(std::move(name)); }
    static auto Transition(std::string name) {
        return std::make_shared<SceneTransitionData>(std::move(name));
    }
    // The scene must be loaded, as the lookup is dereferenced directly. Callers that poll over
    // several frames therefore check GetSceneByName first.
    int EnabledRaycasters(const std::string& sceneName) {
        std::vector<Engine::Raycaster*> all;
        for (const auto& root : rig_.runtime().Scenes().GetSceneByName(sceneName)->RootObjects())
            root->GetComponentsInChildren<Engine::Raycaster>(all);
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](auto* r) { return r->IsEnabled(); }));
    }

    // Declared before the rig so that it is destroyed after it: the runtime is gone before the
    // folder its scenes came from.
    Testing::TemporaryFolder folder_;
    Testing::TestRuntime rig_;
    SceneService* service_ = nullptr;
    int unobserved_ = 0;
    std::vector<std::string> failures_;
};

// Without a transition each old scene gets its Exit and Unload as a pair, in load order, before
// the new scene wakes. Title takes part although it has no record.
TEST_F(SceneServiceTest, ReplacingDirectlyExitsAndUnloadsEachOldScriptThenEntersTheNewOne) {
    rig_.runtime().Scenes().LoadScene("Title");  // opened by the engine: no record
    Await(service_->AddSubSceneAsync(Data("Stage1")));
    Fixture::journal.clear();

    service_->ReplaceSceneAsync(Data("Game"));
    rig_.Frames(5);

    EXPECT_THAT(Fixture::journal, ElementsAre("Title:Exit", "Title:Unload", "Stage1:Exit",
                                              "Stage1:Unload", "Game:Awake Game", "Game:Enter"));
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
    // The record was stashed under its name for the load and is gone once the new scene has
    // claimed it.
    EXPECT_FALSE(service_->HasStashedSceneData("Game"));
    EXPECT_THAT(failures_, IsEmpty());
}

// The exit comes before the transition's start, and the fade's unload before the new scene's
// enter, whatever the transition chooses. Only the load and the unload between them change places.
TEST_F(SceneServiceTest, ReplacingThroughATransitionRunsItsStepsInTheOrderItChooses) {
    struct Case {
        const char* transition;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"Fade",
         {"Fade:Awake Fade", "Title:Exit", "Fade:Start", "Title:Unload", "Game:Awake Game",
          "Fade:Unload", "Game:Enter"}},
        {"FadeLoadFirst",
         {"Fade:Awake FadeLoadFirst", "Title:Exit", "Fade:Start", "Game:Awake Game", "Title:Unload",
          "Fade:Unload", "Game:Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        // In the second round this also clears away the Game scene left by the first one, so both
        // cases start from Title alone.
        rig_.runtime().Scenes().LoadScene("Title");
        Fixture::journal.clear();
        bool titleInputOff = false;
        // Exit switches the old scene's touch input off before the transition starts.
        service_->ReplaceSceneAsync(Data("Game"), Transition(c.transition));
        // Title is loaded for only some of these frames, so its input is looked at after each one
        // and the flag keeps what was seen.
        for (int i = 0; i < 10; ++i) {
            rig_.Frame();
            if (rig_.runtime().Scenes().GetSceneByName("Title") && EnabledRaycasters("Title") == 0)
                titleInputOff = true;
        }
        EXPECT_TRUE(titleInputOff);
        EXPECT_EQ(Fixture::journal, c.hooks);
        EXPECT_THAT(SceneNames(), ElementsAre("Game"));
        EXPECT_EQ(ActiveName(), "Game");
        EXPECT_THAT(failures_, IsEmpty());
    }
}

TEST_F(SceneServiceTest, AFailedLoadLeavesTheScenesAsTheyWereAndReportsTheError) {
    rig_.runtime().Scenes().LoadScene("Title");
    // One name has no file at all, the other a file that cannot be built. Both must leave Title
    // loaded and report one error that contains the name.
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        failures_.clear();
        service_->ReplaceSceneAsync(Data(name));
        rig_.Frames(5);
        EXPECT_THAT(SceneNames(), ElementsAre("Title"));
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_THAT(failures_[0], ::testing::HasSubstr(name));
        // The record of a failed load stays, so a second load of that name is refused ...
        EXPECT_THAT(Failure(service_->AddSubSceneAsync(Data(name))),
                    ::testing::HasSubstr("same key"));
    }
    // ... until Initialize empties the stash.
    service_->Initialize();
    EXPECT_FALSE(service_->HasStashedSceneData("Missing"));
    // The old script had its Exit and Unload before the load failed. No scene entered afterwards,
    // although Title itself is still loaded.
    EXPECT_EQ(Fixture::journal.back(), "Title:Unload");
}

// A scene read ahead through the service comes in a frame sooner, by whatever operation loads
// it; one that cannot be read is no error then, and its load fails as it would have.
TEST_F(SceneServiceTest, AScenesReadAheadComesAFrameSoonerAndItsFailureWaitsForTheLoad) {
    rig_.runtime().Scenes().LoadScene("Title");
    // Counts the frames until a scene of this name shows up. A scene that never comes gives 10, so
    // the wait is bounded.
    const auto framesUntil = [&](const char* name) {
        int frames = 0;
        while (!rig_.runtime().Scenes().GetSceneByName(name) && frames < 10) {
            rig_.Frame();
            ++frames;
        }
        return frames;
    };
    service_->ReplaceSceneAsync(Data("Game"));
    const int plain = framesUntil("Game");
    // The request to read comes in the same frame as the replacement. Both counts are taken on the
    // same kind of operation, so the one frame of difference comes from reading ahead.
    service_->ReadSceneAhead(*Data("Stage1"));
    service_->ReplaceSceneAsync(Data("Stage1"));
    EXPECT_EQ(framesUntil("Stage1"), plain - 1);
    service_->ReadSceneAhead(*Data("Stage2"));
    Await(service_->AddSubSceneAsync(Data("Stage2")));
    EXPECT_THAT(SceneNames(), ElementsAre("Stage1", "Stage2"));

    service_->ReadSceneAhead(*Data("Missing"));
    EXPECT_THAT(Failure(service_->AddSubSceneAsync(Data("Missing"))),
                ::testing::HasSubstr("Missing"));
}

TEST_F(SceneServiceTest, AFailingTransitionStaysLoadedAndTheNewSceneNeverEnters) {
    rig_.runtime().Scenes().LoadScene("Title");
    // The exit has already switched Title's input off when the fade throws. Title and the
    // transition scene both stay, Game is never loaded, and the input is still off at the end.
    service_->ReplaceSceneAsync(Data("Game"), Transition("FadeBroken"));
    rig_.Frames(5);
    EXPECT_THAT(SceneNames(), ElementsAre("Title", "FadeBroken"));
    EXPECT_THAT(failures_, ElementsAre(::testing::HasSubstr("the fade broke")));
    EXPECT_EQ(EnabledRaycasters("Title"), 0);
}

TEST_F(SceneServiceTest, SubScenesComeAndGoWithTheirHooksAndTheActiveSceneFollows) {
    rig_.runtime().Scenes().LoadScene("Game");
    // Adding a sub-scene hands back its script but leaves the active scene as it was.
    IScene* stage = Await(service_->AddSubSceneAsync(Data("Stage1")));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->SceneData()->SceneName(), "Stage1");
    EXPECT_EQ(ActiveName(), "Game");

    // Not the active scene: the active scene stays.
    Fixture::journal.clear();
    // Replacing a sub-scene directly loads the new one before the old one is unloaded, unlike
    // ReplaceSceneAsync, which calls the old scripts' Unload before the new scene wakes.
    IScene* next = Await(service_->ReplaceSubSceneAsync("Stage1", Data("Stage2")));
    EXPECT_THAT(Fixture::journal,
                ElementsAre("Stage1:Exit", "Stage2:Awake Stage2", "Stage1:Unload", "Stage2:Enter"));
    EXPECT_EQ(ActiveName(), "Game");

    // The active one: the new sub-scene is made active before the old one goes.
    Await(service_->SetActiveSceneAsync(next));
    EXPECT_EQ(ActiveName(), "Stage2");
    Fixture::journal.clear();
    // Stage2 is the active scene here, so after the swap the active role must have passed to
    // Stage1 and not back to Game.
    Await(service_->ReplaceSubSceneAsync(next, Data("Stage1"), Transition("FadeLoadFirst")));
    EXPECT_THAT(Fixture::journal,
                ElementsAre("Fade:Awake FadeLoadFirst", "Stage2:Exit", "Fade:Start",
                            "Stage1:Awake Stage1", "Stage2:Unload", "Fade:Unload", "Stage1:Enter"));
    rig_.Frames(3);
    EXPECT_EQ(ActiveName(), "Stage1");
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Stage1"));

    Fixture::journal.clear();
    Await(service_->RemoveSubSceneAsync("Stage1"));
    EXPECT_THAT(Fixture::journal, ElementsAre("Stage1:Exit", "Stage1:Unload"));
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));
}

TEST_F(SceneServiceTest, PreloadedScenesMustBeLoadedAdditivelyAndInOrder) {
    rig_.runtime().Scenes().LoadScene("Game");
    // Preloads queue in call order. A name already in the queue is refused by an exception at the
    // call itself, not through a task.
    service_->PreloadScene("Stage1");
    service_->PreloadScene("Stage2");
    EXPECT_THROW(service_->PreloadScene("Stage1"), Engine::InvalidOperationException);
    rig_.Frames(3);
    EXPECT_THAT(SceneNames(), ElementsAre("Game"));  // held back

    // The two refusals differ: Stage2 is preloaded but not next in the queue, while Title is not
    // preloaded at all. Neither takes anything out of the queue.
    EXPECT_EQ(Failure(service_->AddSubSceneAsync(Data("Stage2"))),
              "Wrong order. You must load preloaded scenes in order.");
    EXPECT_EQ(Failure(service_->AddSubSceneAsync(Data("Title"))),
              "Preloaded scenes exists. You must load all preloaded scenes in order.");
    // A replacement loads in single mode, which a preloaded scene does not allow. Since nobody
    // awaits it, the error arrives in failures_.
    service_->ReplaceSceneAsync(Data("Stage1"));
    rig_.Frame();
    EXPECT_THAT(failures_, ElementsAre("Preloaded scene can't load with SingleMode."));
    EXPECT_FALSE(service_->HasStashedSceneData("Stage1"));  // refused before the stash

    // This load would be refused with "same key" if the refused replacement above had left its
    // record in the stash.
    IScene* first = Await(service_->AddSubSceneAsync(Data("Stage1")));
    EXPECT_EQ(first->SceneData()->SceneName(), "Stage1");
    // A loaded scene leaves the queue, which makes Stage2 the next one that may be loaded.
    ASSERT_EQ(service_->PreloadEntries().size(), 1u);
    EXPECT_EQ(service_->PreloadEntries()[0].SceneName, "Stage2");
    Await(service_->AddSubSceneAsync(Data("Stage2")));
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Stage1", "Stage2"));
}

TEST_F(SceneServiceTest, OverlappingLoadsOfOneNameAndCancelledLoads) {
    rig_.runtime().Scenes().LoadScene("Game");
    // Left in flight on purpose: its record is still in the stash, so a second load of the name is
    // refused, and that refusal must not disturb the first load.
    auto first = service_->AddSubSceneAsync(Data("Stage1"));
    EXPECT_THAT(Failure(service_->AddSubSceneAsync(Data("Stage1"))),
                ::testing::HasSubstr("same key"));
    EXPECT_EQ(Await(first)->SceneData()->SceneName(), "Stage1");

    // Cancelled while in flight: the loaded scene is unloaded again and its record dropped.
    Engine::CancellationTokenSource cancel;
    // The token is cancelled only after the load has started, so this covers the clean-up path and
    // not the early refusal tested further down.
    auto cancelled = service_->AddSubSceneAsync(Data("Stage2"), cancel.Token());
    cancel.Cancel();
    EXPECT_EQ(Failure(cancelled), "The operation was canceled.");
    // Gives the service time to unload the scene that arrived after the cancellation.
    rig_.Frames(3);
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Stage1"));
    EXPECT_FALSE(service_->HasStashedSceneData("Stage2"));

    // A cancelled token fails the by-name forms before anything changes.
    Fixture::journal.clear();
    EXPECT_EQ(Failure(service_->RemoveSubSceneAsync("Stage1", cancel.Token())),
              "The operation was canceled.");
    EXPECT_EQ(Failure(service_->ReplaceSubSceneAsync("Stage1", Data("Stage2"), cancel.Token())),
              "The operation was canceled.");
    // The replacements that nobody awaits refuse it at the call.
    EXPECT_THROW(service_->ReplaceSceneAsync(Data("Title"), cancel.Token()),
                 Engine::OperationCanceledException);
    EXPECT_THROW(service_->ReplaceSceneAsync(Data("Title"), Transition("Fade"), cancel.Token()),
                 Engine::OperationCanceledException);
    rig_.Frames(3);
    EXPECT_THAT(Fixture::journal, IsEmpty());
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Stage1"));
    EXPECT_FALSE(service_->HasStashedSceneData("Title"));
}

TEST_F(SceneServiceTest, AScriptlessSceneFailsTheOperationThatWouldHookIt) {
    rig_.runtime().Scenes().LoadScene("Game");
    // The load itself works, but the operation then finds no script to hook and fails. The scene
    // is not taken back, so Bare stays in the list.
    EXPECT_THAT(Failure(service_->AddSubSceneAsync(Data("Bare"))),
                ::testing::HasSubstr("no scene script"));
    EXPECT_THAT(SceneNames(), ElementsAre("Game", "Bare"));
    EXPECT_EQ(SceneService::FindSceneScript("Bare"), nullptr);
}

TEST_F(SceneServiceTest, TheDefaultLoaderPutsItsPrefixBeforeTheKey) {
    auto* loader = service_->SceneLoaderAsDefault();
    ASSERT_NE(loader, nullptr);
    // The prefix is empty until it is set, so the address equals the key. With "Stage" set, key
    // "1" gives "Stage1".
    EXPECT_EQ(loader->AddressOf("Game"), "Game");
    loader->SetAddressPrefix("Stage");
    EXPECT_EQ(loader->AddressOf("1"), "Stage1");
    rig_.runtime().Scenes().LoadScene("Game");
    // Loads through the loader itself and not through the service, to show that the prefixed
    // address is the one really loaded.
    auto instance = Await(loader->LoadSceneAsync("1", Engine::LoadSceneMode::Additive, true, {}));
    EXPECT_EQ(instance.Scene()->Name(), "Stage1");
}

}  // namespace

namespace {

// Two scripts are alive at the first key press and only the newer one, Stage1, hears it. Once its
// scene is removed the next press falls to Game.
TEST_F(SceneServiceTest, TheBackKeyReachesTheNewestSceneScriptUntilItsSceneGoes) {
    rig_.runtime().Scenes().LoadScene("Game");
    IScene* stage = Await(service_->AddSubSceneAsync(Data("Stage1")));
    Fixture::journal.clear();
    // A queued key is delivered by a following frame, hence the Frame after each QueueBack.
    Engine::Input::Current().QueueBack();
    rig_.Frame();
    Await(service_->RemoveSubSceneAsync(stage));
    rig_.Frame();
    Engine::Input::Current().QueueBack();
    rig_.Frame();
    EXPECT_THAT(Fixture::journal,
                ElementsAre("Stage1:Back", "Stage1:Exit", "Stage1:Unload", "Game:Back"));
}

}  // namespace
