// PlotTextBench.cpp - 300 legend texts with subscripts and superscripts
// laid out and recorded on the canvas: each measured once, then drawn
// with its line's sample. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/model/Globals.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotText.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kLegends = 300;

// Characters 7 pixels wide and lines 16 high, as a 12-pixel face.
class SteadyTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view text, int, int, int) const override {
    return 7 * static_cast<int>(text.size());
  }
  int TextHeight(std::string_view, int, int, int) const override { return 16; }
  int Ascent(int, int, int) const override { return 12; }
};

// A plot of 10 lines with 300 legends, 30 to a line, each unmeasured.
MultiplePlotRec LegendPlot() {
  MultiplePlotRec plot;
  for (int n = 1; n <= 10; ++n) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = n;
    line->LineNo = 1 + n % 8;
    line->SymbolNo = n;
    line->SymbolSize = 8;
    line->ColorNo = n;
    plot.PlotInfoList.push_back(std::move(line));
  }
  for (int i = 0; i < kLegends; ++i) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = "T_in_" + std::to_string(i) + " = h_(a+b) x\\u2\\n [kJ/kg]";
    t->SizeNo = 12;
    t->LegendPlotNo = 1 + i % 10;
    SetSmallRect(t->theRect, 80 + 200 * (i % 5), 30 + 20 * (i / 5), 999, 999);
    plot.PlotTextList.push_back(std::move(t));
  }
  return plot;
}

void BM_DrawPlotTexts_Legends300(benchmark::State& state) {
  ResetGlobals();
  G().FormatInfo.ShowSubscripts = true;
  const SteadyTextMetrics metrics;
  PlotOutputContext out;
  std::size_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MultiplePlotRec plot = LegendPlot();
    state.ResumeTiming();
    PlotCanvas canvas(metrics);
    Rect32 extent;
    DrawPlotTexts(plot, canvas, out, extent);
    items = canvas.Items().size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DrawPlotTexts_Legends300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
