#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/FrameScheduler.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

enum class TweenLogBehaviour {
    // A failure caught in safe mode is logged.
    Default,
    // Caught failures go unlogged.
    Quiet,
};

// How the tweens of a run are treated; set once at start-up.
struct TweenSettings {
    // Tweens are never pooled: each belongs to its handles. Asking for pooling is refused.
    bool recycleAllByDefault = false;
    // On, a tween whose callback throws is killed and the failure stays inside the frame; off,
    // the failure leaves the frame's tween pass (the tween is killed all the same).
    bool useSafeMode = true;
    TweenLogBehaviour logBehaviour = TweenLogBehaviour::Default;
};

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

    // Throws NotSupportedException when `settings` asks for pooling.
    void Initialize(const TweenSettings& settings);
    const TweenSettings& Settings() const { return settings_; }

    void Add(std::shared_ptr<detail::TweenNode> node);
    // Room in the lists for `count` more tweens than they hold now.
    void Reserve(int count);
    // Makes sure that tweens of `phase` are advanced.
    void UsePhase(Phase phase);
    // Top-level tweens not yet killed.
    int ActiveCount() const;
    // Kills every top-level tween; returns how many.
    int KillAll(bool complete = false);

private:
    void Advance(Phase phase);
    bool Step(detail::TweenNode& node, double delta);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenNode>> tweens_;
    std::vector<std::shared_ptr<detail::TweenNode>> added_;
    std::array<bool, kPhaseCount> phases_{};
    bool advancing_ = false;
    TweenSettings settings_;
};

}  // namespace Engine
