#pragma once

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace Testing {

// A runtime on a simulated clock, torn down with the fixture. Frames advance the clock first, as
// the driver does. Log lines are kept so that a test can say what it expected to be logged.
class TestRuntime {
public:
    explicit TestRuntime(std::uint32_t seed = 1);
    ~TestRuntime();

    Engine::Runtime& runtime() { return *runtime_; }
    Engine::SimulatedClock& clock() { return clock_; }

    // One frame of `seconds` (a 60th by default).
    void Frame(double seconds = 1.0 / 60.0);
    void Frames(int count, double seconds = 1.0 / 60.0);
    // Frames until `seconds` of clock time have passed.
    void RunFor(double seconds, double step = 1.0 / 60.0);

    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    Engine::SimulatedClock clock_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

}  // namespace Testing
