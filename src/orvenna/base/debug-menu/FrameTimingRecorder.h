#pragma once

#include <array>
#include <span>

namespace Orvenna::Base::DebugMenu {

// One drawn frame's cost in milliseconds; 0 where the device does not measure it.
struct FrameTiming {
    double cpuFrameTime = 0;
    double gpuFrameTime = 0;
};

// The latest frame timings of the run, kept only while someone asks for them. Whoever draws the
// frames (the launcher, around the engine's Graphics) records them; the frame-rate overlay asks
// for capture each frame and reads them back. Allocates nothing.
class FrameTimingRecorder {
public:
    static constexpr int Capacity = 240;

    // The run's recorder.
    static FrameTimingRecorder& Current();

    // Asks that the next recorded frames be kept.
    void CaptureFrameTimings() { capturing_ = true; }
    bool IsCapturing() const { return capturing_; }
    // Keeps one frame's timing when capture was asked for since the last one.
    void Record(FrameTiming timing);
    // Copies the latest timings, newest first, into `out`; returns how many it copied.
    int GetLatestTimings(std::span<FrameTiming> out) const;

private:
    std::array<FrameTiming, Capacity> ring_{};
    int next_ = 0;
    int count_ = 0;
    bool capturing_ = false;
};

}  // namespace Orvenna::Base::DebugMenu
