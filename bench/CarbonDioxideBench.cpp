// CarbonDioxideBench.cpp - carbon dioxide's own transport through its
// property operations: the viscosity (one state calculation) against the
// thermal conductivity, which below 445 K solves four more states for the
// derivative (d rho/d P)_T of its critical enhancement.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/model/ErrorState.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/fluids/CarbonDioxide.h"

#include "PropertyBenchUnits.h"

namespace kyv {

// (T [K], P [kPa]), states the engine solves afresh on every call: the
// gas at 300 K and 0.1 MPa, the liquid at 260 K and 5 MPa, the fluid near
// the critical point at 310 K and 8 MPa, and 500 K and 10 MPa (no
// enhancement).
static constexpr std::array<std::array<Real, 2>, 4> kStates{{
    {300.0L, 100.0L},
    {260.0L, 5000.0L},
    {310.0L, 8000.0L},
    {500.0L, 10000.0L},
}};

using Operation = Real (PropertyObject::*)(const PropInfoItems&);

static void RunTransport(benchmark::State& state, Operation op) {
  UsePropertyBenchUnits();
  CarbonDioxide fluid;
  fluid.SubstanceNo = 29;
  fluid.NIndVar = 2;
  fluid.VarType[0] = kInT;
  fluid.VarType[1] = kInP;
  const auto& s = kStates[static_cast<std::size_t>(state.range(0))];
  PropInfoItems v{};
  v[0] = s[0];
  v[1] = s[1];
  for (auto _ : state) benchmark::DoNotOptimize((fluid.*op)(v));
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_CarbonDioxide_Viscosity(benchmark::State& state) {
  RunTransport(state, &PropertyObject::Viscosity);
}
BENCHMARK(BM_CarbonDioxide_Viscosity)->DenseRange(0, 3);

static void BM_CarbonDioxide_Conductivity(benchmark::State& state) {
  RunTransport(state, &PropertyObject::Conductivity);
}
BENCHMARK(BM_CarbonDioxide_Conductivity)->DenseRange(0, 3);

}  // namespace kyv
