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
#include "compiler/CompilerFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace {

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
  G().CurrentRoutine = 1;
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

}  // namespace
}  // namespace kyv
