// MacroTableBench.cpp - macro table statements that must stay under 0.1 s:
// ALTERVAL filling a 40,000-row column, and 10,000 cell statements, each
// cut, dispatched and checked afresh.
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "macros/MacroRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

void FreshProgram() {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
  SetDefaultPreferences();
  G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
}

// The result of RunMacro is dropped, so a statement that fails goes unnoticed here; the benchmarks
// catch it by checking a table cell after their loop.
void Run(std::vector<std::string> lines) {
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = std::move(lines);
  request.lines.insert(request.lines.begin(), "LOGFILENAME");
  (void)RunMacro(request);
}

void BM_MacroAlterVal(benchmark::State& state) {
  FreshProgram();
  // Made once outside the timed loop; each pass then overwrites the same column with the same
  // values.
  Run({"NEWTABLE 'T' 40000 X Y"});
  for (auto _ : state) Run({"ALTERVAL 'T' X ROWS 1..40000 FIRST 1 INC 0.5"});
  const MultipleTableRec* t = CurrentTableOfKind(kParametricKind);
  // Row 40000 sits at index 39999 and holds 1 + 39999 * 0.5 = 20000.5, which binary floating point
  // represents exactly, so != is a sound test.
  if (t == nullptr || t->NR != 40000 || t->Links[0]->Data[39999] != 20000.5L)
    state.SkipWithError("the column was not filled");
}
BENCHMARK(BM_MacroAlterVal)->Unit(benchmark::kMillisecond);

void BM_MacroCellStatements(benchmark::State& state) {
  FreshProgram();
  Run({"NEWTABLE 'T' 10000 X Y"});
  std::vector<std::string> lines;
  // Appended piece by piece for GCC 12's sake.
  for (int row = 1; row <= 10000; ++row) {
    // Row 7 gives PARAMETRIC['T',7,2]=7.25; the row number in the value makes each cell's value
    // distinct.
    std::string line = "PARAMETRIC['T',";
    line += std::to_string(row);
    line += ",2]=";
    line += std::to_string(row);
    line += ".25";
    lines.push_back(std::move(line));
  }
  // Run takes its vector by value, so each pass copies the 10,000 strings within the timing and
  // leaves lines intact for the next.
  for (auto _ : state) Run(lines);
  const MultipleTableRec* t = CurrentTableOfKind(kParametricKind);
  // Column 2 of the statements is Links[1], and .25 is exact in binary.
  if (t == nullptr || t->Links[1]->Data[9999] != 10000.25L)
    state.SkipWithError("the cells were not set");
}
BENCHMARK(BM_MacroCellStatements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
