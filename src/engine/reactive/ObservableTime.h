/*
 * Holds values back in a queue with the clock reading at which each is due, and delivers them from
 * a step that runs once per frame at the chosen phase. Delay and DelayFrame share this code and
 * differ only in the clock: seconds of a time kind, or the frame count. The step must run before
 * the source is subscribed to, because arrivals read the clock through it and are dropped when it
 * is not running.
 */
#pragma once

#include <deque>
#include <optional>

#include "engine/reactive/FrameStep.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/UpstreamLink.h"

namespace Engine::detail {

// Passes values and the completion on at the frame when `clock` (scaled or unscaled seconds, or
// frames) has moved `offset` past their arrival. Errors pass at once.
template <class T, class Clock>
Subscription SubscribeDelayed(const Observable<T>& source, std::shared_ptr<Observer<T>> down,
                              Phase phase, Clock clock, double offset) {
    struct State : FrameWork<T> {
        State(std::shared_ptr<Observer<T>> observer, Clock readClock)
            : FrameWork<T>(std::move(observer)), clock(std::move(readClock)) {}
        UpstreamLink link;
        std::deque<std::pair<double, T>> queue;
        std::optional<double> completeAt;
        Clock clock;

        void Stop() {
            FrameWork<T>::Stop();
            link.Stop();
        }
        bool Drain() {
            // The small margin keeps rounding from costing a frame: 0.1 + 0.2 gives slightly more
            // than 0.3, yet such a value still goes out when the clock reads 0.3.
            const double now = clock(this->step) + 1e-9;
            // Looking at the front is enough, since the offset is the same for all entries and
            // they are queued in order of arrival.
            while (!queue.empty() && queue.front().first <= now) {
                T value = std::move(queue.front().second);
                queue.pop_front();
                this->Deliver(value);
                // The handler may have ended the subscription; the rest of the queue must then
                // stay undelivered.
                if (!this->step.IsRunning()) return false;
            }
            // Waits for an empty queue, so the completion cannot overtake a value.
            if (queue.empty() && completeAt && *completeAt <= now) {
                link.stopped = true;
                this->Complete();
                return false;
            }
            return true;
        }
    };
    auto state = std::make_shared<State>(std::move(down), std::move(clock));
    state->step.Start(phase, [state] { return state->Drain(); });
    state->link.Set(source.Subscribe(MakeObserver<T>(
        [state, offset](const T& value) {
            if (state->step.IsRunning())
                state->queue.emplace_back(state->clock(state->step) + offset, value);
        },
        [state](std::exception_ptr error) {
            state->link.stopped = true;
            state->queue.clear();
            state->Fail(error);
        },
        [state, offset] {
            if (state->step.IsRunning()) state->completeAt = state->clock(state->step) + offset;
        })));
    return StopWith(state);
}

}  // namespace Engine::detail

namespace Engine {

template <class T>
Observable<T> Observable<T>::Delay(double seconds, TimeKind kind) const {
    return Create([source = *this, seconds, kind](std::shared_ptr<Observer<T>> down) {
        return detail::SubscribeDelayed(
            source, std::move(down), Phase::Update,
            [kind](const detail::FrameStep& step) { return step.Now(kind); }, seconds);
    });
}

template <class T>
Observable<T> Observable<T>::DelayFrame(int frames, Phase phase) const {
    // A value that arrives in frame 10 with `frames` at 2 is due at 12.
    if (frames < 0) throw ArgumentOutOfRangeException("DelayFrame needs 0 frames or more.");
    return Create([source = *this, frames, phase](std::shared_ptr<Observer<T>> down) {
        return detail::SubscribeDelayed(
            source, std::move(down), phase,
            [](const detail::FrameStep& step) { return static_cast<double>(step.FrameCount()); },
            static_cast<double>(frames));
    });
}

}  // namespace Engine
