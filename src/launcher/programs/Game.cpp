// rovlet and rovlet-dev: the game in a window. rovlet-dev is built with ROVLET_DEVELOPMENT set and
// has the debug-build flag on.
#include <csignal>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/Exception.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Window.h"
#include "launcher/Application.h"
#include "launcher/GameWindow.h"
#include "launcher/Options.h"

namespace {

// A signal handler may portably do little more than write a volatile sig_atomic_t, so OnStopSignal
// just sets this flag. GameWindow::Run gets its address and the ordinary teardown follows in Play.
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

// Runs the game and gives the exit status: 1 when the window can't be opened, 0 once the loop
// returns. The order of the locals matters: they are destroyed in reverse, so the loop goes before
// the app and window it was given, and the app before its clock.
int Play(const Launcher::Options& options) {
    Engine::ProgramCache::SetFolder(Launcher::ProgramCacheFolder());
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
    Launcher::GameWindow loop(app, *window);
    loop.Run(&stopRequested);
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
    // Set after option parsing, so a run that ends there keeps the default signal behaviour, and
    // before Play, so a signal during startup stays recorded in the flag until the loop is handed
    // it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    try {
        return Play(*parsed.options);
    } catch (const std::exception& error) {
        std::cerr << kName << ": " << Engine::MessageOf(error) << "\n";
        return 1;
    }
}
