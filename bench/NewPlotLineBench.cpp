// NewPlotLineBench.cpp - a plot line built from a Parametric table of
// 32,766 runs whose every other Y cell is empty: the pairs left out are
// compacted in one pass. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "ParametricBenchTable.h"
#include "SteadyPlotMetrics.h"
#include "core/model/Globals.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRuns = 32766;

void BM_NewPlotLine_HalfEmpty(benchmark::State& state) {
  MakeParametricBenchTable(kRuns, 2, 97, /*show_sum=*/false);
  MultipleTableRec& table = *G().TableLists[kParametricKind].front();
  for (std::size_t r = 1; r < kRuns; r += 2)
    table.Links[1]->Data[r] = kNoValue;
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  PlotTabControlChange(PlotFormState());
  NewPlotLineSetup setup;
  PlotInfoRec& t = setup.aPlotInfo;
  t.TableNo = kParametricKind;
  t.AxisVar = {0, 1, 2};
  t.AxisName = {"", "T_1", "T_2"};
  t.FirstRun = 1;
  t.LastRun = kRuns;
  t.XScale = 1;
  t.YScale = 1;
  t.PlotNo = 1;
  setup.SpinLast = kRuns;
  setup.doPlotDataWarnings = false;
  const SteadyFontMetrics metrics;
  for (auto _ : state) {
    const bool built = NewPlotLine(PlotFormState(), 1, setup, metrics);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    if (!built || plot.PlotInfoList.back()->NPts != (kRuns + 1) / 2)
      state.SkipWithError("line not built");
    plot.PlotInfoList.clear();
    plot.PlotTextList.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewPlotLine_HalfEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
