/*
 * Checks the HUD's behaviour part by part: buttons, pause menu, rank, score, countdown and the
 * progress messages that feed it. Most tests build a small HUD from the JSON below, act on a view,
 * let time run and then read texts, scales and alpha values, since parts are shown and hidden by
 * those as well as by being active. The tests that need the shipped HUD or real cars use a RaceRun
 * instead. Several also count allocations, after a warm-up that lets first-time work happen
 * outside the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/ButtonType.h"
#include "app/data/game/GameMessages.h"
#include "app/game/car/BaseCar.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/GameUIPresenter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/GoalJumpDistance.h"
#include "app/views/PlayerRaceRank.h"
#include "app/views/StartCountdown.h"
#include "app/views/game/UIView.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "orvenna/base/Debug.h"
#include "support/AllocationCounter.h"
#include "support/app/RaceRun.h"
#include "support/engine/OffscreenScreen.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using App::Common::ButtonType;
using App::Common::GameState;

namespace {

// The HUD's parts as a scene holds them, without pictures.
constexpr const char* kHud = R"({
    "transform": {"type": "Engine::LayoutRect"},
    "components": [
        {"type": "App::Views::Game::UIView", "startButton": "StartButton",
         "pauseButton": "PauseButton", "retryButton": "RetryButton",
         "continueButton": "ContinueButton", "menuButton": "MenuButton", "filter": "Filter",
         "playerRaceRank": "Rank", "countdown": "Countdown"}],
    "children": [
        {"name": "StartButton", "components": [{"type": "Engine::Button"}]},
        {"name": "PauseButton", "components": [{"type": "Engine::Button"}]},
        {"name": "RetryButton", "active": false, "components": [{"type": "Engine::Button"}]},
        {"name": "ContinueButton", "active": false, "components": [{"type": "Engine::Button"}]},
        {"name": "MenuButton", "components": [{"type": "Engine::Button"}]},
        {"name": "Filter", "active": false},
        {"name": "Rank", "components": [{"type": "App::Views::PlayerRaceRank",
            "rankText": "Rank/Caption", "rankNum": "Rank/Number"}],
         "children": [
            {"name": "Caption", "components": [{"type": "Engine::Text", "text": "Rank"}]},
            {"name": "Number", "components": [{"type": "Engine::Text", "text": "-"}]}]},
        {"name": "Score", "components": [{"type": "App::Views::GoalJumpDistance",
            "distanceText": "Score/Caption", "distanceNum": "Score/Number"}],
         "children": [
            {"name": "Caption", "components": [{"type": "Engine::Text", "text": "Score"}]},
            {"name": "Number", "components": [{"type": "Engine::Text", "text": "0"}]}]},
        {"name": "Countdown", "components": [{"type": "App::Views::StartCountdown",
            "animationFrameSeconds": 0.4, "fadeDuration": 0.3, "soundInterval": 0.1,
            "images": ["Countdown/3", "Countdown/2", "Countdown/1", "Countdown/Go"]}],
         "children": [
            {"name": "3", "components": [{"type": "Engine::UiImage"}]},
            {"name": "2", "components": [{"type": "Engine::UiImage"}]},
            {"name": "1", "components": [{"type": "Engine::UiImage"}]},
            {"name": "Go", "components": [{"type": "Engine::UiImage"}]}]}
    ]})";

// Writes the JSON to a content folder of its own and makes the HUD from it. Both folders are
// declared before the run, so they outlive it when members are destroyed in reverse order.
struct Hud {
    Testing::TemporaryFolder data;
    Testing::TemporaryFolder content;
    Testing::FrameworkRun run{data.Path()};
    Engine::SceneObject* root = nullptr;

    explicit Hud(bool debugBuild = false) {
        // Set on each construction, so a test that asked for a debug build does not leave the next
        // Hud in one.
        Orvenna::Debug::SetDebugBuild(debugBuild);
        content.Write("Hud.json", kHud);
        // The store has to point at the folder before Instantiate looks up "Hud" there.
        Engine::AssetStore::Current().SetRoots({content.Path()});
        root = &Engine::Instantiate("Hud");
        // One frame passes before a test touches the parts, so they start from a HUD that has been
        // updated once.
        run.Rig().Frame();
    }
    // Gives the component of type T at a path below the root. Both the path and the component must
    // exist, as neither is checked before being dereferenced.
    template <class T>
    T& Part(const char* path) {
        return *root->GetTransform().Find(path)->Owner().GetComponent<T>();
    }
    App::Views::Game::UIView& View() { return *root->GetComponent<App::Views::Game::UIView>(); }
    // Reads the part's own switch, not its parents'. That is enough for the parts asked about
    // here, which hang directly under the root.
    bool Shown(const char* path) { return root->GetTransform().Find(path)->Owner().ActiveSelf(); }
    // Reads x alone, standing in for a scale that is the same on each axis.
    float Scale(const char* path) { return root->GetTransform().Find(path)->LocalScale().x; }
};

// The presses follow the order of the expected list, so a button wired to another's type shows up
// as a mismatch at its place.
TEST(HudTest, EachButtonReportsItsOwnType) {
    Hud hud;
    std::vector<ButtonType> clicks;
    auto watch = hud.View().OnButtonClickedAsObservable().Subscribe(
        [&](ButtonType type) { clicks.push_back(type); });
    for (const char* name :
         {"MenuButton", "StartButton", "PauseButton", "RetryButton", "ContinueButton"}) {
        // RetryButton and ContinueButton start inactive in the JSON, so each button is switched on
        // before it is pressed.
        hud.root->GetTransform().Find(name)->Owner().SetActive(true);
        hud.Part<Engine::Button>(name).Press();
    }
    EXPECT_EQ(clicks,
              (std::vector<ButtonType>{ButtonType::Menu, ButtonType::Start, ButtonType::Pause,
                                       ButtonType::Retry, ButtonType::Continue}));
}

// Outside debug builds the pause menu stops the game; in debug builds it leaves it running.
TEST(HudTest, ThePauseMenuStopsTheGameOutsideDebugBuilds) {
    for (bool debugBuild : {false, true}) {
        SCOPED_TRACE(debugBuild ? "debug" : "release");
        // A new HUD for each build kind, so the time scale and the buttons start afresh.
        Hud hud(debugBuild);
        auto& runtime = hud.run.Rig().runtime();
        hud.View().DisplayPauseMenu(true);
        EXPECT_FALSE(hud.Shown("PauseButton"));
        EXPECT_TRUE(hud.Shown("RetryButton") && hud.Shown("ContinueButton") && hud.Shown("Filter"));
        // The time scale is what stops the game: 0 in release, untouched at 1 in debug. Closing
        // the menu must bring it back to 1 in both.
        EXPECT_DOUBLE_EQ(runtime.GetTime().timeScale, debugBuild ? 1 : 0);
        hud.View().DisplayPauseMenu(false);
        EXPECT_TRUE(hud.Shown("PauseButton"));
        EXPECT_FALSE(hud.Shown("RetryButton") || hud.Shown("ContinueButton") ||
                     hud.Shown("Filter"));
        EXPECT_DOUBLE_EQ(runtime.GetTime().timeScale, 1);
    }
}

// The grow-in starts at scale 0 on a change and is over within 0.2 s, so the checks fall at the
// change itself, partway and at the end.
TEST(HudTest, ANewRankRelabelsAndGrowsInAndTheSameRankDoesNothing) {
    Hud hud;
    auto& rank = hud.Part<App::Views::PlayerRaceRank>("Rank");
    auto& number = hud.Part<Engine::Text>("Rank/Number");
    hud.View().DisplayPlayerRaceRank(true);
    rank.ChangeRaceRank(2);
    // Longer than the grow-in, so the scale below is the settled one.
    hud.run.Rig().RunFor(0.3);
    EXPECT_EQ(number.GetText(), "2");
    EXPECT_FLOAT_EQ(number.color.a, 1) << "the first relabel while shown makes it opaque";
    EXPECT_FLOAT_EQ(hud.Scale("Rank/Number"), 1);

    // A scale the view would not leave behind by itself: had the same rank started a grow-in, it
    // would have ended at 1 instead of staying at 0.5.
    hud.root->GetTransform().Find("Rank/Number")->SetLocalScale(glm::vec3(0.5f));
    rank.ChangeRaceRank(2);
    hud.run.Rig().RunFor(0.3);
    EXPECT_FLOAT_EQ(hud.Scale("Rank/Number"), 0.5f) << "the same rank: no grow-in";

    rank.ChangeRaceRank(1);
    // The text changes in the call itself and the scale drops to 0 with it; only the growing takes
    // time.
    EXPECT_EQ(number.GetText(), "1");
    EXPECT_FLOAT_EQ(hud.Scale("Rank/Number"), 0);
    hud.run.Rig().RunFor(0.1);
    EXPECT_LT(hud.Scale("Rank/Number"), 1);
    // Now 0.2 s after the change, when full size is due.
    hud.run.Rig().RunFor(0.1);
    EXPECT_FLOAT_EQ(hud.Scale("Rank/Number"), 1);

    hud.View().DisplayPlayerRaceRank(false);
    // Hiding takes effect at once, with no frame in between.
    EXPECT_FLOAT_EQ(hud.Scale("Rank/Caption"), 0);
    rank.ChangeRaceRank(3);
    EXPECT_FLOAT_EQ(number.color.a, 0) << "relabelled while hidden: transparent";
}

// The shipped HUD, drawn: the rank's number is laid out while the stage loads ("-") and its
// digits' glyphs are rendered with it, so that the first change to each number in the race (the
// relabel, its layout, the grow-in and the drawing) renders no glyph and allocates nothing.
TEST(HudTest, TheRanksFirstChangeToEachNumberAllocatesNothingWhenDrawn) {
    // Uses the real HUD and a real screen, because layout and glyph rendering happen on the way to
    // drawing and the small HUD above is never drawn.
    Testing::RaceRun race;
    auto [window, graphics] = Testing::OpenOffscreenScreen(540, 960, true);
    Engine::SceneObject& hud = Engine::Instantiate("Game/GameHud");
    auto& view = *hud.GetComponent<App::Views::Game::UIView>();
    const auto find = [&](const char* path) -> Engine::SceneObject& {
        return hud.GetTransform().Find(path)->Owner();
    };
    auto& rank = *find("Canvas/Safe/Rank").GetComponent<App::Views::PlayerRaceRank>();
    auto& number = *find("Canvas/Safe/Rank/Number").GetComponent<Engine::Text>();
    // Updates and renders together, so that a counted stretch includes the drawing of each frame.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            race.Rig().Frame();
            graphics->Render();
        }
    };
    view.DisplayPlayerRaceRank(true);
    // Lets the HUD be laid out and drawn with its first text before any rank arrives.
    frames(2);
    // The grow-in's first run, on a number of its own.
    rank.ChangeRaceRank(1);
    // Runs the warm-up grow-in out before anything is counted.
    frames(20);
    // Taken after the warm-up with 1, so any glyph made later belongs to one of the numbers below.
    const int glyphs = Engine::GlyphAtlas::Shared().GlyphCount();
    // None of these has been shown yet, and each differs from the one before, so each pass is a
    // real first change.
    for (const int to : {3, 2, 4}) {
        const std::uint64_t made = Testing::AllocationsDuring([&] {
            rank.ChangeRaceRank(to);
            frames(20);
        });
        EXPECT_EQ(made, 0u) << to;
        EXPECT_EQ(number.GetText(), std::to_string(to));
        // A single digit makes one quad per layer, hence two.
        EXPECT_EQ(number.Layout().quads.size(), 2u) << "outline and fill";
    }
    // Equal counts mean that 3, 2 and 4 were drawn with glyphs that were already there.
    EXPECT_EQ(Engine::GlyphAtlas::Shared().GlyphCount(), glyphs);
    EXPECT_TRUE(race.Rig().Errors().empty()) << race.Rig().Errors().front();
}

// Ranks swap again and again in a race: once each number has been shown, relabelling and growing
// in allocate nothing.
TEST(HudTest, RankChangesAllocateNothingOnceEachNumberWasShown) {
    Hud hud;
    auto& rank = hud.Part<App::Views::PlayerRaceRank>("Rank");
    auto& number = hud.Part<Engine::Text>("Rank/Number");
    hud.View().DisplayPlayerRaceRank(true);
    // Ends on 3 and begins with 2, so a second run starts with a real change too; a repeated rank
    // would do nothing and prove nothing. Its checks are counted as well when it is measured, so
    // they must not allocate either while they pass.
    const auto swap = [&] {
        for (int to : {2, 1, 3}) {
            rank.ChangeRaceRank(to);
            hud.run.Rig().RunFor(0.1);
            EXPECT_EQ(number.GetText(), std::to_string(to));
            EXPECT_LT(hud.Scale("Rank/Number"), 1) << "growing in";
            hud.run.Rig().RunFor(0.2);
            EXPECT_FLOAT_EQ(hud.Scale("Rank/Number"), 1);
        }
    };
    // The first run shows each number once and takes the first-time allocations; the second is the
    // one measured.
    swap();
    EXPECT_EQ(Testing::AllocationsDuring(swap), 0u);
}

// The number is text set by ChangeDistance, while visibility is separate and works through the
// scale, so the two are checked apart.
TEST(HudTest, TheScoreLabelShowsTheLandingsPoints) {
    Hud hud;
    auto& score = hud.Part<App::Views::GoalJumpDistance>("Score");
    auto& number = hud.Part<Engine::Text>("Score/Number");
    score.ChangeDistance(0);
    EXPECT_EQ(number.GetText(), "0");
    score.ChangeDistance(1500);
    score.ShowDistance();
    EXPECT_EQ(number.GetText(), "1500");
    EXPECT_FLOAT_EQ(hud.Scale("Score/Caption"), 1);
    // On this view the call hides the score: its scale goes to 0, and a later ChangeDistance must
    // update the text without bringing it back.
    score.HideRaceRank();
    score.ChangeDistance(1500);
    EXPECT_EQ(number.GetText(), "1500");
    EXPECT_FLOAT_EQ(hud.Scale("Score/Number"), 0);
    EXPECT_FALSE(score.IsVisible());
}

// Counts the vibration calls among the service lines logged so far. The count covers the whole
// run, so a test takes it before acting and compares the difference.
int VibrationLines(const Testing::FrameworkRun& run) {
    const auto lines = run.ServiceLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\"sdk\":\"vibration\"") != std::string::npos;
    }));
}

// Four pictures, one after another: each swings in and out over 0.8 s with its cue.
TEST(HudTest, TheCountdownShowsItsPicturesInTurnWithACueEach) {
    Hud hud;
    const int before = VibrationLines(hud.run);
    auto countdown = hud.View().StartCountDown();
    // Within the first picture's 0.8 s: one cue has been given and the second picture has not
    // started.
    hud.run.Rig().RunFor(0.5);
    EXPECT_EQ(VibrationLines(hud.run) - before, 1);
    EXPECT_FLOAT_EQ(hud.Scale("Countdown/2"), 0) << "the second waits for the first";
    // At 3.0 s the fourth picture, which runs from 2.4 to 3.2 s, is still under way.
    hud.run.Rig().RunFor(2.5);
    EXPECT_FALSE(countdown.IsCompleted());
    // At 3.4 s all four are over, as 4 * 0.8 = 3.2.
    hud.run.Rig().RunFor(0.4);
    EXPECT_TRUE(countdown.IsCompletedSuccessfully());
    EXPECT_EQ(VibrationLines(hud.run) - before, 4);
    // The first and the last picture stand for the row: each must have faded out completely.
    for (const char* picture : {"Countdown/3", "Countdown/Go"}) {
        EXPECT_FLOAT_EQ(hud.Part<Engine::UiImage>(picture).color.a, 0) << picture;
    }

    hud.Part<App::Views::StartCountdown>("Countdown").SetImages({});
    EXPECT_TRUE(hud.View().StartCountDown().IsCompleted()) << "no pictures: done at once";
}

// The countdown's one-tween helpers each run on the picture and complete with their tween.
TEST(HudTest, TheCountdownsSingleTweensCompleteWithTheirTween) {
    Hud hud;
    auto& countdown = hud.Part<App::Views::StartCountdown>("Countdown");
    auto& picture = hud.Part<Engine::UiImage>("Countdown/2");
    Engine::Transform& at = picture.Owner().GetTransform();
    // Starts from 0 so that the final scale of 2 can come from the tween alone.
    at.SetLocalScale(glm::vec3(0));
    auto scale = countdown.ScaleImage(picture, glm::vec3(2), 0.5f);
    // Half as long as the other two, so there is a moment when this task is complete and the
    // others are not.
    auto fade = countdown.FadeImage(picture, Engine::Color{1, 0, 0, 0.5f}, 0.25f);
    auto turn = countdown.RotateImage(picture, {0, 0, 30}, 0.5f);
    // At 0.3 s the 0.25 s fade is done and the 0.5 s tweens are not, which shows that each task
    // follows its own tween.
    hud.run.Rig().RunFor(0.3);
    EXPECT_TRUE(fade.IsCompletedSuccessfully());
    EXPECT_FALSE(scale.IsCompleted());
    EXPECT_FLOAT_EQ(picture.color.a, 0.5f);
    // At 0.6 s the two longer tweens are past their end as well.
    hud.run.Rig().RunFor(0.3);
    EXPECT_TRUE(scale.IsCompletedSuccessfully());
    EXPECT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(at.LocalScale().y, 2);
    EXPECT_NEAR(at.LocalEulerAngles().z, 30, 1e-3);
}

// Every car's progress each frame of the race, by its place in the car list; none outside it,
// and none for the cars of a stage that is going.
TEST(HudTest, ThePresenterPublishesEachLiveCarsProgressWhileTheRaceRuns) {
    Testing::RaceRun race;
    auto& stage = race.LoadStage(1);
    // Made without SetViews: publishing the progress must work with no view attached.
    Engine::SceneObject::Create("GameUI").AddComponent<App::Presenters::Game::GameUIPresenter>();
    std::vector<int> indices;
    auto watch =
        Engine::MessageBroker::Default().Receive<App::Data::Game::DistanceProgressData>().Subscribe(
            [&](const App::Data::Game::DistanceProgressData& data) {
                indices.push_back(data.Index);
            });
    race.Phase(GameState::INITIALIZE);
    race.Rig().Frame();
    // A frame has passed with the stage loaded, but the phase is not PLAYING, so nothing may have
    // been sent.
    EXPECT_TRUE(indices.empty());
    race.Phase(GameState::READY);
    race.Phase(GameState::PLAYING);
    // Exactly one frame, so each car is expected once, in list order.
    race.Rig().Frame();
    const int cars = static_cast<int>(stage.Model()->CarList().size());
    // Car 1 is destroyed further down, so the list needs at least two.
    ASSERT_GE(cars, 2);
    std::vector<int> expected(static_cast<std::size_t>(cars));
    for (int i = 0; i < cars; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(indices, expected);

    // Leaves just the messages of the frame after the destruction.
    indices.clear();
    // Taken before the stage is destroyed, because the car list is still needed to reach the
    // second car.
    auto model = stage.Model();
    Engine::SceneObject::DestroyImmediate(stage.Owner());
    Engine::SceneObject::DestroyImmediate(model->CarList()[1]->Owner());
    race.Rig().Frame();
    // Removes index 1 without renumbering: from 0, 1, 2 the expected rest is 0, 2, not 0, 1.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(indices, expected) << "a gone car is skipped, the others keep their index";
    EXPECT_TRUE(race.Rig().Errors().empty()) << race.Rig().Errors().front();
}

}  // namespace
