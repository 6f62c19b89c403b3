// MinMaxBench.cpp - the cylinder of unit volume (pi r^2 h = 1, least
// surface A) optimised by golden section, against as many solves of the
// same model with r fixed and the partition kept: the driver's cost
// beyond its trial solves must stay under 5 %, with one partition per
// optimisation. And the several-variable methods on an analytic chained
// Rosenbrock function of n = 2, 10 and 80 variables: time per call (the
// function's own cost is timed alone) and the calls to converge; the
// overhead counter is the time per call less the function's.
#include "analysis/CompiledState.h"
#include "analysis/MinMaxContext.h"
#include "analysis/MinMaxDriver.h"
#include "analysis/MinMaxStatement.h"
#include "analysis/OptimDirect.h"
#include "analysis/OptimGenetic.h"
#include "analysis/OptimMulti.h"
#include "core/model/AnalysisResults.h"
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

#include <algorithm>
#include <chrono>
#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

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

// 100 (x[i+1] - x[i]^2)^2 + (2 - x[i])^2 summed, + 3.
Real ChainedRosenbrockAt(const std::vector<Real>& x) {
  Real f = 3.0L;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const Real a = x[i + 1] - x[i] * x[i];
    f += 100.0L * a * a + (2.0L - x[i]) * (2.0L - x[i]);
  }
  return f;
}

// The function as an objective: no equations.
class ChainedRosenbrock final : public MinMaxContext {
 public:
  // Over [-3, 8] in every variable.
  ChainedRosenbrock(MinMaxStateRec& state, std::size_t n)
      : MinMaxContext(state, n), x_(n, 0.0L) {
    lower.assign(n, -3.0L);
    upper.assign(n, 8.0L);
  }

 protected:
  void SetIndependent(std::size_t i, Real x) override { x_[i] = x; }
  void SetIndependents(std::span<const Real> x) override {
    std::copy(x.begin(), x.end(), x_.begin());
  }
  void SolveTrial() override { value_ = ChainedRosenbrockAt(x_); }
  Real Objective() const override { return value_; }

 private:
  std::vector<Real> x_;
  Real value_ = 0.0L;
};

// The time per call of every search the loop made.
void ReportPerCall(benchmark::State& state, std::int64_t calls) {
  state.counters["per_call"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kIsRate |
                                      benchmark::Counter::kInvert);
}

// The thread's CPU time: a machine busy with other work does not count.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(std::chrono::seconds(t.tv_sec) +
                      std::chrono::nanoseconds(t.tv_nsec));
  }
};

// The function alone at n variables [ns a call].
double FunctionNanoseconds(std::size_t n) {
  constexpr int kCalls = 100'000;
  std::vector<Real> x(n, 1.5L);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(ChainedRosenbrockAt(x));
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start)
             .count() /
         kCalls;
}

// What the goals count: the time per call beyond the function [ns], both
// timed by the same clock in the same thread.
void ReportOverhead(benchmark::State& state, std::int64_t calls,
                    Clock::duration searching, std::size_t n) {
  const double per_call =
      std::chrono::duration<double, std::nano>(searching).count() /
      static_cast<double>(std::max<std::int64_t>(calls, 1));
  state.counters["overhead_ns"] = per_call - FunctionNanoseconds(n);
}

// The function alone at n = range(0) variables, the part of a call's time
// that is not the methods' own.
void BM_ChainedRosenbrock_Function(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Real> x(n, 1.5L);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(ChainedRosenbrockAt(x));
  }
}
BENCHMARK(BM_ChainedRosenbrock_Function)->Arg(2)->Arg(10)->Arg(80);

// range(0): the method, range(1): n.
void BM_SeveralVariables_Rosenbrock(benchmark::State& state) {
  ResetGlobals();
  const auto n = static_cast<std::size_t>(state.range(1));
  std::int64_t calls = 0;
  Clock::duration searching{};
  for (auto _ : state) {
    const Clock::time_point start_time = Clock::now();
    MinMaxStateRec result;
    ChainedRosenbrock ctx(result, n);
    ctx.method = static_cast<std::int32_t>(state.range(0));
    ctx.max_calls = 1'000'000;  // never reached: no question is asked
    const std::vector<Real> start(n, 1.5L);
    MinimiseSeveralVariables(ctx, start);
    searching += Clock::now() - start_time;
    calls += result.Evaluations;
    state.counters["calls"] = result.Evaluations;
  }
  ReportPerCall(state, calls);
  ReportOverhead(state, calls, searching, n);
  if (HasError(G())) state.SkipWithError("the optimisation failed");
}
BENCHMARK(BM_SeveralVariables_Rosenbrock)
    ->ArgsProduct({{kMinMaxGoldenOrConjugate, kMinMaxQuadraticOrMetric,
                    kMinMaxNelderMead},
                   {2, 10, 80}})
    ->Unit(benchmark::kMillisecond);

// The global methods on the chained Rosenbrock function: the time per call
// is the methods' own cost (the function's is a few multiplications).
// DIRECT: range(0) = n, maxf 100,000 with no convergence test, so the
// search ends by its stall or call rules.
void BM_GlobalDirect_Rosenbrock(benchmark::State& state) {
  ResetGlobals();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::int64_t calls = 0;
  Clock::duration searching{};
  for (auto _ : state) {
    const Clock::time_point start_time = Clock::now();
    MinMaxStateRec result;
    ChainedRosenbrock ctx(result, n);
    ctx.method = kMinMaxDirect;
    ctx.max_calls = 100'000;
    ctx.tolerance = 0.0L;
    DirectSearch(ctx, std::vector<Real>(n, 1.5L));
    searching += Clock::now() - start_time;
    ClearError(G());  // 912 at the limit
    calls += result.Evaluations;
    state.counters["calls"] = result.Evaluations;
  }
  ReportPerCall(state, calls);
  ReportOverhead(state, calls, searching, n);
}
BENCHMARK(BM_GlobalDirect_Rosenbrock)->Arg(2)->Arg(10)->Unit(
    benchmark::kMillisecond);

// The genetic method: range(0) = n, 256 individuals, 2048 generations.
void BM_GlobalGenetic_Rosenbrock(benchmark::State& state) {
  ResetGlobals();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::int64_t calls = 0;
  GeneticControls controls;
  controls.fill(-1.0L);
  controls[kGeneticPopulation] = 256;
  controls[kGeneticGenerations] = 2048;
  Clock::duration searching{};
  for (auto _ : state) {
    const Clock::time_point start_time = Clock::now();
    MinMaxStateRec result;
    ChainedRosenbrock ctx(result, n);
    ctx.method = kMinMaxGenetic;
    ctx.ResetBest(ctx.lower);
    GeneticPopulation population(ctx, controls);
    if (population.Run(std::vector<Real>(n, 0.5L)) != 0)
      state.SkipWithError("the limits");
    searching += Clock::now() - start_time;
    calls += result.Evaluations;
    state.counters["calls"] = result.Evaluations;
  }
  ReportPerCall(state, calls);
  ReportOverhead(state, calls, searching, n);
}
BENCHMARK(BM_GlobalGenetic_Rosenbrock)->Arg(2)->Arg(10)->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
