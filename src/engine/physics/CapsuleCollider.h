#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A capsule around Center(): `height` is its whole length, caps included (at least 2 radii),
// along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    void DescribeFields(FieldVisitor& fields) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace Engine
