// VariableTableBench.cpp - adding and finding variables and string values:
// both must stay linear overall up to a full block (12,000 variables) and
// a large string table (30,000 texts).
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "platform/CompilerQuirks.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

// Range() runs both ends and the powers of two between them, not doublings of the lower end: 750,
// 1024, 2048, 4096, 8192 and 12000 here, and 1875, 2048, 4096, 8192, 16384 and 30000 for the
// strings.
constexpr int kMinVariables = 750;
constexpr int kMaxVariableCount = 12000;
constexpr int kMinStrings = 1875;
constexpr int kMaxStrings = 30000;

// Names as equations write them: scalars and array elements.
std::vector<std::string> MakeNames(int count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The index is part of the name, so no two names are equal: 0, 1, 2, 3 give T[0], Var_1,
    // Var_2, T[3].
    names.push_back(i % 3 == 0 ? "T[" + std::to_string(i) + "]"
                               : "Var_" + std::to_string(i));
  }
  return names;
}

void BM_AddVariable_Block(benchmark::State& state) {
  const auto names = MakeNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Each iteration must start from reset globals, or the names would already be there from the
    // one before. The reset is kept out of the measured time.
    state.PauseTiming();
    ResetGlobals();
    state.ResumeTiming();
    for (const std::string& name : names) AddVariable(name);
    benchmark::DoNotOptimize(G().CurrentBlock->NVars);
  }
  // The size that Complexity() fits the times against. With no order given it reports the
  // best-fitting curve; faster growth shows in the report but does not fail the run.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddVariable_Block)
    ->RangeMultiplier(2)
    ->Range(kMinVariables, kMaxVariableCount)
    ->Complexity();

void BM_GetVarNo_Block(benchmark::State& state) {
  const auto names = MakeNames(static_cast<int>(state.range(0)));
  // Filled once, before the loop, so that only the lookups are timed, each of a name that was
  // added.
  ResetGlobals();
  for (const std::string& name : names) AddVariable(name);
  for (auto _ : state) {
    for (const std::string& name : names)
      benchmark::DoNotOptimize(GetVarNo(name));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetVarNo_Block)
    ->RangeMultiplier(2)
    ->Range(kMinVariables, kMaxVariableCount)
    ->Complexity();

void BM_StoreStringValue_Table(benchmark::State& state) {
  // Distinct texts, since each i gives its own number; the largest product, 29999 * 7919 =
  // 237,562,081, still fits an int.
  std::vector<std::string> texts;
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 0; i < state.range(0); ++i)
    texts.push_back("R" + std::to_string(i * 7919) + "_fluid");
  KYV_GCC12_STRING_WARNINGS_ON
  for (auto _ : state) {
    state.PauseTiming();
    ResetGlobals();
    state.ResumeTiming();
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(StoreStringValue(text));
    // The second pass stores texts that are already in the table, so an iteration times N first
    // stores and N repeats.
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(StoreStringValue(text));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoreStringValue_Table)
    ->RangeMultiplier(2)
    ->Range(kMinStrings, kMaxStrings)
    ->Complexity();

}  // namespace
}  // namespace kyv
