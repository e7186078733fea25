/*
 * Drives one car through a race and checks after each change that its engine loop has started,
 * stopped or been muted to match. The test is one long sequence on a single RaceRun, so each check
 * depends on the state the steps before it left behind. Sources lists the car's audio sources and
 * Playing filters that list, which separates a source that exists from one that is heard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/game/audio/CartAudio.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::StateId;

namespace {

std::vector<Engine::AudioSource*> Sources(const App::Game::PlayerCar& car) {
    std::vector<Engine::AudioSource*> sources;
    car.Owner().GetComponents(sources);
    return sources;
}

// The sources of the car that are playing.
std::vector<Engine::AudioSource*> Playing(const App::Game::PlayerCar& car) {
    std::vector<Engine::AudioSource*> playing;
    for (auto* source : Sources(car)) {
        if (source->IsPlaying()) playing.push_back(source);
    }
    return playing;
}

// The engine loop follows the car: off while it stands, slides or flies, on while it drives on
// the ground, silent at first and full a frame later; muted while the effect volume is 0.
TEST(EngineSoundTest, TheEngineLoopRunsWhileTheCarDrivesOnTheGround) {
    Testing::RaceRun race;
    App::Game::PlayerCar& car = race.StraightTrack(2000).GeneratePlayer();
    race.Run(0.5);
    EXPECT_TRUE(Playing(car).empty()) << "standing still";
    race.Phase(GameState::PLAYING);
    race.Steps(3);
    // An ASSERT, because the next line indexes the first element and would read past the end of an
    // empty list.
    ASSERT_EQ(Playing(car).size(), 1u);
    Engine::AudioSource& loop = *Playing(car)[0];
    EXPECT_TRUE(loop.Loop());
    EXPECT_FLOAT_EQ(loop.Volume(), 1);
    EXPECT_TRUE(car.GetComponent<App::Game::CartAudio>()->StartedSound());
    EXPECT_EQ(car.GetComponent<App::Game::CartAudio>()->EngineSource(), &loop);

    car.MoveLeft();
    race.Steps(3);
    EXPECT_TRUE(Playing(car).empty()) << "sliding";
    race.Steps(30);
    EXPECT_EQ(Playing(car).size(), 1u) << "back after the slide";

    // Ten steps in, the car is still in the air; after 120 in all it has landed and the loop is
    // back.
    car.GetStateMaschine().ChangeState(StateId::JUMP);
    race.Steps(10);
    EXPECT_TRUE(Playing(car).empty()) << "in the air";
    race.Steps(110);
    EXPECT_EQ(Playing(car).size(), 1u) << "landed";
    EXPECT_EQ(Sources(car).size(), 1u) << "each start plays the car's one source again";

    Engine::RunPreferences().SetFloat("orvenna_av_se", 0);
    race.Steps(2);
    // Looked up through Sources, because muting disables the source but leaves it on the car.
    ASSERT_EQ(Sources(car).size(), 1u);
    EXPECT_FALSE(Sources(car)[0]->IsEnabled()) << "muted";
    Engine::RunPreferences().SetFloat("orvenna_av_se", 1);
    race.Steps(2);
    EXPECT_TRUE(Sources(car)[0]->IsEnabled());

    car.SetSpeed(0);
    car.GetStateMaschine().ChangeState(StateId::IDLE);
    race.Steps(2);
    EXPECT_TRUE(Playing(car).empty()) << "stopped";
    EXPECT_EQ(car.GetComponent<App::Game::CartAudio>()->EngineSource(), nullptr);

    // Disposed while the loop is off, so moving again at speed 20 has nothing left to start it.
    car.GetComponent<App::Game::CartAudio>()->DisposeAllStreams();
    car.GetStateMaschine().ChangeState(StateId::MOVE);
    race.Steps(1);
    car.SetSpeed(20);
    race.Steps(3);
    EXPECT_TRUE(Playing(car).empty()) << "without its watches no loop starts";
}

}  // namespace
