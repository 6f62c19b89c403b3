// PlotSetupOkBench.cpp - OK of the plot set-up dialog building 10 lines of
// 32,766 runs over a string X column of a Parametric table, with its
// string labels spaced and placed. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ParametricBenchTable.h"
#include "SteadyPlotMetrics.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/dialogs/SkipStrLabel.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRuns = 32766;
constexpr int kYColumns = 10;

void BM_PlotSetupOk_TenLinesStringLabels(benchmark::State& state) {
  MakeParametricBenchTable(kRuns, kYColumns + 1, 97, /*show_sum=*/false);
  Globals& g = G();
  g.MainBlock->Variable.front()->isStringVar = true;
  TDataLink& labels = *g.TableLists[kParametricKind].front()->Links.front();
  labels.isStrVar = true;
  for (int r = 0; r < kRuns; ++r)
    labels.Data[static_cast<std::size_t>(r)] =
        StoreStringValue("Case " + std::to_string(r % 500));
  const SteadyFontMetrics font;
  const HalfSizeTextMetrics text;
  const PlotSetupOkContext ctx{font, text, [](SkipStrLabelModel& d) {
                                 d.OkClick();  // the proposal
                                 return true;
                               }};
  for (auto _ : state) {
    state.PauseTiming();
    PlotSetupModel m(PlotFormState());
    m.SetMode(PlotSetupMode::XY);
    m.FormActivate();
    m.doPlotDataWarnings = false;
    std::vector<bool> chosen(m.YColumnList.Items.size(), true);
    chosen[0] = false;  // the strings
    m.SetYSelection(chosen, 1, /*ctrl=*/true);
    // The limits a user would type over the selection's proposal.
    m.YAxis.MinV.Text = std::string(1, '0');
    m.YAxis.MaxV.Text = std::to_string(100);
    m.YAxis.Interval.Text = std::to_string(20);
    state.ResumeTiming();
    const bool closed = m.OKBtnClick(ctx);
    benchmark::DoNotOptimize(closed);
    state.PauseTiming();
    if (!closed || m.MPRPtr->PlotInfoList.size() != kYColumns) {
      state.SkipWithError("plot not built");
      break;  // timing may not resume after an error
    }
    DisposeAllPlots(PlotFormState());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlotSetupOk_TenLinesStringLabels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
