// SteamBench.cpp - steam property calls per second, each solving its state
// afresh (the state array is made stale before every call, as a changed
// input would): h(T, P), T(P, h), T(P, s) and v(T, P) in the compressed
// liquid, the superheated vapour and above the critical point.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/steam/FluidClasses.h"
#include "properties/steam/SteamState.h"

#include "PropertyBenchUnits.h"

namespace kyv {

// One state per region [K, kPa, kJ/kg, kJ/kg-K] (IAPWS-95 values rounded).
struct SteamBenchState {
  Real T, P, h, s;
};
static constexpr SteamBenchState kRegions[] = {
    {400.0L, 10000.0L, 539.7L, 1.5921L},   // 0: compressed liquid
    {600.0L, 5000.0L, 3005.9L, 6.3478L},   // 1: superheated vapour
    {800.0L, 30000.0L, 3194.3L, 5.9349L},  // 2: supercritical
};
static constexpr std::int64_t kLiquid = 0, kSupercritical = 2;

using SteamOp = Real (PropertyObject::*)(const PropInfoItems&);

static void RunSteamBench(benchmark::State& state, SteamOp op,
                          std::int32_t c1, std::int32_t c2,
                          Real SteamBenchState::*x1,
                          Real SteamBenchState::*x2) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterFluidClasses();
  UnitInfoRec& u = G().UnitInfo;
  u.Units = SI;
  u.TUnits = KR;
  u.PUnits = kP;
  u.EUnits = kJoule;
  std::unique_ptr<PropertyObject> steam = CreatePropertyObject(26);
  steam->NIndVar = 2;
  steam->VarType = {c1, c2, 0};
  const SteamBenchState& s = kRegions[state.range(0)];
  const PropInfoItems inputs{s.*x1, s.*x2, 0.0L};
  SetPropertyConversion(true);
  for (auto _ : state) {
    StaleSteamState();
    benchmark::DoNotOptimize(((*steam).*op)(inputs));
  }
  state.SetItemsProcessed(state.iterations());
}

static void BM_Steam_EnthalpyOfTP(benchmark::State& state) {
  RunSteamBench(state, &PropertyObject::Enthalpy, kInT, kInP,
                &SteamBenchState::T, &SteamBenchState::P);
}
BENCHMARK(BM_Steam_EnthalpyOfTP)->DenseRange(kLiquid, kSupercritical);

static void BM_Steam_TemperatureOfPH(benchmark::State& state) {
  RunSteamBench(state, &PropertyObject::Temperature, kInP, kInH,
                &SteamBenchState::P, &SteamBenchState::h);
}
BENCHMARK(BM_Steam_TemperatureOfPH)->DenseRange(kLiquid, kSupercritical);

static void BM_Steam_TemperatureOfPS(benchmark::State& state) {
  RunSteamBench(state, &PropertyObject::Temperature, kInP, kInS,
                &SteamBenchState::P, &SteamBenchState::s);
}
BENCHMARK(BM_Steam_TemperatureOfPS)->DenseRange(kLiquid, kSupercritical);

static void BM_Steam_VolumeOfTP(benchmark::State& state) {
  RunSteamBench(state, &PropertyObject::Volume, kInT, kInP,
                &SteamBenchState::T, &SteamBenchState::P);
}
BENCHMARK(BM_Steam_VolumeOfTP)->DenseRange(kLiquid, kSupercritical);

// A model of many states: h(T, P) or T(P, h) of 16 states over the liquid,
// the vapour and above the critical point in turn, so that no state or
// saturation state of the call before answers.
static constexpr SteamBenchState kSweep[] = {
    {280.0L, 101.325L, 0, 0}, {300.0L, 1000.0L, 0, 0},
    {350.0L, 5000.0L, 0, 0},  {400.0L, 500.0L, 0, 0},
    {450.0L, 2000.0L, 0, 0},  {500.0L, 10000.0L, 0, 0},
    {550.0L, 15000.0L, 0, 0}, {600.0L, 20000.0L, 0, 0},
    {400.0L, 100.0L, 0, 0},   {450.0L, 200.0L, 0, 0},
    {500.0L, 1000.0L, 0, 0},  {550.0L, 3000.0L, 0, 0},
    {620.0L, 10000.0L, 0, 0}, {700.0L, 25000.0L, 0, 0},
    {800.0L, 5000.0L, 0, 0},  {1000.0L, 50000.0L, 0, 0},
};
static constexpr std::size_t kSweepCount = std::size(kSweep);

static void RunSteamSweep(benchmark::State& state, bool from_ph) {
  UsePropertyBenchUnits();
  RegisterFluidClasses();
  std::unique_ptr<PropertyObject> steam = CreatePropertyObject(26);
  steam->NIndVar = 2;
  steam->VarType = {kInT, kInP, 0};
  std::array<Real, kSweepCount> h{};
  for (std::size_t i = 0; i < kSweepCount; ++i) {
    StaleSteamState();
    h[i] = steam->Enthalpy(PropInfoItems{kSweep[i].T, kSweep[i].P, 0.0L});
  }
  if (from_ph) steam->VarType = {kInP, kInH, 0};
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % kSweepCount;
    StaleSteamState();
    if (from_ph)
      benchmark::DoNotOptimize(
          steam->Temperature(PropInfoItems{kSweep[k].P, h[k], 0.0L}));
    else
      benchmark::DoNotOptimize(
          steam->Enthalpy(PropInfoItems{kSweep[k].T, kSweep[k].P, 0.0L}));
  }
  if (HasError()) state.SkipWithError("a state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_SteamSweep_EnthalpyOfTP(benchmark::State& state) {
  RunSteamSweep(state, /*from_ph=*/false);
}
BENCHMARK(BM_SteamSweep_EnthalpyOfTP);

static void BM_SteamSweep_TemperatureOfPH(benchmark::State& state) {
  RunSteamSweep(state, /*from_ph=*/true);
}
BENCHMARK(BM_SteamSweep_TemperatureOfPH);

}  // namespace kyv
