#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

// Mixed into a component that takes a clip's events: it names its handlers, and the animator on
// the same object calls the one whose name the event gives.
class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    virtual ~AnimationEventReceiver() = default;

    // Calls the handler named by the event; false when this receiver has none.
    bool Dispatch(const AnimationEvent& event) const {
        for (const auto& [name, handler] : handlers_) {
            if (name == event.function) {
                handler(event);
                return true;
            }
        }
        return false;
    }

protected:
    void HandleEvent(std::string function, Handler handler) {
        handlers_.emplace_back(std::move(function), std::move(handler));
    }

private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace Engine
