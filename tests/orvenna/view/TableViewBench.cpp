#include <benchmark/benchmark.h>

#include <algorithm>

#include "TableViewFixture.h"
#include "support/engine/FrameBenchmark.h"

namespace {

// The table of the tests, with a text in every row, as a benchmark's fixture.
class LabelledTable : public Testing::TableViewFixture {
public:
    LabelledTable() : TableViewFixture(true) {}
    void TestBody() override {}
    Testing::TestRuntime& Rig() { return rig; }
    Orvenna::View::UI::TableView& View() { return *view; }
    Engine::LayoutRect& Content() { return *content; }
    int Cells() const { return CellObjects(); }
    int Rebuilds() const { return canvas->RebuildCount(); }
};

// Scrolls a 249-row list up and down at 780 pixels a second (13 a frame) through its scroll view,
// so that rows keep coming into view and leaving it; every frame runs the whole frame loop, the
// canvas's rebuild included, without drawing. Reports the most cell objects alive at once.
void BM_ScrollA249RowTable(benchmark::State& state) {
    LabelledTable table;
    table.View().useCache = state.range(0) != 0;
    Testing::Rows rows;
    rows.count = 249;
    rows.size = {500, 120};
    table.View().SetDataSource(&rows);
    table.Rig().Frames(3);
    const float end = 249 * 120 - 500;
    float y = 0, step = 13;
    int mostCells = 0;
    auto scroll = [&] {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        table.Content().SetAnchoredPosition({0, y});
        mostCells = std::max(mostCells, table.Cells());
    };
    // Warm: every row once, so the cache (when on) and the text pages are filled.
    for (int i = 0; i < 2400; ++i) {
        scroll();
        table.Rig().Frame();
    }
    mostCells = 0;
    const int rebuildsBefore = table.Rebuilds();
    Testing::MeasureFrames(state, table.Rig(), scroll);
    state.counters["canvas_rebuilds_per_frame"] =
        benchmark::Counter(table.Rebuilds() - rebuildsBefore, benchmark::Counter::kAvgIterations);
    state.counters["most_cells_alive"] = mostCells;
    state.counters["rows_filled"] = static_cast<double>(rows.filled.size());
}
BENCHMARK(BM_ScrollA249RowTable)->Arg(0)->Arg(1)->ArgName("cache");

}  // namespace
