#pragma once

#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/SubjectCore.h"

namespace Engine {

// A stream that its owner feeds: each value goes to every current subscriber, in the order they
// subscribed, before OnNext returns. A subscriber that comes after OnError or OnCompleted gets
// that end at once. An exception thrown by a subscriber's handler leaves OnNext at once (later
// subscribers miss that value) and goes to OnNext's caller. Delivery allocates nothing.
template <class T>
class Subject {
public:
    Subject() : core_(std::make_shared<detail::SubjectCore<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        // Held: a handler may destroy the owner of this subject.
        auto core = core_;
        core->OnNext(value);
    }
    void OnError(std::exception_ptr error) {
        auto core = core_;
        core->OnError(error);
    }
    void OnCompleted() {
        auto core = core_;
        core->OnCompleted();
    }

    // The stream; it stays usable after the subject is gone.
    Observable<T> AsObservable() const {
        return Observable<T>::Create([core = core_](std::shared_ptr<Observer<T>> observer) {
            return core->Subscribe(std::move(observer));
        });
    }
    // Feeds this subject from another stream.
    std::shared_ptr<Observer<T>> AsObserver() const { return core_; }
    template <class... Handlers>
    Subscription Subscribe(Handlers&&... handlers) const {
        return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
    }

    bool HasObservers() const { return core_->ObserverCount() > 0; }
    std::size_t ObserverCount() const { return core_->ObserverCount(); }

private:
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace Engine
