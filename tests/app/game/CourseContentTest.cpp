#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/data/game/StageDataRepository.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/course/CourseObjects.h"
#include "app/game/goal/Goal.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rail/SmoothPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"
#include "support/app/StageDriver.h"

namespace {

template <class T>
std::vector<T*> All(const Engine::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.RootObjects()) root->GetComponentsInChildren(found, true);
    return found;
}

// The rules the game's own rules would otherwise break a race on, checked on every stage: a
// stopped car only moves again downhill, so obstacles stand on descents; the goal lies on a
// gentle rise with the path going on past it, too big a trigger to jump over; and the landing
// field reaches past every flight, its panels raised and spaced wider than a car.
TEST(CourseContentTest, EveryStageKeepsTheRulesThatLetARaceEnd) {
    for (int stageId : Testing::ShippedStageIds()) {
        SCOPED_TRACE(stageId);
        Testing::RaceRun race;
        auto& stage = race.LoadStage(stageId);
        const Engine::Scene& scene = stage.Owner().GetScene();
        const Engine::SmoothPath& path = *All<Engine::SmoothPath>(scene).at(0);

        for (auto* obstacle : All<App::Game::Obstacle>(scene)) {
            const float d = path.NearestDistance(obstacle->GetTransform().Position());
            for (float around : {-4.0f, 0.0f, 4.0f}) {
                EXPECT_LT(path.TangentAt(d + around).y, -0.15f)
                    << obstacle->Owner().Name() << " is not on a descent";
            }
        }

        App::Game::Goal& goal = stage.GoalLine();
        const float at = path.NearestDistance(goal.GetTransform().Position());
        const float rise = std::asin(path.TangentAt(at).y) * 57.29578f;
        EXPECT_GE(rise, 0);
        EXPECT_LE(rise, 5.01f);
        EXPECT_GT(path.PathLength() - at, 20) << "the path goes on past the goal";
        const glm::vec3 size = goal.GetComponent<Engine::BoxCollider>()->Size();
        EXPECT_GE(size.x, 14) << "wider than both lanes";
        EXPECT_GE(size.y, 12) << "taller than a jump (4.5) over the body";

        auto* area = All<App::Game::GoalJumpLandingArea>(scene).at(0);
        const glm::vec3 areaSize = area->GetComponent<Engine::BoxCollider>()->Size();
        const Engine::Transform& ramp = goal.GetTransform();
        const glm::vec3 areaAt =
            ramp.Parent()->InverseTransformPoint(area->GetTransform().Position());
        const glm::vec3 goalAt = ramp.LocalPosition();
        const glm::vec3 rampEnd = ramp.Parent()->Find("RoadEnd")->LocalPosition();
        EXPECT_NEAR(rampEnd.y - (areaAt.y + areaSize.y / 2), 20, 1) << "20 below the ramp";
        EXPECT_GT(areaAt.z + areaSize.z / 2 - goalAt.z, 731) << "past the longest flight";
        EXPECT_GT(areaSize.x / 2, 264 + 3) << "past the widest flight";

        auto panels = All<App::Game::PointPanel>(scene);
        ASSERT_GE(panels.size(), 50u);
        const float areaTop = area->GetTransform().Position().y + areaSize.y / 2;
        for (auto* panel : panels) {
            const auto* box = panel->GetComponent<Engine::BoxCollider>();
            const float top = panel->GetTransform().Position().y + box->Size().y / 2;
            EXPECT_NEAR(top - areaTop, 1.5f, 1e-3);
        }
        // Neighbours: the gap between two panels' edges is wider than a body (2).
        const auto* a = panels[0];
        float nearest = 1e9f;
        for (auto* b : panels) {
            if (b == a) continue;
            nearest = std::min(
                nearest, glm::length(b->GetTransform().Position() - a->GetTransform().Position()));
        }
        EXPECT_GT(nearest - a->GetComponent<Engine::BoxCollider>()->Size().x, 2);
    }
}

// A car that another runs into from behind stops dead and only starts again downhill: past the
// start straight, every stretch of road up to the goal ramp falls, so that no car is stranded.
TEST(CourseContentTest, PastTheStartTheRoadFallsAllTheWayToTheGoalRamp) {
    for (int stageId : Testing::ShippedStageIds()) {
        SCOPED_TRACE(stageId);
        Testing::RaceRun race;
        auto& stage = race.LoadStage(stageId);
        const Engine::SmoothPath& path = *All<Engine::SmoothPath>(stage.Owner().GetScene()).at(0);
        const float goal = path.NearestDistance(stage.GoalLine().GetTransform().Position());
        float level = 0;  // the last distance at which the road is level or rising
        for (float d = 0; d < goal - 26; d += 0.5f) {
            if (path.TangentAt(d).y > -0.1f) level = d;
        }
        EXPECT_LT(level, 100) << "level road at " << level;
    }
}

// The stage list holds the default order's stages 1 to 8 and the stages 100 to 108, each with a
// short name of its own (as stored: loading renames them by id), its scene and a theme, and
// both themes are raced.
TEST(CourseContentTest, TheStageListNamesEveryStageWithItsSceneAndTheme) {
    Testing::RaceRun race;
    std::vector<int> ids;
    std::set<App::Data::Game::StageTheme> themes;
    for (const auto& entry : App::Data::Game::StageDataRepository::Instance().GetStageDataList()) {
        ids.push_back(entry.Id());
        EXPECT_EQ(entry.SceneName(), fmt::format("S_{:03d}", entry.Id()));
        themes.insert(entry.Theme());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 100, 101, 102, 103, 104, 105, 106, 107,
                                     108}));
    EXPECT_EQ(themes.size(), 2u);

    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    std::ifstream file(build / "assets" / "Data" / "StageSceneList.json");
    const auto stored = nlohmann::json::parse(file);
    std::set<std::string> names;
    for (const auto& entry : stored["components"][0]["stages"]) {
        const std::string name = entry["StageName"];
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 20u) << name;
    }
    EXPECT_EQ(names.size(), ids.size());
}

}  // namespace
