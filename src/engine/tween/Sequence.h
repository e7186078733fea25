#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

namespace detail {

// The timeline of a sequence: tweens and callbacks placed at times on it.
class SequenceNode final : public TweenNode {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenNode> tween;  // or
        std::function<void()> callback;
    };
    SequenceNode() { ease = Ease::Linear; }

    void Add(Item item);
    double lastStart = 0;  // where the latest Append or Join began

protected:
    void Apply(double t) override;
    void OnLoopRestart() override;
    void OnReset() override;

private:
    void MoveTo(double time);
    Item* begin() { return spilled_.empty() ? held_.data() : spilled_.data(); }
    Item* end() { return begin() + count_; }
    // A sequence mostly holds a few items: they live in the node itself, which comes from a kept
    // free list, and only a longer sequence takes a vector.
    static constexpr std::size_t kHeld = 4;
    std::array<Item, kHeld> held_;
    std::vector<Item> spilled_;
    std::size_t count_ = 0;
    double cursor_ = -1;  // the time last shown; below 0 before the first
};

}  // namespace detail

// Tweens and callbacks on one timeline, itself a tween: it has a delay, loops, an ease over the
// whole (linear by default) and callbacks, and may sit inside another sequence. A tween added to
// it leaves the manager and is moved by the sequence alone; its own delay and loops count as part
// of its length there. Build it before it starts: adding to a started sequence throws.
//
// Callbacks placed at a time fire when the timeline crosses that time, in either direction (a
// yoyo pass crosses it backwards); items are moved in time order, so a tween that starts where
// another ends reads the value the first one left.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceNode> node);

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the latest Append or Join.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the sequence's start; the Append position is not moved.
    Sequence& Insert(double seconds, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double seconds, std::function<void()> callback);

private:
    detail::SequenceNode& Builder() const;
    void Place(double start, const Tween& tween);
};

}  // namespace Engine
