#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/FrameScheduler.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

// Advances the tweens of one run (a per-run static): at the phases they are set to, from the
// frame scheduler. A frame's pass walks one list and allocates nothing once the list has grown
// to its working size; tweens made during the pass join at its end.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running runtime, made on first use.
    static TweenManager& Current();

    void Add(std::shared_ptr<detail::TweenNode> node);
    // Makes sure that tweens of `phase` are advanced.
    void UsePhase(Phase phase);
    // Top-level tweens not yet killed.
    int ActiveCount() const;
    // Kills every top-level tween; returns how many.
    int KillAll(bool complete = false);

private:
    void Advance(Phase phase);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenNode>> tweens_;
    std::vector<std::shared_ptr<detail::TweenNode>> added_;
    std::array<bool, kPhaseCount> phases_{};
    bool advancing_ = false;
};

}  // namespace Engine
