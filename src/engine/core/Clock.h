#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

// Where the engine reads the time. The runtime is handed one at start: the steady clock for a
// player, a simulated one for tests and the driver, which makes a run repeat exactly.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale; only differences matter.
    virtual double Now() const = 0;
    // Milliseconds since 1970-01-01 UTC, for dates that are stored.
    virtual std::int64_t UtcMilliseconds() const = 0;
    virtual bool IsSimulated() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override;
    std::int64_t UtcMilliseconds() const override;
    bool IsSimulated() const override { return false; }
};

// Moves only when told to. Its calendar starts at a fixed date, so stored dates repeat too.
class SimulatedClock final : public Clock {
public:
    static constexpr std::int64_t kDefaultEpochMs = 1798761600000;  // 2027-01-01 00:00 UTC

    explicit SimulatedClock(std::int64_t epochMs = kDefaultEpochMs) : epochMs_(epochMs) {}
    double Now() const override { return seconds_; }
    std::int64_t UtcMilliseconds() const override;
    bool IsSimulated() const override { return true; }

    void Advance(double seconds) { seconds_ += seconds; }
    void SetUtcMilliseconds(std::int64_t epochMs);

private:
    double seconds_ = 0;
    std::int64_t epochMs_;
};

}  // namespace Engine
