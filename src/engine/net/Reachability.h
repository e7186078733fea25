#pragma once

#include "engine/core/Signal.h"

namespace Engine {

// Whether the device can reach the network. Online unless the device says otherwise; while
// offline every request fails at once, those in flight included. One per run.
class Reachability {
public:
    static Reachability& Current();

    bool IsOnline() const { return online_; }
    // Emits Changed when the value changes.
    void SetOnline(bool online);
    // Called with the new value.
    Signal<bool>& Changed() { return changed_; }

private:
    bool online_ = true;
    Signal<bool> changed_;
};

}  // namespace Engine
