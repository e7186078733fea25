/*
 * Keeps one index buffer for quads, made on first use and again once the GpuResource generation
 * has moved on. It is refilled only when a caller needs more quads than it holds.
 */
#include "engine/render/QuadIndexBuffer.h"

#include <algorithm>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/GpuResource.h"

namespace Engine {

QuadIndexBuffer::~QuadIndexBuffer() {
    // A name from an earlier generation is left alone, as the same number may now belong to
    // another buffer.
    if (buffer_ && generation_ == GpuResource::Generation()) glDeleteBuffers(1, &buffer_);
}

void QuadIndexBuffer::Bind(int quads) {
    if (!buffer_ || generation_ != GpuResource::Generation()) {
        glGenBuffers(1, &buffer_);
        generation_ = GpuResource::Generation();
        capacity_ = 0;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= capacity_) return;
    int capacity = std::max(capacity_, 256);
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(capacity) * 6);
    static constexpr std::uint32_t kPattern[] = {0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Index 7 is the second of quad 1: 4 + 1 = vertex 5.
        indices[i] = static_cast<std::uint32_t>(i / 6 * 4) + kPattern[i % 6];
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    capacity_ = capacity;
}

}  // namespace Engine
