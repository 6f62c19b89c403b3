// HotWireBench.cpp - a plot of 10 hot-wired lines over a Parametric table
// of 10,000 runs brought up to date after a calculation changed every Y
// cell: the points re-read in place and both automatically scaled axes
// fitted. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "ParametricBenchTable.h"
#include "core/model/Globals.h"
#include "plots/edit/HotWire.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRuns = 10000;
constexpr int kLines = 10;

void BM_CheckHotWire_TenLines(benchmark::State& state) {
  MakeParametricBenchTable(kRuns, kLines + 1, 97, /*show_sum=*/false);
  MultipleTableRec& table = *G().TableLists[kParametricKind].front();
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotWInfo.AutoAxisScaling[kSideBottom] = true;
  plot.PlotWInfo.AutoAxisScaling[kSideLeft] = true;
  for (int n = 1; n <= kLines; ++n) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kParametricKind;
    line->MTRDataPtr = PlotTableRef{kParametricKind, 1};
    line->AxisVar = {0, 1, n + 1};
    line->PlotNo = n;
    line->XScale = 1;
    line->YScale = 1;
    line->FirstRun = 1;
    line->LastRun = kRuns;
    line->NPts = kRuns;
    line->HotWire = true;
    line->XYData[1].assign(kRuns, 0.0L);
    line->XYData[2].assign(kRuns, 0.0L);
    plot.PlotInfoList.push_back(std::move(line));
  }
  const HotWireCall call;
  Real shift = 0.0L;
  for (auto _ : state) {
    state.PauseTiming();
    shift += 1.0L;  // a new calculation: every Y value differs
    for (std::size_t c = 1; c <= kLines; ++c)
      for (int r = 0; r < kRuns; ++r)
        table.Links[c]->Data[static_cast<std::size_t>(r)] = shift + r;
    state.ResumeTiming();
    const HotWireResult result = CheckHotWire(plot, call);
    benchmark::DoNotOptimize(result);
    if (!result.Repaint || plot.PlotInfoList[0]->XYData[2][0] != shift)
      state.SkipWithError("lines not refreshed");
  }
}
BENCHMARK(BM_CheckHotWire_TenLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
