// SteamBench.cpp - steam property calls per second, each solving its state
// afresh (the state array is made stale before every call, as a changed
// input would): h(T, P), T(P, h), T(P, s) and v(T, P) in the compressed
// liquid, the superheated vapour and above the critical point.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "properties/fluids/FluidClasses.h"
#include "properties/fluids/SteamState.h"
#include "properties/framework/PropertyFactory.h"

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
  G().ConvertPropertyUnits = true;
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

}  // namespace kyv
