#include "engine/render/GroundCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

namespace {

// Within the quad's edges, seen from above; the corners go round either way.
bool Inside(const GroundTop& top, glm::vec2 point) {
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a(top[i].x, top[i].z), b(top[(i + 1) % 4].x, top[(i + 1) % 4].z);
        const glm::vec2 edge = b - a, to = point - a;
        const float cross = edge.x * to.y - edge.y * to.x;
        if (cross == 0) return false;
        if (sign != 0 && (cross > 0) != (sign > 0)) return false;
        sign = cross;
    }
    return true;
}

float DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 edge = b - a;
    const float length2 = glm::dot(edge, edge);
    const float t = length2 > 0 ? std::clamp(glm::dot(point - a, edge) / length2, 0.0f, 1.0f) : 0;
    return glm::distance(point, a + edge * t);
}

// The tangent of the shallowest downward look that meets this ground within the far plane, or
// infinity when it covers nothing for certain.
float CoveredFromSlope(const GroundTop& top, glm::vec3 eye, float nearPlane, float farPlane) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    const float height = top[0].y;
    for (const glm::vec3& corner : top) {
        if (std::abs(corner.y - height) > 1e-3f * (1 + std::abs(height))) return kNone;  // tilted
    }
    const float above = eye.y - height;
    // Any point of the ground that a pixel sees lies at least `above` away; at a quarter of that
    // the near plane cuts nothing within some 75 degrees of the view's axis.
    if (above <= 4 * nearPlane || above >= farPlane) return kNone;
    const glm::vec2 at(eye.x, eye.z);
    if (!Inside(top, at)) return kNone;
    float reach = std::sqrt(farPlane * farPlane - above * above);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a(top[i].x, top[i].z), b(top[(i + 1) % 4].x, top[(i + 1) % 4].z);
        reach = std::min(reach, DistanceToSegment(at, a, b));
    }
    return reach > 0 ? above / reach : kNone;
}

}  // namespace

float LowestSkyRow(const glm::mat4& viewProjection, glm::vec3 eye, float nearPlane, float farPlane,
                   std::span<const GroundTop> grounds) {
    float slope = std::numeric_limits<float>::infinity();
    for (const GroundTop& top : grounds) {
        slope = std::min(slope, CoveredFromSlope(top, eye, nearPlane, farPlane));
    }
    if (!std::isfinite(slope)) return -1;
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const auto covered = [&](float x, float y) {
        const glm::vec4 far = inverse * glm::vec4(x, y, 1, 1);
        if (far.w <= 0) return false;
        const glm::vec3 look = glm::vec3(far) / far.w - eye;
        return -look.y > 0 && -look.y >= slope * std::hypot(look.x, look.z);
    };
    // Down a column the look only steepens, so the covered rows are those below one crossing;
    // the columns at the edges and in the middle hold the lowest crossing of a level camera.
    constexpr int kColumns = 9;
    float lowest = 1;
    for (int c = 0; c < kColumns; ++c) {
        const float x = -1 + 2.0f * static_cast<float>(c) / (kColumns - 1);
        if (!covered(x, -1)) return -1;
        if (covered(x, 1)) continue;
        float low = -1, high = 1;
        for (int step = 0; step < 20; ++step) {
            const float middle = (low + high) * 0.5f;
            (covered(x, middle) ? low : high) = middle;
        }
        lowest = std::min(lowest, low);
    }
    // A view where that does not hold (a rolled or upturned camera) keeps its whole sky.
    constexpr int kChecks = 17;
    for (int c = 0; c < kChecks; ++c) {
        const float x = -1 + 2.0f * static_cast<float>(c) / (kChecks - 1);
        for (int r = 0; r <= 8; ++r) {
            if (!covered(x, -1 + (lowest + 1) * static_cast<float>(r) / 8)) return -1;
        }
    }
    return lowest;
}

}  // namespace Engine
