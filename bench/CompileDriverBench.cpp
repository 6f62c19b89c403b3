// CompileDriverBench.cpp - whole compiles of a generated Equations text
// through the compile driver (reading lines, cutting statements, removing
// comments, translating, solving single-unknown equations on the spot):
// the time must grow linearly with the number of statements, with the
// length of one long statement, and with the number of statements on one
// line; and nests of modules solved with the driver, whose time must not
// grow exponentially with their depth.
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"
#include "platform/CompilerQuirks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kMinStatements = 1250;
constexpr int kMaxStatements = 10000;
constexpr int kTermCounts[] = {80000, 160000, 320000, 640000};
constexpr int kMinStatementsPerLine = 25000;
constexpr int kMaxStatementsPerLine = 200000;
constexpr int kModuleDepths[] = {4, 8, 12, 16, 20, 30};

// Two statements per line, a comment on every fourth line, a continued
// line every tenth; each statement defines a new variable from earlier
// ones, so the whole text is solved while it is compiled.
std::string MakeText(int count) {
  std::string text = "v0 = 1.5\n";
  for (int i = 1; i < count; ++i) {
    KYV_GCC12_STRING_WARNINGS_OFF
    const std::string v = "v" + std::to_string(i);
    const std::string a = "v" + std::to_string(i - 1);
    const std::string b = "v" + std::to_string(i / 2);
    KYV_GCC12_STRING_WARNINGS_ON
    std::string stmt = v + " = (" + a + " + 2.5)*" + b + "/(1 + " + b + "^2)";
    if (i % 10 == 0) stmt = v + " = " + a + " + &\n   " + b + "/7";
    text += stmt;
    if (i % 4 == 0) text += "  {comment " + std::to_string(i) + "}";
    text += i % 2 == 0 ? "; " : "\n";
  }
  return text;
}

void FreshDocument(const std::string& text) {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
  SetDefaultPreferences();
  G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  G().EquationsText.Text = text;
}

// Compiles `text` (without calculating) once per iteration, each time into
// a fresh document.
void CompileEachIteration(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshDocument(text);
    state.ResumeTiming();
    CompileEquations(false, false);
    benchmark::DoNotOptimize(G().CompiledOK);
  }
  if (!G().CompiledOK) state.SkipWithError("the text did not compile");
  state.SetComplexityN(state.range(0));
}

void BM_CompileEquations(benchmark::State& state) {
  CompileEachIteration(state, MakeText(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompileEquations)
    ->RangeMultiplier(2)
    ->Range(kMinStatements, kMaxStatements)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// x = 1 + (+1) + 1**2 + 1 + ...: `count` terms of value 1 with blanks
// around the operators, unary plus signs and "**" to rewrite.
std::string MakeLongStatement(int count) {
  static constexpr const char* kTerms[] = {"1", "(+1)", "1**2"};
  std::string text = "x = 1";
  for (int i = 1; i < count; ++i) {
    text += " + ";
    text += kTerms[i % 3];
  }
  return text + "\n";
}

void BM_CompileEquations_LongStatement(benchmark::State& state) {
  CompileEachIteration(state,
                       MakeLongStatement(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompileEquations_LongStatement)
    ->Arg(kTermCounts[0])
    ->Arg(kTermCounts[1])
    ->Arg(kTermCounts[2])
    ->Arg(kTermCounts[3])
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One line of `count` statements: every twentieth x<i> = <i> (a new
// variable solved on the spot, 10,000 at most, below the block's 12,000),
// the others empty.
std::string MakeStatementsOnOneLine(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i % 20 == 0) {
      const std::string k = std::to_string(i / 20);
      line += 'x';
      line += k;
      line += '=';
      line += k;
    }
    line += ';';
  }
  return line + "\n";
}

void BM_CompileEquations_StatementsPerLine(benchmark::State& state) {
  CompileEachIteration(
      state, MakeStatementsOnOneLine(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompileEquations_StatementsPerLine)
    ->RangeMultiplier(2)
    ->Range(kMinStatementsPerLine, kMaxStatementsPerLine)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Modules m0 ... m<depth>, m0(x) = x + 1. A chain: m_k calls m_(k-1)
// once, and z = 1 + 1 = 2 through every level. Doubling: m_k calls
// m_(k-1) twice, m_k(x) = x + 2^k, so one evaluation solves m0 2^depth
// times until the nested-solve budget ends the calculation with its error.
std::string MakeModuleNest(int depth, bool doubling) {
  std::string text = "MODULE m0(x : y)\n  y = x + 1\nEND\n";
  for (int k = 1; k <= depth; ++k) {
    const std::string below = std::to_string(k - 1);
    text += "MODULE m";
    text += std::to_string(k);
    text += "(x : y)\n  CALL m";
    text += below;
    if (doubling) {
      text += "(x : a)\n  CALL m";
      text += below;
      text += "(a : y)\n";
    } else {
      text += "(x : y)\n";
    }
    text += "END\n";
  }
  text += "CALL m";
  text += std::to_string(depth);
  text += "(1 : z)\n";
  return text;
}

// Compiles and solves `text` once per iteration in a fresh document;
// reports the block solves of the last iteration.
void SolveEachIteration(benchmark::State& state, const std::string& text) {
  std::int64_t solves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshDocument(text);
    state.ResumeTiming();
    CompileAndSolve(false, true);
    benchmark::DoNotOptimize(G().CalcDone);
    solves = 0;
    for (const auto& block : G().BlockList)
      if (block.get() != G().MainBlock) solves += block->NCalls;
  }
  state.counters["solves"] = static_cast<double>(solves);
  state.counters["solved"] = G().CalcDone ? 1 : 0;
}

void BM_SolveModuleNest_Chain(benchmark::State& state) {
  SolveEachIteration(state, MakeModuleNest(static_cast<int>(state.range(0)),
                                           /*doubling=*/false));
}

void BM_SolveModuleNest_Doubling(benchmark::State& state) {
  SolveEachIteration(state, MakeModuleNest(static_cast<int>(state.range(0)),
                                           /*doubling=*/true));
}

void ModuleDepths(benchmark::internal::Benchmark* b) {
  for (const int depth : kModuleDepths) b->Arg(depth);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SolveModuleNest_Chain)->Apply(ModuleDepths);
BENCHMARK(BM_SolveModuleNest_Doubling)->Apply(ModuleDepths);

}  // namespace
}  // namespace kyv
