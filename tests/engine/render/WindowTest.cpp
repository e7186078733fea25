/*
 * Checks what a window shows, saves and reports about its shape, mostly through a RenderRig that
 * draws offscreen. Points given to the rig are in screen units, 1080 across whatever the window's
 * size, while a picture's own coordinates are window pixels counted from the top row. The last
 * test builds no rig and opens a Window directly, with the environment changed around it.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "support/engine/RenderRig.h"

using namespace Engine;
using Testing::ColorNear;

namespace {

// Sets an environment variable, or removes it, for the life of the object.
class ScopedEnvironment {
public:
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer that getenv returned. A null value removes the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable was not set, so it is removed again rather than left as an
    // empty string.
    ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Kept as a pointer, not copied, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowTest, SolidColourCameraClearsTheScreenAndNothingElseIsBlack) {
    Testing::RenderRig rig;
    EXPECT_EQ(rig.window().Mapping().ScreenSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(rig.window().Samples(), 4);
    EXPECT_FALSE(rig.window().HasVsync()) << "offscreen surfaces have no vertical blank";

    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), Color::Black())) << "no camera: nothing drawn";

    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({1, 0.5f, 0, 1});
    const Image& picture = rig.Draw();
    // Ten screen units make one pixel here: 1080 / 10 = 108, and the point {1079, 1919} below
    // falls in the last pixel, 107, 191.
    EXPECT_EQ(picture.width, 108);
    EXPECT_EQ(picture.height, 192);
    for (glm::vec2 point : {glm::vec2{1, 1}, glm::vec2{1079, 1919}, glm::vec2{540, 960}}) {
        EXPECT_TRUE(ColorNear(rig.At(point), {1, 0.5f, 0, 1})) << point.x << "," << point.y;
    }

    camera.SetEnabled(false);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), Color::Black())) << "disabled cameras do not draw";
}

TEST(WindowTest, ScreenshotsWriteWhatWasDrawn) {
    Testing::RenderRig rig;
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0, 0, 1, 1});
    camera.SetViewportRect({0, 0, 1, 0.5f});  // blue below, black above
    rig.Draw();
    const std::string path = rig.Save();
    const Image saved = Image::Load(path);
    EXPECT_EQ(saved.width, 108);
    EXPECT_TRUE(ColorNear(saved.ColorAt(50, 190), {0, 0, 1, 1})) << "bottom rows are blue";
    EXPECT_TRUE(ColorNear(saved.ColorAt(50, 2), Color::Black())) << "top rows are black";
    std::filesystem::remove(path);

    EXPECT_THROW(rig.window().SaveScreenshot("/nonexistent-folder/x.png"), IOException);
}

TEST(WindowTest, TheRunsScreenTakesItsShapeFromTheWindow) {
    Testing::RenderRig rig(60, 130);  // a taller phone than the default
    const Screen& screen = Screen::Current();
    // The width stays 1080 and the height follows the window's shape: 1080 * 130 / 60 = 2340.
    EXPECT_EQ(screen.Size(), glm::vec2(1080, 2340)) << "published as the graphics start";
    EXPECT_FLOAT_EQ(screen.PixelScale(), 60.0f / 1080);
    int changes = 0;
    Screen::Current().Changed().Subscribe([&] { ++changes; });
    rig.Draw();
    EXPECT_EQ(changes, 0) << "the same shape is no change";
    // Twice the size in both directions: 1080 * 260 / 120 is still 2340, so only the pixel scale
    // changes.
    rig.window().SetSize(120, 260);
    rig.Draw();
    EXPECT_EQ(changes, 0) << "a larger window scales the screen, it does not reshape it";
    EXPECT_FLOAT_EQ(screen.PixelScale(), 120.0f / 1080);
    EXPECT_EQ(screen.Size(), glm::vec2(1080, 2340));
}

TEST(WindowTest, NoDisplayAndNoOffscreenRequestIsAnErrorNotAWindow) {
    ScopedEnvironment display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    WindowOptions options;
    EXPECT_EQ(Window::Open(options, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

}  // namespace
