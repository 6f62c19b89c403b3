// LargePlot.h - the plot the drawing benchmarks draw: five lines of the most
// points a line holds, each with symbols at every point and a spline, on a
// plot window of 1200 x 900.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "plots/model/PlotRecs.h"

namespace kyv {

// A plot of the rectangle (h0, vmax)-(hmax, v0) with 12-pixel axis fonts.
inline MultiplePlotRec BenchPlotFrame(std::int32_t h0, std::int32_t vmax,
                                      std::int32_t hmax, std::int32_t v0) {
  MultiplePlotRec plot;
  plot.H0 = h0;
  plot.HMax = hmax;
  plot.VMax = vmax;
  plot.V0 = v0;
  plot.PlotWInfo.PlotClipRect = RectToSmallRect({h0, vmax, hmax, v0});
  for (int side = 0; side < 4; ++side) plot.PlotWInfo.AxisSizeNo[side] = 12;
  return plot;
}

inline MultiplePlotRec FiveLinePlot() {
  constexpr int kPoints = 32766;
  MultiplePlotRec plot = BenchPlotFrame(80, 40, 1160, 840);
  plot.PlotWInfo.MajorTickSize = 5;
  plot.PlotWInfo.MinorTickSize = 3;
  for (int n = 0; n < 5; ++n) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = n + 1;
    line->XScale = 1;
    line->YScale = 1;
    line->MinV = {0, 0, -1};
    line->MaxV = {0, 1, 1};
    line->Style = {0, 1, 1};
    line->PlotDigits = {0, 1, 1};
    line->LineNo = 1;
    line->ColorNo = n + 1;
    line->DoSpline = 1;
    line->SymbolNo = 1 + n;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 1;
    line->NPts = kPoints;
    for (int i = 0; i < kPoints; ++i) {
      const Real t = static_cast<Real>(i) / (kPoints - 1);
      line->XYData[1].push_back(t);
      line->XYData[2].push_back(std::sin(60.0L * t + n) * std::exp(-2.0L * t));
    }
    plot.PlotInfoList.push_back(std::move(line));
  }
  return plot;
}

}  // namespace kyv
