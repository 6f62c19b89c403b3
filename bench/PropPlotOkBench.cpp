// PropPlotOkBench.cpp - OK of the Property Plot dialog building the
// default T-s chart of water end to end: the lines asked of the steam
// tables, both axes scaled, titles, labels and caption. Goal: under 0.5 s.
#include <benchmark/benchmark.h>

#include "SteadyPlotMetrics.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/propplot/PropPlotOk.h"
#include "properties/steam/FluidClasses.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BM_PropPlotOk_WaterTs(benchmark::State& state) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterFluidClasses();
  // Kelvin: the steam tables' proposed v lines need absolute temperatures.
  G().UnitInfo.TUnits = KR;
  const SteadyFontMetrics screen;
  const HalfSizeTextMetrics text;
  for (auto _ : state) {
    state.PauseTiming();
    DisposeAllPlots(PlotFormState());
    PropertyPlotModel d;
    d.PlotAction = [&](PropertyPlotModel& m) {
      return BuildPropertyPlot(m, PropPlotOkContext{screen, text});
    };
    d.FormActivate();
    for (std::size_t i = 0; i < d.Substances.size(); ++i)
      if (d.Substances[i].Text == "Water")
        d.SelectSubstance(static_cast<std::int32_t>(i));
    d.ChartClick(PropertyPlotType::TS);
    state.ResumeTiming();
    benchmark::DoNotOptimize(d.OKBtnClick());
  }
  state.counters["lines"] = static_cast<double>(
      PlotFormState().PlotList.empty()
          ? 0
          : PlotFormState().PlotList.back()->PlotInfoList.size());
}
BENCHMARK(BM_PropPlotOk_WaterTs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
