// HelmholtzFluidBench.cpp - the term evaluator of the Helmholtz fluid
// classes and a fluid built on it: the residual part alone and with all
// its first and second derivatives for tables of 12 (n-heptane), 21
// (ammonia) and 42 terms (ammonia's and n-heptane's power terms with
// Gaussian and non-analytic terms of the carbon-dioxide kind), heavy
// water's own 7 x 10 table with its derivatives, xenon's 92-term regional
// set with synthetic coefficients, and h from (T, P) of
// ammonia through GenEOS::doCalc, solved afresh every call.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/fluids/Ammonia.h"
#include "properties/helmholtz/fluids/HeavyWater.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"
#include "properties/helmholtz/fluids/RegionalTerms.h"

#include "PropertyBenchUnits.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

static constexpr std::array<GaussianTerm, 5> kGaussian{{
    {-213.6548868832L, 1.0L, 2, 25.0L, 325.0L, 1.16L, 1.0L},
    {26641.569149272L, 0.0L, 2, 25.0L, 300.0L, 1.19L, 1.0L},
    {-24027.212204557L, 1.0L, 2, 25.0L, 300.0L, 1.19L, 1.0L},
    {-283.41603423999L, 3.0L, 3, 15.0L, 275.0L, 1.25L, 1.0L},
    {212.47284400179L, 3.0L, 3, 20.0L, 275.0L, 1.22L, 1.0L},
}};
static constexpr std::array<NonAnalyticTerm, 3> kNonAnalytic{{
    {-0.66642276540751L, 3.5L, 0.875L, 0.3L, 10.0L, 275.0L, 0.7L, 0.3L},
    {0.72608632349897L, 3.5L, 0.925L, 0.3L, 10.0L, 275.0L, 0.7L, 0.3L},
    {0.055068668612842L, 3.0L, 0.875L, 1.0L, 12.5L, 275.0L, 0.7L, 1.0L},
}};

// The table of `terms` terms; its power terms stay alive with it.
static const ResidualTable& TableOf(std::int64_t terms) {
  static const std::vector<PowerTerm> power = [] {
    std::vector<PowerTerm> p(kAmmoniaResidual.power.begin(),
                             kAmmoniaResidual.power.end());
    p.insert(p.end(), kHeptaneTables.residual.power.begin(),
             kHeptaneTables.residual.power.end());
    p.push_back(p.front());
    return p;
  }();
  static const ResidualTable k42{power, kGaussian, {}, kNonAnalytic};
  if (terms == 12) return kHeptaneTables.residual;
  if (terms == 21) return kAmmoniaResidual;
  return k42;
}

// Points across the liquid, the critical region and the gas.
static constexpr std::array<std::array<Real, 2>, 4> kPoints{
    {{1.8L, 3.1L}, {1.02L, 1.05L}, {0.9L, 0.3L}, {0.6L, 0.01L}}};

static void BM_ResidualValue(benchmark::State& state) {
  const ResidualTable& table = TableOf(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = kPoints[i++ % kPoints.size()];
    benchmark::DoNotOptimize(ResidualValue(table, p[0], p[1]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResidualValue)->Arg(12)->Arg(21)->Arg(42);

static void BM_ResidualDerivatives(benchmark::State& state) {
  const ResidualTable& table = TableOf(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = kPoints[i++ % kPoints.size()];
    benchmark::DoNotOptimize(ResidualDerivatives(table, p[0], p[1]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResidualDerivatives)->Arg(12)->Arg(21)->Arg(42);

// Heavy water's residual part with every derivative in one pass (the
// slot evaluates them all; the points alternate, so none is kept).
static void BM_HeavyWaterResidualDerivatives(benchmark::State& state) {
  UsePropertyBenchUnits();
  D2O fluid;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = kPoints[i++ % kPoints.size()];
    benchmark::DoNotOptimize(fluid.dPhi_res_tau_tau(p[0], p[1]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeavyWaterResidualDerivatives);

// Xenon's regional layout with all its derivatives; the coefficients are
// made up (the published ones are not to be had), of the size of a
// regional equation's.
static void BM_RegionalResidual(benchmark::State& state) {
  const RegionalLayout& layout = XenonRegionalLayout();
  std::vector<Real> n(layout.terms.size());
  for (std::size_t i = 0; i < n.size(); ++i)
    n[i] = 0.01L * std::sin(static_cast<Real>(i + 1));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& p = kPoints[i++ % kPoints.size()];
    benchmark::DoNotOptimize(RegionalResidual(layout, n, p[0], p[1]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegionalResidual);

// h of ammonia at (T, P) [K, kPa]: liquid, superheated vapour,
// supercritical fluid.
static constexpr std::array<std::array<Real, 2>, 3> kAmmoniaStates{
    {{300.0L, 2000.0L}, {350.0L, 500.0L}, {450.0L, 20000.0L}}};

static void BM_AmmoniaHFromTP(benchmark::State& state) {
  UsePropertyBenchUnits();
  ammonia fluid;
  fluid.SubstanceNo = 50;
  const auto& s = kAmmoniaStates[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    fluid.doCalc(2, kInH, kInT, kInP, s[0], s[1]);
    benchmark::DoNotOptimize(HelmholtzRecords().StateCache[kInH]);
  }
  if (HasError()) state.SkipWithError("the state did not solve");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmmoniaHFromTP)->DenseRange(0, 2);

}  // namespace kyv
