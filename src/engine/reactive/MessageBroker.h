#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"

namespace Engine {

// Delivers messages by their type, synchronously, to every current receiver of that type, in
// the order they subscribed. One belongs to each runtime and goes with it.
class MessageBroker {
public:
    // The current runtime's broker; throws InvalidOperationException when none is running.
    static MessageBroker& Default();

    // Nothing happens when no one has asked for this type yet. Allocates nothing.
    template <class T>
    void Publish(const T& message) {
        auto it = channels_.find(std::type_index(typeid(T)));
        if (it != channels_.end()) static_cast<Channel<T>&>(*it->second).subject.OnNext(message);
    }
    template <class T>
    Observable<T> Receive() {
        auto& channel = channels_[std::type_index(typeid(T))];
        if (!channel) channel = std::make_unique<Channel<T>>();
        return static_cast<Channel<T>&>(*channel).subject.AsObservable();
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class T>
    struct Channel final : ChannelBase {
        Subject<T> subject;
    };
    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> channels_;
};

}  // namespace Engine
