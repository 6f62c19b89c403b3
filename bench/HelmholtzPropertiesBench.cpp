// HelmholtzPropertiesBench.cpp - water's derived properties on the
// Helmholtz engine, calls per second as the evaluator makes them: cp,
// the speed of sound and the viscosity of (T, P), which the state cache
// never answers, so every call solves the state first. States: the
// compressed liquid, the superheated vapour and the supercritical fluid.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/model/ErrorState.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/SteamIAPWS.h"

#include "PropertyBenchUnits.h"

namespace kyv {

// [K, kPa]
struct PropertyState {
  Real T, P;
};
static constexpr PropertyState kPropertyStates[] = {
    {450.0L, 2000.0L}, {500.0L, 1000.0L}, {800.0L, 30000.0L}};
static constexpr std::int64_t kFirstState = 0, kLastState = 2;

using PropertyOp = Real (PropertyObject::*)(const PropInfoItems&);

static void RunPropertyBench(benchmark::State& state, PropertyOp op) {
  UsePropertyBenchUnits();
  stm_IAPWS water;
  water.SubstanceNo = 56;
  water.NIndVar = 2;
  water.VarType = {kInT, kInP, 0};
  const PropertyState& s = kPropertyStates[state.range(0)];
  const PropInfoItems inputs{s.T, s.P, 0.0L};
  for (auto _ : state) benchmark::DoNotOptimize((water.*op)(inputs));
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_HelmholtzProperty_SpecHeat(benchmark::State& state) {
  RunPropertyBench(state, &PropertyObject::SpecHeat);
}
BENCHMARK(BM_HelmholtzProperty_SpecHeat)->DenseRange(kFirstState, kLastState);

static void BM_HelmholtzProperty_SoundSpeed(benchmark::State& state) {
  RunPropertyBench(state, &PropertyObject::SoundSpeed);
}
BENCHMARK(BM_HelmholtzProperty_SoundSpeed)
    ->DenseRange(kFirstState, kLastState);

static void BM_HelmholtzProperty_Viscosity(benchmark::State& state) {
  RunPropertyBench(state, &PropertyObject::Viscosity);
}
BENCHMARK(BM_HelmholtzProperty_Viscosity)
    ->DenseRange(kFirstState, kLastState);

}  // namespace kyv
