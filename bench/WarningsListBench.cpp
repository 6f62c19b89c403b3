// WarningsListBench.cpp - the warnings list under a calculation that warns
// a lot: 10,000 warnings from 2,000 equations, each equation warning five
// times in a row with a changing text, so that each warning replaces its
// equation's line (a walk over the whole list) until the list is full at
// 750 lines; the later warnings are turned away.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/report/WarningsList.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kEquations = 2000;
constexpr int kWarnings = 10000;
constexpr int kRepeats = kWarnings / kEquations;

void BM_AddListedWarning_TenThousand(benchmark::State& state) {
  ResetGlobals();
  SetBuiltInFormatInfo(G().FormatInfo);
  InstallWarningsList();
  std::vector<EquationRec*> equations;
  for (int i = 0; i < kEquations; ++i) {
    EquationRec* eqn = G().EquationStore.New();
    eqn->PEqn = "x_" + std::to_string(i) + " = 1";
    eqn->SelBeg = 10 * i + 1;
    eqn->SelEnd = 10 * i + 8;
    eqn->DoWarning = true;
    equations.push_back(eqn);
  }
  // The texts as a property range check words them, made beforehand.
  std::vector<std::string> texts;
  for (int k = 0; k < kWarnings; ++k) {
    texts.push_back("Temperature of " + std::to_string(k / kRepeats) +
                    " is outside the range, T = " + std::to_string(k));
  }
  for (auto _ : state) {
    ClearWarningsList();
    for (int k = 0; k < kWarnings; ++k) {
      EquationRec* eqn = equations[k / kRepeats];
      eqn->IterationNo = ++eqn->CountUse;
      G().WarningEqn = eqn;
      AddWarning(texts[k]);
    }
    benchmark::DoNotOptimize(G().WarningCount);
  }
  state.counters["lines"] = G().WarningCount;
}
BENCHMARK(BM_AddListedWarning_TenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
