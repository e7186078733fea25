#include "support/engine/RenderRig.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Exception.h"

// Mesa's drivers, unloaded, leave LeakSanitizer nothing to symbolise their allocations with, and
// the system bus library keeps a cache for the life of the process: keep drivers loaded and let
// that cache be. The software driver also loses about 1 MiB with each multisampled offscreen
// surface it destroys (nothing without multisampling): a test program opens dozens of windows,
// the game one.
extern "C" int dlclose(void*) {
    return 0;
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:swrast_dri.so\n";
}

namespace Testing {

RenderRig::RenderRig(int width, int height, std::uint32_t seed) : rig_(seed) {
    std::string error;
    Engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    window_ = Engine::Window::Open(options, error);
    if (!window_) throw Engine::InvalidOperationException("RenderRig: " + error);
    graphics_ = std::make_unique<Engine::Graphics>(*window_);
}

RenderRig::~RenderRig() {
    graphics_.reset();
    window_.reset();
}

const Engine::Image& RenderRig::Draw() {
    rig_.Frame();
    graphics_->Render();
    picture_ = window_->ReadPixels();
    return picture_;
}

Engine::Color RenderRig::At(glm::vec2 screen) const {
    const glm::vec2 drawable = window_->Mapping().ScreenToDrawable(screen);
    const int x = std::clamp(static_cast<int>(drawable.x), 0, picture_.width - 1);
    const int y =
        std::clamp(picture_.height - 1 - static_cast<int>(drawable.y), 0, picture_.height - 1);
    return picture_.ColorAt(x, y);
}

std::string RenderRig::Save(std::string_view label) const {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : "shot";
    if (!label.empty()) name += fmt::format("-{}", label);
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    const std::filesystem::path path =
        (folder && *folder ? std::filesystem::path(folder)
                           : std::filesystem::temp_directory_path()) /
        (name + ".png");
    picture_.SavePng(path.string());
    return path.string();
}

::testing::AssertionResult ColorNear(Engine::Color actual, Engine::Color expected,
                                     float tolerance) {
    const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                              std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format(
               "colour ({:.3f}, {:.3f}, {:.3f}, {:.3f}), expected ({:.3f}, {:.3f}, "
               "{:.3f}, {:.3f}) within {}",
               actual.r, actual.g, actual.b, actual.a, expected.r, expected.g, expected.b,
               expected.a, tolerance);
}

}  // namespace Testing
