/*
 * Reads real time from the standard clocks, and simulated dates as an epoch plus the seconds
 * advanced.
 */
#include "engine/core/Clock.h"

#include <cmath>

namespace Engine {

double SteadyClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SteadyClock::UtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SimulatedClock::UtcMilliseconds() const {
    return epochMs_ + static_cast<std::int64_t>(std::llround(seconds_ * 1000.0));
}

void SimulatedClock::SetUtcMilliseconds(std::int64_t epochMs) {
    // Takes off the time already run: setting 5000 at 2 s keeps 3000, and 3000 + 2000 reads back
    // as 5000.
    epochMs_ = epochMs - static_cast<std::int64_t>(std::llround(seconds_ * 1000.0));
}

}  // namespace Engine
