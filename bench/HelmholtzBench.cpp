// HelmholtzBench.cpp - water on the Helmholtz engine: the residual part of
// IAPWS-95 with all six outputs, the density of a temperature and
// pressure, in the liquid, the vapour and near the critical point, and the
// default T-s chart as the property plot asks for it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "PropertyPlotCalls.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "properties/helmholtz/HelmholtzState.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {

// States of IAPWS R6-95(2018), Table 7 [K, kg/m3, kPa], and the start
// density of the iteration [kg/m3].
struct HelmholtzBenchState {
  Real T, rho, P, rho_start;
};
static constexpr HelmholtzBenchState kStates[] = {
    {300.0L, 996.556L, 99.2418352L, 1000.0L},  // 0: liquid
    {500.0L, 4.532L, 999.938125L, 4.333L},     // 1: vapour
    {647.0L, 358.0L, 22038.4756L, 322.0L},     // 2: near-critical
};
static constexpr std::int64_t kLiquid = 0, kNearCritical = 2;

static void BM_ARESID_AllOutputs(benchmark::State& state) {
  const HelmholtzBenchState& s = kStates[state.range(0)];
  const Real tau = 647.096L / s.T;
  const Real delta = s.rho / 322.0L;
  const HelmholtzWanted all{true, true, true, true, true, true};
  for (auto _ : state) benchmark::DoNotOptimize(ARESID(all, tau, delta));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ARESID_AllOutputs)->DenseRange(kLiquid, kNearCritical);

static void BM_DensityFromTP_Water(benchmark::State& state) {
  ResetGlobals();
  stm_IAPWS water;
  const HelmholtzBenchState& s = kStates[state.range(0)];
  for (auto _ : state) {
    HelmholtzCalc calc;
    calc.T = s.T;
    calc.P = s.P;
    calc.v = 1.0L / s.rho_start;
    DensityFromTP(water, calc);
    benchmark::DoNotOptimize(calc.v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DensityFromTP_Water)->DenseRange(kLiquid, kNearCritical);

// The calls of the default T-s chart: the constants, the isobars'
// defaults, the two saturation lines and the four isobars, in K and kPa.
static void BM_HelmholtzPlots_DefaultTsChart(benchmark::State& state) {
  ResetGlobals();
  G().UnitInfo.TUnits = KR;
  G().UnitInfo.EUnits = kJoule;
  stm_IAPWS water;
  RunDefaultTsChart(state, water);
}
BENCHMARK(BM_HelmholtzPlots_DefaultTsChart)->Unit(benchmark::kMillisecond);

}  // namespace kyv
