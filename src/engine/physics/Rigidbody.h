#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace Engine {

namespace detail {
struct PhysicsAccess;
}  // namespace detail

class Collider;
class PhysicsWorld;

// Axes a body may not move along or turn about, in world axes; a bit set.
namespace RigidbodyConstraints {
inline constexpr int kNone = 0;
inline constexpr int kFreezePositionX = 1 << 0;
inline constexpr int kFreezePositionY = 1 << 1;
inline constexpr int kFreezePositionZ = 1 << 2;
inline constexpr int kFreezeRotationX = 1 << 3;
inline constexpr int kFreezeRotationY = 1 << 4;
inline constexpr int kFreezeRotationZ = 1 << 5;
inline constexpr int kFreezePosition = 7 << 0;
inline constexpr int kFreezeRotation = 7 << 3;
inline constexpr int kFreezeAll = 63;
}  // namespace RigidbodyConstraints

// How AddForce reads its vector: a force (mass units times units/s^2) or an acceleration,
// applied over the next step; an impulse (mass times units/s) or a velocity change, applied at
// once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Drawing between physics steps: None shows the pose of the last step; Interpolate shows a
// blend of the last two steps' local poses, one step behind, so that bodies move smoothly at any
// frame rate. Code running on a physics step always sees the step's own pose.
enum class RigidbodyInterpolation { None, Interpolate };

// A body that physics moves: it carries the solid colliders on its own object and its children
// (triggers there move with it too). Its pose is its object's position and rotation; setting
// the transform, its own or a parent's, moves the body there at the next step (velocity kept).
// Its colliders keep the place relative to it that they had when they were enabled. A kinematic
// body moves only where MovePosition (or the transform) puts it, pushing dynamic bodies on the
// way. Bodies never sleep. Velocities are world units a second.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);  // at least 1e-7
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular drag: each step multiplies velocity by 1 / (1 + drag * step).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    // The pose physics holds, which may differ from the drawn (interpolated) transform.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    // Frozen axes apply to what is added here, as to everything else.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, touching the triggers on the way. Dynamic:
    // jumps there at once, touching nothing between. Setting the transform instead (its own or a
    // parent's) counts as a move, as a cart's is.
    void MovePosition(glm::vec3 position);

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend struct detail::PhysicsAccess;

    // Brings the Bullet body up to date with the fields; reinserts it when its shape or kind
    // changed.
    void ApplySettings();
    // Before a step: moves the body where code put its transform, applies a kinematic target
    // and drag.
    void TakeUpTransform(float deltaTime);
    // After a step: writes the simulated pose to the transform.
    void WriteBack();
    // Between steps: shows the step's own pose (restore) or a blend of the last two.
    void Draw(bool restore, float blend);
    void RebuildShape();
    void SetPose(glm::vec3 position, glm::quat rotation);
    void EndSweep();
    bool IsDynamic() const { return !isKinematic_; }

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = RigidbodyConstraints::kNone;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

    bool registered_ = false;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    bool bodyInWorld_ = false;
    bool needsReinsert_ = true;
    // Solid colliders in compound order, and every collider that moves with this body.
    std::vector<Collider*> solids_;
    std::vector<Collider*> colliders_;
    bool shapeDirty_ = true;
    // Pose not yet simulated: set before registration, or a kinematic target.
    bool hasTarget_ = false;
    glm::vec3 targetPosition_{0};
    glm::quat targetRotation_{1, 0, 0, 0};
    // The transform version after physics last wrote it; another value means someone moved it.
    std::uint64_t writtenVersion_ = 0;
    // The world pose the transform gave back after that write, rounded through its parents: a
    // parent placed anew on the same pose changes the version but not this, and is no move.
    glm::vec3 writtenPosition_{0};
    glm::quat writtenRotation_{1, 0, 0, 0};
    glm::vec3 previousLocalPosition_{0}, localPosition_{0};
    glm::quat previousLocalRotation_{1, 0, 0, 0}, localRotation_{1, 0, 0, 0};
    // The local pose that drawing last wrote: another one means code moved the body itself (a
    // parent's move changes the version, not this).
    glm::vec3 drawnLocalPosition_{0};
    glm::quat drawnLocalRotation_{1, 0, 0, 0};
};

}  // namespace Engine
