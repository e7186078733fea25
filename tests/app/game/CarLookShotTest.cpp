#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/effect/TireSparkEffect.h"
#include "app/game/effect/ContactShadow.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::BaseCar;
using App::Game::StateId;

namespace {

// The cars and their effects at moments of a real race, drawn from the race camera into
// $TEST_OUTPUT_DIR (or the temporary folder) to look at: the start, a slide, a jump, a rival
// knocked away, a dash and an item picked up.
TEST(CarLookShotTest, TheCarsAndEffectsAtMomentsOfARace) {
    Testing::RaceRun race;
    std::string error;
    Engine::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.offscreen = true;
    auto window = Engine::Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    auto graphics = std::make_unique<Engine::Graphics>(*window);
    auto& stage = race.LoadStage(1);
    App::Game::PlayerCar& player = *stage.Player();
    const auto& cars = stage.Model()->CarList();
    ASSERT_EQ(cars.size(), 3u);

    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    const std::filesystem::path out =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    auto shoot = [&](const std::string& label) {
        race.Rig().Frame();
        graphics->Render();
        window->ReadPixels().SavePng((out / fmt::format("car-look-{}.png", label)).string());
    };

    race.Phase(GameState::INITIALIZE);
    race.Run(1);
    shoot("start");
    for (const auto& car : cars) {
        auto* shadow = car->RailCar().GetTransform().Find("Shadow");
        auto* cs = shadow->Owner().GetComponent<App::Game::ContactShadow>();
        auto p = shadow->Position();
        auto b = car->RailCar().GetTransform().Position();
        fmt::print("shadow {} lift {} at {} {} {} body {} {} {} scale {}\n", cs->IsShowing(), cs->Lift(), p.x, p.y, p.z, b.x, b.y, b.z, shadow->LossyScale().x);
    }
    race.Phase(GameState::PLAYING);
    race.Run(1.5);
    player.MoveLeft();
    race.Run(0.2);
    shoot("slide");
    race.Run(1);
    player.GetStateMaschine().ChangeState(StateId::JUMP);
    race.Run(0.08);
    shoot("jump-takeoff");
    race.Run(0.45);
    shoot("jump-air");
    race.Run(1.6);
    Engine::SceneObject& pickup = Engine::Instantiate("Course/Effects/ItemPickup");
    pickup.GetTransform().SetPosition(player.RailCar().GetTransform().Position() +
                                      player.GetTransform().Forward() * 3.0f +
                                      player.GetTransform().Right() * 2.5f);
    race.Run(0.05);
    for (auto* ps : {"Flash", "Stars", "Sparkles"}) {
        auto* t = pickup.GetTransform().Find(ps);
        fmt::print("pickup {} {} at {} {} {}\n", ps, t->Owner().GetComponent<Engine::ParticleSystem>()->ParticleCount(), t->Position().x, t->Position().y, t->Position().z);
    }
    shoot("pickup");
    player.GetAccelItem();
    race.Run(0.15);
    shoot("dash");
    race.Run(0.5);
    shoot("dash-trail");
    BaseCar& rival = *cars[1].Get();
    rival.BrowOff();
    race.Run(0.2);
    shoot("crush");
    bool sparks = false;
    for (int i = 0; i < 3000 && !sparks && race.Landings().empty(); ++i) {
        race.Steps(1);
        sparks = player.TireSpark()->IsAnyEffectActive();
    }
    EXPECT_TRUE(sparks) << "the stage has a curve that shows sparks";
    race.Run(0.3);
    shoot("sparks");
    graphics.reset();
    window.reset();
}

}  // namespace
