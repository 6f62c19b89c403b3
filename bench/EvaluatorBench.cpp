// EvaluatorBench.cpp - residual evaluations per second of typical 10- and
// 40-token equations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/Evaluator.h"

namespace kyv {

// 10 tokens: y = a*x + b (variables 1..4), as the compiler writes it.
static std::vector<std::int32_t> TenTokens() {
  // Postfix order: y waits on the stack while a*x + b is worked out, and the kTokEquals added by
  // RunBench closes the equation. With all variables at 1.25 the right side is 1.25*1.25 + 1.25 =
  // 2.8125.
  return {kTokVariable, 1, kTokVariable, 2, kTokVariable, 3, kTokTimes,
          kTokVariable, 4, kTokPlus};
}

// 40 tokens: y = x + SIN(a)*x^2 + SIN(a)*x^2 + ... (four terms).
static std::vector<std::int32_t> FortyTokens() {
  std::vector<std::int32_t> code = {kTokVariable, 1, kTokVariable, 3};
  const std::vector<std::int32_t> term = {kTokVariable, 2,         kTokSin,
                                          kTokVariable, 3,         kTokConstant,
                                          kTokPower,    kTokTimes, kTokPlus};
  // Only whole terms are added, and the 1 leaves room for the kTokEquals that RunBench appends.
  while (code.size() + term.size() + 1 <= 40)
    code.insert(code.end(), term.begin(), term.end());
  return code;
}

static void RunBench(benchmark::State& state, std::vector<std::int32_t> code) {
  ResetGlobals();
  // The order sets the numbers used in the token lists: y is 1, a 2, x 3 and b 4.
  for (const char* name : {"y", "a", "x", "b"}) AddVariable(name);
  for (auto& v : G().MainBlock->Variable) v->Value = 1.25L;
  EquationRec eqn;
  eqn.PolArray = std::move(code);
  eqn.PolArray.push_back(kTokEquals);
  // Sized after kTokEquals is added, so both arrays have equal length. With 2.0 in every slot the
  // exponent is 2 wherever its token stands.
  eqn.ConArray.assign(eqn.PolArray.size(), 2.0L);
  for (auto _ : state) {
    benchmark::DoNotOptimize(EquationResidual(eqn));
  }
  state.SetItemsProcessed(state.iterations());
}

static void BM_EquationResidual_TenTokens(benchmark::State& state) {
  RunBench(state, TenTokens());
}
BENCHMARK(BM_EquationResidual_TenTokens);

static void BM_EquationResidual_FortyTokens(benchmark::State& state) {
  RunBench(state, FortyTokens());
}
BENCHMARK(BM_EquationResidual_FortyTokens);

}  // namespace kyv
