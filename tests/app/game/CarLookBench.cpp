#include <benchmark/benchmark.h>

#include "app/game/car/CarLook.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/effect/ContactShadow.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/AllocationCounter.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;

namespace {

// What the look of three racing cars costs a frame: each car's pose (wheels, body, driver) and
// its shadow's ray and placement, on the game's templates on a straight road.
void CarLookFrame(benchmark::State& state) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack(2000);
    App::Game::BaseCar* cars[] = {&generator.GeneratePlayer(),
                                  &generator.GenerateNPC(App::Game::LaneType::LEFT, 1),
                                  &generator.GenerateNPC(App::Game::LaneType::CENTER, 2)};
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    race.Run(1);  // warm, and every car driving
    App::Game::CarLook* looks[3];
    App::Game::ContactShadow* shadows[3];
    for (int i = 0; i < 3; ++i) {
        const Engine::Transform& body = cars[i]->RailCar().GetTransform();
        looks[i] = body.Find("Look")->Owner().GetComponent<App::Game::CarLook>();
        shadows[i] = body.Find("Shadow")->Owner().GetComponent<App::Game::ContactShadow>();
    }
    std::int64_t frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Testing::AllocationCount();
        for (int i = 0; i < 3; ++i) {
            looks[i]->LateUpdate();
            shadows[i]->LateUpdate();
        }
        allocations += Testing::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocations/frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(CarLookFrame)->Unit(benchmark::kMicrosecond);
