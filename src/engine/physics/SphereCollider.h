#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere around Center(); the largest scale component scales its radius.
class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    void DescribeFields(FieldVisitor& fields) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
