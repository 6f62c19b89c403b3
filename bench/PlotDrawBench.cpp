// PlotDrawBench.cpp - a plot line of the most points a line holds drawn
// dashed on the recording canvas: every segment through the dashed-line
// drawer, its pattern carried across the joints. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kPoints = 32766;
constexpr int kPlotWidth = 1200;  // [pixels]
constexpr int kPlotHeight = 900;  // [pixels]

class NoTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view, int, int, int) const override { return 0; }
  int TextHeight(std::string_view, int, int, int) const override { return 0; }
  int Ascent(int, int, int) const override { return 0; }
};

// A damped wave across the plot, as pixels.
std::vector<Point32> WavePoints() {
  std::vector<Point32> points;
  points.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const double t = static_cast<double>(i) / (kPoints - 1);
    const double y = std::sin(60.0 * t) * std::exp(-2.0 * t);
    points.push_back({static_cast<std::int32_t>(20 + t * (kPlotWidth - 40)),
                      static_cast<std::int32_t>(kPlotHeight / 2 -
                                                y * (kPlotHeight / 2 - 20))});
  }
  return points;
}

void BM_DrawDottedLine_Polyline32766(benchmark::State& state) {
  const std::vector<Point32> points = WavePoints();
  const NoTextMetrics metrics;
  PlotOutputContext out;
  std::size_t items = 0;
  for (auto _ : state) {
    PlotCanvas canvas(metrics);
    SetLineStyle(canvas, out, 4, 1);  // dashed
    DottedLineState dashes;
    for (std::size_t i = 1; i < points.size(); ++i)
      DrawDottedLine(canvas, out, points[i - 1], points[i], dashes);
    items = canvas.Items().size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DrawDottedLine_Polyline32766)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
