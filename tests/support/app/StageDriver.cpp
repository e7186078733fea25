/*
 * Plays a whole stage race with a scripted player and records what happened. Course objects are
 * turned once into marks along the scene's path. Each turn of the main loop then reads the
 * player's state, may put touches on the pad and runs a frame, after which the cars are checked
 * for finishing and stalling and the obstacles for being in view. The lane choice works only on
 * marks, positions and speed, so it can be followed without the engine. The rank is worked out
 * after the loop.
 */
#include "support/app/StageDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/data/game/StageDataRepository.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/course/CourseObjects.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/TouchPad.h"
#include "engine/core/Random.h"
#include "engine/rail/SmoothPath.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "support/app/ControlledRace.h"

namespace Testing {

using App::Game::LaneType;
using App::Game::StateId;

const char* DrivingName(Driving driving) {
    switch (driving) {
        case Driving::Idle: return "idle";
        case Driving::Erratic: return "erratic";
        case Driving::SteerLeft: return "steer left";
        case Driving::SteerRight: return "steer right";
        case Driving::Good: return "good";
    }
    return "?";
}

std::vector<int> ShippedStageIds() {
    // Not used by name, but it must be built first: its set-up hands the shipped stage list to the
    // repository read below.
    RaceRun race;
    std::vector<int> ids;
    for (const auto& stage : App::Data::Game::StageDataRepository::Instance().GetStageDataList()) {
        ids.push_back(stage.Id());
    }
    return ids;
}

namespace {

bool In(const App::Game::BaseCar& car, StateId id) {
    return car.GetStateMaschine().GetCurrentStateId() == id;
}

// Asks for a global state rather than the current one, so a car counts as ended whatever its
// current state is.
bool Ended(const App::Game::BaseCar& car) {
    return car.GetStateMaschine().HasGlobalState(StateId::RACE_END);
}

constexpr double kFrame = 1.0 / 60.0;
const glm::vec2 kFinger{540, 500};

// A course object as the good driver sees it: where along the path, in which lane.
struct Mark {
    float at = 0;
    LaneType lane = LaneType::CENTER;
    bool hazard = false;
    float length = 0;  // along the path; dash lanes are long
    glm::vec3 world{0};
    bool seen = false;  // judged in view a second ahead
};

template <class T>
void Collect(const Engine::Scene& scene, const Engine::SmoothPath& path, bool hazard, float length,
             std::vector<Mark>& marks) {
    std::vector<T*> found;
    for (const auto& root : scene.RootObjects()) root->GetComponentsInChildren(found, true);
    for (T* object : found) {
        const glm::vec3 p = object->GetTransform().Position();
        const float at = path.NearestDistance(p);
        // Up cross tangent gives the sideways axis of the path at that point: with up +y and
        // tangent +z it is +x. An object at x = -3 is then LEFT, while 0 and 3 are both CENTER.
        const glm::vec3 side = glm::normalize(glm::cross(path.UpAt(at), path.TangentAt(at)));
        const float x = glm::dot(p - path.PositionAt(at), side);
        // The mark starts at the near edge, not the centre: a dash lane of length 8 centred at 100
        // spans 96 to 104.
        marks.push_back(
            {at - length / 2, x < -1.5f ? LaneType::LEFT : LaneType::CENTER, hazard, length, p});
    }
}

LaneType Other(LaneType lane) {
    return lane == LaneType::LEFT ? LaneType::CENTER : LaneType::LEFT;
}

// The lane the good driver wants now: away from an obstacle coming up in its lane, else out of
// the way of a car just ahead in its lane (which would hold it to its own speed), else onto a
// boost coming up in the other lane when that lane is clear up to it.
LaneType Wanted(const std::vector<Mark>& marks, const std::vector<Mark>& cars, float at,
                float speed, LaneType lane) {
    // Looks a little over a second ahead plus 6 units, and never less than 17: at speed 20 the
    // reach is 28, at speed 5 it is 17.
    const float reach = std::max(speed, 10.0f) * 1.1f + 6;
    auto hazardIn = [&](LaneType l, float from, float to) {
        return std::any_of(marks.begin(), marks.end(), [&](const Mark& m) {
            // An overlap test, so a long mark still counts when its start is already behind the
            // range.
            return m.hazard && m.lane == l && m.at + m.length >= from && m.at <= to;
        });
    };
    const float from = at - 1;
    if (hazardIn(lane, from, at + reach)) {
        return hazardIn(Other(lane), from, at + reach) ? lane : Other(lane);
    }
    for (const Mark& car : cars) {
        if (car.lane == lane && car.at > at && car.at < at + 12 &&
            !hazardIn(Other(lane), from, at + reach)) {
            return Other(lane);
        }
    }
    const Mark* next = nullptr;
    for (const Mark& m : marks) {
        // Drops boosts that end less than 2 units ahead and those that start beyond the reach. Of
        // the rest the nearest start wins, or the first in the list on a tie.
        if (m.hazard || m.at + m.length < at + 2 || m.at > at + reach) continue;
        if (!next || m.at < next->at) next = &m;
    }
    // The boost's lane must be free to 4 units past its end: up to 108 for a dash lane from 96 to
    // 104. If it is blocked, no farther boost is tried.
    if (next && next->lane != lane && !hazardIn(next->lane, from, next->at + next->length + 4)) {
        return next->lane;
    }
    return lane;
}

}  // namespace

StageOutcome DriveStage(int stageId, std::uint32_t seed, Driving driving, double limit,
                        double stallLimit) {
    ControlledRace game(stageId, seed);
    App::Views::TouchPad& pad = *game.pad;
    App::Game::PlayerCar& player = game.Player();
    const auto& cars = game.stage->Model()->CarList();
    const Engine::Scene& scene = game.stage->Owner().GetScene();
    std::vector<Engine::SmoothPath*> paths;
    for (const auto& root : scene.RootObjects()) root->GetComponentsInChildren(paths, true);
    const Engine::SmoothPath& path = *paths.at(0);
    std::vector<Engine::Camera*> cameras;
    for (const auto& root : scene.RootObjects()) root->GetComponentsInChildren(cameras, true);
    const Engine::Camera& camera = *cameras.at(0);
    const glm::vec2 screen = Engine::Screen::Current().Size();

    std::vector<Mark> marks;
    Collect<App::Game::Obstacle>(scene, path, true, 1, marks);
    Collect<App::Game::AccelItem>(scene, path, false, 1, marks);
    Collect<App::Game::DashBoard>(scene, path, false, 1, marks);
    Collect<App::Game::DashLane>(scene, path, false, 8, marks);

    StageOutcome outcome;
    outcome.pathLength = player.PathLength();
    // These run parallel to the car list, with the player at 0, and are sized once, so the list
    // must keep its size and order during the race. A finish time of -1 means not finished.
    std::vector<double> stopped(cars.size(), 0), finished(cars.size(), -1);
    std::vector<bool> reported(cars.size(), false);
    Engine::Random choices(seed * 7919u + static_cast<std::uint32_t>(driving));
    double t = 0, nextAction = 0.5, stickUntil = -1;
    bool holding = false;

    auto tap = [&] {
        pad.OnTouchBegan(kFinger);
        pad.OnTouchEnd(kFinger);
        pad.OnTap(kFinger);
        ++outcome.taps;
    };
    auto frame = [&](double seconds) {
        game.race.Rig().Frame(seconds);
        t += seconds;
        if (outcome.landingTime == 0 && !game.race.Landings().empty()) outcome.landingTime = t;
        // A hazard a second ahead of the player must be on the screen, in front of the camera.
        const float at = player.LanePosition();
        for (Mark& m : marks) {
            // Speed is in path units a second, so at speed 20 an obstacle at 100 is judged once
            // the player reaches 80. Each is judged once, and none after the player has ended.
            if (!m.hazard || m.seen || m.at - at > player.Speed() || Ended(player)) continue;
            const glm::vec3 p = camera.WorldToScreenPoint(m.world);
            m.seen = true;
            // A z of 0 or less is behind the camera, where x and y could still fall inside the
            // screen.
            if (p.z <= 0 || p.x < 0 || p.x > screen.x || p.y < 0 || p.y > screen.y) {
                outcome.unseenHazards.push_back(m.at);
            }
        }
        // Must come before the loop below sets finished[0], so that it runs only in the frame
        // where the player ends. The lead is negative when a computer car is farther along.
        if (finished[0] < 0 && Ended(player)) {
            float best = 0;
            for (std::size_t i = 1; i < cars.size(); ++i) {
                best = std::max(best, cars[i]->LanePosition());
            }
            outcome.lead = at - best;
        }
        for (std::size_t i = 0; i < cars.size(); ++i) {
            App::Game::BaseCar& car = *cars[i];
            if (finished[i] < 0 && Ended(car)) finished[i] = t;
            // A frame that fails one of these tests puts the count back to 0, so only unbroken
            // standing adds up to a stall.
            const bool still = finished[i] < 0 && car.OnRail() && std::fabs(car.Speed()) < 0.5f &&
                               !In(car, StateId::CRUSH) && !In(car, StateId::IDLE);
            stopped[i] = still ? stopped[i] + seconds : 0;
            if (stopped[i] > stallLimit && !reported[i]) {
                reported[i] = true;
                outcome.stalls.push_back({static_cast<int>(i), car.LanePosition(), t});
            }
        }
    };

    while (t < limit) {
        const bool flying = game.race.GoalJumpStarts() > 0;
        const bool landed = !game.race.Landings().empty();
        if (landed &&
            std::all_of(finished.begin(), finished.end(), [](double f) { return f >= 0; }))
            break;
        if (!flying && !Ended(player)) {
            const bool free = In(player, StateId::MOVE) || In(player, StateId::DASH);
            if (driving == Driving::Good && free) {
                const LaneType lane = player.GetLaneType();
                std::vector<Mark> others;
                for (std::size_t i = 1; i < cars.size(); ++i) {
                    others.push_back({cars[i]->LanePosition(), cars[i]->GetLaneType()});
                }
                if (Wanted(marks, others, player.LanePosition(), player.Speed(), lane) != lane) {
                    tap();
                }
            } else if (driving == Driving::Erratic && t >= nextAction) {
                const float roll = choices.Range(0.0f, 1.0f);
                // Four in ten rolls tap, and two in ten each swipe left, right and up: 0.7 swipes
                // right.
                if (roll < 0.4f) {
                    tap();
                } else {
                    const glm::vec2 by = roll < 0.6f   ? glm::vec2(-300, 0)
                                         : roll < 0.8f ? glm::vec2(300, 0)
                                                       : glm::vec2(0, 300);
                    game.Swipe(kFinger, by, 0.05);
                    // The swipe does not go through the frame lambda, so the clock is moved on by
                    // hand and the stall and view checks do not run for it.
                    t += 0.15;
                }
                nextAction = t + choices.Range(0.15f, 0.8f);
            }
        } else if (flying && !landed) {
            const bool steer = driving == Driving::SteerLeft || driving == Driving::SteerRight;
            // Pressed once and left down, so the stick stays over for the whole flight; the finger
            // is lifted after the loop.
            if (steer && !holding) {
                const float x = driving == Driving::SteerLeft ? -125.0f : 125.0f;
                pad.OnTouchBegan(kFinger);
                pad.OnTouchUpdate(kFinger + glm::vec2(x, 0));
                holding = true;
            } else if (driving == Driving::Erratic && t >= stickUntil) {
                if (holding) pad.OnTouchEnd(kFinger);
                pad.OnTouchBegan(kFinger);
                pad.OnTouchUpdate(kFinger + glm::vec2(choices.Range(-125.0f, 125.0f),
                                                      choices.Range(-125.0f, 125.0f)));
                holding = true;
                stickUntil = t + choices.Range(0.1f, 0.6f);
            }
        }
        frame(kFrame);
    }
    if (holding) pad.OnTouchEnd(kFinger);

    outcome.landed = !game.race.Landings().empty();
    if (outcome.landed) outcome.points = game.race.Landings().front();
    outcome.finishTime = finished[0];
    outcome.rank = finished[0] < 0 ? 0 : 1;
    for (std::size_t i = 1; i < cars.size(); ++i) {
        // With the player at 40.0 s and the others at 39.5 and 41.0, the rank is 2. Cars that end
        // in the same frame have equal times, so RaceRank decides between them.
        if (finished[i] >= 0 && finished[i] < finished[0]) ++outcome.rank;
        if (finished[i] == finished[0] && cars[i]->RaceRank() < player.RaceRank()) ++outcome.rank;
    }
    for (double f : finished) outcome.carsFinished.push_back(f >= 0);
    outcome.errors = game.race.Rig().Errors();
    return outcome;
}

}  // namespace Testing
