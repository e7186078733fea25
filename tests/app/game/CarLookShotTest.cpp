/*
 * Plays one race through a fixed script of moves and photographs it offscreen along the way.
 * Pictures with an effect are also measured: a world point is projected into the picture and the
 * pixels of the effect's colour around it are counted. The steps depend on each other's timing,
 * because the car is never reset between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/effect/TireSparkEffect.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"
#include "support/engine/OffscreenScreen.h"

using App::Common::GameState;
using App::Game::BaseCar;
using App::Game::StateId;

namespace {

struct Rgb {
    float r, g, b;
};
using ColorTest = std::function<bool(Rgb)>;

// Pixels of `picture` within `radius` window pixels of a world point that pass `test`.
int CountAround(const Engine::Image& picture, const Engine::Camera& camera, glm::vec3 world,
                float radius, const ColorTest& test) {
    // The projected point is in screen pixels from the bottom left; it is scaled to the picture's
    // size and its height is turned over to match rows stored from the top.
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    const glm::vec2 size = Engine::Screen::Current().Size();
    const float cx = screen.x / size.x * picture.width;
    const float cy = (1 - screen.y / size.y) * picture.height;  // rows from the top
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Comparing squares keeps the test to a circle without a square root for each pixel.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            // Rows follow each other without gaps, four bytes a pixel, of which the alpha is not
            // passed on.
            const std::uint8_t* p = picture.pixels.data() + (y * picture.width + x) * 4;
            count += test({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
        }
    }
    return count;
}

// The gap between red and blue is what keeps white and grey out: (1, 1, 1) is bright enough but
// has no gap, while (1, 0.8, 0.2) passes.
const ColorTest kGold = [](Rgb c) { return c.r > 0.85f && c.g > 0.55f && c.r - c.b > 0.3f; };
// Here the upper limit on red does that work, since white would meet both of the other bounds.
const ColorTest kCyan = [](Rgb c) { return c.b > 0.85f && c.g > 0.75f && c.r < 0.8f; };
// The same as gold with a lower bound on green, so a deeper orange such as (1, 0.5, 0.1) counts as
// a spark but not as gold.
const ColorTest kSpark = [](Rgb c) { return c.r > 0.85f && c.g > 0.45f && c.r - c.b > 0.3f; };

// The cars and their effects at moments of a real race, drawn from the race camera: the start,
// a slide, a jump, an item picked up, a dash, a rival knocked away and sparks in a curve. Each
// effect shows its colour where it plays; the pictures go to $TEST_OUTPUT_DIR (or the temporary
// folder) to look at.
TEST(CarLookShotTest, TheCarsAndEffectsAtMomentsOfARace) {
    Testing::RaceRun race;
    auto [window, graphics] = Testing::OpenOffscreenScreen(360, 640);
    auto& stage = race.LoadStage(1);
    App::Game::PlayerCar& player = *stage.Player();
    const auto& cars = stage.Model()->CarList();
    ASSERT_EQ(cars.size(), 3u);
    Engine::Camera* camera = nullptr;
    for (const auto& root : player.Owner().GetScene().RootObjects()) {
        if (auto* c = root->GetComponent<Engine::Camera>()) camera = c;
    }
    ASSERT_NE(camera, nullptr);

    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    const std::filesystem::path out =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    // Taking a picture also advances the race by a frame, so each shot moves the moments after it
    // slightly.
    auto shoot = [&](const std::string& label) {
        race.Rig().Frame();
        graphics->Render();
        Engine::Image picture = window->ReadPixels();
        picture.SavePng((out / fmt::format("car-look-{}.png", label)).string());
        return picture;
    };
    // `body` is a live reference, so `behind` gives the place behind the car at the time of the
    // call, not at the start of the race.
    const Engine::Transform& body = player.RailCar().GetTransform();
    auto behind = [&](float units) { return body.Position() - body.Forward() * units; };

    race.Phase(GameState::INITIALIZE);
    race.Run(1);
    shoot("start");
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
    // Long enough for the jump to finish, so that the pick-up and the dash are pictured with the
    // car back on the road.
    race.Run(1.6);

    // The burst is placed ahead and to the side, away from the car's own body, and is photographed
    // after only 0.05 seconds.
    const glm::vec3 item = body.Position() + body.Forward() * 3.0f + body.Right() * 2.5f;
    Engine::Instantiate("Course/Effects/ItemPickup").GetTransform().SetPosition(item);
    race.Run(0.05);
    EXPECT_GT(CountAround(shoot("pickup"), *camera, item, 30, kGold), 200)
        << "the pick-up bursts gold where the item was";
    player.GetAccelItem();
    race.Run(0.15);
    shoot("dash");
    // The first dash picture is taken 0.15 seconds in; the trail is measured about half a second
    // later, when it has had time to form.
    race.Run(0.5);
    EXPECT_GT(CountAround(shoot("dash-trail"), *camera, behind(2.5f), 30, kCyan), 150)
        << "the dash leaves a cyan trail";
    cars[1]->BrowOff();
    race.Run(0.2);
    shoot("crush");

    bool sparks = false;
    // Where the first sparking curve comes depends on the stage, so the race goes on a step at a
    // time until an effect is active. The limit of 3000 steps and the check for landings keep a
    // stage without sparks from looping on; the assertion below then reports it.
    for (int i = 0; i < 3000 && !sparks && race.Landings().empty(); ++i) {
        race.Steps(1);
        sparks = player.TireSpark()->IsAnyEffectActive();
    }
    ASSERT_TRUE(sparks) << "the stage has a curve that shows sparks";
    // An effect that has just become active may have little to show yet, so the sparks get 0.3
    // seconds to spread before they are counted.
    race.Run(0.3);
    EXPECT_GT(CountAround(shoot("sparks"), *camera, behind(2.0f), 40, kSpark), 40)
        << "sparks fly behind the wheels";
    // The graphics go before the window they draw to.
    graphics.reset();
    window.reset();
}

}  // namespace
