// ArraysTableBench.cpp - the Arrays table rebuilt after a calculation of
// a main program with `arrays` arrays of 300 elements: the tab made anew
// with the user's column settings looked up and every value written. Goal:
// under 20 ms at 40 arrays (12,000 elements), linear in the elements.
#include <benchmark/benchmark.h>

#include <string>

#include "compiler/Compilation.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"
#include "tables/ArraysTable.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kElementsPerArray = 300;

// A1[i] = i ... A<arrays>[i] = <arrays>*i for i = 1..300, solved.
bool SolveArrays(int arrays) {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
  SetDefaultPreferences();
  G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  RegisterArraysTableHook();
  std::string text = "$ARRAYS ON\nDUPLICATE i=1," +
                     std::to_string(kElementsPerArray) + "\n";
  for (int a = 1; a <= arrays; ++a)
    text += " A" + std::to_string(a) + "[i]=" + std::to_string(a) + "*i\n";
  text += "END\n";
  G().EquationsText.Text = text;
  CompilationState().CompileForInfo = false;
  CompileAndSolve(false, true);
  return G().ErrorNo == 0 && TableForms()[kArraysKind] != nullptr;
}

void BM_UpdateArraysTable_Main(benchmark::State& state) {
  const auto arrays = static_cast<int>(state.range(0));
  if (!SolveArrays(arrays)) {
    state.SkipWithError("the arrays were not solved into a table");
    return;
  }
  for (auto _ : state) {
    UpdateArraysTable(false);
    benchmark::DoNotOptimize(G().TableLists[kArraysKind].size());
  }
  const auto& tab = *G().TableLists[kArraysKind].front();
  if (tab.NC != arrays || tab.NR != kElementsPerArray)
    state.SkipWithError("the tab has the wrong size");
  state.counters["elements"] = arrays * kElementsPerArray;
}
BENCHMARK(BM_UpdateArraysTable_Main)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
