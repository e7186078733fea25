/*
 * Wraps the viewport, scissor and vertex attribute calls of GL. Both rectangle setters go through
 * the same rounding, so a viewport and a scissor made from one rectangle cover the same pixels.
 */
#include "engine/render/GlState.h"

#include <cmath>

#include <GLES3/gl3.h>

namespace Engine {

namespace {

struct PixelBox {
    GLint x, y;
    GLsizei width, height;
};

// Rounds the edges and takes the size from them. From 10.4 to 20.6 gives 10 to 21, so width 11,
// and a neighbour starting at 20.6 starts at 21.
PixelBox Round(const ScreenRect& rect) {
    const auto left = std::lround(rect.x), bottom = std::lround(rect.y);
    return {static_cast<GLint>(left), static_cast<GLint>(bottom),
            static_cast<GLsizei>(std::lround(rect.Max().x) - left),
            static_cast<GLsizei>(std::lround(rect.Max().y) - bottom)};
}

}  // namespace

void SetViewport(const ScreenRect& drawable) {
    const PixelBox box = Round(drawable);
    glViewport(box.x, box.y, box.width, box.height);
}

void SetScissor(const ScreenRect& drawable) {
    const PixelBox box = Round(drawable);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
}

void EnableAttribute(std::uint32_t index, int components, bool normalizedBytes, std::size_t stride,
                     std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it.
    glVertexAttribPointer(index, components, normalizedBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                          normalizedBytes ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace Engine
