#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box of `size` (full edge lengths, object units) around Center().
class BoxCollider final : public Collider {
public:
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);
    void DescribeFields(FieldVisitor& fields) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;

private:
    glm::vec3 size_{1};
};

}  // namespace Engine
