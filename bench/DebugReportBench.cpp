// DebugReportBench.cpp - the Debug window's page of a large over-specified
// program: the B2 family with its first equation written twice, analysed
// and laid out as the window does at every paint.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ProblemFamilies.h"
#include "app/CalculationCommands.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "results/DebugReport.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int64_t kSizes[] = {1000, 10000};

// The text with its first line repeated at the end.
std::string WithDuplicate(const std::string& text) {
  return text + text.substr(0, text.find('\n') + 1);
}

void BM_DebugModePage_B2Duplicate(benchmark::State& state) {
  StartProgram(WithDuplicate(FamilyText(Family::B2,
                                        static_cast<int>(state.range(0)))),
               std::make_unique<ScriptedServices>());
  // The box's first button, Yes, keeps the equations for the window.
  (void)RunSolveCommand(CalcWindowsRec{});
  std::size_t listed = 0;
  for (auto _ : state) {
    const DebugPage page =
        BuildDebugModePage(*G().MainBlock, /*offers_solve=*/true);
    listed = page.clicks.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["clicks"] = static_cast<double>(listed);
}

BENCHMARK(BM_DebugModePage_B2Duplicate)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
