/*
 * Stores frame timings in a fixed ring, one for each capture request, and reads them back.
 */
#include "orvenna/base/debug-menu/FrameTimingRecorder.h"

#include <algorithm>

#include "engine/scene/Runtime.h"

namespace Orvenna::Base::DebugMenu {

FrameTimingRecorder& FrameTimingRecorder::Current() {
    return Engine::Runtime::Current().Static<FrameTimingRecorder>();
}

void FrameTimingRecorder::Record(FrameTiming timing) {
    if (!capturing_) return;
    capturing_ = false;
    ring_[static_cast<std::size_t>(next_)] = timing;
    next_ = (next_ + 1) % Capacity;
    count_ = std::min(count_ + 1, Capacity);
}

int FrameTimingRecorder::GetLatestTimings(std::span<FrameTiming> out) const {
    const int n = std::min(count_, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) {
        // The newest entry lies just behind next_. Adding Capacity keeps the remainder from going
        // negative: next_ 0 and i 0 give 239, the last slot.
        const int index = (next_ - 1 - i + Capacity) % Capacity;
        out[static_cast<std::size_t>(i)] = ring_[static_cast<std::size_t>(index)];
    }
    return n;
}

}  // namespace Orvenna::Base::DebugMenu
