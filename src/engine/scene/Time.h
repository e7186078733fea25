#pragma once

#include <cstdint>

namespace Engine {

// The clocks of the current frame, in seconds. Scaled time stops at a time scale of 0; unscaled
// time always runs. Physics steps run every 0.02 s of scaled time; fixedTime is the latest one's.
struct Time {
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 0.1;

    double time = 0;       // scaled, at the start of this frame
    double deltaTime = 0;  // scaled length of this frame
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedTime = 0;             // time of the latest physics step
    double realtimeSinceStartup = 0;  // the clock itself, never capped
    double timeScale = 1;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    float DeltaTime() const {
        return static_cast<float>(inFixedStep ? kFixedDeltaTime : deltaTime);
    }
    // How far drawing is between the last physics step and the next, 0 to 1.
    float FixedInterpolation() const {
        const double t = (time - fixedTime) / kFixedDeltaTime;
        return static_cast<float>(t < 0 ? 0 : t > 1 ? 1 : t);
    }
};

}  // namespace Engine
