// SolveTableBench.cpp - Solve Table over 1,000 and 10,000 runs of a
// three-equation implicit model, against as many in-process solves of the
// same model with its partition kept: the table must stay within 1.2 x
// of them and grow linearly, partitioning once. The variant whose
// equations read TableRun# is compiled again for every run; its time per
// run against the plain one is the cost of that compile.
#include "analysis/CompiledState.h"
#include "analysis/RunInputs.h"
#include "analysis/SolveTable.h"
#include "app/ProgramInit.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"
#include "platform/SourceData.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualCheck.h"
#include "solver/ResidualSweep.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int64_t kRunCounts[] = {1000, 10000};

// x, y and z form one block; c steps from 1 to 2 over the runs.
constexpr char kModel[] = "x^3 + x = c - y\ny^3 + y = z\nz = 0.1*x\n";
// The same with one more equation that reads the run.
constexpr char kRunDependentModel[] =
    "x^3 + x = c - y\ny^3 + y = z\nz = 0.1*x\nr = 2*TableRun#\n";

Real Input(std::int64_t run, std::int64_t runs) {
  return 1.0L + static_cast<Real>(run) / static_cast<Real>(runs);
}

void StartProgram(const std::string& text) {
  ResetGlobals();
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  G().EquationsText.Text = text;
  G().EquationsText.Modified = true;
  (void)Compile(CalcRequest{});
  G().CurrentBlock = G().MainBlock;
}

// Table 1 with c entered for every run and x calculated.
TableFormRec& MakeTable(std::int64_t runs) {
  Globals& g = G();
  g.ParametricColumnVars = {GetVarNo("c"), GetVarNo("x")};
  g.TableNR[kParametricKind] = static_cast<std::int32_t>(runs);
  g.TableNC[kParametricKind] = 2;
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
  for (std::int64_t run = 1; run <= runs; ++run)
    SetmyCell(form, form.MultipleTableID(), Input(run, runs), 0,
              static_cast<std::int32_t>(run), 1, 1);
  g.TableRunFirst = 1;
  g.TableRunLast = static_cast<std::int32_t>(runs);
  return form;
}

void SolveTableOf(benchmark::State& state, const char* model) {
  const std::int64_t runs = state.range(0);
  StartProgram(model);
  (void)MakeTable(runs);
  SolveTableOutcome outcome;
  for (auto _ : state) {
    outcome = DoSolveTable(SolveTableRequest{});
    benchmark::DoNotOptimize(outcome.solved);
  }
  state.counters["partitions"] = outcome.partitions;
  state.counters["recompiles"] = outcome.recompiles;
  if (outcome.solved != runs) state.SkipWithError("a run failed");
}

void BM_DoSolveTable(benchmark::State& state) { SolveTableOf(state, kModel); }
BENCHMARK(BM_DoSolveTable)
    ->Arg(kRunCounts[0])
    ->Arg(kRunCounts[1])
    ->Unit(benchmark::kMillisecond);

void BM_DoSolveTable_RunDependent(benchmark::State& state) {
  SolveTableOf(state, kRunDependentModel);
}
BENCHMARK(BM_DoSolveTable_RunDependent)
    ->Arg(kRunCounts[0])
    ->Unit(benchmark::kMillisecond);

// The yardstick: for each run the compiled state put back, the run's input
// taken, the block solved from the guesses with the partition of the
// first run and its residuals checked, as a solve does, without the
// table's bookkeeping around it.
void BM_DoSolveTable_KeptPartition(benchmark::State& state) {
  const std::int64_t runs = state.range(0);
  StartProgram(kModel);
  TableFormRec& form = MakeTable(runs);
  Globals& g = G();
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  UpdateResiduals(ctx, /*partition_first=*/true);
  CompiledStateSnapshot snapshot;
  snapshot.Save();
  std::int64_t solved = 0;
  bool partitioned = false;
  for (auto _ : state) {
    for (std::int64_t run = 1; run <= runs; ++run) {
      // In a table row the solver keeps the partition's structures.
      g.TableRunNo = static_cast<std::int32_t>(run);
      snapshot.Restore();
      (void)ReadRunInputs(form, static_cast<std::int32_t>(run), false);
      UpdateResiduals(ctx, /*partition_first=*/false);
      ApplyAllBounds();
      if (!partitioned) PartitionBlocks(nullptr);
      partitioned = true;
      g.CurrentBlock = g.MainBlock;
      SolveBlocks(ctx);
      CheckResiduals(/*quiet=*/true);
      if (!HasError(g)) ++solved;
      ClearError(g);
    }
  }
  g.TableRunNo = 0;
  if (solved != runs * static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("a solve failed");
}
BENCHMARK(BM_DoSolveTable_KeptPartition)
    ->Arg(kRunCounts[0])
    ->Arg(kRunCounts[1])
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
