// CompileDriverBench.cpp - whole compiles of a generated Equations text
// through the compile driver (reading lines, cutting statements, removing
// comments, translating, solving single-unknown equations on the spot):
// the time must grow linearly with the number of statements, and with the
// length of one long statement.
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/CompilerQuirks.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace {

constexpr int kMinStatements = 1250;
constexpr int kMaxStatements = 10000;
constexpr int kTermCounts[] = {80000, 160000, 320000, 640000};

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
    G().CompileOnly = true;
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

}  // namespace
}  // namespace kyv
