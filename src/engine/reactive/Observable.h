#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exception.h"
#include "engine/core/FrameScheduler.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"
#include "engine/reactive/TimeKind.h"
#include "engine/reactive/Unit.h"

namespace Engine {

template <class T>
class Observable;

namespace detail {
template <class T>
class Source {
public:
    virtual ~Source() = default;
    virtual Subscription Subscribe(std::shared_ptr<Observer<T>> observer) = 0;
};

template <class T, class F>
class FunctionSource final : public Source<T> {
public:
    explicit FunctionSource(F subscribe) : subscribe_(std::move(subscribe)) {}
    Subscription Subscribe(std::shared_ptr<Observer<T>> observer) override {
        return subscribe_(std::move(observer));
    }

private:
    F subscribe_;
};

template <class T>
struct IsObservable : std::false_type {};
template <class T>
struct IsObservable<Observable<T>> : std::true_type {};
}  // namespace detail

// A stream of values of type T. Copies share one stream; what a subscription sees depends on the
// source (a subject delivers what comes after the subscription, a property starts with its value).
// Everything runs on the main loop. Values are delivered synchronously, inside the call that
// produced them; an exception thrown by a subscriber's handler goes back to that call (the
// frame loop logs those from per-frame streams and timers, and that subscription ends).
//
// Operators build a new stream; each subscription to it subscribes to the source anew, except
// after Share.
template <class T>
class Observable {
public:
    using ValueType = T;

    // A stream that was never set; subscribing to it throws InvalidOperationException.
    Observable() = default;

    // A stream from its subscribe function: Subscription(std::shared_ptr<Observer<T>>).
    template <class F>
    static Observable Create(F subscribe) {
        Observable result;
        result.source_ = std::make_shared<detail::FunctionSource<T, F>>(std::move(subscribe));
        return result;
    }

    Subscription Subscribe(std::shared_ptr<Observer<T>> observer) const {
        if (!source_)
            throw InvalidOperationException("Subscribing to a stream that was never set.");
        return source_->Subscribe(std::move(observer));
    }
    // `onNext` takes the value, or nothing on a stream of Unit. Without `onError` an error is
    // logged.
    template <class N>
    Subscription Subscribe(N onNext) const {
        return Subscribe(detail::MakeObserver<T>(std::move(onNext)));
    }
    template <class N, class E>
    Subscription Subscribe(N onNext, E onError) const {
        return Subscribe(detail::MakeObserver<T>(std::move(onNext), std::move(onError)));
    }
    template <class N, class E, class C>
    Subscription Subscribe(N onNext, E onError, C onCompleted) const {
        return Subscribe(
            detail::MakeObserver<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    bool IsSet() const { return source_ != nullptr; }

    // Values for which `predicate` holds.
    template <class P>
    Observable Where(P predicate) const;
    // Each value mapped through `selector`.
    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    // Unit for each value, so that streams of different types can be merged.
    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }
    // The first value (that `predicate` holds for), then completion. A stream that completes
    // before gives InvalidOperationException as its error.
    Observable First() const;
    template <class P>
    Observable First(P predicate) const;
    // The first `count` values, then completion; Take(0) completes at once.
    Observable Take(int count) const;
    // All but the first `count` values.
    Observable Skip(int count) const;
    // Values that differ (by ==) from the one before.
    Observable DistinctUntilChanged() const;
    // Values of both streams as they come; completes when both have.
    Observable Merge(Observable other) const;
    // Runs side effects, then passes everything on.
    template <class N, class E = detail::IgnoreError, class C = detail::NoCompletion>
    Observable Do(N onNext, E onError = {}, C onCompleted = {}) const;
    // One subscription to this stream for all subscribers of the result: made by the first,
    // ended by the last one's leaving. After the source ends, the next subscriber starts anew.
    Observable Share() const;
    // On a stream of streams: the values of the latest inner stream, dropping the one before.
    // Completes when the outer stream and the latest inner one have.
    auto Switch() const
        requires detail::IsObservable<T>::value;
    // Lists of `count` values; on completion, the values left over (when there are any).
    Observable<std::vector<T>> Buffer(int count) const;
    // The values until `other` delivers its first value or the token is cancelled, then
    // completion. An error of `other` is passed on; its completion changes nothing. A handler
    // that throws on the completion that a cancellation brings is logged, so that the token's
    // other callbacks still run.
    template <class U>
    Observable TakeUntil(Observable<U> other) const;
    Observable TakeUntil(CancellationToken token) const;
    // Each value and the completion `seconds` later, on the runtime's frame loop (counted at the
    // update phase); errors pass at once. Needs a runtime at subscription.
    Observable Delay(double seconds, TimeKind kind = TimeKind::Scaled) const;
    // Each value and the completion `frames` frames later, at `phase`.
    Observable DelayFrame(int frames, Phase phase = Phase::Update) const;

private:
    template <class U>
    friend class Observable;
    std::shared_ptr<detail::Source<T>> source_;
};

// The values of all the streams as they come; completes when all have.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources);
template <class T, class... More>
Observable<T> Merge(Observable<T> first, More... more) {
    return Merge(std::vector<Observable<T>>{std::move(first), Observable<T>(std::move(more))...});
}

// Hands the stream's first value to `onValue`, or an error to `onError`: the stream's own, or
// InvalidOperationException when it completes without a value. Disposing gives up the wait.
template <class T, class V, class E>
Subscription FirstValue(const Observable<T>& source, V onValue, E onError) {
    return source.First().Subscribe(std::move(onValue), std::move(onError));
}

}  // namespace Engine

#include "engine/reactive/ObservableOperators.h"
#include "engine/reactive/ObservableTime.h"
