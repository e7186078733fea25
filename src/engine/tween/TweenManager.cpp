#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace Engine {

TweenManager::TweenManager() {
    UsePhase(Phase::Update);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    return Runtime::Current().Static<TweenManager>();
}

void TweenManager::Initialize(const TweenSettings& settings) {
    if (settings.recycleAllByDefault) {
        throw NotSupportedException("Tweens are not pooled; recycling cannot be turned on.");
    }
    settings_ = settings;
}

void TweenManager::Add(std::shared_ptr<detail::TweenNode> node) {
    node->startFrame = Runtime::Current().GetTime().frameCount;
    (advancing_ ? added_ : tweens_).push_back(std::move(node));
}

void TweenManager::Reserve(int count) {
    const auto more = static_cast<std::size_t>(std::max(count, 0));
    tweens_.reserve(tweens_.size() + more);
    added_.reserve(added_.size() + more);
}

void TweenManager::UsePhase(Phase phase) {
    auto& used = phases_[static_cast<std::size_t>(phase)];
    if (used) return;
    used = true;
    Runtime::Current().Scheduler().AddStep(phase, [this, phase] {
        Advance(phase);
        return true;
    });
}

int TweenManager::ActiveCount() const {
    const auto alive = [](const auto& node) { return !node->killed && !node->nested; };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), alive) +
                            std::count_if(added_.begin(), added_.end(), alive));
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // By index: a kill callback may add tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto& node = *tweens_[i];
        if (node.killed || node.nested) continue;
        node.Kill(complete);
        ++count;
    }
    if (!advancing_) Compact();
    return count;
}

void TweenManager::Advance(Phase phase) {
    const Time& time = Runtime::Current().GetTime();
    const double fixed = Time::kFixedDeltaTime;
    advancing_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        detail::TweenNode& node = *tweens_[i];
        if (node.killed || node.nested || node.phase != phase) continue;
        if (!node.LinkAllowsUpdate() || !node.playing) continue;
        double delta = phase == Phase::FixedUpdate ? fixed
                       : node.ignoreTimeScale      ? time.unscaledDeltaTime
                                                   : time.deltaTime;
        // A tween's first step shows its start when it comes in the frame the tween began in;
        // one begun after this pass (later in a frame, or in this pass) has been running since
        // that frame by its first step, a frame on, and moves by the frame's time as a delay
        // made there would. Physics-step tweens count steps, and start at their first.
        if (node.fresh) {
            node.fresh = false;
            if (phase == Phase::FixedUpdate || node.startFrame == time.frameCount) delta = 0;
        }
        if (!Step(node, delta) || node.completed) node.Kill(false);
    }
    advancing_ = false;
    Compact();
}

// A tween whose callback throws would throw every frame: the caller ends it on false.
bool TweenManager::Step(detail::TweenNode& node, double delta) {
    try {
        node.Goto(node.position + delta * node.timeScale);
        return true;
    } catch (...) {
        if (!settings_.useSafeMode) {
            node.Kill(false);
            advancing_ = false;
            Compact();
            throw;
        }
        if (settings_.logBehaviour == TweenLogBehaviour::Default) {
            Log::Exception(std::current_exception());
        }
    }
    return false;
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const auto& node) { return node->killed || node->nested; });
    for (auto& node : added_) tweens_.push_back(std::move(node));
    added_.clear();
}

}  // namespace Engine
