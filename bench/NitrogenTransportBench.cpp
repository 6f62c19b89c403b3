// NitrogenTransportBench.cpp - the viscosity and the thermal conductivity
// of nitrogen through the property operations, from (T, P) as an equation
// asks for them: the viscosity solves the call's state once; the
// conductivity adds the four states of the critical enhancement's reduced
// compressibility (at T and at the reference temperature) and the heat
// capacities of the state.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/model/ErrorState.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/fluids/NitrogenFamily.h"

#include "PropertyBenchUnits.h"

namespace kyv {

// (T, P) [K, kPa]: dilute gas, the dense fluid near the critical point,
// the compressed liquid.
static constexpr std::array<std::array<Real, 2>, 3> kNitrogenStates{
    {{300.0L, 100.0L}, {130.0L, 4000.0L}, {80.0L, 1000.0L}}};

static void SetUpNitrogen(Nitrogen& fluid) {
  UsePropertyBenchUnits();
  fluid.SubstanceNo = 28;
  fluid.NIndVar = 2;
  fluid.VarType = {kInT, kInP, 0};
}

static void RunTransport(benchmark::State& state,
                         Real (PropertyObject::*op)(const PropInfoItems&)) {
  Nitrogen fluid;
  SetUpNitrogen(fluid);
  const auto& s = kNitrogenStates[static_cast<std::size_t>(state.range(0))];
  const PropInfoItems in{s[0], s[1], 0.0L};
  for (auto _ : state) benchmark::DoNotOptimize((fluid.*op)(in));
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_NitrogenViscosity(benchmark::State& state) {
  RunTransport(state, &PropertyObject::Viscosity);
}
BENCHMARK(BM_NitrogenViscosity)->DenseRange(0, 2);

static void BM_NitrogenConductivity(benchmark::State& state) {
  RunTransport(state, &PropertyObject::Conductivity);
}
BENCHMARK(BM_NitrogenConductivity)->DenseRange(0, 2);

}  // namespace kyv
