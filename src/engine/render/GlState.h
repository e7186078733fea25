#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/Screen.h"

namespace Engine {

// Small pieces of GL state that the drawers share. Rectangles are in drawable pixels; their edges
// round to the nearest pixel, so rectangles that meet leave neither gap nor overlap.
void SetViewport(const ScreenRect& drawable);
// Turns the scissor test on, to this rectangle.
void SetScissor(const ScreenRect& drawable);
// An attribute of interleaved vertices in the bound buffer: floats, or bytes read as 0..1.
void EnableAttribute(std::uint32_t index, int components, bool normalizedBytes, std::size_t stride,
                     std::size_t offset);

}  // namespace Engine
