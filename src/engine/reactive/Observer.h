#pragma once

#include <exception>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"

namespace Engine {

// What a stream delivers to: any number of values, then at most one of an error or completion.
// Nothing is delivered after the error or the completion.
template <class T>
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

namespace detail {

// An error that reaches a subscriber without an error handler is logged.
struct LogError {
    void operator()(const std::exception_ptr& error) const { Log::Exception(error); }
};
struct NoCompletion {
    void operator()() const {}
};
struct IgnoreError {
    void operator()(const std::exception_ptr&) const {}
};

// Calls `onNext` with the value, or with nothing when it takes no argument (for Unit streams).
template <class T, class F>
void CallWithValue(F& onNext, const T& value) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        onNext(value);
    } else {
        onNext();
    }
}

template <class T, class N, class E, class C>
class LambdaObserver final : public Observer<T> {
public:
    LambdaObserver(N onNext, E onError, C onCompleted)
        : onNext_(std::move(onNext)),
          onError_(std::move(onError)),
          onCompleted_(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (!stopped_) CallWithValue(onNext_, value);
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        onError_(error);
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        onCompleted_();
    }

private:
    N onNext_;
    E onError_;
    C onCompleted_;
    bool stopped_ = false;
};

template <class T, class N, class E = LogError, class C = NoCompletion>
std::shared_ptr<Observer<T>> MakeObserver(N onNext, E onError = {}, C onCompleted = {}) {
    return std::make_shared<LambdaObserver<T, N, E, C>>(std::move(onNext), std::move(onError),
                                                        std::move(onCompleted));
}

}  // namespace detail
}  // namespace Engine
