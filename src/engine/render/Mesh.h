#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

namespace Engine {

// Triangles with per-vertex positions and, optionally, normals, colours and uvs (each either
// empty or one per position); uv (0, 0) is a picture's lower left. The GPU copy is made on first
// use and again after any change.
class Mesh : public GpuResource {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A box of this size around the origin, normals out, uvs 0..1 on each face.
    static std::shared_ptr<Mesh> Cube(glm::vec3 size = glm::vec3(1));
    // A flat square in the xz plane, facing +y.
    static std::shared_ptr<Mesh> Plane(float size = 1);
    // A square in the xy plane facing -z, towards a camera that looks along +z.
    static std::shared_ptr<Mesh> Quad(float size = 1);

    // Replaces the positions and recomputes the bounds.
    void SetPositions(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<Color> colors);
    void SetUvs(std::vector<glm::vec2> uvs);
    // Three a triangle, clockwise seen from the front; each below the number of positions.
    void SetIndices(std::vector<std::uint32_t> indices);
    // Smooth normals from the triangles, each weighted by its area.
    void RecalculateNormals();

    const std::vector<glm::vec3>& Positions() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& Uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const Bounds& GetBounds() const { return bounds_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Sends the mesh to the GPU if it is not there or has changed since; throws
    // InvalidOperationException naming the mismatch when the arrays disagree in length or an
    // index is out of range. Needs a current context.
    void Prepare();
    // Prepares the mesh and binds its vertex array.
    void Bind();

private:
    void Upload();

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<Color> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    bool dirty_ = true;
    std::uint32_t generation_ = 0;
    std::uint32_t vertexArray_ = 0;
    // One buffer for each vertex attribute (positions, normals, colours, uvs), then the indices.
    static constexpr int kBuffers = 5;
    std::uint32_t buffers_[kBuffers] = {};
};

}  // namespace Engine
