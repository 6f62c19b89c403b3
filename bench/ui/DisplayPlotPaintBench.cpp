// DisplayPlotPaintBench.cpp - the display list of a whole X-Y plot (five
// lines of 32,766 points with symbols and a spline each) painted onto an
// image of the plot window. Goal: under 150 ms.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

#include "LargePlot.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BM_PaintPlot_FiveLines32766(benchmark::State& state) {
  MultiplePlotRec plot = FiveLinePlot();
  const QtPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
  const std::vector<DisplayItem> items = canvas.TakeItems();
  QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPainter(painter, true).Replay(items);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_PaintPlot_FiveLines32766)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
