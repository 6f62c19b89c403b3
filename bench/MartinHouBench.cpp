// MartinHouBench.cpp - the Martin-Hou kernels of R12 per second: the
// pressure P(T, v), the specific volume of a vapour from (T, P) (Newton on
// P(T, v)) and the enthalpy at (T, v); and whole states through the state
// calculation: (T, P), (T, x), (T, s), (P, h), (P, s) and (h, s) solved
// and a state answered from the cache; the R12 object's derived
// properties by differences of state calls, and its viscosity; and the
// default T-s chart as the property plot asks the refrigerant object for it.
#include <benchmark/benchmark.h>

#include "PropertyPlotCalls.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouFluidClasses.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouRefrigerant.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

// R12 at 200 F and 100 psia, superheated vapour.
static constexpr Real kTR = 659.67L;   // [R]
static constexpr Real kPPsia = 100.0L;  // [psia]
static constexpr Real kV = 0.54410L;    // [ft3/lb]
static constexpr std::int32_t kR12 = 2;

static void LoadR12() {
  ResetGlobals();
  const FreonPropDataRec* record = GetFreonPropData(kR12);
  LoadMHFluid(*record, kR12);
}

static void BM_MartinHou_Pressure(benchmark::State& state) {
  LoadR12();
  Real v = kV;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(MHPressure(kTR, v));
  }
}
BENCHMARK(BM_MartinHou_Pressure);

static void BM_MartinHou_Volume(benchmark::State& state) {
  LoadR12();
  Real P = kPPsia;
  for (auto _ : state) {
    benchmark::DoNotOptimize(P);
    benchmark::DoNotOptimize(MHVolume(kTR, P));
  }
}
BENCHMARK(BM_MartinHou_Volume);

static void BM_MartinHou_Enthalpy(benchmark::State& state) {
  LoadR12();
  Real v = kV;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(MHEnthalpy(kPPsia, v, kTR));
  }
}
BENCHMARK(BM_MartinHou_Enthalpy);

// R12's state calculation in R, psia and Btu/lb; `fresh` makes every call
// solve (the last state no longer answers).
static void RunStateCalc(benchmark::State& state, std::int32_t code1,
                         Real value1, std::int32_t code2, Real value2,
                         std::int32_t asked, bool fresh) {
  LoadR12();
  G().UnitInfo.Units = Eng;
  G().UnitInfo.TUnits = KR;
  MHStateCalcArgs args;
  args.MW = 120.913L;
  args.Asked = asked;
  args.Code1 = code1;
  args.Value1 = value1;
  args.Code2 = code2;
  args.Value2 = value2;
  MHStateCalc(args);
  for (auto _ : state) {
    if (fresh) MartinHouRecords().MHCachedFluid = 0;
    MHStateCalc(args);
    benchmark::DoNotOptimize(MartinHouRecords().MHStateCache[asked]);
  }
  if (ErrorNumber() > 0) state.SkipWithError("state calculation failed");
}

static void BM_MartinHou_StateTP(benchmark::State& state) {
  RunStateCalc(state, kMHCodeT, kTR, kMHCodeP, kPPsia, kMHCodeH, true);
}
BENCHMARK(BM_MartinHou_StateTP);

static void BM_MartinHou_StateTx(benchmark::State& state) {
  RunStateCalc(state, kMHCodeT, kTR, kMHCodeX, 0.5L, kMHCodeH, true);
}
BENCHMARK(BM_MartinHou_StateTx);

// s of the 200 F, 100 psia state: the vapour-side volume search.
static void BM_MartinHou_StateTs(benchmark::State& state) {
  RunStateCalc(state, kMHCodeT, kTR, kMHCodeS, 0.19781L, kMHCodeV, true);
}
BENCHMARK(BM_MartinHou_StateTs);

static void BM_MartinHou_StateCacheHit(benchmark::State& state) {
  RunStateCalc(state, kMHCodeT, kTR, kMHCodeS, 0.19781L, kMHCodeV, false);
}
BENCHMARK(BM_MartinHou_StateCacheHit);

// h and s of the 200 F, 100 psia state: T from (P, h) and (P, s), P from
// (h, s).
static void BM_MartinHou_StatePh(benchmark::State& state) {
  RunStateCalc(state, kMHCodeP, kPPsia, kMHCodeH, 105.63L, kMHCodeT, true);
}
BENCHMARK(BM_MartinHou_StatePh);

static void BM_MartinHou_StatePs(benchmark::State& state) {
  RunStateCalc(state, kMHCodeP, kPPsia, kMHCodeS, 0.19781L, kMHCodeT, true);
}
BENCHMARK(BM_MartinHou_StatePs);

static void BM_MartinHou_StateHs(benchmark::State& state) {
  RunStateCalc(state, kMHCodeH, 105.63L, kMHCodeS, 0.19781L, kMHCodeP, true);
}
BENCHMARK(BM_MartinHou_StateHs);

// An operation of the R12 object at 200 F, 100 psia in R, psia and Btu/lb.
static void RunR12Object(
    benchmark::State& state,
    Real (MartinHouRefrigerant::*op)(const PropInfoItems&)) {
  LoadR12();
  G().UnitInfo.Units = Eng;
  G().UnitInfo.TUnits = KR;
  R12 r12;
  r12.NIndVar = 2;
  r12.VarType = {kMHCodeT, kMHCodeP, 0};
  PropInfoItems inputs{};
  inputs[0] = kTR;
  inputs[1] = kPPsia;
  for (auto _ : state) benchmark::DoNotOptimize((r12.*op)(inputs));
  if (ErrorNumber() > 0) state.SkipWithError("R12 object failed");
}

static void BM_MartinHou_SpecHeat(benchmark::State& state) {
  RunR12Object(state, &MartinHouRefrigerant::SpecHeat);
}
BENCHMARK(BM_MartinHou_SpecHeat);

static void BM_MartinHou_SoundSpeed(benchmark::State& state) {
  RunR12Object(state, &MartinHouRefrigerant::SoundSpeed);
}
BENCHMARK(BM_MartinHou_SoundSpeed);

static void BM_MartinHou_Viscosity(benchmark::State& state) {
  RunR12Object(state, &MartinHouRefrigerant::Viscosity);
}
BENCHMARK(BM_MartinHou_Viscosity);

// The calls of R12's default T-s chart in R and psia: the constants, the
// isobars' defaults, the two saturation lines and the four isobars.
static void BM_MartinHouPlots_DefaultTsChart(benchmark::State& state) {
  LoadR12();
  G().UnitInfo.Units = Eng;
  R12 r12;
  r12.TPlotMin = r12.TPlotMax = r12.PPlotMin = r12.PPlotMax = -999.0L;
  RunDefaultTsChart(state, r12);
}
BENCHMARK(BM_MartinHouPlots_DefaultTsChart)->Unit(benchmark::kMillisecond);

}  // namespace kyv
