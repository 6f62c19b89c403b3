// EvaluatorCompiledTest.cpp - statements translated by the compiler and
// run by the evaluator: the token code the compiler writes for operators,
// variables, PI, named constants, the table run and routine locals gives
// the residuals computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RealNear.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

struct CompiledCase {
  const char* statement;
  std::vector<std::pair<const char*, Real>> values;  // set after translation
  Real want;                                         // the residual
};

// Residuals by hand: left side minus right side.
const CompiledCase kCompiledCases[] = {
    {"y = x/2 + 3", {{"x", 4}, {"y", 6}}, 1},
    {"y = a - b*c", {{"y", 1}, {"a", 10}, {"b", 2}, {"c", 3}}, -3},
    {"y = -a^2", {{"y", 0}, {"a", 3}}, 9},
    {"y = g# * m", {{"y", 20}, {"m", 2}}, 20 - 2 * 9.80665L},
    {"y = TABLERUN# + 1", {{"y", 4}}, 0},
    // 1 + 4 + 9 + 16 = 30; 5! = 120; 1*2 + 2*3 + 3*5 = 23.
    {"y = SUM(i^2, i=1,4)", {{"y", 1}}, 1 - 30},
    {"y = PRODUCT(k, k=1,5)", {{"y", 2}}, 2 - 120},
    // (2/1)(3/2)(4/3)(5/4) = 5; 0.5*1.5*2.5 = 1.875: each term is one
    // factor, where joining the texts once gave 1+1/1*1+1/2... = 3.083.
    {"y = PRODUCT(1+1/j, j=1,4)", {{"y", 1}}, 1 - 5},
    {"y = PRODUCT(k-0.5, k=1,3)", {{"y", 1}}, 1 - 1.875L},
    {"y = SUM(k*x[k], k=1,3)",
     {{"y", 1}, {"x[1]", 2}, {"x[2]", 3}, {"x[3]", 5}},
     1 - 23},
    // Built-in calls: sqrt(16) = 4, |-2| = 2.
    {"y = sqrt(x) + abs(a)", {{"y", 7}, {"x", 16}, {"a", -2}}, 1},
    // max - min = 9 - (-1); the list token finds its sub-code below the
    // count whatever the number of arguments.
    {"y = max(a, b, c) - min(a, b, c)",
     {{"y", 12}, {"a", 4}, {"b", 9}, {"c", -1}},
     2},
    // (2 + 3 + 4) * (2 * 3) = 54.
    {"y = sum(a, b, c) * product(a, b)",
     {{"y", 50}, {"a", 2}, {"b", 3}, {"c", 4}},
     -4},
    {"y = average(a, b) + exp(ln(x))",
     {{"y", 10}, {"a", 1}, {"b", 2}, {"x", 5}},
     3.5L},
    // PI compiles to pi to the precision of Real.
    {"y = PI", {{"y", 3}}, 3 - 3.14159265358979323846L},
};

class EvaluatorCompiledTest : public CompilerTest {
 protected:
  void Fresh() {
    FreshDocument();
    ConstantRec g;
    g.Name = "g#";
    g.Value = {9.80665L, 32.174L};
    g.Units = {"m/s^2", "ft/s^2"};
    G().ConstantList.push_back(g);
    G().TableRunNo = 3;
  }

  static void SetValue(const char* name, Real value) {
    const std::int32_t n = GetVarNo(name);
    ASSERT_GT(n, 0) << name;
    G().CurrentBlock->Variable[n - 1]->Value = value;
  }
};

TEST_F(EvaluatorCompiledTest, MainProgramStatements) {
  for (const CompiledCase& c : kCompiledCases) {
    SCOPED_TRACE(c.statement);
    Fresh();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    for (const auto& [name, value] : c.values) SetValue(name, value);
    const Real r = EvaluateEquation(*G().CurrentEqn, 0);
    EXPECT_EQ(G().ErrorNo, 0) << TokenText(Tokens());
    EXPECT_REAL_NEAR(r, c.want, 1e-15L * std::fmax(1.0L, std::fabs(c.want)));
  }
}

TEST_F(EvaluatorCompiledTest, RoutineStatementsReadTheirParameters) {
  Fresh();
  FuncProcRec& f = AddRoutine("F", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  Translate("F := x^2 + 1");
  ASSERT_EQ(G().ErrorNo, 0);
  f.FirstParHndl->next->Value = 3;
  // The routine's name is assigned, so it may be unset: not-set - 10;
  // x^2 goes through exp(2 ln x).
  EXPECT_REAL_NEAR(EvaluateEquation(*G().CurrentEqn, 1), kNotSet - 10, 1e-17L);
  EXPECT_EQ(G().ErrorNo, 0);
  // A local read before it is set.
  Translate("F := x + w");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(EvaluateEquation(*G().CurrentEqn, 1), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
  EXPECT_EQ(G().MessageArgs[0], "w");
  EXPECT_EQ(G().NextHelpContext, 147);
}

// ERROR and WARNING through the compiler's layout: the message, the value
// and their count.
TEST_F(EvaluatorCompiledTest, ErrorStopsWithItsMessage) {
  Fresh();
  Translate("y = error('Value is XXXF2', x)");
  ASSERT_EQ(G().ErrorNo, 0);
  SetValue("x", 3.14159L);
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Value is 3.14");
  EXPECT_TRUE(G().WarningList.empty());
}

TEST_F(EvaluatorCompiledTest, WarningsGoOn) {
  struct WarningCase {
    const char* statement;
    const char* warning;
  };
  const WarningCase cases[] = {
      {"y = warning('Low flow XXXF1', x)", "Low flow 3.1"},
      // The message is the string variable's value; the value shown is
      // the argument after it, 0 without one.
      {"y = warning(M$)", "Inlet at 0.0"},
      {"y = warning(M$, x)", "Inlet at 3.1"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.statement);
    Fresh();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    if (GetVarNo("x") > 0) SetValue("x", 3.14159L);
    if (GetVarNo("M$") > 0) {
      SetValue("M$", StoreStringValue("Inlet at XXXF1"));
    }
    EvaluateEquation(*G().CurrentEqn, 0);
    EXPECT_EQ(G().ErrorNo, 0);
    ASSERT_EQ(G().WarningList.size(), 1u);
    EXPECT_EQ(G().WarningList[0], c.warning);
  }
}

}  // namespace
}  // namespace kyv
