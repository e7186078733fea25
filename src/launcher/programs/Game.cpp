// rovlet and rovlet-dev: the game in a window. rovlet-dev is built with ROVLET_DEVELOPMENT set and
// has the debug-build flag on.
#include <csignal>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/Exception.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvents.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/CanvasRenderer.h"
#include "launcher/Application.h"
#include "launcher/DesktopControls.h"
#include "launcher/Options.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

#ifdef ROVLET_DEVELOPMENT
constexpr auto kProgram = Launcher::Program::DevelopmentGame;
constexpr const char* kName = "rovlet-dev";
#else
constexpr auto kProgram = Launcher::Program::Game;
constexpr const char* kName = "rovlet";
#endif

void Handle(const Engine::WindowEvent& event, Launcher::Application& app,
            Launcher::DesktopControls& controls, bool& minimized) {
    using Kind = Engine::WindowEvent::Kind;
    switch (event.kind) {
        case Kind::Quit: app.Quit(); break;
        case Kind::Minimized:
            minimized = true;
            app.SetPaused(true);
            break;
        case Kind::Restored:
            if (minimized) app.SetPaused(false);
            minimized = false;
            break;
        case Kind::FocusGained: app.SetFocused(true); break;
        case Kind::FocusLost: app.SetFocused(false); break;
        case Kind::Resized: break;
        case Kind::Key: controls.OnKey(event.key, event.down); break;
        case Kind::MouseButton: controls.OnMouseButton(event.down, event.position); break;
        case Kind::MouseMove: controls.OnMouseMove(event.position); break;
        case Kind::Wheel: controls.OnWheel(event.position, event.delta); break;
        case Kind::Touch:
            Engine::Input::Current().QueuePointer(event.finger, event.action, event.position);
            break;
        case Kind::Text: Engine::Input::Current().QueueText(event.text); break;
    }
}

int Play(const Launcher::Options& options) {
    Engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.title = options.debugBuild ? "Rovlet (debug)" : "Rovlet";
    std::string error;
    auto window = Engine::Window::Open(windowOptions, error);
    if (!window) {
        std::cerr << kName << ": " << error << "\n";
        return 1;
    }
    Engine::SteadyClock clock;
    Launcher::Application app(options, clock);
    Engine::Graphics graphics(*window);
    graphics.SetCanvasHook(Engine::DrawCanvases);
    Launcher::DesktopControls controls;
    Engine::WindowEventPump events;
    bool minimized = false;
    while (!app.IsQuitting()) {
        events.Poll(*window, [&](const Engine::WindowEvent& event) {
            Handle(event, app, controls, minimized);
        });
        if (stopRequested) app.Quit();
        if (app.IsQuitting()) break;
        if (minimized) {
            // A phone in the background runs nothing; wait for the window to come back.
            Engine::WaitForWindowEvent(100);
            continue;
        }
        app.Frame();
        graphics.Render();
        window->Present();
        window->PaceFrame(clock, app.Runtime().TargetFrameRate());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = Launcher::ParseOptions(kProgram, argc, argv);
    if (!parsed.options) {
        (parsed.exitStatus == 0 ? std::cout : std::cerr)
            << parsed.output << parsed.error << (parsed.error.empty() ? "" : "\n");
        return parsed.exitStatus;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    try {
        return Play(*parsed.options);
    } catch (const std::exception& error) {
        std::cerr << kName << ": " << Engine::MessageOf(error) << "\n";
        return 1;
    }
}
