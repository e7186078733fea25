#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/FrameScheduler.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/TimeKind.h"
#include "engine/scene/Runtime.h"

namespace Engine::detail {

// A step of the current runtime's frame loop that does the work of one subscription. Stop() only
// sets a flag, so it is safe from inside the work and after the runtime has gone. The work must
// hold the object that holds this FrameStep.
class FrameStep {
public:
    // Runs `work` at `phase` of every frame, from that phase's next run on, until it returns
    // false or Stop() is called. Throws InvalidOperationException when no runtime is running.
    template <class F>
    void Start(Phase phase, F work) {
        Runtime& runtime = Runtime::Current();
        time_ = &runtime.GetTime();
        auto anchor = std::make_shared<int>(0);
        anchor_ = anchor;
        runtime.Scheduler().AddStep(phase,
                                    [this, anchor, work = std::move(work)]() mutable -> bool {
                                        return !stopped_ && work() && !stopped_;
                                    });
    }
    void Stop() { stopped_ = true; }
    // The current runtime's clock; throws InvalidOperationException when none is running.
    static double CurrentNow(TimeKind kind) {
        const Time& time = Runtime::Current().GetTime();
        return kind == TimeKind::Scaled ? time.time : time.unscaledTime;
    }
    // True while the frame loop still holds the step and it has not been stopped.
    bool IsRunning() const { return !stopped_ && !anchor_.expired(); }

    // The runtime's clocks; only while IsRunning().
    double Now(TimeKind kind) const {
        return kind == TimeKind::Scaled ? time_->time : time_->unscaledTime;
    }
    std::int64_t FrameCount() const { return time_->frameCount; }

private:
    const Time* time_ = nullptr;
    std::weak_ptr<int> anchor_;
    bool stopped_ = false;
};

// Frame work that delivers to one observer until it is stopped.
template <class T>
struct FrameWork {
    explicit FrameWork(std::shared_ptr<Observer<T>> observer) : down(std::move(observer)) {}

    FrameStep step;
    std::shared_ptr<Observer<T>> down;

    void Stop() {
        step.Stop();
        down = nullptr;
    }
    void Deliver(const T& value) {
        // Held: the observer may end this subscription while it runs.
        std::shared_ptr<Observer<T>> observer = down;
        if (observer) observer->OnNext(value);
    }
    void Complete() {
        std::shared_ptr<Observer<T>> observer = std::move(down);
        Stop();
        if (observer) observer->OnCompleted();
    }
    void Fail(std::exception_ptr error) {
        std::shared_ptr<Observer<T>> observer = std::move(down);
        Stop();
        if (observer) observer->OnError(error);
    }
};

// The subscription that stops frame work; it holds the work weakly.
template <class Work>
Subscription StopWith(const std::shared_ptr<Work>& work) {
    return Subscription([weak = std::weak_ptr<Work>(work)] {
        if (auto held = weak.lock()) held->Stop();
    });
}

}  // namespace Engine::detail
