/*
 * Checks how racing cars look by reading the scene and not pixels: the paint on the model, the
 * shadow on the road and the pose of the model root. Small helpers reach these objects through the
 * rail car's "Look" and "Shadow" children and return plain values that the tests compare. The
 * paint and shadow tests run on a real stage, while the pose test gives each state a new race on a
 * straight track, so that curves and earlier states cannot affect it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/game/car/CarLook.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/effect/ContactShadow.h"
#include "app/game/layout/RaceLayers.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::BaseCar;
using App::Game::CarLook;
using App::Game::ContactShadow;
using App::Game::PlayerCar;
using App::Game::StateId;

namespace {

// Nothing is checked on the way, so the car must have its "Look" child with a CarLook on it. The
// reference is good only as long as the car's objects exist.
CarLook& LookOf(const BaseCar& car) {
    return *car.RailCar().GetTransform().Find("Look")->Owner().GetComponent<CarLook>();
}

// The colour drawn on the painted parts of a car's model: the renderers that its model
// renderer recoloured.
Engine::Color PaintOf(const BaseCar& car) {
    auto* model = LookOf(car).Owner().GetComponent<Engine::ModelRenderer>();
    std::vector<Engine::MeshRenderer*> renderers;
    model->Instance()->GetComponentsInChildren<Engine::MeshRenderer>(renderers, true);
    for (const auto* renderer : renderers) {
        // A painted part is known by the "Color" entry in its property block, and the first one
        // found speaks for the whole car. Without any, the function records a failure and still
        // returns a colour, because ASSERT macros cannot be used in a function that returns a
        // value.
        if (renderer->PropertyBlock().Has("Color"))
            return renderer->PropertyBlock().GetColor("Color");
    }
    ADD_FAILURE() << car.Owner().Name() << " has no painted part";
    return Engine::Color::Clear();
}

// The plain distance in red, green and blue, without alpha. Against the 0.3 the paint test asks
// for, (1, 0, 0) and (0.8, 0, 0) are only 0.2 apart and would count as too alike.
float Distance(Engine::Color a, Engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The three cars of a real stage wear three clearly different paints, and a second race gives
// each computer car the paint it had in the first.
TEST(CarLookTest, EachCarWearsItsOwnPaint) {
    std::vector<Engine::Color> first;
    // The RaceRun lives inside the loop, so the first race is torn down completely before the
    // second starts and only `first` is carried over.
    for (int round = 0; round < 2; ++round) {
        Testing::RaceRun race;
        auto& stage = race.LoadStage(1);
        race.Run(0.1);
        const auto& cars = stage.Model()->CarList();
        ASSERT_EQ(cars.size(), 3u);
        std::vector<Engine::Color> paints;
        for (const auto& car : cars) paints.push_back(PaintOf(*car));
        for (std::size_t i = 0; i < paints.size(); ++i) {
            for (std::size_t j = i + 1; j < paints.size(); ++j) {
                EXPECT_GT(Distance(paints[i], paints[j]), 0.3f) << "cars " << i << " and " << j;
            }
        }
        // The computer cars are at 1 and 2 in the list and take paints 0 and 1 by their place.
        EXPECT_EQ(LookOf(*cars[1]).PaintIndex(), 0);
        EXPECT_EQ(LookOf(*cars[2]).PaintIndex(), 1);
        if (round == 0) {
            first = paints;
        } else {
            // The colours must be exactly equal, with no tolerance, and the comparison takes in
            // the player's car at index 0 as well.
            EXPECT_EQ(paints, first) << "the same paint for the same place";
        }
    }
}

// Like LookOf, this expects the child and its component to be there.
ContactShadow& ShadowOf(const BaseCar& car) {
    return *car.RailCar().GetTransform().Find("Shadow")->Owner().GetComponent<ContactShadow>();
}

// Checks that the car's shadow shows, lies on the road (just over its surface) and sits straight
// below the body; returns how far it stands above the road.
void ExpectOnTheRoadUnder(const BaseCar& car, const std::string& when) {
    // A failed ASSERT leaves only this helper, so the calling loop still goes on to the other
    // cars.
    const ContactShadow& shadow = ShadowOf(car);
    ASSERT_TRUE(shadow.IsShowing()) << car.Owner().Name() << " " << when;
    const glm::vec3 at = shadow.GetTransform().Position();
    const glm::vec3 body = car.RailCar().GetTransform().Position();
    // Only x and z are compared, as the height differs by design; the next check asks for the body
    // to be at least 1.3 above the shadow.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(body.x, body.z)), 0.05f)
        << car.Owner().Name() << " " << when << ": under the body";
    EXPECT_LT(at.y, body.y - 1.3f) << car.Owner().Name() << " " << when;
    Engine::RaycastHit hit;
    // The ray starts half a unit above the shadow and is one unit long, so it finds the road
    // whether the shadow lies a little over or a little under it. The hit distance then tells
    // which.
    ASSERT_TRUE(Engine::PhysicsWorld::Current().Raycast(at + glm::vec3(0, 0.5f, 0), {0, -1, 0}, hit,
                                                        1, App::Game::RaceLayers::kGroundRayMask,
                                                        Engine::QueryTriggers::Ignore))
        << car.Owner().Name() << " " << when << ": nothing below the shadow";
    // The road, or a course object lying on it (a dash board).
    EXPECT_THAT(hit.collider->Owner().Layer(),
                ::testing::AnyOf(App::Game::RaceLayers::kRoad, App::Game::RaceLayers::kCourse))
        << car.Owner().Name() << " " << when;
    // Half a unit of that distance is the raised start, so 0.55 means the shadow floats 0.05 over
    // the surface; anything from 0.02 to 0.08 is accepted.
    EXPECT_NEAR(hit.distance, 0.55f, 0.03f) << car.Owner().Name() << " " << when;
    // Flat on the road.
    EXPECT_GT(glm::dot(shadow.GetTransform().Up(), hit.normal), 0.99f)
        << car.Owner().Name() << " " << when;
}

// Through a real race, curves, climbs and a player's jump included, each car's shadow lies on
// the road under it; in the air it stays on the road, smaller and fainter.
TEST(CarLookTest, EachShadowLiesOnTheRoadUnderItsCar) {
    Testing::RaceRun race;
    auto& stage = race.LoadStage(1);
    PlayerCar& player = *stage.Player();
    const auto& cars = stage.Model()->CarList();
    race.Phase(GameState::INITIALIZE);
    race.Run(0.5);
    for (const auto& car : cars) ExpectOnTheRoadUnder(*car, "at the start");
    // Taken while the car stands on the road, as the measure for the shrunken shadow during the
    // jump.
    const float restScale = ShadowOf(player).GetTransform().LossyScale().x;
    race.Phase(GameState::PLAYING);
    int checks = 0;
    bool jumped = false;
    for (int step = 1; step <= 2000 && player.OnRail(); ++step) {
        race.Steps(1);
        // Checking every 25th step also means the step numbers tested further down must be
        // multiples of 25, or their blocks would never be reached: 300 and 325 are.
        if (step % 25 != 0) continue;
        for (const auto& car : cars) {
            // A car that has left the rail is skipped, since its shadow need not lie under it any
            // more.
            if (car->OnRail()) ExpectOnTheRoadUnder(*car, "at step " + std::to_string(step));
        }
        ++checks;
        // The jump is requested after this step's shadow checks and looked at 25 steps later, when
        // the body is well up. The general check at step 325 has already shown that the shadow is
        // still on the road.
        if (step == 300) player.GetStateMaschine().ChangeState(StateId::JUMP);
        if (step == 325) {
            ASSERT_EQ(player.GetStateMaschine().GetCurrentStateId(), StateId::JUMP);
            const ContactShadow& shadow = ShadowOf(player);
            EXPECT_GT(shadow.Lift(), 2) << "the body is in the air";
            EXPECT_LT(shadow.GetTransform().LossyScale().x, restScale * 0.95f);
            auto* renderer = shadow.Owner().GetComponent<Engine::MeshRenderer>();
            // The drawn alpha must fall below 80 percent of the shadow's full opacity.
            EXPECT_LT(renderer->PropertyBlock().GetColor("Color").a, shadow.Opacity() * 0.8f);
            jumped = true;
        }
    }
    // The loop can end early when the player leaves the rail. These two checks make sure that it
    // got past the jump and through at least 21 rounds, and did not pass for want of anything to
    // check.
    EXPECT_TRUE(jumped);
    EXPECT_GT(checks, 20);
}

// The model root's pose under the Look object, read from its transform.
struct Posed {
    // The three directions are the model's own axes seen from its parent. At rest they are (1, 0,
    // 0), (0, 1, 0) and (0, 0, 1), so a single component shows a turn, a lean or a lift of the
    // nose.
    glm::vec3 right, up, forward, scale, position;
    float wheelLift, wheelSpin;
};

Posed Read(const BaseCar& car) {
    // Everything is read in local space, so the car's place and heading on the road do not enter
    // the pose.
    auto* model = LookOf(car).Owner().GetComponent<Engine::ModelRenderer>();
    const Engine::Transform& root = model->Instance()->GetTransform();
    // The first wheel stands for all of them.
    const Engine::Transform& wheel = *root.Find(CarLook::kWheels[0]);
    const glm::quat r = root.LocalRotation();
    // A roll by an angle about x takes (0, 0, 1) to (0, -sin, cos), and atan2(-y, z) turns that
    // back into the angle. A quarter turn gives (0, -1, 0) and so pi / 2. The result starts over
    // after each full turn, so it shows that a wheel has turned but not how often.
    const glm::vec3 spun = wheel.LocalRotation() * glm::vec3(0, 0, 1);
    return {r * glm::vec3(1, 0, 0),     r * glm::vec3(0, 1, 0), r * glm::vec3(0, 0, 1),
            root.LocalScale(),          root.LocalPosition(),   wheel.LocalPosition().y,
            std::atan2(-spun.y, spun.z)};
}

// The bounds are loose enough for a car that is driving: 0.998 allows a tilt of about 3.6 degrees,
// and the height may move by 0.08, which leaves room for the bounce that the first case looks for.
void ExpectAtRest(const Posed& pose, const std::string& when) {
    EXPECT_GT(pose.up.y, 0.998f) << when << ": upright";
    EXPECT_GT(pose.forward.z, 0.998f) << when << ": straight";
    EXPECT_NEAR(pose.scale.y, 1, 0.03f) << when;
    EXPECT_NEAR(pose.scale.x, 1, 0.03f) << when;
    EXPECT_LT(std::fabs(pose.position.y), 0.08f) << when;
}

// What each state of the car does to its model, and that each returns to the rest pose once
// the car drives on: one race a state, the car's own operations making the request.
TEST(CarLookTest, EachStatePosesTheModel) {
    struct Case {
        const char* state;
        std::function<void(Testing::RaceRun&, PlayerCar&)> request;
        double after;  // seconds from the request to the look
        // What arrives here as `rest` is the pose of the car driving just before the request, not
        // the idle one, so that differences show the state's own effect.
        std::function<void(const Posed& rest, const Posed& pose)> expect;
    } cases[] = {
        {"move: the wheels roll and the body bounces", [](Testing::RaceRun&, PlayerCar&) {}, 0.1,
         [](const Posed& rest, const Posed& pose) {
             EXPECT_GT(std::fabs(pose.wheelSpin - rest.wheelSpin), 0.1f);
             EXPECT_GT(std::fabs(pose.position.y - rest.position.y), 0.005f);
         }},
        {"slide left: the nose turns and the body leans left",
         [](Testing::RaceRun&, PlayerCar& car) { car.MoveLeft(); }, 0.2,
         [](const Posed&, const Posed& pose) {
             // The nose to the left makes the forward axis negative in x, and the right side
             // rising above the left is a lean to the left. Sliding right reverses both signs.
             EXPECT_LT(pose.forward.x, -0.1f);
             EXPECT_GT(pose.right.y, 0.05f);
         }},
        {"slide right: the nose turns and the body leans right",
         [](Testing::RaceRun& race, PlayerCar& car) {
             // Going left first gives the car a lane to come back from, and the second in between
             // lets that slide finish. The time to the look counts from MoveRight, because this
             // run is part of the request.
             car.MoveLeft();
             race.Run(1);
             car.MoveRight();
         },
         0.2,
         [](const Posed&, const Posed& pose) {
             EXPECT_GT(pose.forward.x, 0.1f);
             EXPECT_LT(pose.right.y, -0.05f);
         }},
        {"dash: the nose lifts", [](Testing::RaceRun&, PlayerCar& car) { car.GetAccelItem(); },
         0.25, [](const Posed&, const Posed& pose) { EXPECT_GT(pose.forward.y, 0.08f); }},
        {"jump: stretched, wheels tucked",
         [](Testing::RaceRun&, PlayerCar& car) {
             car.GetStateMaschine().ChangeState(StateId::JUMP);
         },
         0.35,
         [](const Posed& rest, const Posed& pose) {
             EXPECT_GT(pose.scale.y, 1.04f);
             EXPECT_LT(pose.scale.x, 0.98f);
             // Measured against the driving pose, since the wheel's own height on the model is not
             // zero.
             EXPECT_GT(pose.wheelLift - rest.wheelLift, CarLook::kTuckLift * 0.8f);
         }},
        {"crush, knocked away: it tumbles",
         [](Testing::RaceRun&, PlayerCar& car) { car.BrowOff(); }, 0.2,
         [](const Posed&, const Posed& pose) {
             // An up axis below 0.5 means tipped by more than 60 degrees. The right axis staying
             // level shows that the car turns over lengthwise.
             EXPECT_LT(pose.up.y, 0.5f);
             EXPECT_LT(std::fabs(pose.right.y), 0.05f) << "over its nose or tail, not its side";
         }},
        {"crush, tackled from the side: it spins",
         [](Testing::RaceRun&, PlayerCar& car) {
             // The flag is set before the state changes, so it is already there when the crush
             // begins. The last case enters the same state without it and gets the flattened look
             // instead.
             car.SetAnimationBoolean("Right", true);
             car.GetStateMaschine().ChangeState(StateId::CRUSH);
         },
         0.15,
         [](const Posed&, const Posed& pose) {
             EXPECT_LT(pose.forward.z, 0.5f) << "turned by more than 60 degrees";
             EXPECT_GT(pose.up.y, 0.99f) << "upright while it spins";
         }},
        {"crush, neither: it flattens",
         [](Testing::RaceRun&, PlayerCar& car) {
             car.GetStateMaschine().ChangeState(StateId::CRUSH);
         },
         0.2,
         [](const Posed&, const Posed& pose) {
             EXPECT_LT(pose.scale.y, 0.6f);
             EXPECT_GT(pose.scale.x, 1.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Testing::RaceRun race;
        PlayerCar& car = race.StraightTrack(600).GeneratePlayer();
        // Two steps bring the new car into its idle state and give the look a chance to pose the
        // model before it is read.
        race.Steps(2);
        ASSERT_EQ(car.GetStateMaschine().GetCurrentStateId(), StateId::IDLE);
        const Posed rest = Read(car);
        ExpectAtRest(rest, "idle");
        race.Phase(GameState::PLAYING);
        // The car must be driving before the request, because each look is compared with that
        // pose.
        race.Run(0.6);
        const Posed driving = Read(car);
        c.request(race, car);
        race.Run(c.after);
        c.expect(driving, Read(car));
        // No further request is made: the state has to end by itself within this time and hand the
        // car back to MOVE, even after a crush. Only then is the rest pose checked, so a pose left
        // over from the state would show.
        race.Run(2.5);
        ASSERT_EQ(car.GetStateMaschine().GetCurrentStateId(), StateId::MOVE);
        ExpectAtRest(Read(car), "driving on");
    }
}

}  // namespace
