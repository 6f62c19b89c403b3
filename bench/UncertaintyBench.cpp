// UncertaintyBench.cpp - one uncertainty propagation of 20 measured
// variables over a 200-equation model (20 measured inputs and a
// Broyden tridiagonal block of 180 unknowns that reads them), against the
// 41 solves it is made of (the base and two per measured variable) done
// bare with the partition kept: the propagation must stay within 1.2 x of
// them, partitioning once.
#include "analysis/Uncertainty.h"
#include "app/ProgramInit.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "platform/SourceData.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kMeasured = 20;
constexpr int kBlockSize = 180;  // with the measured inputs, 200 equations
constexpr int kCalculated = 10;
constexpr Real kUncertainty = 0.1L;

// m1 .. m20 given; (3 + 2 z[i]) z[i] - z[i-1] - 2 z[i+1] - 1 = 0.01 m[k]
// with z[0] = z[181] = 0 and k cycling through the measured inputs.
// Built by appending: GCC 12 at -O3 misreads "m" + std::to_string(k) as
// an overlapping copy.
std::string Numbered(char prefix, int k) {
  std::string name(1, prefix);
  name += std::to_string(k);
  return name;
}

std::string ModelText() {
  std::string text;
  for (int k = 1; k <= kMeasured; ++k) {
    text += Numbered('m', k);
    text += " = ";
    text += std::to_string(k);
    text += '\n';
  }
  for (int i = 1; i <= kBlockSize; ++i) {
    const std::string z = Numbered('z', i);
    text += "(3 + 2*";
    text += z;
    text += ")*";
    text += z;
    if (i > 1) {
      text += " - ";
      text += Numbered('z', i - 1);
    }
    if (i < kBlockSize) {
      text += " - 2*";
      text += Numbered('z', i + 1);
    }
    text += " - 1 = 0.01*";
    text += Numbered('m', (i - 1) % kMeasured + 1);
    text += '\n';
  }
  return text;
}

void StartProgram() {
  ResetGlobals();
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  G().EquationsText.Text = ModelText();
  G().EquationsText.Modified = true;
}

UncertaintyRequest Request() {
  UncertaintyRequest request;
  for (int i = 1; i <= kCalculated; ++i)
    request.calculated.push_back(GetVarNo(Numbered('z', i)));
  for (int k = 1; k <= kMeasured; ++k) {
    const std::int32_t var_no = GetVarNo(Numbered('m', k));
    VariableAt(*G().MainBlock, var_no)->Uncertainty = kUncertainty;
    request.measured.push_back(MeasuredChoice{var_no, 0});
  }
  return request;
}

void BM_PropagateUncertainty_TwentyMeasured(benchmark::State& state) {
  StartProgram();
  if (!CompileForUncertainty(nullptr)) {
    state.SkipWithError("the model did not compile");
    return;
  }
  const UncertaintyRequest request = Request();
  UncertaintyOutcome outcome;
  for (auto _ : state) {
    outcome = PropagateUncertainty(request);
    benchmark::DoNotOptimize(outcome.propagated);
  }
  state.counters["solves"] = outcome.solves;
  state.counters["partitions"] = outcome.partitions;
  if (!outcome.propagated) state.SkipWithError("the propagation failed");
}
BENCHMARK(BM_PropagateUncertainty_TwentyMeasured)
    ->Unit(benchmark::kMillisecond);

// The yardstick: the same 41 solves of the block, each from the solution
// as the propagation starts them, with the one partition kept and the
// measured input moved by half its uncertainty.
void BM_PropagateUncertainty_BareSolves(benchmark::State& state) {
  StartProgram();
  if (!CompileForUncertainty(nullptr)) {
    state.SkipWithError("the model did not compile");
    return;
  }
  (void)Request();
  Globals& g = G();
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  ApplyAllBounds();
  FixMeasuredVariables(ctx);
  PartitionBlocks(nullptr);
  std::vector<VariableRec*> measured;
  for (int k = 1; k <= kMeasured; ++k)
    measured.push_back(
        VariableAt(*g.MainBlock, GetVarNo(Numbered('m', k))));
  std::int64_t failed = 0;
  auto solve = [&] {
    g.CurrentBlock = g.MainBlock;
    SolveBlocks(ctx);
    if (HasError(g)) ++failed;
    ClearError(g);
  };
  for (auto _ : state) {
    solve();
    for (VariableRec* m : measured) {
      const Real x0 = m->Value;
      for (const Real sign : {1.0L, -1.0L}) {
        m->Value = x0 + sign * kUncertainty / 2;
        solve();
      }
      m->Value = x0;
    }
  }
  FreeSparseMatrix(nullptr);
  if (failed > 0) state.SkipWithError("a solve failed");
}
BENCHMARK(BM_PropagateUncertainty_BareSolves)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
