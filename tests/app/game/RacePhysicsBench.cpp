#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/assets/Instantiate.h"
#include "support/AllocationCounter.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;

namespace {

// Three real cars (the game's templates, with their body, sensor and contact rules) racing a
// straight road of `length` units past 300 trigger boxes a unit thick, one every two units in a
// lane, that act on nothing: the cost of the physics step of a race.
void RaceStep(benchmark::State& state) {
    Testing::RaceRun race;
    const float length = 700;
    auto& generator = race.StraightTrack(length);
    for (int i = 0; i < 300; ++i) {
        const std::string name = fmt::format("Test/Trigger{}", i);
        race.Content().Write(name + ".json",
                             fmt::format(R"({{"name": "Trigger", "transform": {{"localPosition":
                                 [{}, 1, {}]}}, "components": [{{"type": "BoxCollider",
                                 "size": [2, 2, 1], "isTrigger": true}}]}})",
                                         -3.0f * static_cast<float>(i % 2), 20 + 2 * i));
        Engine::Instantiate(name);
    }
    App::Game::BaseCar* cars[] = {&generator.GeneratePlayer(),
                                  &generator.GenerateNPC(App::Game::LaneType::LEFT, 1),
                                  &generator.GenerateNPC(App::Game::LaneType::CENTER, 2)};
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    race.Steps(100);  // warm: pairs, manifolds and lists at working size
    std::int64_t steps = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (cars[0]->LanePosition() > length - 60) {
            state.PauseTiming();
            for (auto* car : cars)
                car->SetPosition(10 + car->LanePosition() - cars[0]->LanePosition());
            race.Steps(5);
            state.ResumeTiming();
        }
        const std::uint64_t before = Testing::AllocationCount();
        // One frame of one physics step: the cars' states and rail, the simulation, the
        // contacts, and the frame's other hooks.
        race.Rig().Frame(0.02);
        allocations += Testing::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocations/step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
}

}  // namespace

BENCHMARK(RaceStep)->Unit(benchmark::kMicrosecond);
