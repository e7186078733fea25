/*
 * Makes tweens that move, turn or scale a transform, and adds each one to the current
 * TweenManager. Position and scale go through To, with a getter and setter that hold the
 * transform's address. Rotation has a node of its own, because a relative turn has to pass through
 * angles rather than blend two rotations. Each transform shortcut ends in Linked, which ties the
 * tween's life to the transform whose raw pointer it keeps.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"

namespace Engine::Tweens {
namespace {

// A rotation tween that runs through Euler angles when relative, and along the shorter arc
// between rotations otherwise.
class RotationTween final : public Engine::detail::TweenNode {
public:
    RotationTween(Transform& transform, glm::vec3 endDegrees, bool world)
        : transform_(&transform), endDegrees_(endDegrees), world_(world) {}

protected:
    // Runs as the first pass begins, so the turn starts from the rotation the transform has then,
    // not when the tween was made. A relative turn uses only base_; start_ and end_ serve the
    // absolute one.
    void Setup() override {
        base_ = world_ ? transform_->Rotation() : transform_->LocalRotation();
        start_ = base_;
        end_ = Transform::Euler(endDegrees_);
        if (reversed) std::swap(start_, end_);
    }
    void Apply(double t) override {
        const float eased = Evaluate(ease, static_cast<float>(t));
        glm::quat rotation;
        if (relative) {
            // The angles are scaled before they become a quaternion: an offset of 360 at eased 0.5
            // gives a half turn, where a slerp between the two end rotations would see none.
            // Reversed, the factor falls from 1 to 0 and ends on base_.
            rotation = base_ * Transform::Euler(endDegrees_ * (reversed ? 1 - eased : eased));
        } else {
            // At the end of the pass end_ is used as it is, so no slerp rounding stays in the
            // final rotation.
            rotation = t >= 1 ? end_ : glm::slerp(start_, end_, eased);
        }
        world_ ? transform_->SetRotation(rotation) : transform_->SetLocalRotation(rotation);
    }

private:
    Transform* transform_;
    glm::vec3 endDegrees_;
    bool world_;
    glm::quat base_{1, 0, 0, 0};
    glm::quat start_{1, 0, 0, 0};
    glm::quat end_{1, 0, 0, 0};
};

Tween Linked(Tween tween, Transform& transform) {
    tween.SetLink(transform);
    return tween;
}

}  // namespace

Sequence NewSequence() {
    auto node = Engine::detail::MakeNode<Engine::detail::SequenceNode>();
    TweenManager::Current().Add(node);
    return Sequence(std::move(node));
}

Tween Move(Transform& transform, glm::vec3 end, double seconds) {
    Transform* t = &transform;
    return Linked(To([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); },
                     end, seconds),
                  transform);
}

Tween LocalMove(Transform& transform, glm::vec3 end, double seconds) {
    Transform* t = &transform;
    return Linked(To([t] { return t->LocalPosition(); },
                     [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, seconds),
                  transform);
}

namespace {
Tween MakeRotation(Transform& transform, glm::vec3 endDegrees, double seconds, bool world) {
    auto node = Engine::detail::MakeNode<RotationTween>(transform, endDegrees, world);
    // Zero, negative and NaN lengths all become 0, since the comparison fails for each of them.
    node->duration = seconds > 0 ? seconds : 0;
    TweenManager::Current().Add(node);
    return Linked(Tween(std::move(node)), transform);
}
}  // namespace

Tween Rotate(Transform& transform, glm::vec3 endDegrees, double seconds) {
    return MakeRotation(transform, endDegrees, seconds, true);
}

Tween LocalRotate(Transform& transform, glm::vec3 endDegrees, double seconds) {
    return MakeRotation(transform, endDegrees, seconds, false);
}

Tween Scale(Transform& transform, glm::vec3 end, double seconds) {
    Transform* t = &transform;
    return Linked(To([t] { return t->LocalScale(); },
                     [t](const glm::vec3& v) { t->SetLocalScale(v); }, end, seconds),
                  transform);
}

Tween Scale(Transform& transform, float end, double seconds) {
    return Scale(transform, glm::vec3(end), seconds);
}

int ActiveCount() {
    return TweenManager::Current().ActiveCount();
}

int KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

}  // namespace Engine::Tweens
