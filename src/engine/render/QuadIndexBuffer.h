#pragma once

#include <cstdint>

namespace Engine {

// Indices for runs of quads (four vertices each, two triangles 0-1-2 and 0-2-3), in an element
// buffer that grows by doubling. Owned by whoever draws quads from a vertex array of its own.
class QuadIndexBuffer {
public:
    QuadIndexBuffer() = default;
    ~QuadIndexBuffer();
    QuadIndexBuffer(const QuadIndexBuffer&) = delete;
    QuadIndexBuffer& operator=(const QuadIndexBuffer&) = delete;

    // Binds the buffer to the vertex array bound now, with room for at least `quads`.
    void Bind(int quads);

private:
    std::uint32_t buffer_ = 0;
    std::uint32_t generation_ = 0;
    int capacity_ = 0;
};

}  // namespace Engine
