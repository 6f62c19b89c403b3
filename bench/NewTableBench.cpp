// NewTableBench.cpp - MakeParametricTable, the step of New Parametric
// Table and of the NEWTABLE statement, for 12,500 to 100,000 runs of 20
// columns: it must stay linear and make the largest in under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "tables/NewTable.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kColumns = 20;
constexpr int kMinRuns = 12500;
constexpr int kMaxRuns = 100000;

void BM_MakeParametricTable(benchmark::State& state) {
  const auto runs = static_cast<std::int32_t>(state.range(0));
  ResetGlobals();
  for (int c = 0; c < kColumns; ++c) {
    std::string name(1, 'X');
    name += std::to_string(c);
    AddVariable(name);
  }
  for (auto _ : state) {
    state.PauseTiming();
    DisposeAll(kParametricKind);
    Globals& g = G();
    g.ParametricColumnVars.clear();
    for (int c = 1; c <= kColumns; ++c) g.ParametricColumnVars.push_back(c);
    state.ResumeTiming();
    if (!MakeParametricTable(runs, "Bench")) state.SkipWithError("refused");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MakeParametricTable)
    ->RangeMultiplier(2)
    ->Range(kMinRuns, kMaxRuns)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace kyv
