#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class SmoothPath;
}

namespace App::Game {

class RoadBuilder;

// The path points through one course unit, in order.
class SmartWaypoint final : public Engine::Component {
public:
    enum class PointType : int { WAYPOINT = 0, CHECK_POINT = 1, GOAL = 2, START = 3 };

    std::vector<Engine::Handle<Engine::Transform>>& PointList() { return pointList_; }
    PointType Type() const { return type_; }
    bool IsStart() const { return type_ == PointType::START; }
    bool IsCheckPoint() const { return type_ == PointType::CHECK_POINT; }
    bool IsGoal() const { return type_ == PointType::GOAL; }
    bool IsRespawnPoint() const { return IsCheckPoint() || IsGoal() || IsStart(); }
    // Names the points "Point1", "Point2", ... in list order.
    void Rename();
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    PointType type_ = PointType::WAYPOINT;
    std::vector<Engine::Handle<Engine::Transform>> pointList_;
};

// Chains the course units under its object end to end and runs the path through their points.
// A unit is a direct child with children "OriginPoint" (where it starts, at its pivot, unturned)
// and "EndPoint" (where the next one starts) and a SmartWaypoint. The start unit stays where it
// is; units before it follow the manager's own transform. Content lists the units and this lays
// them out when the course is loaded, then builds the road.
class StageAlignManager final : public Engine::Component {
public:
    // Throws MissingReferenceException for a unit without its SmartWaypoint or OriginPoint; the
    // path then holds no waypoints.
    void Align();
    // Moves a unit so that its OriginPoint lies on `endPointRef`, position and rotation.
    static void AlignUnit(Engine::Transform& unit, const Engine::Transform& endPointRef);

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::Transform> goal_;
    Engine::Handle<Engine::SmoothPath> smoothPath_;
    Engine::Handle<RoadBuilder> road_;
};

// The road along the path: two lanes (x -3 and 0 beside the path) between raised edges, in
// segments of at most 2 units, drawn and solid on the road layer. It ends at `end`'s nearest
// path point when one is given.
class RoadBuilder final : public Engine::Component {
public:
    static constexpr float kSegmentLength = 2;
    // Segments a drawn piece of road holds at most.
    static constexpr int kChunkSegments = 12;
    // A piece leaves out the rows of vertices that lie within kNearTolerance of the straight
    // quads between the rows it keeps (its normals within kNormalTolerance): a straight, even
    // stretch is one row of quads. A centimetre is under a pixel where the camera sees the road
    // nearest. Beyond kFarDistance, where a pixel is some 18 centimetres, a piece is drawn within
    // kFarTolerance.
    static constexpr float kNearTolerance = 0.01f;
    static constexpr float kFarTolerance = 0.1f;
    static constexpr float kNormalTolerance = 0.01f;
    static constexpr float kFarDistance = 150;
    // The solid road's rows lie within a millimetre of every segment's.
    static constexpr float kSolidTolerance = 0.001f;
    static constexpr float kLeftEdge = -5.5f;
    static constexpr float kRightEdge = 2.5f;
    static constexpr float kCurbWidth = 0.6f;
    static constexpr float kCurbHeight = 0.25f;

    void Build();
    int SegmentCount() const { return segments_; }
    // The left and right solid edge at each segment's ends, row by row, in the road's space:
    // what the drawn pieces and the collider approximate.
    const std::vector<glm::vec3>& SegmentEdges() const { return edges_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::SmoothPath> path_;
    Engine::Handle<Engine::Transform> end_;
    Engine::Color surface_{0.36f, 0.38f, 0.44f, 1};
    Engine::Color lane_{0.95f, 0.95f, 0.9f, 1};
    Engine::Color curb_{0.92f, 0.3f, 0.25f, 1};
    int segments_ = 0;
    std::vector<glm::vec3> edges_;
};

// A coloured box, drawn: course pieces that have no model of their own (panels, boards, lines).
// "bottomless" leaves out its bottom face, for a box that no camera sees from below (a panel on
// the field, a pier standing in the sea). It draws with its object's MeshRenderer, added when
// there is none.
class BoxShape final : public Engine::Component {
public:
    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    glm::vec3 size_{1};
    glm::vec3 center_{0};
    Engine::Color color_ = Engine::Color::White();
    bool bottomless_ = false;
};

}  // namespace App::Game
