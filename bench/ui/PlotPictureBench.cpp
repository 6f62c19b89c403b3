// PlotPictureBench.cpp - a plot of five lines of 200 points written as a
// PNG picture at the preference's first resolution code (300 dpi), and
// the JPEG thumbnails of 50 such plots made. Goals: the PNG under 300 ms,
// the 50 thumbnails under 2 s.
#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/model/Globals.h"
#include "plots/model/PlotRecs.h"
#include "plots/ui/PlotPictureFiles.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kLines = 5;
constexpr int kPointsPerLine = 200;
constexpr int kThumbnails = 50;

// A new plot's frame at (80, 40)-(680, 440) with five damped waves.
std::unique_ptr<MultiplePlotRec> FiveLinePlot() {
  auto plot = std::make_unique<MultiplePlotRec>();
  PlotWInfoRec& w = plot->PlotWInfo;
  w.PlotClipRect = {80, 40, 680, 440};
  for (int side = 0; side < 4; ++side) w.AxisSizeNo[side] = 12;
  w.MajorTickSize = 5;
  w.MinorTickSize = 3;
  for (int l = 0; l < kLines; ++l) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = l + 1;
    line->XScale = 1;
    line->YScale = 1;
    line->MinV = {0, 0, -1};
    line->MaxV = {0, 10, 1};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->SymbolNo = l;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 10;
    line->ColorNo = l + 1;
    line->PlotType = PlotTypeInd::Both;
    for (int i = 0; i < kPointsPerLine; ++i) {
      const Real x = 10.0L * i / (kPointsPerLine - 1);
      line->XYData[1].push_back(x);
      line->XYData[2].push_back(std::sin(x + l) * std::exp(-0.2L * x));
    }
    line->NPts = kPointsPerLine;
    plot->PlotInfoList.push_back(std::move(line));
  }
  return plot;
}

void BM_PlotPicture_Png5Lines(benchmark::State& state) {
  auto plot = FiveLinePlot();
  PlotPictureOptions o;
  o.PlotCopyRes = 0;
  for (auto _ : state) {
    QByteArray bytes;
    if (!EncodePlotPicture(*plot, PlotFileFormat::Png, o, bytes))
      state.SkipWithError("no picture");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PlotPicture_Png5Lines)->Unit(benchmark::kMillisecond);

void BM_PlotPicture_50Thumbnails(benchmark::State& state) {
  std::vector<std::unique_ptr<MultiplePlotRec>> plots;
  for (int i = 0; i < kThumbnails; ++i) plots.push_back(FiveLinePlot());
  for (auto _ : state) {
    for (auto& plot : plots) {
      plot->ThumbNail.clear();
      if (!MakePlotThumbnail(*plot, 1, "Plot", G().FormatInfo))
        state.SkipWithError("no thumbnail");
    }
    benchmark::DoNotOptimize(plots.back()->ThumbNail.data());
  }
}
BENCHMARK(BM_PlotPicture_50Thumbnails)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
