#include <gtest/gtest.h>

#include <vector>

#include "app/game/layout/CourseLayout.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

namespace {

// The road is drawn in pieces that the camera's view can leave out, yet reads as one surface: the
// pieces hold every segment once, none more than its share, and each starts on the row of
// vertices where the one before it ends, so no seam opens. Far away a piece is drawn with fewer
// rows between the same two ends. It stays one solid collider.
TEST(RoadTest, PiecesCoverEverySegmentOnceAndMeetWithoutASeam) {
    Testing::RaceRun race;
    for (float length : {10.0f, 400.0f}) {
        SCOPED_TRACE(length);
        Engine::Transform& track = *race.StraightTrack(length).GetTransform().Parent();
        const auto& road = *track.Find("Path")->Owner().GetComponent<App::Game::RoadBuilder>();
        std::vector<const Engine::Mesh*> pieces, far;
        int colliders = 0;
        for (int i = 0; i < road.GetTransform().ChildCount(); ++i) {
            Engine::SceneObject& child = road.GetTransform().GetChild(i).Owner();
            if (child.GetComponent<Engine::MeshCollider>()) ++colliders;
            if (auto* renderer = child.GetComponent<Engine::MeshRenderer>()) {
                pieces.push_back(renderer->GetMesh().get());
                far.push_back(renderer->FarMesh().get());
            }
        }
        EXPECT_EQ(colliders, 1);
        // The cross-section's ten columns; the lane line's two colour changes take no quad.
        constexpr int kQuadsPerSegment = 7;
        constexpr int kStride = App::Game::RoadBuilder::kFarStride;
        const int perPiece = App::Game::RoadBuilder::kChunkSegments * kQuadsPerSegment * 2;
        int triangles = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LE(pieces[i]->TriangleCount(), perPiece);
            triangles += pieces[i]->TriangleCount();
            ASSERT_NE(far[i], nullptr);
            const auto& near = pieces[i]->Positions();
            const auto& distant = far[i]->Positions();
            const int segments = static_cast<int>(near.size() / 10) - 1;
            EXPECT_EQ(far[i]->TriangleCount(),
                      (segments + kStride - 1) / kStride * kQuadsPerSegment * 2);
            for (std::size_t c = 0; c < 10; ++c) {
                EXPECT_EQ(distant[c], near[c]) << "piece " << i;
                EXPECT_EQ(distant[distant.size() - 10 + c], near[near.size() - 10 + c]);
            }
            if (i == 0) continue;
            const auto& before = pieces[i - 1]->Positions();
            const auto& after = pieces[i]->Positions();
            for (std::size_t c = 0; c < 10; ++c)
                EXPECT_EQ(after[c], before[before.size() - 10 + c]) << "piece " << i;
        }
        EXPECT_EQ(triangles, road.SegmentCount() * kQuadsPerSegment * 2);
        EXPECT_EQ(pieces.size(),
                  (road.SegmentCount() + App::Game::RoadBuilder::kChunkSegments - 1) /
                      App::Game::RoadBuilder::kChunkSegments);
        Engine::SceneObject::DestroyImmediate(track.Owner());
    }
}

}  // namespace
