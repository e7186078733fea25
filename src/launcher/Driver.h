#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "launcher/RaceQuery.h"

namespace Launcher {

class Application;

// The test rig's command loop: one command a line, one JSON line back for each, `{"ok":true}`
// with what the command reports, or `{"ok":false,"error":"..."}`. Time is simulated at 60 frames a
// second. Input goes through the device's own queue, as a finger's would.
class Driver {
public:
    // Writes the screen to a PNG; installed by the program when it can draw.
    using ShotWriter = std::function<void(const std::string& path)>;

    Driver(Application& application, Engine::SimulatedClock& clock);

    void SetShotWriter(ShotWriter writer) { shot_ = std::move(writer); }
    // Runs until the input ends or the game quits; returns the exit status.
    int Run(std::istream& in, std::ostream& out);
    // One command; the JSON answer without a line break.
    std::string Execute(std::string_view line);

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    void Step();
    void Advance(double seconds);
    std::string State();
    std::string Tap(std::string_view name);

    Application& app_;
    Engine::SimulatedClock& clock_;
    ShotWriter shot_;
    RaceQuery race_;
};

}  // namespace Launcher
