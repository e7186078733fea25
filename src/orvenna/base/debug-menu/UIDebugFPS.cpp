/*
 * Averages the frame rate over an interval and writes it, coloured by how low it is, to a label.
 * Update adds one rate per frame and, when the interval has run out, rebuilds the text in a reused
 * buffer and starts the count again. With a target frame rate set, it also captures frame timings
 * each frame and appends CPU and GPU figures averaged over the same number of frames.
 */
#include "orvenna/base/debug-menu/UIDebugFPS.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"

namespace Orvenna::Base::DebugMenu {

namespace {
constexpr double kRoundingSlack = 1e-4;
}  // namespace

// Thresholds must rise, since ColorForFPS takes the first that fits: 10 is red, 10.5 and 30 are
// yellow, 31 is green.
const std::array<UIDebugFPS::FPSTextColor, 3> UIDebugFPS::FPSTextColors = {{
    {{1, 0, 0, 1}, 10},
    {{1, 235 / 255.0f, 4 / 255.0f, 1}, 30},
    {{0, 1, 0, 1}, std::numeric_limits<float>::infinity()},
}};

bool UIDebugFPS::IsFrameTimingEnabled() {
    return Engine::Runtime::Current().TargetFrameRate() > 0;
}

void UIDebugFPS::CaptureFrameTimingsIfNeeded() {
    if (IsFrameTimingEnabled()) FrameTimingRecorder::Current().CaptureFrameTimings();
}

Engine::Color UIDebugFPS::ColorForFPS(float fps) {
    for (const FPSTextColor& entry : FPSTextColors) {
        if (entry.Threshold >= fps) return entry.Color;
    }
    // Reached only for NaN, as the infinite last threshold catches every other value.
    return FPSTextColors.back().Color;
}

void UIDebugFPS::ApplyTextColorByFPS(float fps) {
    Text->SetColor(ColorForFPS(fps));
}

void UIDebugFPS::Update() {
    CaptureFrameTimingsIfNeeded();
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    const float delta = static_cast<float>(time.deltaTime);
    leftTime_ -= delta;
    // A frozen frame (time scale 0) has no rate; it neither counts nor refreshes.
    if (delta > 0) {
        // Dividing the time scale by the scaled frame time gives the real rate: at scale 0.5 a
        // 1/60 s frame has a delta of 1/120, and 0.5 * 120 = 60.
        accumTime_ += static_cast<float>(time.timeScale) / delta;
        ++frames_;
    }
    // The frames_ test also protects the division below when only frozen frames have passed.
    if (leftTime_ > 0 || frames_ == 0) return;
    const float fps = accumTime_ / static_cast<float>(frames_);
    ApplyTextColorByFPS(fps);
    sb_.clear();
    // Cut to whole frames, allowing for the rounding of frame times taken from the clock (a
    // steady 60 comes out as 59.99999).
    fmt::format_to(std::back_inserter(sb_), "FPS: {}",
                   static_cast<long long>(std::trunc(static_cast<double>(fps) + kRoundingSlack)));
    // Has to run before frames_ is cleared, because that count sizes the timing request.
    if (IsFrameTimingEnabled()) AppendFrameTimingsAverageIfNeeded();
    if (Text && Text->GetText() != sb_) Text->SetText(sb_);
    frames_ = 0;
    accumTime_ = 0;
    leftTime_ = UpdateInterval;
}

void UIDebugFPS::AllocateFrameTimingsBufferIfNdeeded() {
    // Ensures room for frames_ entries, which the span below relies on; a longer buffer is kept as
    // it is.
    if (frameTimings_.empty() || static_cast<std::size_t>(frames_) >= frameTimings_.size())
        frameTimings_.resize(static_cast<std::size_t>(frames_));
}

void UIDebugFPS::AppendFrameTimingsAverageIfNeeded() {
    AllocateFrameTimingsBufferIfNdeeded();
    const int n = FrameTimingRecorder::Current().GetLatestTimings(
        std::span<FrameTiming>(frameTimings_.data(), static_cast<std::size_t>(frames_)));
    const auto figure = [&](double FrameTiming::*field) -> std::string {
        // The recorder may return fewer timings than asked for, so the mean is taken over n. No
        // timings, or a mean that is not positive, shows "-"; a mean of 20 ms gives 1000 / 20 =
        // 50.
        if (n <= 0) return "-";
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += frameTimings_[static_cast<std::size_t>(i)].*field;
        const double mean = sum / n;
        if (!(mean > 0)) return "-";
        return fmt::format("{}",
                           static_cast<long long>(std::trunc(1000.0 / mean + kRoundingSlack)));
    };
    fmt::format_to(std::back_inserter(sb_), "\nCPU FPS: {}", figure(&FrameTiming::cpuFrameTime));
    fmt::format_to(std::back_inserter(sb_), "\nGPU FPS: {}", figure(&FrameTiming::gpuFrameTime));
}

UIDebugFPS& UIDebugFPSBuilder::Build(Engine::Component* parent) {
    auto& fps = AddUI<UIDebugFPS>("FPS", parent);
    auto& text = AddUI<UIDebugText>("Text", &fps);
    RectStyleExtensions::ApplyFPSRootStyle(fps.Rt());
    UIDebugTextStyleExtensions::ApplyFPSTextStyle(text.Text());
    fps.Text = &text.Text();
    return fps;
}

}  // namespace Orvenna::Base::DebugMenu
