#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/SubjectCore.h"

namespace Engine {

// A subject that keeps what it delivered: a new subscriber first gets the kept values, oldest
// first, then the end if there was one, then what comes later. It keeps every value, or the last
// `bufferSize` of them.
template <class T>
class ReplaySubject {
public:
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

    explicit ReplaySubject(std::size_t bufferSize = kUnbounded) : core_(std::make_shared<Core>()) {
        core_->capacity = bufferSize;
    }
    ReplaySubject(const ReplaySubject&) = delete;
    ReplaySubject& operator=(const ReplaySubject&) = delete;

    void OnNext(const T& value) {
        auto core = core_;
        if (core->live->IsStopped()) return;
        if (core->capacity > 0) {
            core->buffer.push_back(value);
            if (core->buffer.size() > core->capacity) {
                core->buffer.pop_front();
                ++core->dropped;
            }
        }
        core->live->OnNext(value);
    }
    void OnError(std::exception_ptr error) {
        auto core = core_;
        core->live->OnError(error);
    }
    void OnCompleted() {
        auto core = core_;
        core->live->OnCompleted();
    }

    Observable<T> AsObservable() const {
        return Observable<T>::Create([core = core_](std::shared_ptr<Observer<T>> observer) {
            // By position in the whole sequence, so that values kept or dropped while the
            // replay runs keep their order.
            std::uint64_t next = core->dropped;
            for (;;) {
                if (next < core->dropped) next = core->dropped;
                const std::uint64_t index = next - core->dropped;
                if (index >= core->buffer.size()) break;
                T value = core->buffer[static_cast<std::size_t>(index)];
                ++next;
                observer->OnNext(value);
            }
            return core->live->Subscribe(std::move(observer));
        });
    }
    template <class... Handlers>
    Subscription Subscribe(Handlers&&... handlers) const {
        return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
    }

    std::size_t Count() const { return core_->buffer.size(); }
    std::size_t ObserverCount() const { return core_->live->ObserverCount(); }

private:
    struct Core {
        std::shared_ptr<detail::SubjectCore<T>> live = std::make_shared<detail::SubjectCore<T>>();
        std::deque<T> buffer;
        std::size_t capacity = kUnbounded;
        std::uint64_t dropped = 0;
    };
    std::shared_ptr<Core> core_;
};

}  // namespace Engine
