#pragma once

#include <cstdint>
#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/SubjectCore.h"

namespace Engine {

// A value with a stream of its changes. A subscriber gets the current value at once, then each
// new value that differs (by ==) from the one before. A value set by a handler during a delivery
// goes to every subscriber after that delivery has reached them all, so that everyone sees the
// values in the same order; the handler's SetValue returns before then.
template <class T>
class ReactiveProperty {
public:
    explicit ReactiveProperty(T initial = T{}) : core_(std::make_shared<Core>()) {
        core_->value = std::move(initial);
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return core_->value; }
    void SetValue(T value) {
        auto core = core_;
        if (core->value == value) return;
        core->value = std::move(value);
        ++core->version;
        if (core->delivering) return;
        core->delivering = true;
        struct Done {
            Core& core;
            ~Done() { core.delivering = false; }
        } done{*core};
        std::uint64_t sent = 0;
        do {
            sent = core->version;
            // A copy: a handler may set the value while later subscribers still get this one.
            const T current = core->value;
            core->live->OnNext(current);
        } while (sent != core->version);
    }

    Observable<T> AsObservable() const {
        return Observable<T>::Create([core = core_](std::shared_ptr<Observer<T>> observer) {
            std::uint64_t seen = 0;
            do {
                seen = core->version;
                const T current = core->value;
                observer->OnNext(current);
            } while (seen != core->version);
            return core->live->Subscribe(std::move(observer));
        });
    }
    template <class... Handlers>
    Subscription Subscribe(Handlers&&... handlers) const {
        return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
    }

    std::size_t ObserverCount() const { return core_->live->ObserverCount(); }

private:
    struct Core {
        T value{};
        std::uint64_t version = 0;
        bool delivering = false;
        std::shared_ptr<detail::SubjectCore<T>> live = std::make_shared<detail::SubjectCore<T>>();
    };
    std::shared_ptr<Core> core_;
};

}  // namespace Engine
