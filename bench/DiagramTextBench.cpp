// DiagramTextBench.cpp - 5,000 formatted text items of a Diagram window
// (subscripts, Greek names, raised units exponents) drawn into a recording
// canvas: the drawing must stay under 15 ms.
#include <benchmark/benchmark.h>

#include "SteadyPlotMetrics.h"

#include <string>
#include <vector>

#include "core/model/Globals.h"
#include "diagram/DiagramTextItem.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Times a full redraw of formatted diagram texts. One function builds the items before the clock
// starts, and the benchmark draws all of them into a new canvas on each pass. The global reset
// must come before the subscript switch is set, since both act on the same globals.
constexpr int kTextItems = 5000;

std::vector<DiagramTextRec> FormattedItems(int n) {
  static const char* const kTexts[] = {
      "T_in = 300 [K]", "alpha_1 = 0.5", "rho = 998 [kg/m\\u3]",
      "X_i_j",          "DELTAT_max",    "m_dot_2 [kg/s]"};
  std::vector<DiagramTextRec> items(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    DiagramTextRec& t = items[static_cast<std::size_t>(i)];
    t.theText = kTexts[i % 6];
    t.SizeNo = 12;
    // Twenty items to a row. Item 4999 gets 10 + 19*60 = 1150 and 10 + 249*18 = 4492. The second
    // value fits 16 bits up to 36,400 items.
    t.theRect = {static_cast<std::int16_t>(10 + (i % 20) * 60),
                 static_cast<std::int16_t>(10 + (i / 20) * 18), 9999, 9999};
  }
  return items;
}

void BM_DrawFormattedTextItems(benchmark::State& state) {
  ResetGlobals();
  G().FormatInfo.ShowSubscripts = true;
  std::vector<DiagramTextRec> items =
      FormattedItems(static_cast<int>(state.range(0)));
  const HalfSizeTextMetrics metrics;
  const DiagramTextTarget target;
  for (auto _ : state) {
    // A new canvas each pass keeps recorded items from piling up.
    PlotCanvas canvas(metrics);
    for (DiagramTextRec& t : items) DrawTextItem(canvas, target, t);
    benchmark::DoNotOptimize(canvas.Items().data());
  }
}
BENCHMARK(BM_DrawFormattedTextItems)
    ->Arg(kTextItems)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
