/*
 * Holds a mesh's vertex attributes and triangle indices in memory and copies them to OpenGL when
 * they are needed. The setters only store data and mark it dirty; Prepare, which Bind calls,
 * uploads when the data has changed or the GPU objects are missing or of another generation. Array
 * lengths and indices are checked at upload rather than in the setters, so the arrays may be set
 * in any order and disagree in between.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Exception.h"

namespace Engine {

Mesh::~Mesh() {
    // Names from another generation are left alone: in the present context the same numbers could
    // belong to other objects.
    if (vertexArray_ && IsCurrent(generation_)) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(kBuffers, buffers_);
    }
}

// Makes 24 vertices and 36 indices. The faces share no corners, because each corner needs the
// normal and uv of its own face.
std::shared_ptr<Mesh> Mesh::Cube(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it, chosen so that corners run clockwise
    // when seen from outside.
    struct Face {
        glm::vec3 normal, right, up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (const Face& face : faces) {
        const auto base = static_cast<std::uint32_t>(positions.size());
        const glm::vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (glm::vec2 c : corners) {
            // The sum is a corner of a cube from -1 to 1, scaled by the half size: for size (2, 4,
            // 6) the first corner, (-1, -1, -1), becomes (-1, -2, -3).
            positions.push_back((face.normal + face.right * c.x + face.up * c.y) * h);
            normals.push_back(face.normal);
            uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        // Two triangles a face, offset to its own four vertices: the second face has base 4 and
        // gets 4, 5, 6, 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

namespace {

// The corners run clockwise seen from the side that up x right points to, so `normal` must be that
// cross product or the lighting and the winding disagree.
std::shared_ptr<Mesh> Square(glm::vec3 right, glm::vec3 up, glm::vec3 normal, float size) {
    const float h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions({(-right - up) * h, (-right + up) * h, (right + up) * h, (right - up) * h});
    mesh->SetNormals({normal, normal, normal, normal});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Plane(float size) {
    return Square({1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size);
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    return Square({1, 0, 0}, {0, 1, 0}, {0, 0, -1}, size);
}

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    if (positions_.empty()) {
        bounds_ = {};
    } else {
        // Starting from the first position rather than zero keeps the box from stretching to the
        // origin when the mesh lies away from it.
        glm::vec3 min = positions_.front(), max = positions_.front();
        for (const glm::vec3& p : positions_) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        bounds_ = Bounds::FromMinMax(min, max);
    }
    dirty_ = true;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    dirty_ = true;
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    dirty_ = true;
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    dirty_ = true;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    dirty_ = true;
}

// Needs the positions and indices set first. Triangles that share a vertex are blended there,
// giving smooth shading; a hard edge needs vertices of its own, as in Cube.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0));
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round for an empty
    // list. Leftover indices short of a triangle are ignored.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
        // Clockwise from the front in a left-handed space: (b - a) x (c - a) points out.
        const glm::vec3 n =
            glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more in the sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex in no triangle, or whose triangles cancel out, has no direction to normalise;
        // it gets straight up instead of a division by zero.
        n = length > 0 ? n / length : glm::vec3(0, 1, 0);
    }
    SetNormals(std::move(normals));
}

void Mesh::Prepare() {
    if (dirty_ || !vertexArray_ || !IsCurrent(generation_)) Upload();
}

void Mesh::Bind() {
    Prepare();
    glBindVertexArray(vertexArray_);
}

// All checks come before the first OpenGL call, so a throw leaves the existing GPU objects
// untouched, and the next Prepare tries again.
void Mesh::Upload() {
    const std::size_t count = positions_.size();
    const auto check = [&](std::size_t size, const char* what) {
        // An empty attribute is allowed and means the mesh has none; otherwise there must be one
        // value for each position, so 3 normals for 4 positions throw.
        if (size != 0 && size != count) {
            throw InvalidOperationException(
                fmt::format("Mesh: {} {} for {} positions", size, what, count));
        }
    };
    check(normals_.size(), "normals");
    check(colors_.size(), "colours");
    check(uvs_.size(), "uvs");
    if (indices_.size() % 3 != 0) {
        throw InvalidOperationException(
            fmt::format("Mesh: {} indices is not a whole number of triangles", indices_.size()));
    }
    for (std::uint32_t index : indices_) {
        if (index >= count) {
            throw InvalidOperationException(
                fmt::format("Mesh: index {} beyond its {} positions", index, count));
        }
    }
    // A new generation gets new names, and the old ones are overwritten without being deleted.
    if (!vertexArray_ || !IsCurrent(generation_)) {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(kBuffers, buffers_);
        generation_ = Generation();
    }
    // Each attribute in a buffer of its own, from its start. The rasteriser builds its vertex
    // programs for where each attribute lies; with the attributes one after another in one
    // buffer, that depended on the vertex count, so every mesh of a new size built new programs
    // when first drawn.
    const std::size_t sizes[] = {count * sizeof(glm::vec3), normals_.size() * sizeof(glm::vec3),
                                 colors_.size() * sizeof(Color), uvs_.size() * sizeof(glm::vec2)};
    const void* data[] = {positions_.data(), normals_.data(), colors_.data(), uvs_.data()};
    const GLint components[] = {3, 3, 4, 2};
    // Bound first because the vertex array records the attribute set-up and the index buffer
    // chosen below, which lets Bind restore them with a single call.
    glBindVertexArray(vertexArray_);
    // The loop index is also the shader's attribute location: 0 positions, 1 normals, 2 colours, 3
    // uvs.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[attribute]);
        if (sizes[attribute] == 0) {
            glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
            // The array may have been enabled by an earlier upload. While it is disabled, the
            // shader reads one constant value for all vertices.
            glDisableVertexAttribArray(attribute);
            continue;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizes[attribute]), data[attribute],
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(attribute);
        // Stride 0 means tightly packed, so Color must stay four floats without padding. The call
        // ties the attribute to the buffer bound at this moment, hence the bind at the top of the
        // loop.
        glVertexAttribPointer(attribute, components[attribute], GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[kBuffers - 1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    // Unbound so that index buffers bound later by other code do not end up recorded in this
    // mesh's vertex array.
    glBindVertexArray(0);
    dirty_ = false;
}

}  // namespace Engine
