#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/rail/SmoothPath.h"
#include "engine/scene/Component.h"

namespace Engine {

// Moves its object along a path by distance at a speed, setting its world position and rotation
// from the path. On Update it moves by each frame's time; on FixedUpdate by each physics step,
// and is then drawn between the last two steps, so that it never judders at 60 frames a
// second; code running on a step sees the step's own pose.
class DollyCart final : public Component {
public:
    enum class UpdateMethod { Update, FixedUpdate };

    SmoothPath* Path() const { return path_.Get(); }
    void SetPath(SmoothPath* path);
    // Distance units a second; negative runs backward.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Distance units from the path's start, wrapped or clamped by the path.
    float Position() const { return position_; }
    // Places the cart there at once, with no blend from where it was.
    void SetPosition(float distance);
    UpdateMethod GetUpdateMethod() const { return updateMethod_; }
    void SetUpdateMethod(UpdateMethod method) { updateMethod_ = method; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void DescribeFields(FieldVisitor& fields) override;

    // The frame loop's drawing pass: the step's own pose (restore) or a blend of the last two.
    void Draw(bool restore, float blend);

private:
    void Advance(float seconds);
    void Place(float distance);
    // Places the cart at its own position, keeping the pose for the frames' restore.
    void PlaceAtPosition();

    // The pose at `position_` and what it was taken from.
    struct StepPose {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        const SmoothPath* path = nullptr;
        std::uint64_t revision = 0, pathVersion = 0;
        float distance = 0;
    };

    Handle<SmoothPath> path_;
    float speed_ = 0;
    float position_ = 0;
    UpdateMethod updateMethod_ = UpdateMethod::Update;
    float stepDelta_ = 0;  // distance moved by the last physics step
    bool registered_ = false;
    StepPose stepPose_;
};

}  // namespace Engine
