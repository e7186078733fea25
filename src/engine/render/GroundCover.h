#pragma once

#include <array>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The top face of an opaque, level surface (a sea, a floor of clouds), as four world corners in
// order around it.
using GroundTop = std::array<glm::vec3, 4>;

// How far down a view the sky can show, given the ground drawn in it: the height in normalised
// device coordinates (-1 the bottom of the view, 1 its top) below which every pixel looks down at
// one of `grounds` within the far plane, or -1 when the sky may show anywhere. The sky is a
// full-view draw, and with multisampling the rasteriser shades every fragment it covers, hidden
// or not, so leaving out the rows the ground hides saves most of its cost.
//
// Conservative: a ground counts only while the eye is above it and inside its edges, and only as
// far as its nearest edge in any direction; the rows found are checked, and a view they do not
// hold for (a rolled camera, say) gets the whole sky.
float LowestSkyRow(const glm::mat4& viewProjection, glm::vec3 eye, float nearPlane, float farPlane,
                   std::span<const GroundTop> grounds);

}  // namespace Engine
