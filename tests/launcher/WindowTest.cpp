/*
 * Opens a real window on a virtual display, lets a separate tool click in it, and checks that the
 * click arrives in the engine's screen units. Real time applies here, so the test steps the window
 * loop in bounded waits until the window, and then the click, shows up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/input/EventHandlers.h"
#include "engine/input/Raycaster.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "launcher/Application.h"
#include "launcher/GameWindow.h"
#include "support/engine/TemporaryFolder.h"
#include "support/launcher/VirtualDisplay.h"

namespace {

// Takes every touch on the screen and counts the clicks, with where they landed.
class ClickCounter : public Engine::Raycaster, public Engine::PointerClickHandler {
public:
    int clicks = 0;
    glm::vec2 last{0};
    // Reports its own object as hit wherever the touch is, so that press and release land on the
    // same object and make a click.
    void Raycast(const Engine::PointerEventData&,
                 std::vector<Engine::RaycastResult>& results) override {
        Engine::RaycastResult hit;
        hit.object = Engine::Handle<Engine::SceneObject>(Owner());
        hit.module = this;
        results.push_back(hit);
    }
    void OnPointerClick(Engine::PointerEventData& data) override {
        ++clicks;
        last = data.position;
    }
};

TEST(WindowTest, ARealWindowOpensTakesAClickAndCloses) {
    Testing::VirtualDisplay display;
    ASSERT_TRUE(display.Available()) << display.Problem();
    // SDL reads this variable when its video part starts, so it has to be cleared before the
    // window opens. A driver named there would be used in place of the display's own.
    unsetenv("SDL_VIDEODRIVER");

    Testing::TemporaryFolder data, content;
    content.Write("Scenes/Bootstrap.json", R"({"objects": [{"name": "Stage"}]})");
    Launcher::Options options;
    options.dataDir = data.Path();
    options.assets = {content.Path()};
    Engine::WindowOptions windowOptions;
    windowOptions.title = "Rovlet window test";
    std::string error;
    auto window = Engine::Window::Open(windowOptions, error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->IsOffscreen());

    Engine::SteadyClock clock;
    Launcher::Application app(options, clock);
    Launcher::GameWindow loop(app, *window);
    auto& counter = Engine::SceneObject::Create("Everything").AddComponent<ClickCounter>();

    std::string id;
    // The window is found by its title, so the search text must match the one set above. Each try
    // runs a step first, which keeps the window served while the display brings it up.
    for (int i = 0; i < 100 && id.empty(); ++i) {
        loop.Step();
        id = display.XdoTool({"search", "--name", "Rovlet window test"});
    }
    ASSERT_FALSE(id.empty()) << "the window never appeared on the display";
    // The search prints one id per line; the first is kept.
    id = id.substr(0, id.find('\n'));
    // Middle of the 540x960 window: the middle of the 1080x1920 screen.
    display.XdoTool({"mousemove", "--window", id, "270", "480", "click", "1"});
    // The click comes from another process and needs real time to arrive: up to 200 steps with 5
    // ms sleeps wait at least a second before giving up.
    for (int i = 0; i < 200 && counter.clicks == 0; ++i) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(counter.clicks, 1);
    // One window pixel is two screen units (1080 / 540), so 270 becomes 540 and 480 becomes 960;
    // the tolerance of 4 is two pixels.
    EXPECT_NEAR(counter.last.x, 540, 4);
    EXPECT_NEAR(counter.last.y, 960, 4);

    app.Quit();
    EXPECT_FALSE(loop.Step()) << "the loop ends once the application quits";
}

}  // namespace
