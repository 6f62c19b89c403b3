// PurgeUnusedBench.cpp - the analysis and the renumbering of Purge Unused
// Variables on a full block: half the variables unused, a Parametric table
// over some of the rest and guess sources between them. Goal: linear, under
// 50 ms at 12,000 variables.
#include "app/PurgeUnused.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "tables/TableTabs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kMinVariables = 750;
constexpr int kMaxVariableCount = 12000;
constexpr int kTableColumns = 50;

// `letter` and then `i`, appended: GCC 12 at -O3 misreads a string
// prefix as an overlapping copy.
std::string Numbered(char letter, int i) {
  std::string name(1, letter);
  name += std::to_string(i);
  return name;
}

// Every odd variable is in use by the equations, every fourth even one is a
// guess source of its neighbour, the first columns name even variables.
void MakeDocument(int count) {
  ResetGlobals();
  RegisterTableVariableRefs();
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  for (int i = 1; i <= count; ++i) AddVariable(Numbered('v', i));
  BlockRec& main = *g.MainBlock;
  for (int n = 1; n <= count; ++n) {
    VariableRec& v = *main.Variable[n - 1];
    v.InUse = n % 2;
    if (n % 8 == 1 && n + 1 <= count) v.GuessVarNo = n + 1;
  }
  g.ParametricColumnVars.clear();
  for (int c = 1; c <= kTableColumns && 4 * c <= count; ++c)
    g.ParametricColumnVars.push_back(4 * c);
  g.TableNR[kParametricKind] = 10;
  g.TableNC[kParametricKind] =
      static_cast<std::int32_t>(g.ParametricColumnVars.size());
  CreateTableWindow(kParametricKind);
}

void BM_PurgeUnused_HalfUnused(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    MakeDocument(count);
    state.ResumeTiming();
    std::int32_t subprograms = 0;
    benchmark::DoNotOptimize(CountUnusedVariables(subprograms));
    benchmark::DoNotOptimize(PurgeUnusedVariables());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PurgeUnused_HalfUnused)
    ->RangeMultiplier(2)
    ->Range(kMinVariables, kMaxVariableCount)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace kyv
