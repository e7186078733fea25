#pragma once

#include <csignal>
#include <memory>

#include "engine/render/WindowEvents.h"
#include "launcher/DesktopControls.h"

namespace Engine {
class Graphics;
class Window;
}  // namespace Engine

namespace Launcher {

class Application;

// The game's main loop in a window: events in, one frame, drawing, presenting, pacing. While the
// window is minimised the game is paused and the loop only waits for the window to come back.
class GameWindow {
public:
    GameWindow(Application& application, Engine::Window& window);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One turn of the loop; false once the application is quitting.
    bool Step();
    // Runs until the application quits, or until `stop` turns true.
    void Run(const volatile std::sig_atomic_t* stop = nullptr);

    Engine::Graphics& Graphics() { return *graphics_; }

    // See Graphics::WarmUp; a draw costs tens of milliseconds the first time on a software
    // rasteriser, so a frame stays well under the 0.1 s that a frame may count for.
    static constexpr int kWarmUpDrawsPerFrame = 3;
    // A frame whose game work took this long draws none: with the warm-up's it would come near
    // that 0.1 s, and a frame beyond it is counted short by the game's clock.
    static constexpr double kWarmUpFrameWorkMs = 15;

private:
    void Handle(const Engine::WindowEvent& event);

    Application& app_;
    Engine::Window& window_;
    std::unique_ptr<Engine::Graphics> graphics_;
    DesktopControls controls_;
    Engine::WindowEventPump events_;
    bool minimized_ = false;
    bool warming_ = true;
    bool shown_ = false;  // the first frame has been drawn
};

}  // namespace Launcher
