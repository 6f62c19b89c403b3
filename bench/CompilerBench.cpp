// CompilerBench.cpp - translating generated statements into postfix code:
// a first compile and a recompile that takes over unchanged equations must
// both grow linearly with the number of statements (10,000 at most).
#include "app/ProgramInit.h"
#include "compiler/PostfixTranslator.h"
#include "core/document/Disposal.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kMinStatements = 1250;
constexpr int kMaxStatements = 10000;
constexpr unsigned kSeed = 20240611;

// Statement i defines v<i> (so a block never exceeds its 12,000
// variables) from earlier ones: constants with units, products and
// powers, array elements with subscript expressions, strings.
std::vector<std::string> MakeStatements(int count) {
  std::mt19937 random(kSeed);
  std::vector<std::string> statements{"N = 4", "v0 = 1.5 [m]"};
  for (int i = 1; static_cast<int>(statements.size()) < count; ++i) {
    std::uniform_int_distribution<int> earlier(0, i - 1);
    KYV_GCC12_STRING_WARNINGS_OFF
    const std::string v = "v" + std::to_string(i);
    const std::string a = "v" + std::to_string(earlier(random));
    const std::string b = "v" + std::to_string(earlier(random));
    KYV_GCC12_STRING_WARNINGS_ON
    switch (i % 5) {
      case 0:
        statements.push_back(v + " = " + std::to_string(i) + " [kPa]");
        break;
      case 1:
        statements.push_back(v + " = (" + a + " + 2.5)*" + b + "^2 - " + a +
                             "/3");
        break;
      case 2:
        statements.push_back("X[" + std::to_string(i) + "+N] = " + a + "*" + b +
                             " + 1E-3");
        break;
      case 3:
        statements.push_back(v + " = -" + a + " + X[" + std::to_string(i - 1) +
                             "+N]*2");
        break;
      default:
        statements.push_back(v + "$ = 'text " + std::to_string(i) + "'");
        break;
    }
  }
  return statements;
}

void TranslateAll(const std::vector<std::string>& statements) {
  std::int32_t line = 0;
  for (const std::string& s : statements) {
    std::string text = s;
    TranslateStatement(text, -1, -1, ++line);
  }
}

void FreshMainBlock() {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
}

void BM_TranslateStatement_FirstCompile(benchmark::State& state) {
  const auto statements = MakeStatements(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    FreshMainBlock();
    state.ResumeTiming();
    TranslateAll(statements);
    benchmark::DoNotOptimize(G().MainBlock->NEqns);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TranslateStatement_FirstCompile)
    ->RangeMultiplier(2)
    ->Range(kMinStatements, kMaxStatements)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The previous compile's chain is kept; every statement takes over its
// record by text.
void BM_TranslateStatement_Recompile(benchmark::State& state) {
  const auto statements = MakeStatements(static_cast<int>(state.range(0)));
  FreshMainBlock();
  TranslateAll(statements);
  for (auto _ : state) {
    state.PauseTiming();
    Globals& g = G();
    DisposeEquationChain(g.KeptEqnChain);  // what the last pass left
    BlockRec& main = *g.MainBlock;
    g.KeptEqnChain = main.FirstEqnHndl;
    main.FirstEqnHndl = main.LastEqnHndl = nullptr;
    main.NEqns = 0;
    main.NVarRefNo = 0;
    main.NAlphaVar = 0;
    for (auto& v : main.Variable) v->InUse = 0;
    state.ResumeTiming();
    TranslateAll(statements);
    benchmark::DoNotOptimize(G().KeptEqnChain);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TranslateStatement_Recompile)
    ->RangeMultiplier(2)
    ->Range(kMinStatements, kMaxStatements)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace kyv
