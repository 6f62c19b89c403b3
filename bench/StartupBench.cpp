// StartupBench.cpp - the program's start without windows: a fresh shared
// area, InitializeProgram (built-in tables, units table, constants file,
// start-up settings, default units) and the preferences. Goal: < 100 ms.
#include "app/ProgramInit.h"
#include "app/StartupShutdown.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kyv {
namespace KYV_BENCH_UID {

void BM_HeadlessStartup_DataFolder(benchmark::State& state) {
  for (auto _ : state) {
    ResetGlobals(std::make_unique<ScriptedServices>());
    G().ProgramFolder = SourceDataFolder();
    InitializeProgram();
    LoadStartupPreferences();
    benchmark::DoNotOptimize(G().MainBlock);
  }
}
BENCHMARK(BM_HeadlessStartup_DataFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
