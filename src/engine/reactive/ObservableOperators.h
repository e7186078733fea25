/*
 * Builds each operator as a new stream whose subscribe function subscribes to the source with an
 * observer that filters, maps, counts or combines before it calls `down`. No source is subscribed
 * to until someone subscribes to the result, and counters and flags are made anew for each
 * subscription, except in Share, whose state all subscribers of the result use. Operators that can
 * end before their source keep a stopped flag: they stop the upstream first and then call `down`,
 * and their value handlers check the flag because values can still arrive during that call or
 * while Subscribe is running.
 */
#pragma once

#include <optional>

#include "engine/core/Guarded.h"

#include "engine/reactive/CompositeSubscription.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/SerialSubscription.h"
#include "engine/reactive/SubjectCore.h"
#include "engine/reactive/UpstreamLink.h"

namespace Engine {
namespace detail {

// For operators that keep no state to tidy up at the end: the returned handler holds its own copy
// of `down` and hands the error on unchanged.
template <class D>
auto PassError(D down) {
    return [down](std::exception_ptr error) { down->OnError(error); };
}
template <class D>
auto PassCompletion(D down) {
    return [down] { down->OnCompleted(); };
}

}  // namespace detail

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
    // The predicate is copied into each subscription's observer, so one that changes its own state
    // starts from the stored copy every time.
    return Create([source = *this, predicate](std::shared_ptr<Observer<T>> down) {
        return source.Subscribe(detail::MakeObserver<T>(
            [down, predicate](const T& value) mutable {
                if (predicate(value)) down->OnNext(value);
            },
            detail::PassError(down), detail::PassCompletion(down)));
    });
}

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    // The result type is decayed, so a selector that returns a reference still gives a stream of
    // plain values.
    return Observable<R>::Create([source = *this, selector](std::shared_ptr<Observer<R>> down) {
        return source.Subscribe(detail::MakeObserver<T>(
            [down, selector](const T& value) mutable { down->OnNext(selector(value)); },
            detail::PassError(down), detail::PassCompletion(down)));
    });
}

template <class T>
Observable<T> Observable<T>::First() const {
    return Create([source = *this](std::shared_ptr<Observer<T>> down) {
        auto link = std::make_shared<detail::UpstreamLink>();
        link->Set(source.Subscribe(detail::MakeObserver<T>(
            [down, link](const T& value) {
                // A source may go on delivering after the stop, for example from a loop inside its
                // Subscribe; without this check a second value would get through.
                if (link->stopped) return;
                // Stopped before the value goes out, so a handler that makes the source deliver
                // again finds the link stopped and the nested value is dropped.
                link->Stop();
                down->OnNext(value);
                down->OnCompleted();
            },
            [down, link](std::exception_ptr error) {
                // Only the flag is set here: the source has ended by itself, and later calls have
                // nothing to pass on.
                link->stopped = true;
                down->OnError(error);
            },
            [down, link] {
                link->stopped = true;
                down->OnError(std::make_exception_ptr(
                    InvalidOperationException("The stream completed without a value.")));
            })));
        return Subscription([link] { link->Stop(); });
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::First(P predicate) const {
    // The filter comes first, so a stream that had values but none that matched ends with the same
    // InvalidOperationException as an empty one.
    return Where(std::move(predicate)).First();
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    // Checked when the stream is built, so the exception reaches the caller of Take and not a
    // later subscriber.
    if (count < 0) throw ArgumentOutOfRangeException("Take needs a count of 0 or more.");
    return Create([source = *this, count](std::shared_ptr<Observer<T>> down) {
        // Completes without subscribing to the source, so the source's side effects do not run
        // either.
        if (count == 0) {
            down->OnCompleted();
            return Subscription();
        }
        struct State : detail::UpstreamLink {
            int remaining = 0;
        };
        auto state = std::make_shared<State>();
        state->remaining = count;
        state->Set(source.Subscribe(detail::MakeObserver<T>(
            [down, state](const T& value) {
                if (state->stopped) return;
                // With a count of 2, the first value takes `remaining` from 2 to 1 and passes; the
                // second takes it to 0, so the upstream is stopped, the value is delivered and the
                // completion follows. The result is kept in a local because a handler may change
                // the state during the delivery.
                const bool last = --state->remaining == 0;
                if (last) state->Stop();
                down->OnNext(value);
                if (last) down->OnCompleted();
            },
            [down, state](std::exception_ptr error) {
                state->stopped = true;
                down->OnError(error);
            },
            [down, state] {
                // A source that ends early completes the result with fewer values than asked for;
                // this is no error, unlike in First.
                state->stopped = true;
                down->OnCompleted();
            })));
        return Subscription([state] { state->Stop(); });
    });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
    if (count < 0) throw ArgumentOutOfRangeException("Skip needs a count of 0 or more.");
    return Create([source = *this, count](std::shared_ptr<Observer<T>> down) {
        return source.Subscribe(detail::MakeObserver<T>(
            [down, remaining = count](const T& value) mutable {
                // The counter lives in the observer, so each subscription skips its own values:
                // Skip(2) on 5, 6, 7 delivers only 7. A source that ends while still skipping
                // passes its completion on with no value.
                if (remaining > 0) {
                    --remaining;
                } else {
                    down->OnNext(value);
                }
            },
            detail::PassError(down), detail::PassCompletion(down)));
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    return Create([source = *this](std::shared_ptr<Observer<T>> down) {
        return source.Subscribe(detail::MakeObserver<T>(
            [down, last = std::optional<T>()](const T& value) mutable {
                // `last` is empty at the start, so the first value gets through whatever it is.
                // Only neighbours are compared: 1, 1, 2, 1 gives 1, 2, 1.
                if (last && *last == value) return;
                // Stored before the delivery, so a value that the handler causes in turn is
                // compared with this one and not with the one before it.
                last = value;
                down->OnNext(value);
            },
            detail::PassError(down), detail::PassCompletion(down)));
    });
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources](std::shared_ptr<Observer<T>> down) {
        if (sources.empty()) {
            down->OnCompleted();
            return Subscription();
        }
        struct State {
            CompositeSubscription subscriptions;
            std::size_t active = 0;
            bool stopped = false;
            void Stop() {
                stopped = true;
                subscriptions.Dispose();
            }
        };
        auto state = std::make_shared<State>();
        // Set to the full number before the first Subscribe. If it grew one by one, the first of
        // two sources completing at once would take it from 1 to 0 and end the merge before the
        // second was subscribed.
        state->active = sources.size();
        for (const auto& source : sources) {
            // A source that failed during its own Subscribe has ended the merge, so the remaining
            // ones are not started.
            if (state->stopped) break;
            state->subscriptions.Add(source.Subscribe(detail::MakeObserver<T>(
                [down, state](const T& value) {
                    if (!state->stopped) down->OnNext(value);
                },
                [down, state](std::exception_ptr error) {
                    // The first error ends the whole merge and stops the other sources; errors
                    // that follow it are dropped.
                    if (state->stopped) return;
                    state->Stop();
                    down->OnError(error);
                },
                [down, state] {
                    // Each source's completion takes one off, and only the one that reaches 0 goes
                    // on: with three sources, two completions give 1 and nothing is passed on yet.
                    if (state->stopped || --state->active > 0) return;
                    state->Stop();
                    down->OnCompleted();
                })));
        }
        return Subscription([state] { state->Stop(); });
    });
}

template <class T>
Observable<T> Observable<T>::Merge(Observable other) const {
    // Qualified because inside the class the plain name finds the member, which hides the free
    // function.
    return Engine::Merge(std::vector<Observable<T>>{*this, std::move(other)});
}

template <class T>
template <class N, class E, class C>
Observable<T> Observable<T>::Do(N onNext, E onError, C onCompleted) const {
    return Create(
        [source = *this, onNext, onError, onCompleted](std::shared_ptr<Observer<T>> down) {
            return source.Subscribe(detail::MakeObserver<T>(
                [down, onNext](const T& value) mutable {
                    // The side effect runs before the value is passed on, so a handler that throws
                    // here keeps the value from `down`, and the exception goes back to the
                    // source's call.
                    detail::CallWithValue(onNext, value);
                    down->OnNext(value);
                },
                [down, onError](std::exception_ptr error) mutable {
                    onError(error);
                    down->OnError(error);
                },
                [down, onCompleted]() mutable {
                    onCompleted();
                    down->OnCompleted();
                }));
        });
}

template <class T>
Observable<T> Observable<T>::Share() const {
    // One state for all copies of the resulting stream. `count` is the number of subscribers on
    // the running connection, and `subject` doubles as its identity: handlers compare it with the
    // one they captured to see whether their connection is still the running one.
    struct State {
        Observable<T> source;
        // The subject of the running connection; none between connections.
        std::shared_ptr<detail::SubjectCore<T>> subject;
        Subscription connection;
        int count = 0;

        // The fields are reset before the old connection is let go at the end of the scope, so
        // code that runs while it ends finds no running connection and can start a new one.
        void EndConnection() {
            subject = nullptr;
            count = 0;
            Subscription ending = std::move(connection);
        }
    };
    auto state = std::make_shared<State>();
    state->source = *this;
    return Create([state](std::shared_ptr<Observer<T>> down) {
        if (!state->subject) state->subject = std::make_shared<detail::SubjectCore<T>>();
        auto subject = state->subject;
        // Added before the source is subscribed to, so the first subscriber also gets the values
        // that the source delivers during that Subscribe.
        const int id = subject->Add(std::move(down));
        // An id of 0 leaves nothing to remove later, so it must not be counted.
        if (id == 0) return Subscription();
        if (++state->count == 1) {
            std::weak_ptr<State> weak = state;
            auto ended = [weak, subject] {
                if (auto held = weak.lock(); held && held->subject == subject)
                    held->EndConnection();
            };
            Subscription connection = state->source.Subscribe(
                detail::MakeObserver<T>([subject](const T& value) { subject->OnNext(value); },
                                        [subject, ended](std::exception_ptr error) {
                                            // The connection ends before the error goes out, so a
                                            // subscriber that subscribes again from its handler
                                            // gets a fresh subject and a new connection. The
                                            // completion below keeps the same order.
                                            ended();
                                            subject->OnError(error);
                                        },
                                        [subject, ended] {
                                            ended();
                                            subject->OnCompleted();
                                        }));
            // A source that ended while connecting has ended this connection already.
            if (state->subject == subject) state->connection = std::move(connection);
        }
        return Subscription([weak = std::weak_ptr<State>(state), subject, id] {
            subject->Remove(id);
            auto held = weak.lock();
            // A subscription from an earlier connection must leave the count of the running one
            // alone. Otherwise, disposing it after the source had ended and one new subscriber had
            // come would take the count from 1 to 0 and cut that subscriber off.
            if (!held || held->subject != subject) return;
            if (--held->count == 0) held->EndConnection();
        });
    });
}

template <class T>
auto Observable<T>::Switch() const
    requires detail::IsObservable<T>::value
{
    using U = typename T::ValueType;
    return Observable<U>::Create([source = *this](std::shared_ptr<Observer<U>> down) {
        struct State {
            detail::UpstreamLink outer;
            SerialSubscription inner;
            std::uint64_t generation = 0;
            bool hasInner = false;
            bool outerDone = false;
            bool stopped = false;
            void Stop() {
                stopped = true;
                outer.Stop();
                inner.Dispose();
            }
            // Tells an inner stream's handlers whether they still speak for the current one. After
            // two outer values the generation is 2, so a late value from the first inner stream,
            // which carries 1, is dropped.
            bool IsLatest(std::uint64_t which) const { return !stopped && generation == which; }
        };
        auto state = std::make_shared<State>();
        state->outer.Set(source.Subscribe(detail::MakeObserver<T>(
            [down, state](const T& stream) {
                if (state->stopped) return;
                // Raised before the old inner stream is cleared, so whatever that stream delivers
                // while it is being ended counts as outdated already.
                const std::uint64_t which = ++state->generation;
                state->hasInner = true;
                // The one before goes first, so that it delivers nothing more.
                state->inner.Clear();
                Subscription subscription = stream.Subscribe(detail::MakeObserver<U>(
                    [down, state, which](const U& value) {
                        if (state->IsLatest(which)) down->OnNext(value);
                    },
                    [down, state, which](std::exception_ptr error) {
                        if (!state->IsLatest(which)) return;
                        state->Stop();
                        down->OnError(error);
                    },
                    [down, state, which] {
                        if (!state->IsLatest(which)) return;
                        state->hasInner = false;
                        // With the outer stream still running, the end of an inner one only leaves
                        // a gap until the next outer value. Whichever of the two finishes last
                        // brings the completion.
                        if (!state->outerDone) return;
                        state->Stop();
                        down->OnCompleted();
                    }));
                // The inner stream may have ended the result, or caused a newer outer value,
                // during its Subscribe. Storing its subscription then would replace the newer one,
                // so it is let go instead.
                if (state->IsLatest(which)) state->inner.Set(std::move(subscription));
            },
            [down, state](std::exception_ptr error) {
                if (state->stopped) return;
                state->Stop();
                down->OnError(error);
            },
            [down, state] {
                if (state->stopped) return;
                state->outerDone = true;
                if (state->hasInner) return;
                state->Stop();
                down->OnCompleted();
            })));
        return Subscription([state] { state->Stop(); });
    });
}

template <class T>
Observable<std::vector<T>> Observable<T>::Buffer(int count) const {
    if (count <= 0) throw ArgumentOutOfRangeException("Buffer needs a count of 1 or more.");
    using List = std::vector<T>;
    return Observable<List>::Create([source = *this, count](std::shared_ptr<Observer<List>> down) {
        // Shared because the three handlers work on the same list.
        auto pending = std::make_shared<List>();
        return source.Subscribe(detail::MakeObserver<T>(
            [down, pending, count](const T& value) {
                pending->push_back(value);
                if (static_cast<int>(pending->size()) < count) return;
                // Moved out and cleared before the delivery, so a value that arrives from inside
                // the handler starts the next list. With a count of 3, the values 1 to 7 give 1 2
                // 3, then 4 5 6, and 7 alone on completion.
                List full = std::move(*pending);
                pending->clear();
                down->OnNext(full);
            },
            [down, pending](std::exception_ptr error) {
                // Values still waiting are discarded on an error; only a completion delivers a
                // partial list.
                pending->clear();
                down->OnError(error);
            },
            [down, pending] {
                if (!pending->empty()) {
                    List rest = std::move(*pending);
                    pending->clear();
                    down->OnNext(rest);
                }
                down->OnCompleted();
            }));
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(Observable<U> other) const {
    return Create([source = *this, other](std::shared_ptr<Observer<T>> down) {
        struct State {
            detail::UpstreamLink main;
            detail::UpstreamLink signal;
            bool stopped = false;
            void Stop() {
                stopped = true;
                main.Stop();
                signal.Stop();
            }
        };
        auto state = std::make_shared<State>();
        // Used for both streams, as is `complete`: whichever ends the result first sets the flag,
        // and what the other one brings after that is ignored.
        auto fail = [down, state](std::exception_ptr error) {
            if (state->stopped) return;
            state->Stop();
            down->OnError(error);
        };
        auto complete = [down, state] {
            if (state->stopped) return;
            state->Stop();
            down->OnCompleted();
        };
        // The signal first: one that has fired already ends the stream before it starts.
        state->signal.Set(other.Subscribe(detail::MakeObserver<U>(
            [complete](const U&) mutable { complete(); }, fail, detail::NoCompletion())));
        // When the signal fired or failed during its Subscribe, the source is never subscribed to.
        if (!state->stopped) {
            state->main.Set(source.Subscribe(detail::MakeObserver<T>(
                [down, state](const T& value) {
                    if (!state->stopped) down->OnNext(value);
                },
                fail, complete)));
        }
        return Subscription([state] { state->Stop(); });
    });
}

template <class T>
Observable<T> Observable<T>::TakeUntil(CancellationToken token) const {
    return Create([source = *this, token](std::shared_ptr<Observer<T>> down) {
        if (token.IsCancellationRequested()) {
            down->OnCompleted();
            return Subscription();
        }
        struct State {
            // Its stopped flag serves for the whole state, so cancellation, error, completion and
            // disposal all test or set the same one.
            detail::UpstreamLink main;
            CancellationRegistration registration;
            void Stop() {
                main.Stop();
                registration.Dispose();
            }
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        // Registered before the source is subscribed to, so a cancellation during that Subscribe
        // is noticed. The weak pointer keeps the token's callback from holding the state, and the
        // lock keeps it alive until the callback is done.
        state->registration = token.Register([weak, down] {
            auto held = weak.lock();
            if (!held || held->main.stopped) return;
            held->Stop();
            // Logged, not thrown: the token's other callbacks must still run.
            RunGuarded([&] { down->OnCompleted(); });
        });
        state->main.Set(source.Subscribe(detail::MakeObserver<T>(
            [down, state](const T& value) {
                if (!state->main.stopped) down->OnNext(value);
            },
            [down, state](std::exception_ptr error) {
                if (state->main.stopped) return;
                state->Stop();
                down->OnError(error);
            },
            [down, state] {
                if (state->main.stopped) return;
                state->Stop();
                down->OnCompleted();
            })));
        return Subscription([state] { state->Stop(); });
    });
}

}  // namespace Engine
