// DisplayPlotBench.cpp - a whole X-Y plot drawn into a display list: five
// lines of 32,766 points with symbols at every point and a spline each.
// Goal: under 40 ms.
#include <benchmark/benchmark.h>

#include <string_view>

#include "LargePlot.h"
#include "plots/DisplayPlot.h"
#include "plots/PlotCanvas.h"
#include "plots/PlotOutput.h"
#include "plots/PlotTextMetrics.h"

namespace kyv {
namespace {

class EvenTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view text, int, int px, int) const override {
    return static_cast<int>(text.size()) * (px / 2);
  }
  int TextHeight(std::string_view, int, int px, int) const override {
    return px + px / 4;
  }
  int Ascent(int, int px, int) const override { return px; }
};

void BM_DisplayPlot_FiveLines32766(benchmark::State& state) {
  MultiplePlotRec plot = FiveLinePlot();
  const EvenTextMetrics metrics;
  std::size_t items = 0;
  for (auto _ : state) {
    PlotCanvas canvas(metrics);
    PlotOutputContext out;
    PlotDrawWindow window;
    (void)DisplayPlot(plot, canvas, out, window);
    items = canvas.Items().size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DisplayPlot_FiveLines32766)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
