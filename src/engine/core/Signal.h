#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace Engine {

// A plain multicast event for engine internals (scene loaded, log lines and the like). Listeners
// may subscribe and unsubscribe during an emission: one removed then is not called, one added then
// is called from the next emission on. The reactive layer builds its streams on top of this.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int Subscribe(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Unsubscribe(int id) {
        for (auto& entry : listeners_) {
            if (entry.id == id) entry.id = 0;
        }
        if (depth_ == 0) Compact();
    }
    void Emit(Args... args) {
        ++depth_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].id != 0) {
                // Copied: the listener may unsubscribe itself while it runs.
                Listener listener = listeners_[i].listener;
                listener(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                      [](const auto& e) { return e.id != 0; }));
    }
    void Clear() {
        for (auto& entry : listeners_) entry.id = 0;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace Engine
