// LinearRegressionBench.cpp - a Linear Regression fit of 4 columns at
// order 3 with cross terms (37 terms) over 100,000 Lookup rows: it must
// take under 0.5 s, so each row's term values are made once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/LinearRegression.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kVariables = 4;
constexpr int kOrder = 3;
constexpr int kRows = 100000;

void BM_LinearRegression_Fit(benchmark::State& state) {
  ResetGlobals();
  RegisterTableFileWindowActions();
  const auto rows = static_cast<std::int32_t>(state.range(0));
  MultipleTableRec& table = *AddLookupTable(rows, kVariables + 1);
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  for (std::int32_t r = 0; r < rows; ++r) {
    Real y = 1.0L;
    for (int c = 1; c <= kVariables; ++c) {
      const Real x = u(gen);
      table.Links[c]->Data[r] = x;
      y += c * x + 0.1L * x * x * x;
    }
    table.Links[0]->Data[r] = y + 0.01L * u(gen);
  }
  LinearRegression fit;
  if (!fit.FormActivate(kLookupKind)) state.SkipWithError("no table");
  fit.PolyOrder = kOrder;
  fit.doCrossTerms = true;
  fit.SetVariables(0, {1, 2, 3, 4});
  fit.MakeEqn(/*use_coef=*/false);
  if (fit.NCoef != 36) state.SkipWithError("not 37 terms");
  fit.FirstPt = 1;
  fit.LastPt = rows;
  for (auto _ : state) {
    const bool ok = fit.DoFit();
    if (!ok) state.SkipWithError("fit failed");
    benchmark::DoNotOptimize(fit.A);
  }
}
BENCHMARK(BM_LinearRegression_Fit)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
