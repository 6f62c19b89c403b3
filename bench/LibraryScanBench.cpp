// LibraryScanBench.cpp - the start-up scan of the user libraries: 100
// small library files in 20 folders of the user's USERLIB, each read,
// compiled and marked, the list written. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ProgramInit.h"
#include "app/StartupLibraries.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_BENCH_UID {

namespace fs = std::filesystem;

// 20 folders of 5 files, each with two functions and a procedure.
fs::path MakeLibraries() {
  std::string pattern = (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const fs::path root = pattern;
  for (int folder = 0; folder < 20; ++folder) {
    const fs::path dir =
        root / "config" / "USERLIB" / ("group" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 5; ++file) {
      const std::string n = std::to_string(folder * 5 + file);
      std::ofstream(dir / ("lib" + n + ".LIB"))
          << "FUNCTION F" << n << "(x)\n  F" << n << " := x^2 + " << n
          << "\nEND\nFUNCTION G" << n << "(x, y)\n  G" << n
          << " := F" << n << "(x)*y\nEND\nPROCEDURE P" << n
          << "(a : b, c)\n  b := a + 1\n  c := a - 1\nEND\n";
    }
  }
  return root;
}

void BM_StartupScan_100Libraries(benchmark::State& state) {
  const fs::path root = MakeLibraries();
  for (auto _ : state) {
    state.PauseTiming();
    ResetGlobals(std::make_unique<ScriptedServices>());
    G().ProgramFolder = SourceDataFolder();
    G().ConfigFolder = root / "config";
    InitializeProgram();
    fs::remove(root / "config" / "USERLIB" / "LibraryManager.txt");
    state.ResumeTiming();
    LoadStartupLibraries(/*ctrl_held=*/false);
    benchmark::DoNotOptimize(G().NFuncProcs);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_StartupScan_100Libraries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
