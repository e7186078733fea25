/*
 * Plays the game scene in a session and checks what a player would meet at stage start, pause,
 * retry, finish and stage change. Text commands given to Ask run game time and tap buttons, while
 * State() returns JSON for the checks. The fixture's tests call Start first, since it builds the
 * session and begins recording phases; some steps then go straight to the game scene, the status
 * model or the event dispatcher instead of through touches. The last two tests build their own
 * session, one to choose its language and one to watch it from the first frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "app/common/ButtonType.h"
#include "app/common/EventDispatcher.h"
#include "app/data/game/GameMessages.h"
#include "app/models/ModelLocator.h"
#include "app/models/game/GameStatusModel.h"
#include "engine/core/Preferences.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "support/engine/TemporaryFolder.h"
#include "support/launcher/GameSession.h"

using App::Common::ButtonType;
using App::Common::GameState;
using App::Models::Game::GameStatusModel;
using ::testing::ElementsAre;

namespace {

// The real application up to the game scene's Start screen, with every phase change recorded.
class GameSceneTest : public ::testing::Test {
protected:
    // `stored` is written to the preferences before the game scene reads them.
    void Start(bool debugBuild = false, std::vector<std::pair<const char*, int>> stored = {}) {
        game = std::make_unique<Testing::GameSession>(data.Path(), debugBuild);
        for (const auto& [key, value] : stored) Engine::RunPreferences().SetInt(key, value);
        ASSERT_TRUE(game->RunUntil("INITIALIZE", 30));
        // Subscribing only once INITIALIZE is reached keeps the start-up's own phase changes out
        // of the list, so a recorded run begins with READY when Start is pressed.
        watch = Engine::MessageBroker::Default()
                    .Receive<App::Data::Game::ChangedGameStateData>()
                    .Subscribe([this](const App::Data::Game::ChangedGameStateData& d) {
                        phases.push_back(d.GameState);
                    });
    }
    GameStatusModel& Status() { return *App::Models::ModelLocator::Get<GameStatusModel>(); }
    int Stage() { return game->State()["stage"].get<int>(); }
    // Reports the landing by its event alone, so a test need not play the jump; the callers set
    // GOAL_JUMP_START before the first landing.
    void Land() {
        App::Common::EventDispatcher::Instance().CallEvent(
            std::make_shared<App::Common::GoalJumpEndEvent>());
    }

    // Members are destroyed in reverse order: the subscription ends while the session still
    // exists, and the session goes before the folder it was given.
    Testing::TemporaryFolder data;
    std::unique_ptr<Testing::GameSession> game;
    Engine::Subscription watch;
    std::vector<GameState> phases;
};

// Both presses arrive with no frame between them. The extra second after PLAYING gives a second
// countdown time to show itself as further phases in the list.
TEST_F(GameSceneTest, TwoStartPressesInOneFrameGiveOneCountdown) {
    Start();
    game->GameScene()->OnUIButtonClicked(ButtonType::Start);
    game->GameScene()->OnUIButtonClicked(ButtonType::Start);
    ASSERT_TRUE(game->RunUntil("PLAYING", 10));
    game->Ask("run 1");
    EXPECT_THAT(phases, ElementsAre(GameState::READY, GameState::PLAYING));
}

TEST_F(GameSceneTest, ARetryReloadsTheSameStageWithoutAdvancingTheOrder) {
    Start(false, {{GameStatusModel::STAGE_ORDER_NUMBER.data(), 1}});
    // Positions in the order count from 0, so the stored 1 means the second stage, which is stage
    // 2.
    EXPECT_EQ(Stage(), 2);
    game->Ask("tap StartButton");
    ASSERT_TRUE(game->RunUntil("PLAYING", 10));
    game->Ask("run 1");
    game->Ask("tap PauseButton");
    game->Ask("tap RetryButton");
    ASSERT_TRUE(game->RunUntil("INITIALIZE", 20));
    EXPECT_EQ(Stage(), 2);
    EXPECT_EQ(Status().StageOrderNum(), 1);
    // A retry goes from PLAYING straight to INITIALIZE; a CHANGE_STAGE in between would fail this
    // exact match.
    EXPECT_THAT(phases, ElementsAre(GameState::READY, GameState::PLAYING, GameState::INITIALIZE));
    // The start screen shows no race display: neither the rank nor the progress bar's numbers.
    game->Ask("run 0.5");
    const auto texts = game->State()["texts"];
    EXPECT_THAT(texts, ::testing::Contains("START"));
    // Only the first character is tested for a digit. An empty text passes, because reading index
    // 0 of an empty std::string gives the null character.
    for (const auto& text : texts) {
        const std::string shown = text.get<std::string>();
        EXPECT_TRUE(shown != "RANK" && !std::isdigit(static_cast<unsigned char>(shown[0])))
            << shown;
    }
    // The retry was tapped from the pause menu, so this checks that no changed time scale is
    // carried into the reloaded stage.
    EXPECT_DOUBLE_EQ(Engine::Runtime::Current().GetTime().timeScale, 1);
}

TEST_F(GameSceneTest, AFinishClosesThePauseMenuAndAnEchoedLandingChangesStageOnce) {
    Start();
    game->Ask("tap StartButton");
    ASSERT_TRUE(game->RunUntil("PLAYING", 10));
    game->Ask("tap PauseButton");
    Status().ChangeGameState(GameState::FINISH);
    // No frame is run between the phase change and this check, so the scale must already be back
    // at 1 when ChangeGameState returns.
    EXPECT_DOUBLE_EQ(Engine::Runtime::Current().GetTime().timeScale, 1);
    const auto buttons = game->State()["buttons"];
    EXPECT_THAT(buttons, ::testing::Not(::testing::Contains("PauseButton")));
    EXPECT_THAT(buttons, ::testing::Not(::testing::Contains("RetryButton")));
    EXPECT_EQ(Status().StageOrderNum(), 1) << "the order advances at the finish";

    // The second landing comes half a second after the first, with the stage change already set
    // off. Were it taken as new, the counts below would be 2.
    Status().ChangeGameState(GameState::GOAL_JUMP_START);
    Land();
    game->Ask("run 0.5");
    Land();
    ASSERT_TRUE(game->RunUntil("INITIALIZE", 20));
    EXPECT_EQ(Stage(), 2);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), GameState::GOAL_JUMP_END), 1);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), GameState::CHANGE_STAGE), 1);
}

TEST_F(GameSceneTest, OnlyADebugBuildLoadsTheStoredDebugStage) {
    for (bool debugBuild : {true, false}) {
        SCOPED_TRACE(debugBuild);
        // Position 7 is the default order's last stage, 8; the next one is its first.
        Start(debugBuild, {{"CurrentStage", 1}, {GameStatusModel::STAGE_ORDER_NUMBER.data(), 7}});
        // With position 7 stored, a debug build loads CurrentStage, 1, and the other build loads
        // stage 8. After the finish the position wraps from 7 to 0, whose stage is also 1, so both
        // rounds expect the same stage below.
        EXPECT_EQ(Stage(), debugBuild ? 1 : 8);
        game->GameScene()->OnUIButtonClicked(ButtonType::Start);
        ASSERT_TRUE(game->RunUntil("PLAYING", 10));
        Status().ChangeGameState(GameState::FINISH);
        Status().ChangeGameState(GameState::GOAL_JUMP_START);
        Land();
        ASSERT_TRUE(game->RunUntil("INITIALIZE", 20));
        EXPECT_EQ(Stage(), 1) << "the debug stage again, or the next in the order";
        EXPECT_EQ(Status().StageOrderNum(), 0) << "the order advances all the same";
        // Start assigns a newly built session over the old one, which would leave both alive for a
        // moment; the reset ends the old one first. The phases are cleared so that no round
        // inherits another's.
        game.reset();
        phases.clear();
    }
}

// The Start button takes a tap from the first frame it shows after a stage change: the fade
// image, gone transparent, no longer lies over it while its scene unloads.
TEST_F(GameSceneTest, StartTakesATapAsSoonAsTheNextStageShows) {
    Start();
    // A checked handle: the new script may live where the old one did.
    const Engine::Handle<Engine::Component> old(game->GameScene()->StageScene()->ScriptComponent());
    game->GameScene()->ReloadStage();
    // Both halves are needed: the old script must be gone and a new stage scene present, as there
    // may be frames with neither.
    const auto replaced = [&] { return !old.Get() && game->GameScene()->StageScene(); };
    for (int frame = 0; frame < 600 && !replaced(); ++frame) game->Ask("run 0.016");
    ASSERT_TRUE(replaced()) << "the stage was never replaced";
    for (int frame = 0; frame < 10 && game->Phase() != "INITIALIZE"; ++frame)
        game->Ask("run 0.016");
    ASSERT_EQ(game->Phase(), "INITIALIZE");
    // Tapped without any further wait, so that an image still lying over the button would take the
    // touch and leave the phase at INITIALIZE.
    game->Ask("tap StartButton");
    game->Ask("run 0.1");
    EXPECT_EQ(game->Phase(), "READY");
}

// The screen stays covered for at least 1.5 s while the stage is swapped, and is uncovered in
// half the transition's duration.
TEST_F(GameSceneTest, TheFadeCoversTheSwapForAtLeastASecondAndAHalf) {
    Start();
    game->GameScene()->ReloadStage();
    double coveredFrom = -1, uncoveredAt = -1;
    for (int frame = 0; frame < 600 && uncoveredAt < 0; ++frame) {
        game->Ask("run 0.017");
        // Looked up afresh on each pass, because the fade's scene comes and goes and a pointer
        // kept from an earlier frame could outlive its image.
        Engine::UiImage* fade = nullptr;
        auto& scenes = Engine::Runtime::Current().Scenes();
        for (int i = 0; i < scenes.SceneCount(); ++i)
            if (scenes.GetSceneAt(i).Name() == "FadeTransition")
                for (const auto& root : scenes.GetSceneAt(i).RootObjects())
                    if (auto* image = root->GetComponentInChildren<Engine::UiImage>()) fade = image;
        const double now = game->State()["time"].get<double>();
        if (fade && fade->IsEnabled() && fade->color.a > 0.99f && coveredFrom < 0)
            coveredFrom = now;
        // A missing image counts as uncovered too, since the scene may unload before a nearly
        // clear frame is sampled.
        if (coveredFrom >= 0 && (!fade || fade->color.a < 0.01f)) uncoveredAt = now;
    }
    ASSERT_GE(coveredFrom, 0) << "the screen was never covered";
    ASSERT_GE(uncoveredAt, 0) << "the screen was never uncovered";
    // The 1.5 s of cover plus 0.4 s of fading out make 1.9 s. Sampling by frames and the alpha
    // thresholds blur both ends, so 1.85 to 2.2 s is accepted.
    EXPECT_GE(uncoveredAt - coveredFrom, 1.5 + 0.4 - 0.05);
    EXPECT_LE(uncoveredAt - coveredFrom, 1.5 + 0.4 + 0.3);
}

TEST(StartScreenTest, TheHudSpeaksThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "START"}, {"ja", "スタート"}, {"ko", "시작"}};
    for (const auto& [language, start] : cases) {
        SCOPED_TRACE(language);
        Testing::TemporaryFolder data;
        Testing::GameSession game(data.Path(), false, language);
        ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
        // The list is searched here for the button's caption, whereas the tests above look in it
        // for object names such as PauseButton.
        EXPECT_THAT(game.State()["buttons"], ::testing::Contains(start));
    }
}

// A quick set-up still shows the bootstrap scene for 1.7 s; the title then hands over to the game
// scene through the fade.
TEST(StartUpTest, TheBootstrapSceneStaysAtLeastOnePointSevenSeconds) {
    Testing::TemporaryFolder data;
    Testing::GameSession game(data.Path());
    // -1 stands for not seen yet, and it also fails the lower bounds below if a scene never
    // appears.
    double titleAt = -1, fadeAt = -1;
    for (int frame = 0; frame < 600 && fadeAt < 0; ++frame) {
        game.Ask("run 0.016");
        const auto scenes = game.State()["scenes"];
        const double now = game.State()["time"].get<double>();
        const auto has = [&](const char* name) {
            return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
        };
        if (titleAt < 0 && has("Title")) titleAt = now;
        if (fadeAt < 0 && has("FadeTransition")) fadeAt = now;
    }
    EXPECT_GE(titleAt, 1.7);
    EXPECT_LE(titleAt, 1.8) << "the set-up was quick: the title comes right at 1.7 s";
    EXPECT_GE(fadeAt, titleAt);
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 10));
    // An exact list in order: the bootstrap, title and fade scenes must all have unloaded by the
    // time the Start screen is up.
    EXPECT_THAT(game.State()["scenes"], ElementsAre("Game", "S_001"));
}

}  // namespace
