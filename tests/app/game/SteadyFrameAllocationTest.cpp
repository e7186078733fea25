#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game/audio/CartAudio.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/effect/TireSparkEffect.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::StateId;

namespace {

// A race under way on a long straight track: the player and a computer car beside it. The
// computer car is marked as through the goal so that it keeps its lane unless told.
struct Racing {
    Testing::RaceRun race;
    App::Game::PlayerCar* player = nullptr;
    App::Game::NPCCar* npc = nullptr;

    Racing() {
        auto& generator = race.StraightTrack(4000);
        player = &generator.GeneratePlayer();
        npc = &generator.GenerateNPC(App::Game::LaneType::LEFT, 1);
        race.Steps(2);
        race.Phase(GameState::PLAYING);
        race.Steps(60);
        npc->GetStateMaschine().AddGlobalState(StateId::RACE_END);
    }
};

// Something that happens to cars again and again in a race: it makes it happen and runs the
// race on until it is over.
struct Event {
    const char* name;
    std::function<void(Racing&)> run;
};

auto Enter(StateId state, int steps) {
    return [state, steps](Racing& r) {
        r.npc->GetStateMaschine().ChangeState(state);
        r.race.Steps(steps);
    };
}

// Each event once to warm up, then again measured: the frames in which it happens and those
// that follow allocate nothing.
TEST(SteadyFrameAllocationTest, RepeatedCarEventsAllocateNothingOnceWarm) {
    const Event events[] = {
        {"a computer car dashes, with its burst", Enter(StateId::DASH, 70)},
        {"a computer car jumps", Enter(StateId::JUMP, 130)},
        {"a computer car crashes and starts again", Enter(StateId::CRUSH, 40)},
        {"a computer car slides a lane over and back, gliding each time",
         [](Racing& r) {
             const auto x = [&r] { return r.npc->RailCar().GetTransform().LocalPosition().x; };
             r.npc->MoveRight();
             r.race.Steps(40);
             EXPECT_NEAR(x(), 0.0f, 1e-3f);
             r.npc->MoveLeft();
             r.race.Steps(40);
             EXPECT_NEAR(x(), -App::Game::BaseCar::kLaneX, 1e-3f);
         }},
        {"the player dashes, with its vibration and sound cue",
         [](Racing& r) {
             r.player->GetStateMaschine().ChangeState(StateId::DASH);
             r.race.Steps(70);
         }},
        {"the player stops and drives on: the engine loop ends and plays again",
         [](Racing& r) {
             auto* audio = r.player->GetComponent<App::Game::CartAudio>();
             r.player->SetSpeed(0);
             r.race.Steps(3);
             EXPECT_FALSE(audio->StartedSound());
             r.player->SetSpeed(15);
             r.race.Steps(10);
             EXPECT_TRUE(audio->StartedSound());
         }},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        Racing racing;
        for (int round = 0; round < 2; ++round) {
            const std::uint64_t made = Testing::AllocationsDuring([&] { event.run(racing); });
            if (round == 1) EXPECT_EQ(made, 0u);
        }
    }
}

// Sparks are shown by curves, so a car may first show them deep in a race: that first showing
// allocates nothing either.
TEST(SteadyFrameAllocationTest, ATireSparksFirstShowingAllocatesNothing) {
    Racing racing;
    App::Game::TireSparkEffect* sparks = racing.npc->TireSpark();
    ASSERT_NE(sparks, nullptr);
    ASSERT_FALSE(sparks->IsAnyEffectActive());
    const std::uint64_t made = Testing::AllocationsDuring([&] {
        sparks->ShowEffect();
        racing.race.Steps(5);
        EXPECT_TRUE(sparks->IsAnyEffectActive());
        sparks->HideEffect();
        racing.race.Steps(5);
    });
    EXPECT_EQ(made, 0u);
}

}  // namespace
