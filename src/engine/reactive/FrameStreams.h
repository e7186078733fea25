#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/reactive/FrameStep.h"
#include "engine/reactive/Observable.h"

// Streams that the runtime's frame loop drives. Each subscription needs a running runtime and
// adds one step at its phase; the first delivery comes at that phase's next run. A handler that
// throws is logged by the frame loop, and its subscription ends.
namespace Engine {

// The frame number (Time::frameCount) at `phase` of every frame; at FixedUpdate, once for each
// physics step.
inline Observable<std::int64_t> EveryUpdate(Phase phase = Phase::Update) {
    return Observable<std::int64_t>::Create([phase](std::shared_ptr<Observer<std::int64_t>> down) {
        auto work = std::make_shared<detail::FrameWork<std::int64_t>>(std::move(down));
        work->step.Start(phase, [work] {
            work->Deliver(work->step.FrameCount());
            return true;
        });
        return detail::StopWith(work);
    });
}

// One Unit at `phase` of the next frame (never the frame that subscribes), then completion.
inline Observable<Unit> NextFrame(Phase phase = Phase::Update) {
    return Observable<Unit>::Create([phase](std::shared_ptr<Observer<Unit>> down) {
        const std::int64_t frame = Runtime::Current().GetTime().frameCount;
        auto work = std::make_shared<detail::FrameWork<Unit>>(std::move(down));
        work->step.Start(phase, [work, frame] {
            if (work->step.FrameCount() <= frame) return true;
            work->Deliver(Unit{});
            work->Complete();
            return false;
        });
        return detail::StopWith(work);
    });
}

// The getter's value at subscription, then each value it returns at `phase` that differs (by ==)
// from the last one delivered. A getter that throws ends the stream with that error.
template <class G>
auto EveryValueChanged(G getter, Phase phase = Phase::Update)
    -> Observable<std::decay_t<std::invoke_result_t<G&>>> {
    using R = std::decay_t<std::invoke_result_t<G&>>;
    return Observable<R>::Create([getter, phase](std::shared_ptr<Observer<R>> down) {
        struct State : detail::FrameWork<R> {
            State(std::shared_ptr<Observer<R>> observer, G read)
                : detail::FrameWork<R>(std::move(observer)), getter(std::move(read)) {}
            G getter;
            std::optional<R> last;
        };
        auto state = std::make_shared<State>(std::move(down), getter);
        try {
            state->last.emplace(state->getter());
        } catch (...) {
            state->Fail(std::current_exception());
            return Subscription();
        }
        state->Deliver(*state->last);
        state->step.Start(phase, [state] {
            std::optional<R> value;
            try {
                value.emplace(state->getter());
            } catch (...) {
                state->Fail(std::current_exception());
                return false;
            }
            if (*value == *state->last) return true;
            state->last = std::move(value);
            state->Deliver(*state->last);
            return true;
        });
        return detail::StopWith(state);
    });
}

// One Unit once `seconds` of the chosen time have passed since subscription, then completion;
// checked at the update phase, so it comes at the first frame at or past that time. With scaled
// time and a time scale of 0 it waits.
inline Observable<Unit> Timer(double seconds, TimeKind kind = TimeKind::Scaled) {
    return Observable<Unit>::Create([seconds, kind](std::shared_ptr<Observer<Unit>> down) {
        const double due = detail::FrameStep::CurrentNow(kind) + seconds;
        auto work = std::make_shared<detail::FrameWork<Unit>>(std::move(down));
        work->step.Start(Phase::Update, [work, kind, due] {
            if (work->step.Now(kind) + 1e-9 < due) return true;
            work->Deliver(Unit{});
            work->Complete();
            return false;
        });
        return detail::StopWith(work);
    });
}

// 0, 1, 2... one for each `period` seconds of the chosen time since subscription, checked at the
// update phase. A frame that spans several periods delivers each of them, in order.
inline Observable<std::int64_t> Interval(double period, TimeKind kind = TimeKind::Scaled) {
    if (!(period > 0)) throw ArgumentOutOfRangeException("Interval needs a period above 0.");
    return Observable<std::int64_t>::Create(
        [period, kind](std::shared_ptr<Observer<std::int64_t>> down) {
            const double start = detail::FrameStep::CurrentNow(kind);
            auto work = std::make_shared<detail::FrameWork<std::int64_t>>(std::move(down));
            work->step.Start(Phase::Update,
                             [work, kind, period, start, count = std::int64_t{0}]() mutable {
                                 const double now = work->step.Now(kind) + 1e-9;
                                 while (now >= start + period * static_cast<double>(count + 1)) {
                                     work->Deliver(count++);
                                     if (!work->step.IsRunning()) return false;
                                 }
                                 return true;
                             });
            return detail::StopWith(work);
        });
}

}  // namespace Engine
