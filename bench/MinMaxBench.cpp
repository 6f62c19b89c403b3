// MinMaxBench.cpp - the cylinder of unit volume (pi r^2 h = 1, least
// surface A) optimised by golden section, against as many solves of the
// same model with r fixed and the partition kept: the driver's cost
// beyond its trial solves must stay under 5 %, with one partition per
// optimisation.
#include "analysis/CompiledState.h"
#include "analysis/MinMaxDriver.h"
#include "analysis/MinMaxStatement.h"
#include "app/ProgramInit.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"
#include "platform/SourceData.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualCheck.h"
#include "solver/SolveContext.h"
#include "solver/SolveDriver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace {

constexpr char kCylinder[] =
    "pi*r^2*h = 1\n"
    "A = 2*pi*r^2 + 2*pi*r*h\n";

// The cylinder compiled for an optimisation of A over r by golden section.
void StartCylinder() {
  ResetGlobals();
  Globals& g = G();
  g.ProgramFolder = SourceDataFolder();
  InitializeProgram();
  g.EquationsText.Text = kCylinder;
  g.EquationsText.Modified = true;
  MinMaxStatement s;
  std::string problem;
  (void)ReadMinMaxStatement("MINIMIZE /METHOD=GOLDEN A r", s, problem);
  g.MinMaxMode = true;
  (void)Compile(CalcRequest{});
  (void)ApplyMinMaxStatement(s);
  g.CurrentBlock = g.MainBlock;
  // The bounds and guess of r as the Variable Information dialog sets
  // them (a compile without a solve leaves $VARINFO unapplied).
  VariableRec& r = *VariableAt(*g.MainBlock, GetVarNo("r"));
  r.Lower = 0.1L;
  r.Upper = 2.0L;
  r.Guess = 1.0L;
}

void BM_RunMinMax_CylinderGolden(benchmark::State& state) {
  StartCylinder();
  Globals& g = G();
  CompiledStateSnapshot snapshot;
  snapshot.Save();
  for (auto _ : state) {
    snapshot.Restore();
    RunMinMax();
    benchmark::DoNotOptimize(g.MinMaxState.BestValue);
  }
  state.counters["calls"] = g.MinMaxState.Evaluations;
  if (HasError(g)) state.SkipWithError("the optimisation failed");
}
BENCHMARK(BM_RunMinMax_CylinderGolden)->Unit(benchmark::kMicrosecond);

// The yardstick: r withdrawn and the blocks partitioned once, then as many
// trial points as the golden search makes solved and checked as trials
// are.
void BM_RunMinMax_CylinderTrialSolves(benchmark::State& state) {
  // One at the guess, then 2 + 20 + 1 of the search: the step 0.618 * 1.9
  // falls below 1e-4 in 20 passes.
  constexpr int kCalls = 24;
  StartCylinder();
  Globals& g = G();
  CompiledStateSnapshot snapshot;
  snapshot.Save();
  const std::int32_t r_no = GetVarNo("r");
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  std::int32_t failed = 0;
  for (auto _ : state) {
    snapshot.Restore();
    VariableRec& r = *VariableAt(*g.MainBlock, r_no);
    if (r.InUse > 0) RemoveVarRefNo(r_no);
    r.InUse = -1;
    g.MinMaxState.Running = true;  // the solver keeps the partition
    PartitionBlocks(nullptr);
    for (int call = 0; call < kCalls; ++call) {
      r.Value = 0.1L + 1.9L * static_cast<Real>(call) / kCalls;
      g.MainBlock->Iteration = 1;
      g.CurrentBlock = g.MainBlock;
      SolveBlocks(ctx);
      if (!HasError(g)) CheckResiduals(/*quiet=*/true);
      if (HasError(g)) ++failed;
      ClearError(g);
    }
    FreeSparseMatrix(nullptr);
    g.MinMaxState.Running = false;
  }
  if (failed > 0) state.SkipWithError("a trial failed");
}
BENCHMARK(BM_RunMinMax_CylinderTrialSolves)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv
