#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace Engine {

// A static triangle mesh, for road segments: vertices in object space and three indices a
// triangle, wound either way. It may sit on a kinematic body, never on a dynamic one.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Throws ArgumentException when the index count is not a multiple of 3 or an index is out
    // of range.
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    void DescribeFields(FieldVisitor& fields) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale) const override;
    bool IsConcave() const override { return true; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
    // Bullet reads the triangles in place; these hold them in its layout for the shape's life.
    mutable std::vector<float> packedVertices_;
    mutable std::vector<int> packedIndices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
};

}  // namespace Engine
