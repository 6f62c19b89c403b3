// HelmholtzCalcBench.cpp - water's state calculation on the Helmholtz
// engine, calls per second through GenEOS::doCalc: h from (T, P), T from
// (P, h) and (P, s), P from (h, s), each solved afresh (the cached state is
// made to miss before every call), and a call the cache answers. States:
// the compressed liquid, the superheated vapour and the supercritical
// fluid (IAPWS-95 values).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/SteamIAPWS.h"

#include "PropertyBenchUnits.h"

namespace kyv {

// [K, kPa, kJ/kg, kJ/kg-K, m3/kg] (python3-iapws).
struct HelmholtzCalcState {
  Real T, P, h, s, v;
};
static constexpr HelmholtzCalcState kCalcStates[] = {
    {450.0L, 2000.0L, 749.714832152L, 2.10722379648L, 0.00112228258729L},
    {500.0L, 1000.0L, 2891.21829896L, 6.82499437914L, 0.220638806755L},
    {800.0L, 30000.0L, 3194.28839305L, 5.93494224906L, 0.0095235233987L},
};
static constexpr std::int64_t kFirst = 0, kLast = 2;

static void RunCalcBench(benchmark::State& state, std::int32_t asked,
                         std::int32_t c1, Real HelmholtzCalcState::*x1,
                         std::int32_t c2, Real HelmholtzCalcState::*x2,
                         bool afresh) {
  UsePropertyBenchUnits();
  stm_IAPWS water;
  water.SubstanceNo = 56;
  const HelmholtzCalcState& s = kCalcStates[state.range(0)];
  for (auto _ : state) {
    if (afresh) G().StateCache[kStateSlotID] = 0.0L;
    water.doCalc(2, asked, c1, c2, s.*x1, s.*x2);
    benchmark::DoNotOptimize(G().StateCache[asked]);
  }
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_HelmholtzCalc_HFromTP(benchmark::State& state) {
  RunCalcBench(state, kInH, kInT, &HelmholtzCalcState::T, kInP,
               &HelmholtzCalcState::P, /*afresh=*/false);
}
BENCHMARK(BM_HelmholtzCalc_HFromTP)->DenseRange(kFirst, kLast);

static void BM_HelmholtzCalc_TFromPh(benchmark::State& state) {
  RunCalcBench(state, kInT, kInP, &HelmholtzCalcState::P, kInH,
               &HelmholtzCalcState::h, /*afresh=*/true);
}
BENCHMARK(BM_HelmholtzCalc_TFromPh)->DenseRange(kFirst, kLast);

static void BM_HelmholtzCalc_TFromPs(benchmark::State& state) {
  RunCalcBench(state, kInT, kInP, &HelmholtzCalcState::P, kInS,
               &HelmholtzCalcState::s, /*afresh=*/true);
}
BENCHMARK(BM_HelmholtzCalc_TFromPs)->DenseRange(kFirst, kLast);

static void BM_HelmholtzCalc_PFromHs(benchmark::State& state) {
  RunCalcBench(state, kInP, kInH, &HelmholtzCalcState::h, kInS,
               &HelmholtzCalcState::s, /*afresh=*/true);
}
BENCHMARK(BM_HelmholtzCalc_PFromHs)->DenseRange(kFirst, kLast);

static void BM_HelmholtzCalc_CacheHit(benchmark::State& state) {
  RunCalcBench(state, kInH, kInT, &HelmholtzCalcState::T, kInV,
               &HelmholtzCalcState::v, /*afresh=*/false);
}
BENCHMARK(BM_HelmholtzCalc_CacheHit)->Arg(1);

}  // namespace kyv
