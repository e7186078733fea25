#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "support/engine/TestRuntime.h"

namespace Testing {

// A test runtime with an offscreen window and its graphics, for tests that draw and look at the
// pixels. The window is small (108x192 points by default, a tenth of the screen) so frames are
// quick; the screen is still 1080 pixels wide.
class RenderRig {
public:
    explicit RenderRig(int width = 108, int height = 192, std::uint32_t seed = 1);
    ~RenderRig();

    TestRuntime& rig() { return rig_; }
    Engine::Window& window() { return *window_; }
    Engine::Graphics& graphics() { return *graphics_; }

    // Runs one frame, draws it and reads it back.
    const Engine::Image& Draw();
    const Engine::Image& Picture() const { return picture_; }
    // The colour of the last picture at a point in screen pixels (origin bottom left).
    Engine::Color At(glm::vec2 screen) const;
    // Writes the last picture as a PNG named after the running test (and `label`), in
    // $TEST_OUTPUT_DIR or the system's temporary folder; returns its path.
    std::string Save(std::string_view label = {}) const;

private:
    TestRuntime rig_;
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Engine::Graphics> graphics_;
    Engine::Image picture_;
};

inline constexpr Engine::Color kRed{1, 0, 0, 1};
inline constexpr Engine::Color kGreen{0, 1, 0, 1};
inline constexpr Engine::Color kBlue{0, 0, 1, 1};

// Equal within `tolerance` on each of r, g, b and a.
::testing::AssertionResult ColorNear(Engine::Color actual, Engine::Color expected,
                                     float tolerance = 0.03f);

}  // namespace Testing
