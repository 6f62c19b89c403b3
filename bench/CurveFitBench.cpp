// CurveFitBench.cpp - the curve fits: a polynomial of order 6 by its normal
// equations over growing point counts, and one Levenberg-Marquardt
// iteration of a compiled three-coefficient equation beside the bare
// evaluations of that equation it needs (N (2 NPars + 1) per iteration).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/CurveFit.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "solver/Evaluator.h"

namespace kyv {

constexpr std::int64_t kMinPolyPoints = 12'500;
constexpr std::int64_t kMaxPolyPoints = 100'000;
constexpr int kPolyOrder = 6;
constexpr std::size_t kUserPoints = 10'000;
constexpr std::int32_t kUserIterations = 5;
constexpr int kUserCoefs = 3;

// y = 1 + x - x^2/2 + ... plus noise on [0, 2], fixed seed.
static void PolyPoints(std::int64_t n, std::vector<Real>& x,
                       std::vector<Real>& y) {
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0.0, 0.01);
  x.resize(static_cast<std::size_t>(n));
  y.resize(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const Real v = 2.0L * static_cast<Real>(i) / static_cast<Real>(n);
    x[static_cast<std::size_t>(i)] = v;
    y[static_cast<std::size_t>(i)] =
        1 + v - v * v / 2 + v * v * v / 6 + noise(gen);
  }
}

static void BM_FitNamedCurve_Poly6(benchmark::State& state) {
  std::vector<Real> x, y;
  PolyPoints(state.range(0), x, y);
  for (auto _ : state)
    benchmark::DoNotOptimize(FitNamedCurve(kFitPolynomial, kPolyOrder, x, y));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FitNamedCurve_Poly6)
    ->RangeMultiplier(2)
    ->Range(kMinPolyPoints, kMaxPolyPoints)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A fresh document with Y = a0*(1-exp(-a1*X)) + a2 compiled for the fit
// and points near a0 = 240, a1 = 5.5e-4, a2 = 3.
struct UserFitSetup {
  CurveFitSettingsRec settings;
  CurveFit fit{settings};

  UserFitSetup() {
    ResetGlobals();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    settings.FitKind = kFitUserEquation;
    settings.MaxIterations = kUserIterations;
    settings.StopTolerance = 0.0L;
    // Filled, not assigned from a literal: GCC 12 at -O3 misreads that.
    fit.XAxisName.assign(1, 'X');
    fit.YAxisName.assign(1, 'Y');
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::vector<Real> x(kUserPoints), y(kUserPoints);
    for (std::size_t i = 0; i < kUserPoints; ++i) {
      x[i] = 80.0L * static_cast<Real>(i) / 10.0L;
      y[i] = 240.0L * (1 - std::exp(-5.5e-4L * x[i])) + 3 + noise(gen);
    }
    fit.SetPoints(x, y);
    ok = fit.CheckUserEqn("Y = a0*(1-exp(-a1*X)) + a2");
  }
  void Guess() const {
    fit.Coefficient(0)->Guess = 250;
    fit.Coefficient(1)->Guess = 5e-4L;
    fit.Coefficient(2)->Guess = 1;
  }
  bool ok = false;
};

// Time per iteration, an iteration being one pass over the points (the
// curvature matrix at its trial coefficients). The fit ends past
// kUserIterations iterations; the first step before them makes two passes
// (the matrix at the start too); the statistics ride along.
static void BM_CurveFitUser_Iteration(benchmark::State& state) {
  UserFitSetup setup;
  if (!setup.ok) {
    state.SkipWithError("the equation did not compile");
    return;
  }
  std::int64_t passes = 0;
  for (auto _ : state) {
    setup.Guess();
    benchmark::DoNotOptimize(setup.fit.doCurveFit());
    passes += setup.settings.IterationsUsed + 2;
  }
  state.SetItemsProcessed(passes);
}
BENCHMARK(BM_CurveFitUser_Iteration)->Unit(benchmark::kMillisecond);

// The bare evaluations one iteration needs: N (2 NPars + 1) of the same
// compiled equation.
static void BM_CurveFitUser_BareEvaluations(benchmark::State& state) {
  UserFitSetup setup;
  if (!setup.ok) {
    state.SkipWithError("the equation did not compile");
    return;
  }
  EquationRec& eqn = *setup.settings.FitEquation;
  VariableRec& x = *VariableAt(*G().MainBlock, setup.fit.XVarNo);
  setup.Guess();
  for (int c = 0; c < kUserCoefs; ++c)
    setup.fit.Coefficient(c)->Value = setup.fit.Coefficient(c)->Guess;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kUserPoints; ++i) {
      x.Value = setup.fit.X[i];
      for (int k = 0; k < 2 * kUserCoefs + 1; ++k)
        benchmark::DoNotOptimize(EvaluateEquation(eqn, 0));
    }
  }
  if (HasError()) state.SkipWithError("the equation could not be evaluated");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveFitUser_BareEvaluations)->Unit(benchmark::kMillisecond);

}  // namespace kyv
