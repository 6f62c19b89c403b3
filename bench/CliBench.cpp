// CliBench.cpp - kyv-cli end to end (start, compile, solve, print) on the
// solver's problem families written out as equation text (one statement
// per equation, literal indices, every unknown starting at the default
// guess 1), and the compile and the whole calculation of the same texts in
// this process, to see which share of the time the compile takes:
//   B1  implicit chain in z = x + 1: (z[1]-1)^3 + z[1] - 1 = 2 and
//       (z[i]-1)^3 + z[i] - 1 = z[i-1]; solution z = 2, each unknown a
//       block of one; in text order and in reverse order;
//   B2  Broyden tridiagonal in z = -x:
//       (3+2*z[i])*z[i] - z[i-1] - 2*z[i+1] - 1 = 0, z[0] = z[N+1] = 0;
//   B3  2-D Bratu on a k x k grid:
//       (u[i-1,j]+u[i+1,j]+u[i,j-1]+u[i,j+1]-4*u[i,j])/h^2 + 6*exp(u[i,j])
//       = 0, h = 1/(k+1), u = 0 on the boundary;
//   B4  arrowhead: x[i]^2 + 2*x[i] = i/N + s for i = 1..N-1 and
//       s = (x[1] + ... + x[N-1])/N, one block whose s equation holds
//       every unknown.
#include "app/CalculationCommands.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"
#include "platform/ScriptedServices.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace kyv {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSparseSizes[] = {1000, 10000};
constexpr std::int64_t kGridSizes[] = {30, 100};

enum class Family { B1, B1Reverse, B2, B3, B4 };

std::string Z(int i) { return "z[" + std::to_string(i) + "]"; }

std::string ChainText(int n, bool reverse) {
  std::vector<std::string> lines;
  lines.push_back("(z[1]-1)^3 + z[1] - 1 = 2");
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 2; i <= n; ++i)
    lines.push_back("(" + Z(i) + "-1)^3 + " + Z(i) + " - 1 = " + Z(i - 1));
  KYV_GCC12_STRING_WARNINGS_ON
  if (reverse) std::reverse(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string BroydenText(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text += "(3+2*" + Z(i) + ")*" + Z(i);
    if (i > 1) text += " - " + Z(i - 1);
    if (i < n) text += " - 2*" + Z(i + 1);
    text += " - 1 = 0\n";
  }
  return text;
}

std::string U(int i, int j, int k) {
  if (i < 1 || j < 1 || i > k || j > k) return "0";
  return "u[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

std::string BratuText(int k) {
  std::string text = "h = 1/" + std::to_string(k + 1) + "\n";
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j)
      text += "(" + U(i - 1, j, k) + "+" + U(i + 1, j, k) + "+" +
              U(i, j - 1, k) + "+" + U(i, j + 1, k) + "-4*" + U(i, j, k) +
              ")/h^2 + 6*exp(" + U(i, j, k) + ") = 0\n";
  KYV_GCC12_STRING_WARNINGS_ON
  return text;
}

std::string ArrowheadText(int n) {
  std::string text;
  std::string sum = "s = (";
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string over_n = "/" + std::to_string(n);
  for (int i = 1; i < n; ++i) {
    const std::string x = "x[" + std::to_string(i) + "]";
    text += x + "^2 + 2*" + x + " = " + std::to_string(i) + over_n + " + s\n";
    if (i > 1) sum += " + ";
    sum += x;
  }
  sum += ")" + over_n + "\n";
  KYV_GCC12_STRING_WARNINGS_ON
  text += sum;
  return text;
}

std::string FamilyText(Family family, int n) {
  switch (family) {
    case Family::B1:
      return ChainText(n, false);
    case Family::B1Reverse:
      return ChainText(n, true);
    case Family::B2:
      return BroydenText(n);
    case Family::B4:
      return ArrowheadText(n);
    case Family::B3:
      break;
  }
  return BratuText(n);
}

// A file of the family's text in a fresh temporary folder.
class TextFile {
 public:
  TextFile(Family family, int n) {
    std::string pattern =
        (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    file_ = dir_ / "family.txt";
    std::ofstream(file_, std::ios::binary) << FamilyText(family, n);
  }
  ~TextFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return file_; }

 private:
  fs::path dir_;
  fs::path file_;
};

// Runs kyv-cli on `file` with its output thrown away; its exit status.
int RunCli(const fs::path& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string cli = KYV_CLI_PATH;
  std::string arg = file.string();
  char* argv[] = {cli.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_KyvCli(benchmark::State& state, Family family) {
  const TextFile file(family, static_cast<int>(state.range(0)));
  int status = 0;
  for (auto _ : state) status = RunCli(file.path());
  state.counters["exit_status"] = status;
}

// The program's start for one calculation, outside the timing.
void StartProgram(const std::string& text) {
  ResetGlobals(std::make_unique<ScriptedServices>());
  G().ProgramFolder = KYV_SOURCE_DATA_DIR;
  InitializeProgram();
  G().EquationsText.Text = text;
  G().EquationsText.Modified = true;
}

void BM_Compile(benchmark::State& state, Family family) {
  const std::string text = FamilyText(family, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    StartProgram(text);
    G().CompileOnly = true;
    state.ResumeTiming();
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  }
  state.counters["error"] = G().ErrorNo;
}

void BM_CompileAndSolve(benchmark::State& state, Family family) {
  const std::string text = FamilyText(family, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    StartProgram(text);
    state.ResumeTiming();
    (void)Solve1Click(CalcWindowsRec{});
  }
  state.counters["solved"] = G().CalcDone;
  state.counters["iterations"] = G().MainBlock->Iteration;
}

void SparseSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kSparseSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void GridSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t k : kGridSizes) b->Arg(k);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_KyvCli, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B1Reverse, Family::B1Reverse)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_KyvCli, B4, Family::B4)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B1Reverse, Family::B1Reverse)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_Compile, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_Compile, B4, Family::B4)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B1, Family::B1)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B1Reverse, Family::B1Reverse)
    ->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B2, Family::B2)->Apply(SparseSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B3, Family::B3)->Apply(GridSizes);
BENCHMARK_CAPTURE(BM_CompileAndSolve, B4, Family::B4)->Apply(SparseSizes);

}  // namespace
}  // namespace kyv
