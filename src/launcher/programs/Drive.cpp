// rovlet-drive: the whole game on a simulated clock, driven by commands on standard input.
#include <cstdlib>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/Exception.h"
#include "engine/render/Graphics.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasRenderer.h"
#include "launcher/Application.h"
#include "launcher/Driver.h"
#include "launcher/Options.h"

int main(int argc, char** argv) {
    const auto parsed = Launcher::ParseOptions(Launcher::Program::Driver, argc, argv);
    if (!parsed.options) {
        (parsed.exitStatus == 0 ? std::cout : std::cerr)
            << parsed.output << parsed.error << (parsed.error.empty() ? "" : "\n");
        return parsed.exitStatus;
    }
    // No display and no sound card: draw off screen, play into nothing.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        Engine::SimulatedClock clock;
        Engine::ProgramCache::SetFolder(Launcher::ProgramCacheFolder());
        // An offscreen surface of the window's size: the driver draws only for `shot`.
        Engine::WindowOptions windowOptions;
        windowOptions.width = parsed.options->windowWidth;
        windowOptions.height = parsed.options->windowHeight;
        windowOptions.offscreen = true;
        windowOptions.vsync = false;
        std::string error;
        auto window = Engine::Window::Open(windowOptions, error);
        if (!window) {
            std::cerr << "rovlet-drive: " << error << "\n";
            return 1;
        }
        Launcher::Application application(*parsed.options, clock);
        Engine::Graphics graphics(*window);
        graphics.SetCanvasHook(Engine::DrawCanvases);
        Launcher::Driver driver(application, clock);
        driver.SetShotWriter([&](const std::string& path) {
            graphics.Render();
            window->SaveScreenshot(path);
        });
        return driver.Run(std::cin, std::cout);
    } catch (const std::exception& error) {
        std::cerr << "rovlet-drive: " << Engine::MessageOf(error) << "\n";
        return 1;
    }
}
