// MacroRunBench.cpp - macro runs that must stay well under half a second:
// a REPEAT loop of 10,000 passes and 5,000 assignment lines (each pass
// reads, cuts, dispatches and translates its statements afresh), and a
// GETFIRSTFILE$ RECURSE over 20,000 files in 2,000 folders.
#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "macros/MacroRun.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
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

// `prefix` followed by `n`, appended piece by piece for GCC 12's sake.
std::string Numbered(const char* prefix, int n, const char* suffix = "") {
  std::string name(prefix);
  name += std::to_string(n);
  name += suffix;
  return name;
}

// 50 folders of 40 subfolders each (2,000 in all), 10 files in each.
void BM_MacroFileListRecursive(benchmark::State& state) {
  namespace fs = std::filesystem;
  FreshProgram();
  std::string pattern =
      (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root(pattern);
  for (int a = 0; a < 50; ++a) {
    for (int b = 0; b < 40; ++b) {
      const fs::path folder = root / Numbered("f", a) / Numbered("g", b);
      fs::create_directories(folder);
      for (int f = 0; f < 10; ++f)
        std::ofstream(folder / Numbered("file", f, ".dat"));
    }
  }
  G().WorkingFolder = root;
  const std::vector<std::string> lines = {
      "F$ = GETFIRSTFILE$('*.DAT, RECURSE')"};
  for (auto _ : state) Run(lines);
  std::error_code ec;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_MacroFileListRecursive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
