// BandedPlotPaintBench.cpp - a banded plot with gradient arrows and its
// legend drawn into the display list and painted onto a 900 x 700 image:
// the set-up's default grid of 57 x 57 cells (goal: under 100 ms) and
// one of 101 x 101 cells (goal: under 300 ms).
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LargePlot.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kDefaultCells = 57;
constexpr int kFineCells = 101;

// z = sin x cos y over 0..6 x 0..6 on cells x cells, levels -1 to 1 by
// 0.1 (20 bands), arrows every fifth cell over the bands.
MultiplePlotRec BandedPlot(int cells) {
  MultiplePlotRec plot = BenchPlotFrame(80, 40, 760, 640);
  plot.PlotWInfo.BandedLegend = true;
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->PlotType = PlotTypeInd::BandedPlot;
  line->MinV = {0, 0, 0};
  line->MaxV = {0, 6, 6};
  line->Style = {0, 1, 1};
  line->LineNo = 1;
  line->NPts = (cells + 1) * (cells + 1) + kBandFirstZ;
  line->XYData[1].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  line->XYData[2].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  const auto set = [&line](XYZArray a, std::int64_t e, Real v) {
    *XYZEntryPtr(*line, a, e) = v;
  };
  set(XYZArray::X, kBandCellsX, cells);
  set(XYZArray::X, kBandLastX, 6);
  set(XYZArray::Y, kBandCellsY, cells);
  set(XYZArray::Y, kBandLastY, 6);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j)
      set(XYZArray::X, BandNodeEntry(i, j, cells),
          std::sin(6.0L * i / cells) * std::cos(6.0L * j / cells));
  set(XYZArray::Y, kBandLowLevel, -1);
  set(XYZArray::Y, kBandHighLevel, 1);
  set(XYZArray::Y, kBandLevelStep, 0.1L);
  set(XYZArray::Y, kBandColourScheme, 1);
  set(XYZArray::Y, kBandArrows, 5);
  set(XYZArray::Y, kBandArrowLength, 60);
  set(XYZArray::Y, kBandArrowHead, 3);
  set(XYZArray::Y, kBandWithArrows, 1);
  plot.PlotInfoList.push_back(std::move(line));
  return plot;
}

void BM_PaintBandedPlot(benchmark::State& state) {
  MultiplePlotRec plot = BandedPlot(static_cast<int>(state.range(0)));
  QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
  const QtPlotTextMetrics metrics(&image);
  std::size_t items = 0;
  for (auto _ : state) {
    PlotCanvas canvas(metrics);
    PlotOutputContext out;
    PlotDrawWindow window;
    (void)DisplayPlot(plot, canvas, out, window);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPainter(painter, true).Replay(canvas.Items());
    painter.end();
    items = canvas.Items().size();
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_PaintBandedPlot)
    ->Arg(kDefaultCells)
    ->Arg(kFineCells)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
