#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "orvenna/base/debug-menu/FrameTimingRecorder.h"
#include "orvenna/base/debug-menu/UIDebugElement.h"
#include "orvenna/base/debug-menu/UIDebugElements.h"

namespace Orvenna::Base::DebugMenu {

// The frame rate in the lower left corner of the safe area, red up to 10, yellow up to 30, green
// above; with a target frame rate, also the rates the CPU and GPU frame times would allow. It
// refreshes every half second of frame time, first in its first frame.
class UIDebugFPS : public UIDebugElement {
public:
    struct FPSTextColor {
        Engine::Color Color{0, 1, 0, 1};
        float Threshold = 60;
    };
    static const std::array<FPSTextColor, 3> FPSTextColors;
    static constexpr float UpdateInterval = 0.5f;

    UIDebugFPS() { sb_.reserve(128); }

    Engine::Text* Text = nullptr;  // set by the builder

    void Update() override;

    static bool IsFrameTimingEnabled();
    static void CaptureFrameTimingsIfNeeded();
    // The colour of the first entry whose threshold is at least `fps`.
    static Engine::Color ColorForFPS(float fps);

private:
    void AllocateFrameTimingsBufferIfNdeeded();
    void ApplyTextColorByFPS(float fps);
    void AppendFrameTimingsAverageIfNeeded();

    int frames_ = 0;
    float accumTime_ = 0;
    float leftTime_ = 0;
    std::vector<FrameTiming> frameTimings_;
    std::string sb_;
};

// "FPS" over the safe area, with its "Text".
class UIDebugFPSBuilder final : public UIDebugBuilder<UIDebugFPS> {
public:
    using UIDebugBuilder::Build;
    UIDebugFPS& Build(Engine::Component* parent) override;
};

}  // namespace Orvenna::Base::DebugMenu
