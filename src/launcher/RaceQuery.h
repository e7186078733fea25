#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace Launcher {

// One car as the driver's state reports it.
struct CarSnapshot {
    float position = 0;  // along the path
    float speed = 0;
    std::string lane;
    std::string state;
    int rank = 0;
};

// The race as the driver's state reports it, once a stage is loaded and set up.
struct RaceSnapshot {
    std::string phase;
    int stage = 0;
    // Points of the last landing; none before the first.
    std::optional<int> score;
    float pathLength = 0;
    std::vector<CarSnapshot> cars;  // the player's first
};

// Watches the landings of the run it was made in and reads the loaded stage on demand.
class RaceQuery {
public:
    RaceQuery();

    // None while no stage is loaded and set up.
    std::optional<RaceSnapshot> Take() const;

private:
    Engine::Subscription landings_;
    std::optional<int> lastScore_;
};

}  // namespace Launcher
