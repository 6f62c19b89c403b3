// PlotPainterBench.cpp - a plot line of the most points a line holds,
// drawn dashed into a display list, replayed onto an image of a large plot
// window. Goal: a replay under 30 ms.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kPoints = 32766;
constexpr int kPlotWidth = 1200;  // [pixels]
constexpr int kPlotHeight = 900;  // [pixels]

std::vector<DisplayItem> DashedWave() {
  const QtPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  SetLineStyle(canvas, out, 4, 1);  // dashed
  DottedLineState dashes;
  Point32 last{};
  for (int i = 0; i < kPoints; ++i) {
    const double t = static_cast<double>(i) / (kPoints - 1);
    const double y = std::sin(60.0 * t) * std::exp(-2.0 * t);
    const Point32 p{static_cast<std::int32_t>(20 + t * (kPlotWidth - 40)),
                    static_cast<std::int32_t>(kPlotHeight / 2 -
                                              y * (kPlotHeight / 2 - 20))};
    if (i > 0) DrawDottedLine(canvas, out, last, p, dashes);
    last = p;
  }
  return canvas.TakeItems();
}

void BM_ReplayPlot_Dashed32766(benchmark::State& state) {
  const std::vector<DisplayItem> items = DashedWave();
  QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPainter(painter, /*raster_target=*/true).Replay(items);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ReplayPlot_Dashed32766)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
