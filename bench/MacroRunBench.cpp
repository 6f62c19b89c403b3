// MacroRunBench.cpp - macro runs that must stay well under half a second:
// a REPEAT loop of 10,000 passes and 5,000 assignment lines. Each pass
// reads, cuts, dispatches and translates its statements afresh.
#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "macros/MacroRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace {

void FreshProgram() {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
  SetDefaultPreferences();
  G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
}

void Run(const std::vector<std::string>& lines) {
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = lines;
  request.lines.insert(request.lines.begin(), "LOGFILENAME");
  (void)RunMacro(request);
}

void BM_MacroRepeatLoop(benchmark::State& state) {
  FreshProgram();
  const std::vector<std::string> lines = {"X = 0", "REPEAT", "X = X + 1",
                                          "UNTIL X >= 10000"};
  for (auto _ : state) Run(lines);
}
BENCHMARK(BM_MacroRepeatLoop)->Unit(benchmark::kMillisecond);

void BM_MacroAssignments(benchmark::State& state) {
  FreshProgram();
  std::vector<std::string> lines = {"V0 = 1"};
  // Appended piece by piece: GCC 12 warns falsely on "V" + to_string(i).
  for (int i = 1; i < 5000; ++i) {
    std::string line(1, 'V');
    line += std::to_string(i);
    line += " = V";
    line += std::to_string(i - 1);
    line += " * 1.0001 + 2";
    lines.push_back(std::move(line));
  }
  for (auto _ : state) Run(lines);
}
BENCHMARK(BM_MacroAssignments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
