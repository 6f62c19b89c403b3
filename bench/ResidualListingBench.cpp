// ResidualListingBench.cpp - the Residuals window's listing of a solved
// B1 chain: N one-equation blocks, in text order and written backwards.
// Goal: under 0.5 s at N = 10,000, and twice N at most about twice the
// time (measured from 5,000 to 10,000: a block holds at most 12,000
// variables).
#include <benchmark/benchmark.h>

#include <memory>

#include "ProblemFamilies.h"
#include "app/CalculationCommands.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "results/ResidualListing.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kSmall = 5000;
constexpr int kLarge = 10000;

void BM_ResidualListing(benchmark::State& state, Family family) {
  StartProgram(FamilyText(family, static_cast<int>(state.range(0))),
               std::make_unique<ScriptedServices>());
  (void)RunSolveCommand(CalcWindowsRec{});
  std::size_t lines = 0;
  for (auto _ : state) {
    const ResidualListing listing =
        BuildResidualListing(ResidualListingOptions{});
    lines = listing.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["solved"] = G().CalcDone;
}
BENCHMARK_CAPTURE(BM_ResidualListing, B1, Family::B1)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResidualListing, B1Reverse, Family::B1Reverse)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
