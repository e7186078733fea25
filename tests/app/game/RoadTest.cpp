#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/game/layout/CourseLayout.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

namespace {

// The pieces of a road, each with its far stand-in, and its solid collider.
struct RoadParts {
    std::vector<const Engine::Mesh*> pieces, far;
    std::vector<const Engine::MeshCollider*> colliders;
};

RoadParts PartsOf(const App::Game::RoadBuilder& road) {
    RoadParts parts;
    for (int i = 0; i < road.GetTransform().ChildCount(); ++i) {
        Engine::SceneObject& child = road.GetTransform().GetChild(i).Owner();
        if (auto* collider = child.GetComponent<Engine::MeshCollider>())
            parts.colliders.push_back(collider);
        if (auto* renderer = child.GetComponent<Engine::MeshRenderer>()) {
            parts.pieces.push_back(renderer->GetMesh().get());
            parts.far.push_back(renderer->FarMesh().get());
        }
    }
    return parts;
}

constexpr std::size_t kColumns = 10;  // of the cross-section
// The columns at the road's solid edges, where the collider's two vertices of a row lie.
constexpr std::size_t kLeftSurface = 2, kRightSurface = 7;

// The road is drawn in pieces that the camera's view can leave out, yet reads as one surface: the
// pieces hold every segment once, none more than its share, and each starts on the row of
// vertices where the one before it ends, so no seam opens. A straight, level road needs one row
// of quads a piece, near or far, and one quad of solid collider from end to end.
TEST(RoadTest, PiecesCoverEverySegmentOnceAndMeetWithoutASeam) {
    Testing::RaceRun race;
    for (float length : {10.0f, 400.0f}) {
        SCOPED_TRACE(length);
        Engine::Transform& track = *race.StraightTrack(length).GetTransform().Parent();
        const auto& road = *track.Find("Path")->Owner().GetComponent<App::Game::RoadBuilder>();
        const RoadParts parts = PartsOf(road);
        ASSERT_EQ(parts.colliders.size(), 1u);
        EXPECT_EQ(parts.colliders[0]->Indices().size(), 6u);
        EXPECT_EQ(road.SegmentEdges().size(), (road.SegmentCount() + 1) * 2u);
        // The lane line's two colour changes take no quad.
        constexpr int kQuadsPerSegment = 7;
        for (std::size_t i = 0; i < parts.pieces.size(); ++i) {
            ASSERT_NE(parts.far[i], nullptr);
            EXPECT_EQ(parts.pieces[i]->TriangleCount(), kQuadsPerSegment * 2) << "piece " << i;
            EXPECT_EQ(parts.far[i]->TriangleCount(), kQuadsPerSegment * 2) << "piece " << i;
            const auto& near = parts.pieces[i]->Positions();
            const auto& distant = parts.far[i]->Positions();
            for (std::size_t c = 0; c < kColumns; ++c) {
                EXPECT_EQ(distant[c], near[c]) << "piece " << i;
                EXPECT_EQ(distant[distant.size() - kColumns + c], near[near.size() - kColumns + c]);
            }
            if (i == 0) continue;
            const auto& before = parts.pieces[i - 1]->Positions();
            for (std::size_t c = 0; c < kColumns; ++c)
                EXPECT_EQ(near[c], before[before.size() - kColumns + c]) << "piece " << i;
        }
        EXPECT_EQ(parts.pieces.size(),
                  (road.SegmentCount() + App::Game::RoadBuilder::kChunkSegments - 1) /
                      App::Game::RoadBuilder::kChunkSegments);
        Engine::SceneObject::DestroyImmediate(track.Owner());
    }
}

// Where the road bends and drops, a piece keeps the rows it takes to stay on the road: each row
// of the road (its two solid edges at a segment's end) lies within the near tolerance of the
// piece's edges between the rows it kept, and within the far one of its stand-in's; the rows
// kept are rows of the solid road, in order, with both ends, and the pieces follow each other
// row for row.
TEST(RoadTest, EveryPieceOfAStageStaysWithinItsToleranceOfTheSolidRoad) {
    Testing::RaceRun race;
    auto& stage = race.LoadStage(1);
    std::vector<App::Game::RoadBuilder*> roads;
    for (const auto& root : stage.Owner().GetScene().RootObjects())
        root->GetComponentsInChildren(roads, true);
    ASSERT_EQ(roads.size(), 1u);
    const RoadParts parts = PartsOf(*roads[0]);
    const std::vector<glm::vec3>& solid = roads[0]->SegmentEdges();
    const auto rows = static_cast<int>(solid.size() / 2);
    int first = 0, nearTriangles = 0, farTriangles = 0;
    for (std::size_t i = 0; i < parts.pieces.size(); ++i) {
        SCOPED_TRACE(i);
        int last = first;
        for (const auto& [mesh, tolerance] :
             {std::pair{parts.pieces[i], App::Game::RoadBuilder::kNearTolerance},
              std::pair{parts.far[i], App::Game::RoadBuilder::kFarTolerance}}) {
            const auto& p = mesh->Positions();
            // The solid row of each kept row, found from the start of the piece on.
            std::vector<int> kept;
            int row = first;
            for (std::size_t k = 0; k < p.size() / kColumns; ++k) {
                while (row < rows && solid[2 * row] != p[k * kColumns + kLeftSurface]) ++row;
                ASSERT_LT(row, rows) << "kept row " << k << " is no row of the solid road";
                EXPECT_EQ(solid[2 * row + 1], p[k * kColumns + kRightSurface]);
                kept.push_back(row);
            }
            ASSERT_GE(kept.size(), 2u);
            EXPECT_EQ(kept.front(), first);
            last = kept.back();
            for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
                for (int s = kept[k] + 1; s < kept[k + 1]; ++s) {
                    const float t =
                        static_cast<float>(s - kept[k]) / static_cast<float>(kept[k + 1] - kept[k]);
                    for (const auto& [side, column] :
                         {std::pair{0, kLeftSurface}, std::pair{1, kRightSurface}}) {
                        const glm::vec3 between =
                            glm::mix(p[k * kColumns + column], p[(k + 1) * kColumns + column], t);
                        EXPECT_LE(glm::distance(between, solid[2 * s + side]), tolerance * 1.001f)
                            << "row " << s;
                    }
                }
            }
        }
        EXPECT_LE(last - first, App::Game::RoadBuilder::kChunkSegments);
        nearTriangles += parts.pieces[i]->TriangleCount();
        farTriangles += parts.far[i]->TriangleCount();
        first = last;
    }
    EXPECT_EQ(first, rows - 1) << "the pieces end where the road ends";
    // Bends and drops are where rows are kept; most of a stage is straight enough to need few.
    EXPECT_LT(nearTriangles, (rows - 1) * 14 / 2);
    EXPECT_LE(farTriangles, nearTriangles);
}

// The solid road keeps only the rows it takes: its rows are rows of the road, in order, from the
// first to the last; every row left out lies within the solid tolerance of the flat quad between
// the kept rows around it (a quad of one segment is as the road bends it); and on a stage's
// straights one quad stands for many segments.
TEST(RoadTest, TheSolidRoadStaysWithinItsToleranceWithFewerQuads) {
    Testing::RaceRun race;
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        auto& loaded = race.LoadStage(stage);
        std::vector<App::Game::RoadBuilder*> roads;
        for (const auto& root : loaded.Owner().GetScene().RootObjects())
            root->GetComponentsInChildren(roads, true);
        ASSERT_EQ(roads.size(), 1u);
        const std::vector<glm::vec3>& edges = roads[0]->SegmentEdges();
        const RoadParts parts = PartsOf(*roads[0]);
        ASSERT_EQ(parts.colliders.size(), 1u);
        const std::vector<glm::vec3>& solid = parts.colliders[0]->Vertices();
        const auto rows = static_cast<int>(edges.size() / 2);
        std::vector<int> kept;
        for (std::size_t k = 0; k < solid.size() / 2; ++k) {
            int row = kept.empty() ? 0 : kept.back() + 1;
            while (row < rows && edges[2 * row] != solid[2 * k]) ++row;
            ASSERT_LT(row, rows) << "collider row " << k << " is no row of the road";
            EXPECT_EQ(edges[2 * row + 1], solid[2 * k + 1]);
            kept.push_back(row);
        }
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept.front(), 0);
        EXPECT_EQ(kept.back(), rows - 1);
        EXPECT_EQ(parts.colliders[0]->Indices().size(), (kept.size() - 1) * 6);
        constexpr float kTolerance = App::Game::RoadBuilder::kSolidTolerance * 1.001f;
        for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
            const glm::vec3 a = solid[2 * k], b = solid[2 * k + 1], c = solid[2 * k + 2],
                            d = solid[2 * k + 3];
            // A segment's own quad is as the road bends it; one that stands for more is flat.
            const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
            if (kept[k + 1] > kept[k] + 1)
                EXPECT_LE(std::abs(glm::dot(d - a, normal)), kTolerance) << "quad " << k;
            for (int s = kept[k] + 1; s < kept[k + 1]; ++s) {
                const float t =
                    static_cast<float>(s - kept[k]) / static_cast<float>(kept[k + 1] - kept[k]);
                EXPECT_LE(glm::distance(glm::mix(a, c, t), edges[2 * s]), kTolerance) << s;
                EXPECT_LE(glm::distance(glm::mix(b, d, t), edges[2 * s + 1]), kTolerance) << s;
            }
        }
        EXPECT_LT(kept.size() - 1, static_cast<std::size_t>(rows - 1) / 2);
    }
}

// A box drawn for the course: all six faces, or without the one facing down, whatever its size
// and centre; either way it keeps its size and place.
TEST(RoadTest, ABottomlessBoxLeavesOutOnlyItsBottomFace) {
    Testing::RaceRun race;
    for (const bool bottomless : {false, true}) {
        SCOPED_TRACE(bottomless);
        const std::string name = bottomless ? "Test/Bottomless" : "Test/Box";
        race.Content().Write(name + ".json", fmt::format(R"({{"name": "Box", "components": [
            {{"type": "App::Game::BoxShape", "size": [3, 1, 2], "center": [0, 0.5, 0],
              "bottomless": {}}}]}})",
                                                         bottomless));
        Engine::SceneObject& box = Engine::Instantiate(name);
        const Engine::Mesh& mesh = *box.GetComponent<Engine::MeshRenderer>()->GetMesh();
        EXPECT_EQ(mesh.TriangleCount(), bottomless ? 10 : 12);
        glm::vec3 lo(1e9f), hi(-1e9f);
        int up = 0, down = 0;
        for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
            const float y = mesh.Normals()[mesh.Indices()[i]].y;
            up += y > 0.5f;
            down += y < -0.5f;
            for (std::size_t k = 0; k < 3; ++k) {
                lo = glm::min(lo, mesh.Positions()[mesh.Indices()[i + k]]);
                hi = glm::max(hi, mesh.Positions()[mesh.Indices()[i + k]]);
            }
        }
        EXPECT_EQ(up, 2);
        EXPECT_EQ(down, bottomless ? 0 : 2);
        EXPECT_EQ(lo, glm::vec3(-1.5f, 0, -1));
        EXPECT_EQ(hi, glm::vec3(1.5f, 1, 1));
        Engine::SceneObject::DestroyImmediate(box);
    }
}

}  // namespace
