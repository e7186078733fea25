/*
 * Measures what one frame costs with a long list of widgets on screen, once at rest and once
 * gliding. WidgetFrame builds the scene, runs some frames to settle it, notes the redraw and
 * allocation counts, times the benchmark loop and reports the differences per frame. The two
 * registered functions differ only in the flag that sets the list moving. Building and warming up
 * come before the loop, so they are not part of the timing.
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/input/EventSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// A settings-like screen: a scroll view over a column of 60 rows, each a button with a label,
// laid out by a vertical group. `scrolling` keeps the list gliding, so every frame moves the
// content and redraws the canvas; otherwise nothing changes between frames.
void WidgetFrame(benchmark::State& state, bool scrolling) {
    Testing::TestRuntime rig;
    EventSystem::Current();
    SceneObject& root = SceneObject::CreateWith<LayoutRect>("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
    SceneObject& view = SceneObject::CreateWith<LayoutRect>("View", &root.GetTransform());
    dynamic_cast<LayoutRect&>(view.GetTransform()).Stretch();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // Without limits the content can glide on past its end; a movement type that holds it at the
    // edges would stop the scrolling during a long run.
    scroll.movementType = ScrollRect::MovementType::Unrestricted;
    scroll.decelerationRate = 1;  // never slows down
    SceneObject& column = SceneObject::CreateWith<LayoutRect>("Column", &view.GetTransform());
    auto& columnRect = dynamic_cast<LayoutRect&>(column.GetTransform());
    // Anchored to the view's top edge across its full width, so a width delta of 0 means as wide
    // as the view, and with the pivot at the top the height extends downwards.
    columnRect.SetAnchors({0, 1}, {1, 1});
    columnRect.SetPivot({0.5f, 1});
    // 60 rows of 120 plus 20 spacing each: 8400 units.
    columnRect.SetSizeDelta({0, 60 * 140});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.spacing = 20;
    group.childForceExpandHeight = false;
    for (int i = 0; i < 60; ++i) {
        SceneObject& row = SceneObject::CreateWith<LayoutRect>("Row", &column.GetTransform());
        dynamic_cast<LayoutRect&>(row.GetTransform()).SetSizeDelta({900, 120});
        row.AddComponent<UiImage>();
        row.AddComponent<Button>();
        SceneObject& label = SceneObject::CreateWith<LayoutRect>("Label", &row.GetTransform());
        dynamic_cast<LayoutRect&>(label.GetTransform()).Stretch();
        Text& text = label.AddComponent<Text>();
        text.SetText("Setting number " + std::to_string(i));
        // Keeps the label from being a touch target in front of its row's button.
        text.raycastTarget = false;
    }
    scroll.content = Handle<LayoutRect>(columnRect);
    if (scrolling) scroll.SetVelocity({0, 600});
    // Lets the first layout, the glyph rendering and the first growth of buffers happen before the
    // counters are read, so that they do not weigh on the averages.
    rig.Frames(10);

    const Canvas& canvas = *root.GetComponent<Canvas>();
    const int rebuildsBefore = canvas.RebuildCount();
    const std::uint64_t allocationsBefore = Testing::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rig.Frame();
    // The clock is read before the counters are filled in, which keeps the reporting itself out of
    // the time.
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    const std::uint64_t allocations = Testing::AllocationCount() - allocationsBefore;

    // Four vertices make one quad.
    state.counters["quads"] = static_cast<double>(canvas.DrawList().vertices.size() / 4);
    // kAvgIterations divides the total by the number of iterations, and one iteration is one
    // frame.
    state.counters["us_per_frame"] =
        benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
    state.counters["redraws_per_frame"] =
        benchmark::Counter(static_cast<double>(canvas.RebuildCount() - rebuildsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void StillWidgets(benchmark::State& state) {
    WidgetFrame(state, false);
}
void ScrollingWidgets(benchmark::State& state) {
    WidgetFrame(state, true);
}
BENCHMARK(StillWidgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollingWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace
