// PropertyPlotCalls.h - the calls the property-plot set-up makes of a
// substance for its default T-s chart and their timing loop, shared by the
// engines' benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "properties/framework/PropertyObject.h"

namespace kyv {

// The constants, the isobars' defaults, the saturated liquid and vapour
// lines and the four default isobars; the number of points drawn.
inline std::int32_t DefaultTsChartPoints(PropertyObject& o) {
  std::int32_t NCode = 0;
  std::int32_t N = 0;
  InfoArray Info{};
  XYArrayPtr x, y;
  o.Plots(1, NCode, Info, N, x, y);
  for (std::int32_t i = 1; i <= 6; ++i) Info[i] = i / 7.0L;
  o.Plots(10, NCode, Info, N, x, y);
  const InfoArray isobars = Info;
  std::int32_t points = 0;
  for (std::int32_t code : {11, 12}) {
    o.Plots(code, NCode, Info, N, x, y);
    points += N;
  }
  for (NCode = 1; NCode <= 4; ++NCode) {
    Info = isobars;
    o.Plots(13, NCode, Info, N, x, y);
    points += N;
  }
  return points;
}

// Times the default T-s chart of `o`, the points drawn as a counter.
inline void RunDefaultTsChart(benchmark::State& state, PropertyObject& o) {
  std::int32_t points = 0;
  for (auto _ : state) {
    points = DefaultTsChartPoints(o);
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = points;
}

}  // namespace kyv
