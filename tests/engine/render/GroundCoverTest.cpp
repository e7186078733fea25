#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/GroundCover.h"

using Engine::GroundTop;
using Engine::LowestSkyRow;

namespace {

constexpr float kNear = 0.3f, kFar = 1500;

// A square of ground `half` to each side of the origin, at height `y`.
GroundTop Square(float half, float y = 0) {
    return {glm::vec3(-half, y, -half), glm::vec3(half, y, -half), glm::vec3(half, y, half),
            glm::vec3(-half, y, half)};
}

// A camera at `eye` looking along +z, pitched down by `pitch` and rolled by `roll` degrees.
glm::mat4 View(glm::vec3 eye, float pitch, float roll = 0) {
    glm::mat4 rotation = glm::rotate(glm::mat4(1), glm::radians(pitch), {1, 0, 0});
    rotation = rotation * glm::rotate(glm::mat4(1), glm::radians(roll), {0, 0, 1});
    const glm::vec3 forward = glm::vec3(rotation * glm::vec4(0, 0, 1, 0));
    const glm::vec3 up = glm::vec3(rotation * glm::vec4(0, 1, 0, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960, kNear, kFar);
    return projection * glm::lookAt(eye, eye + forward, up);
}

// Where the look through a point of the view meets the ground's plane, if it does in front.
bool MeetsWithin(const glm::mat4& viewProjection, glm::vec3 eye, float x, float y, float half) {
    const glm::vec4 far = glm::inverse(viewProjection) * glm::vec4(x, y, 1, 1);
    const glm::vec3 look = glm::vec3(far) / far.w - eye;
    if (look.y >= 0) return false;
    const glm::vec3 hit = eye + look * (-eye.y / look.y);
    return std::abs(hit.x) <= half && std::abs(hit.z) <= half && glm::distance(hit, eye) <= kFar;
}

TEST(GroundCoverTest, EveryRowBelowTheOneFoundLooksAtTheGround) {
    struct Case {
        glm::vec3 eye;
        float pitch, roll;
        bool cuts;  // whether any row is left out
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, 50, 0}, 12, 0, true, "the race camera's look"},
        {{0, 50, 1200}, 12, 0, true, "towards an edge 300 away"},
        {{0, 5, 0}, 60, 0, true, "steeply down, all ground"},
        {{0, 50, 0}, 12, 20, true, "rolled"},
        {{0, 50, 0}, -40, 0, false, "looking up: the bottom row sees sky"},
        {{0, -5, 0}, 12, 0, false, "below the ground"},
        {{0, 50, 1600}, 12, 0, false, "beyond its edge"},
        {{0, 0.5f, 0}, 12, 0, false, "too close for the near plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::mat4 viewProjection = View(c.eye, c.pitch, c.roll);
        const GroundTop ground[] = {Square(1500)};
        const float lowest = LowestSkyRow(viewProjection, c.eye, kNear, kFar, ground);
        EXPECT_EQ(lowest > -1, c.cuts) << lowest;
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                const float x = -1 + 0.1f * static_cast<float>(i);
                const float y = -1 + (lowest + 1) * 0.05f * static_cast<float>(j);
                if (y < lowest) EXPECT_TRUE(MeetsWithin(viewProjection, c.eye, x, y, 1500));
            }
        }
    }
}

TEST(GroundCoverTest, TheNearestGroundEdgeAndTheFarPlaneBoundWhatCounts) {
    const glm::vec3 eye(0, 50, 0);
    const glm::mat4 viewProjection = View(eye, 10);
    const GroundTop wide[] = {Square(1500)}, small[] = {Square(200)};
    // Ground that ends nearer leaves more sky, down to a lower row; two grounds cover what either
    // does.
    EXPECT_LT(LowestSkyRow(viewProjection, eye, kNear, kFar, small),
              LowestSkyRow(viewProjection, eye, kNear, kFar, wide));
    const GroundTop both[] = {Square(200), Square(1500)};
    EXPECT_EQ(LowestSkyRow(viewProjection, eye, kNear, kFar, both),
              LowestSkyRow(viewProjection, eye, kNear, kFar, wide));
    // A tilted ground counts for nothing, and no ground leaves the whole sky.
    GroundTop tilted = Square(1500);
    tilted[2].y = tilted[3].y = 30;
    const GroundTop tiltedOnly[] = {tilted};
    EXPECT_EQ(LowestSkyRow(viewProjection, eye, kNear, kFar, tiltedOnly), -1);
    EXPECT_EQ(LowestSkyRow(viewProjection, eye, kNear, kFar, {}), -1);
}

}  // namespace
