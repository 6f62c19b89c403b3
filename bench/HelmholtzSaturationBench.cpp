// HelmholtzSaturationBench.cpp - saturated calls of a pure Helmholtz fluid
// (R134a) as an equation makes them: P_sat of a temperature, T_sat of a
// pressure and h of a two-phase (T, x) state through GenEOS::doCalc. Each
// call takes the next of kCount inputs, so that neither the engine's state
// cache nor the fluid's last saturation state answers it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/fluids/Refrigerants.h"

#include "PropertyBenchUnits.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

static constexpr std::size_t kCount = 16;
static constexpr Real kTLow = 200.0L;   // [K]
static constexpr Real kTStep = 10.0L;   // [K], up to 350 K
static constexpr Real kPLow = 20.0L;    // [kPa]
static constexpr Real kPRatio = 1.25L;  // up to 570 kPa

static std::array<Real, kCount> Temperatures() {
  std::array<Real, kCount> t{};
  for (std::size_t i = 0; i < kCount; ++i)
    t[i] = kTLow + kTStep * static_cast<Real>(i);
  return t;
}

static std::array<Real, kCount> Pressures() {
  std::array<Real, kCount> p{};
  Real value = kPLow;
  for (std::size_t i = 0; i < kCount; ++i, value *= kPRatio) p[i] = value;
  return p;
}

// A one-input saturation call: `given` (kInT or kInP) with its values.
template <class Call>
static void RunSaturationCall(benchmark::State& state, std::int32_t given,
                              const std::array<Real, kCount>& inputs,
                              Call call) {
  UsePropertyBenchUnits();
  R134a fluid;
  fluid.SubstanceNo = 47;
  PropInfoItems value{};
  std::size_t i = 0;
  for (auto _ : state) {
    fluid.NIndVar = 1;
    fluid.VarType[0] = given;
    value[0] = inputs[i++ % kCount];
    benchmark::DoNotOptimize(call(fluid, value));
  }
  if (HasError()) state.SkipWithError("the saturation state did not solve");
  state.SetItemsProcessed(state.iterations());
}

static void BM_Saturation_PSat(benchmark::State& state) {
  RunSaturationCall(state, kInT, Temperatures(),
                    [](R134a& f, const PropInfoItems& v) { return f.P_sat(v); });
}
BENCHMARK(BM_Saturation_PSat);

static void BM_Saturation_TSat(benchmark::State& state) {
  RunSaturationCall(state, kInP, Pressures(),
                    [](R134a& f, const PropInfoItems& v) { return f.T_sat(v); });
}
BENCHMARK(BM_Saturation_TSat);

// h of R134a at (T, x = 0.3).
static void BM_Saturation_TwoPhaseTx(benchmark::State& state) {
  UsePropertyBenchUnits();
  R134a fluid;
  fluid.SubstanceNo = 47;
  const std::array<Real, kCount> temperatures = Temperatures();
  std::size_t i = 0;
  for (auto _ : state) {
    fluid.doCalc(2, kInH, kInT, kInX, temperatures[i++ % kCount], 0.3L);
    benchmark::DoNotOptimize(HelmholtzRecords().StateCache[kInH]);
  }
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Saturation_TwoPhaseTx);

}  // namespace kyv
