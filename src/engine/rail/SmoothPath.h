#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Engine {

// A point of a path: its position in the path object's local space, and the roll (degrees)
// about the path's direction there; positive roll turns the up vector toward -x, as a positive
// z angle does.
struct Waypoint final : FieldList {
    glm::vec3 position{0};
    float roll = 0;

    Waypoint() = default;
    Waypoint(glm::vec3 p, float r = 0) : position(p), roll(r) {}
    void DescribeFields(FieldVisitor& fields) override;
};

// A C1-smooth path through its waypoints (uniform Catmull-Rom; an open path's ends continue
// straight; roll eases between waypoints without overshoot), measured in distance units along the
// curve. Every query takes a distance from the start: a looped path wraps it, an open one clamps it
// to [0, PathLength()]. Results are in world space, through the path object's transform. The
// arc-length table is built on the first query after a change, `resolution` samples a segment; a
// query then costs a binary search (NearestDistance, a pass over the samples) and allocates
// nothing.
class SmoothPath final : public Component {
public:
    const std::vector<Waypoint>& Waypoints() const { return waypoints_; }
    void SetWaypoints(std::vector<Waypoint> waypoints);
    bool IsLooped() const { return looped_; }
    void SetLooped(bool looped);
    int Resolution() const { return resolution_; }

    // In local units, that is world units while the path object is unscaled.
    float PathLength() const;
    // The distance wrapped (looped) or clamped (open) into the path.
    float StandardizeDistance(float distance) const;

    glm::vec3 PositionAt(float distance) const;
    // The unit direction of travel.
    glm::vec3 TangentAt(float distance) const;
    // The unit up vector: world up turned to stand square to the tangent, then rolled.
    glm::vec3 UpAt(float distance) const;
    // Turns +z to the tangent and +y to the up vector.
    glm::quat RotationAt(float distance) const;
    // PositionAt and RotationAt together, the path evaluated once.
    void PoseAt(float distance, glm::vec3& position, glm::quat& rotation) const;
    // Counts the changes of the path's shape (its waypoints, looping or resolution); a pose
    // taken from it holds while this and its transform's version stay.
    std::uint64_t Revision() const { return revision_; }
    // The distance of the path point nearest to `worldPoint`.
    float NearestDistance(glm::vec3 worldPoint) const;

    void DescribeFields(FieldVisitor& fields) override;

private:
    struct Sample {
        float distance;  // from the path's start
        int segment;
        float t;
        glm::vec3 position;  // local
    };

    void Build() const;
    int SegmentCount() const;
    const glm::vec3& Point(int index) const;
    // The local position and roll at parameter t of a segment, and their derivatives.
    void Evaluate(int segment, float t, glm::vec3& position, glm::vec3& velocity,
                  float& roll) const;
    // Local position, derivative and roll at a distance; false for a path of under two points.
    bool EvaluateAt(float distance, int& segment, glm::vec3& position, glm::vec3& velocity,
                    float& roll) const;
    // Segment and parameter at a distance into the path.
    void Locate(float distance, int& segment, float& t) const;
    // The local rotation of travel along `velocity` in a segment, rolled.
    glm::quat LocalRotation(int segment, glm::vec3 velocity, float roll) const;

    std::vector<Waypoint> waypoints_;
    bool looped_ = false;
    int resolution_ = 20;

    mutable bool dirty_ = true;
    std::uint64_t revision_ = 0;
    mutable std::vector<Sample> samples_;
    mutable float length_ = 0;
};

}  // namespace Engine
