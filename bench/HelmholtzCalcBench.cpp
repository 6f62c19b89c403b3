// HelmholtzCalcBench.cpp - water's state calculation on the Helmholtz
// engine, calls per second through GenEOS::doCalc: h from (T, P), T from
// (P, h) and (P, s), P from (h, s), each solved afresh (the cached state is
// made to miss before every call), and a call the cache answers. States:
// the compressed liquid, the superheated vapour and the supercritical
// fluid (IAPWS-95 values). The sweeps call R134a and water as a model of
// many equations does: each call a new state, so that neither the state
// cache nor the saturation state of the call before answers it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/SteamIAPWS.h"
#include "properties/helmholtz/fluids/Refrigerants.h"

#include "PropertyBenchUnits.h"
#include "properties/helmholtz/HelmholtzRecs.h"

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
    if (afresh) HelmholtzRecords().StateCache[kStateSlotID] = 0.0L;
    water.doCalc(2, asked, c1, c2, s.*x1, s.*x2);
    benchmark::DoNotOptimize(HelmholtzRecords().StateCache[asked]);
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

// Sixteen (T, P) states [K, kPa] over the compressed liquid, the vapour
// and above the critical point; the h of each is solved once up front.
struct SweepState {
  Real T, P;
};
static constexpr std::size_t kSweepCount = 16;
static constexpr std::array<SweepState, kSweepCount> kR134aSweep{{
    {220.0L, 500.0L},   {240.0L, 1000.0L},  {260.0L, 2000.0L},
    {280.0L, 3000.0L},  {300.0L, 1500.0L},  {320.0L, 4000.0L},
    {250.0L, 50.0L},    {270.0L, 100.0L},   {290.0L, 200.0L},
    {310.0L, 500.0L},   {330.0L, 800.0L},   {350.0L, 1500.0L},
    {380.0L, 3000.0L},  {400.0L, 5000.0L},  {420.0L, 8000.0L},
    {450.0L, 2000.0L},
}};
static constexpr std::array<SweepState, kSweepCount> kWaterSweep{{
    {280.0L, 101.325L}, {300.0L, 1000.0L},  {350.0L, 5000.0L},
    {400.0L, 500.0L},   {450.0L, 2000.0L},  {500.0L, 10000.0L},
    {550.0L, 15000.0L}, {600.0L, 20000.0L}, {400.0L, 100.0L},
    {450.0L, 200.0L},   {500.0L, 1000.0L},  {550.0L, 3000.0L},
    {620.0L, 10000.0L}, {700.0L, 25000.0L}, {800.0L, 5000.0L},
    {1000.0L, 50000.0L},
}};

template <class Fluid>
static void RunSweep(benchmark::State& state, std::int32_t substance,
                     const std::array<SweepState, kSweepCount>& states,
                     bool from_ph) {
  UsePropertyBenchUnits();
  Fluid fluid;
  fluid.SubstanceNo = substance;
  std::array<Real, kSweepCount> h{};
  for (std::size_t i = 0; i < kSweepCount; ++i) {
    fluid.doCalc(2, kInH, kInT, kInP, states[i].T, states[i].P);
    h[i] = HelmholtzRecords().StateCache[kInH];
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % kSweepCount;
    if (from_ph)
      fluid.doCalc(2, kInT, kInP, kInH, states[k].P, h[k]);
    else
      fluid.doCalc(2, kInH, kInT, kInP, states[k].T, states[k].P);
    benchmark::DoNotOptimize(HelmholtzRecords().StateCache[kInT]);
  }
  if (HasError()) state.SkipWithError("a state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static constexpr std::int32_t kR134aNo = 47;
static constexpr std::int32_t kWaterNo = 56;

static void BM_HelmholtzSweep_R134aHFromTP(benchmark::State& state) {
  RunSweep<R134a>(state, kR134aNo, kR134aSweep, /*from_ph=*/false);
}
BENCHMARK(BM_HelmholtzSweep_R134aHFromTP);

static void BM_HelmholtzSweep_R134aTFromPh(benchmark::State& state) {
  RunSweep<R134a>(state, kR134aNo, kR134aSweep, /*from_ph=*/true);
}
BENCHMARK(BM_HelmholtzSweep_R134aTFromPh);

static void BM_HelmholtzSweep_WaterHFromTP(benchmark::State& state) {
  RunSweep<stm_IAPWS>(state, kWaterNo, kWaterSweep, /*from_ph=*/false);
}
BENCHMARK(BM_HelmholtzSweep_WaterHFromTP);

static void BM_HelmholtzSweep_WaterTFromPh(benchmark::State& state) {
  RunSweep<stm_IAPWS>(state, kWaterNo, kWaterSweep, /*from_ph=*/true);
}
BENCHMARK(BM_HelmholtzSweep_WaterTFromPh);

}  // namespace kyv
