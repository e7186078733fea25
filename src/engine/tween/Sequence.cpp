/*
 * Keeps tweens and callbacks on one timeline and moves them to the time that playback asks for.
 * The building calls place items through Add, which keeps them sorted and grows the length. Once
 * playing, Apply turns eased progress into a time and MoveTo carries the items there, comparing it
 * with cursor_ to find the callbacks crossed. Building must be over before the first shown step.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Exception.h"

namespace Engine {
namespace detail {

// A callback has no length but still stretches the timeline to its start: one at 5 in a 3 second
// sequence makes it 5 seconds long. A tween's length is read once here, so its delay and loops
// must be set beforehand.
void SequenceNode::Add(Item item) {
    const double length = item.tween ? item.tween->FullDuration() : 0.0;
    duration = std::max(duration, item.start + length);
    // Kept in order of start, equal starts in the order they came, as they are added: sorting
    // them when the sequence starts took a stable sort's buffer.
    const std::size_t at = static_cast<std::size_t>(
        std::upper_bound(begin(), end(), item.start,
                         [](double start, const Item& other) { return start < other.start; }) -
        begin());
    // The fifth item moves the four held ones to the vector; `at` is an index, so it stays right
    // when begin() switches storage.
    if (count_ == kHeld && spilled_.empty()) {
        spilled_.reserve(2 * kHeld);
        for (Item& held : held_) spilled_.push_back(std::exchange(held, Item{}));
    }
    if (!spilled_.empty()) {
        spilled_.insert(spilled_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    } else {
        std::move_backward(begin() + at, end(), end() + 1);
        held_[at] = std::move(item);
    }
    ++count_;
}

void SequenceNode::Apply(double t) {
    MoveTo(Evaluate(ease, static_cast<float>(t)) * duration);
}

void SequenceNode::MoveTo(double time) {
    // A tween whose linked object is gone is left where it is.
    if (time >= cursor_) {
        for (Item& item : *this) {
            if (item.tween) {
                if (!item.tween->LinkAlive()) continue;
                if (time >= item.start || item.tween->started) item.tween->Goto(time - item.start);
            } else if (cursor_ < item.start && item.start <= time) {
                // Fires once per crossing: moving from 1 to 2 fires a callback at 2, and moving on
                // from 2 does not repeat it. A cursor of -1 lets one at 0 fire.
                Fire(item.callback);
            }
        }
    } else {
        // Latest first, so where two tweens drive one value the earlier one writes last.
        for (Item* it = end(); it-- != begin();) {
            if (it->tween) {
                if (it->tween->started && it->tween->LinkAlive()) it->tween->Goto(time - it->start);
            } else if (time < it->start && it->start <= cursor_) {
                Fire(it->callback);
            }
        }
    }
    cursor_ = time;
}

void SequenceNode::OnLoopRestart() {
    OnReset();
}

void SequenceNode::OnReset() {
    for (Item* it = end(); it-- != begin();) {
        if (it->tween && it->tween->LinkAlive()) it->tween->Reset();
    }
    // Set directly rather than through MoveTo, so a rewind fires no callbacks and those at 0 can
    // fire again.
    cursor_ = -1;
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceNode> node) : Tween(std::move(node)) {}

detail::SequenceNode& Sequence::Builder() const {
    auto& node = static_cast<detail::SequenceNode&>(Checked());
    if (node.started || node.killed) {
        throw InvalidOperationException("A sequence cannot change once it has started.");
    }
    return node;
}

void Sequence::Place(double start, const Tween& tween) {
    detail::SequenceNode& sequence = Builder();
    detail::TweenNode* child = tween.Node();
    if (!child) throw ArgumentNullException("The tween to add to a sequence is empty.");
    if (child == &sequence) throw ArgumentException("A sequence cannot hold itself.");
    if (child->nested || child->started || child->killed) {
        throw InvalidOperationException(
            "Only a tween that has not started and is in no other sequence can join a sequence.");
    }
    if (child->IsInfinite()) {
        throw ArgumentException("A tween that loops forever cannot be part of a sequence.");
    }
    // From here the manager's pass skips the child, and its next compaction drops it.
    child->nested = true;
    sequence.Add({start, tween.NodePtr(), {}});
}

Sequence& Sequence::Append(const Tween& tween) {
    // Read before Place, since adding grows the duration. Appending 2 seconds, joining 3 and
    // appending again gives starts of 0, 0 and 3.
    const double start = Builder().duration;
    Place(start, tween);
    Builder().lastStart = start;
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Place(Builder().lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(double seconds, const Tween& tween) {
    Place(std::max(0.0, seconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    detail::SequenceNode& node = Builder();
    // lastStart stays, so a Join after the gap still lines up with the tween before it.
    node.duration += std::max(0.0, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    detail::SequenceNode& node = Builder();
    node.Add({node.duration, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> callback) {
    Builder().Add({std::max(0.0, seconds), nullptr, std::move(callback)});
    return *this;
}

}  // namespace Engine
