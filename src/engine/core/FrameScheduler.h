#pragma once

#include <array>
#include <coroutine>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

// The phases of one frame, in the order they run. Tasks resume and tweens advance at a named
// phase; components have their own callbacks in FixedUpdate, Update and LateUpdate.
enum class Phase : int {
    Input,           // device events: pointers, keys, pause and focus
    FixedUpdate,     // once for each physics step, before the simulation
    EarlyUpdate,     // after the physics steps, before the components' Update
    Update,          // the components' Update, then what waits on this phase
    LateUpdate,      // the components' LateUpdate, then what waits on this phase
    Layout,          // user-interface layout
    PostLateUpdate,  // after layout, before deferred destruction and drawing
};
inline constexpr int kPhaseCount = 7;
std::string_view ToString(Phase phase);

// Work that runs at a phase of every frame. A step runs each frame until it returns false; a
// continuation runs once. Work added while its phase runs waits for the next frame. Nothing here
// allocates once the lists have grown to their working size.
class FrameScheduler {
public:
    using Step = std::function<bool()>;

    void AddStep(Phase phase, Step step);
    void Post(Phase phase, std::coroutine_handle<> continuation);
    void Run(Phase phase);
    // Drops all work without running it; coroutines are left to their owners.
    void Clear();
    std::size_t PendingCount() const;

private:
    struct Lane {
        std::vector<Step> steps;
        std::vector<Step> addedSteps;
        std::vector<std::coroutine_handle<>> posted;
        std::vector<std::coroutine_handle<>> running;
    };
    std::array<Lane, kPhaseCount> lanes_;
};

}  // namespace Engine
