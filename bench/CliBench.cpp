// CliBench.cpp - kyv-cli end to end (start, compile, solve, print) on the
// solver's problem families written out as equation text (see
// ProblemFamilies.h), and the compile and the whole calculation of the same
// texts in this process, to see which share of the time the compile takes;
// the same for the property models, N property calls of known inputs.
#include "app/CalculationCommands.h"
#include "compiler/CompileDriver.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "solver/SparseMatrix.h"
#include "ProblemFamilies.h"
#include "RunKyvCli.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

namespace fs = std::filesystem;

// Generates an equation text for a family or property model and a size, then measures it at three
// depths: the whole command-line run, the compile alone, and compile plus solve in this process.
// Thin BM_ functions build the text and pass it to one of three shared runners, which hold the
// timing loops. The in-process runners start a new program for each iteration with the clock
// stopped, and the counters are read from G() after the loop, so they describe the last iteration.
// The registrations at the end pair each family with its list of sizes.
constexpr std::int64_t kSparseSizes[] = {1000, 10000};
constexpr std::int64_t kGridSizes[] = {30, 50, 70, 100};
constexpr std::int64_t kCubeSizes[] = {10, 20};

// A file of `text` in a fresh temporary folder.
class TextFile {
 public:
  explicit TextFile(const std::string& text) {
    // mkdtemp needs a writable string ending in XXXXXX and replaces those letters in place, so
    // pattern holds the real folder name afterwards.
    std::string pattern =
        (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    file_ = dir_ / "family.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller can pass its path on. Binary mode keeps the newlines as generated.
    std::ofstream(file_, std::ios::binary) << text;
  }
  ~TextFile() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing a
    // filesystem_error out of the destructor.
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return file_; }

 private:
  fs::path dir_;
  fs::path file_;
};

// kyv-cli on `text`, end to end.
void KyvCliOn(benchmark::State& state, const std::string& text) {
  // Written once before the loop, so creating the file is not timed, and kept until the last run
  // has ended.
  const TextFile file(text);
  int status = 0;
  for (auto _ : state) status = RunKyvCli({file.path().string()});
  // Only the last run's status is kept. It is shown as a counter and does not stop the benchmark.
  state.counters["exit_status"] = status;
}

// The compile of `text` in process.
void CompileOn(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    state.PauseTiming();
    // A compile changes the global program state, so each iteration needs a new start. The
    // services object is handed over by unique_ptr and therefore has to be made anew each time.
    StartProgram(text, std::make_unique<ScriptedServices>());
    state.ResumeTiming();
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  }
  state.counters["error"] = G().ErrorNo;
}

// The compile and solve of `text` in process.
void CompileAndSolveOn(benchmark::State& state, const std::string& text) {
  // The same untimed restart as in CompileOn, but the timed part runs the solve command as well.
  // The state of the last solve stays in G() on return, and callers rely on that for their own
  // counters.
  for (auto _ : state) {
    state.PauseTiming();
    StartProgram(text, std::make_unique<ScriptedServices>());
    state.ResumeTiming();
    (void)RunSolveCommand(CalcWindowsRec{});
  }
  state.counters["solved"] = G().CalcDone;
}

void BM_KyvCli(benchmark::State& state, Family family) {
  KyvCliOn(state, FamilyText(family, static_cast<int>(state.range(0))));
}

void BM_Compile(benchmark::State& state, Family family) {
  CompileOn(state, FamilyText(family, static_cast<int>(state.range(0))));
}

void BM_CompileAndSolve(benchmark::State& state, Family family) {
  CompileAndSolveOn(state,
                    FamilyText(family, static_cast<int>(state.range(0))));
  state.counters["iterations"] = G().MainBlock->Iteration;
  // The main block's nodes after the solve: its Jacobian's entries and
  // the fill-in, so the nonzeros of L + U.
  if (G().MainBlock->SparseNodes)
    state.counters["lu_nodes"] = static_cast<double>(
        NodeArenaOf(*G().MainBlock).LiveNodes());
}

// Property calls per second of the whole run.
void CountCalls(benchmark::State& state) {
  // The flag makes the library multiply the value by the iterations and divide by the measured
  // time. With 1000 calls per iteration, 5 iterations in 2 s are shown as 2500 calls per second.
  state.counters["calls"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_KyvCliProperty(benchmark::State& state, PropertyModel model) {
  KyvCliOn(state, PropertyModelText(model, static_cast<int>(state.range(0))));
  CountCalls(state);
}

void BM_CompileProperty(benchmark::State& state, PropertyModel model) {
  CompileOn(state, PropertyModelText(model, static_cast<int>(state.range(0))));
  CountCalls(state);
}

void BM_CompileAndSolveProperty(benchmark::State& state, PropertyModel model) {
  CompileAndSolveOn(state,
                    PropertyModelText(model, static_cast<int>(state.range(0))));
  // Adds the error number to the solved counter that CompileAndSolveOn has already set.
  state.counters["error"] = G().ErrorNo;
  CountCalls(state);
}

void PropertySizes(benchmark::internal::Benchmark* b) {
  // UseRealTime bases the iteration count and the rates on wall-clock time. This process's CPU
  // time would leave out work done in a separate kyv-cli process.
  b->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void SparseSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kSparseSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void GridSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t k : kGridSizes) b->Arg(k);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void CubeSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t k : kCubeSizes) b->Arg(k);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The second macro argument becomes part of the benchmark's name and the third is passed as
// family, while the size comes from state.range(0). Four families take 2 sparse sizes, B3 takes 4
// grid sizes and B3Cube 2 cube sizes, so each of the three stages has 8 + 4 + 2 = 14 runs.
BENCHMARK_CAPTURE(BM_KyvCli, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B1Reverse, Family::B1Reverse)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B3Cube, Family::B3Cube)->Apply(CubeSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B4, Family::B4)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B1Reverse, Family::B1Reverse)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_Compile, B3Cube, Family::B3Cube)->Apply(CubeSizes);
BENCHMARK_CAPTURE(BM_Compile, B4, Family::B4)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B1Reverse, Family::B1Reverse)
    ->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B3Cube, Family::B3Cube)
    ->Apply(CubeSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B4, Family::B4)->Apply(SparseSizes);

// The argument serves both as the label and as the enumerator, so it must be spelled as in
// PropertyModel. The last line has no semicolon because each use supplies its own.
#define KYV_PROPERTY_MODEL_BENCHMARKS(name)                                  \
  BENCHMARK_CAPTURE(BM_KyvCliProperty, name, PropertyModel::name)            \
      ->Apply(PropertySizes);                                                \
  BENCHMARK_CAPTURE(BM_CompileProperty, name, PropertyModel::name)           \
      ->Apply(PropertySizes);                                                \
  BENCHMARK_CAPTURE(BM_CompileAndSolveProperty, name, PropertyModel::name)   \
      ->Apply(PropertySizes)

// Each use registers three benchmarks at two sizes, so these six models give 36 runs.
KYV_PROPERTY_MODEL_BENCHMARKS(R134aTP);
KYV_PROPERTY_MODEL_BENCHMARKS(SteamIapwsTP);
KYV_PROPERTY_MODEL_BENCHMARKS(R134aPh);
KYV_PROPERTY_MODEL_BENCHMARKS(MoistAirTPR);
KYV_PROPERTY_MODEL_BENCHMARKS(SteamPh);
KYV_PROPERTY_MODEL_BENCHMARKS(SteamIapwsPh);

}  // namespace
}  // namespace kyv
