// EvaluatorOperandsTest.cpp - the operands that read routine parameters,
// $COMMON variables, named constants, imaginary parts and the table run,
// on hand-built token code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t P = kTokParameter;
constexpr Real kTight = 64 * std::numeric_limits<Real>::epsilon();

class EvaluatorOperandsTest : public SolverTest {
 protected:
  // Routine slot 1 named `name` with `outputs` outputs; its chain is the
  // routine's own name followed by `params`, numbered 0, 1, ... in order.
  FuncProcRec& Routine(const std::string& name, std::int32_t outputs,
                       const std::vector<std::string>& params) {
    Globals& g = G();
    g.FuncProcTable.resize(2);
    g.FuncProcTable[1] = std::make_unique<FuncProcRec>();
    FuncProcRec& r = *g.FuncProcTable[1];
    r.Name = name;
    r.NOuts = outputs;
    g.NFuncProcs = 1;
    std::vector<std::string> names{name};
    names.insert(names.end(), params.begin(), params.end());
    ParRec* last = nullptr;
    std::int32_t k = 0;
    for (const std::string& p : names) {
      ParRec* par = g.ParStore.New();
      NewParRec(*par, 1, k++, p);
      (last ? last->next : r.FirstParHndl) = par;
      last = par;
    }
    return r;
  }

  ParRec& Par(std::int32_t n) {
    ParRec* p = G().FuncProcTable[1]->FirstParHndl;
    for (std::int32_t i = 0; i < n; ++i) p = p->next;
    return *p;
  }

  Real Eval(std::vector<std::int32_t> tokens, std::vector<Real> constants = {},
            std::int32_t routine_no = 0) {
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    eqn_ = BuildEquation(std::move(tokens), std::move(constants));
    return EvaluateEquation(*eqn_, routine_no);
  }

  std::unique_ptr<EquationRec> eqn_;
};

TEST_F(EvaluatorOperandsTest, ParametersAreReadByChainPosition) {
  Routine("F", 0, {"x", "s$"});
  Par(1).Value = 3;
  // F = 2 * x: F is not set yet, which the left side may be.
  EXPECT_EQ(Eval({P, 0, C, P, 1, 8, 7}, {2}, 1), kNotSet - 6);
  EXPECT_EQ(G().ErrorNo, 0);
  // A string parameter holds a string number: rounded.
  Par(2).Value = 2.6L;
  Par(2).IsStringVar = true;
  EXPECT_EQ(Eval({P, 2}, {}, 1), 3.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

struct NotSetCase {
  const char* name;
  std::int32_t outputs;
  std::int32_t help;
};

TEST_F(EvaluatorOperandsTest, ReadingAParameterNotSetIsError37) {
  const NotSetCase cases[] = {{"function", 0, 147}, {"procedure", 1, 148}};
  for (const NotSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    FuncProcRec& r = Routine("F", c.outputs, {"x", "y"});
    EquationRec* stmt = NewEquationRec();
    stmt->PEqn = "F = x + y";
    r.FirstEqnHndl = stmt;
    Par(1).Value = 1;
    // F = x + y with y never set.
    EXPECT_EQ(Eval({P, 0, P, 1, P, 2, 5, 7}, {}, 1), 1.0L);
    EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
    EXPECT_EQ(G().MessageArgs[0], "y");
    EXPECT_EQ(G().NextHelpContext, c.help);
    EXPECT_EQ(stmt->PEqn, "");  // the routine's texts are released
  }
}

TEST_F(EvaluatorOperandsTest, CommonVariablesComeFromTheMainBlock) {
  const std::int32_t g0 = Var("g0", 9.81L);
  Routine("F", 0, {"x"});
  EXPECT_REAL_NEAR(Eval({P, 1, P, -g0, 7}, {}, 1), kNotSet - 9.81L, kTight);
  EXPECT_EQ(G().ErrorNo, 0);
  // A set $COMMON variable whose value is the not-set mark: error 37.
  At(g0).Value = kNotSet;
  Par(1).Value = 1;
  EXPECT_EQ(Eval({P, 1, P, -g0, 7}, {}, 1), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
  EXPECT_EQ(G().MessageArgs[0], "g0");
}

TEST_F(EvaluatorOperandsTest, CommonVariableUnusedInMainIsError333) {
  const std::int32_t h = Var("h", 5.0L);
  At(h).InUse = 0;
  FuncProcRec& r = Routine("F", 0, {"x"});
  EquationRec* stmt = NewEquationRec();
  stmt->PEqn = "F = h";
  r.FirstEqnHndl = stmt;
  EXPECT_EQ(Eval({P, 0, P, -h, 7}, {}, 1), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrCommonNotInMain);
  EXPECT_EQ(G().MessageArgs[0], "h");
  EXPECT_EQ(stmt->PEqn, "");
  // The input column of a running Parametric table counts as set.
  G().TableLists[kParametricKind].push_back(
      std::make_unique<MultipleTableRec>());
  G().TableRunNo = 1;
  G().ParametricColumnVars = {h};
  EXPECT_EQ(Eval({P, -h}, {}, 1), 5.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(EvaluatorOperandsTest, ParameterPushOverflowStopsWith999) {
  Routine("F", 0, {"x"});
  Par(1).Value = 1;
  std::vector<std::int32_t> code(kMaxEvalStack, C);
  code.push_back(P);
  code.push_back(1);
  EXPECT_EQ(Eval(code, std::vector<Real>(kMaxEvalStack, 1.0L), 1), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTooManyArguments);
  EXPECT_EQ(G().NextHelpContext, 231);
}

TEST_F(EvaluatorOperandsTest, RoutineStatementsRunInTheRoutinesUnits) {
  FuncProcRec& r = Routine("F", 0, {"x"});
  r.UnitInfo.Trig = Radians;
  Main().UnitInfo.Trig = Degrees;
  Par(1).Value = 0.5L;
  // SIN(x) in radians inside the routine.
  EXPECT_REAL_NEAR(Eval({P, 1, kTokSin}, {}, 1), std::sin(0.5L), kTight);
  // A failing routine statement is the one the error reporter shows,
  // except in a routine from a library.
  Eval({C, C, 9}, {1, 0}, 1);
  EXPECT_EQ(Main().LastEqnHndl, eqn_.get());
  r.FromLibrary = true;
  Main().LastEqnHndl = nullptr;
  Eval({C, C, 9}, {1, 0}, 1);
  EXPECT_EQ(Main().LastEqnHndl, nullptr);
}

ConstantRec Constant(const char* name, Real si, Real eng, const char* si_units,
                     const char* eng_units) {
  ConstantRec c;
  c.Name = name;
  c.Value = {si, eng};
  c.Units = {si_units, eng_units};
  return c;
}

struct ConstantCase {
  const char* name;
  std::uint8_t units, pressure, energy;
  std::int32_t constant;  // position in the list
  Real want;
};

// Factors: 1 kPa = 1000 Pa = 0.01 bar = 0.001 MPa; 1 psia = 0.068046 atm
// as the program rounds it; 1 kJ = 1000 J.
const ConstantCase kConstantCases[] = {
    {"kPa as kPa", SI, kP, Joule, 0, 101.325L},
    {"kPa as bar", SI, baratm, Joule, 0, 1.01325L},
    {"kPa as Pa", SI, Pa, Joule, 0, 101325},
    {"kPa as MPa", SI, MPa, Joule, 0, 0.101325L},
    {"psia as psia", Eng, kP, Joule, 0, 14.696L},
    {"psia as atm", Eng, baratm, Joule, 0, 14.696L * 0.068046L},
    {"kJ/kmol-K with J", SI, kP, Joule, 1, 8314.462618L},
    {"kJ/kmol-K with kJ", SI, kP, kJoule, 1, 8.314462618L},
    {"J/mol-K with kJ", SI, kP, kJoule, 2, 0.008314462618L},
    {"English R", Eng, kP, kJoule, 1, 1.98588L},
    {"position past the list", SI, kP, Joule, 7, 0},
};

TEST_F(EvaluatorOperandsTest, NamedConstantsFollowTheUnitSystem) {
  auto& list = G().ConstantList;
  list.push_back(Constant("P0#", 101.325L, 14.696L, "kPa", "psia"));
  list.push_back(
      Constant("R#", 8.314462618L, 1.98588L, "kJ/kmol-K", "Btu/lbmol-R"));
  list.push_back(
      Constant("Rm#", 8.314462618L, 8.314462618L, "J/mol-K", "J/mol-K"));
  for (const ConstantCase& c : kConstantCases) {
    SCOPED_TRACE(c.name);
    Main().UnitInfo.Units = c.units;
    Main().UnitInfo.PUnits = c.pressure;
    Main().UnitInfo.EUnits = c.energy;
    EXPECT_REAL_NEAR(Eval({kTokNamedConstant, c.constant}), c.want,
                     1e-15L * std::fmax(1.0L, c.want));
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(EvaluatorOperandsTest, StringConstantGivesItsStringNumber) {
  const Real n = StoreStringValue("hello");
  G().ConstantList.push_back(Constant("Greeting#$", n, n, "", ""));
  EXPECT_EQ(Eval({kTokNamedConstant, 0}), n);
}

TEST_F(EvaluatorOperandsTest, ImaginaryStackHolds120Values) {
  const std::int32_t x = Var("x_i", 2.0L);
  std::vector<std::int32_t> code{C};
  for (std::int32_t i = 0; i < kMaxImagStack; ++i) {
    code.push_back(kTokImagPart);
    code.push_back(x);
  }
  // The imaginary parts leave the value stack alone.
  EXPECT_EQ(Eval(code, {7}), 7.0L);
  EXPECT_EQ(G().ErrorNo, 0);
  code.push_back(kTokImagPart);
  code.push_back(x);
  EXPECT_EQ(Eval(code, {7}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTooManyArguments);
}

TEST_F(EvaluatorOperandsTest, TableRunOperands) {
  // Outside table runs: run 0 and no table name.
  EXPECT_EQ(Eval({kTokTableRunNo}), 0.0L);
  EXPECT_EQ(Eval({kTokTableName}), 0.0L);
  // The running table's name comes from the tables' data: no window.
  G().TableLists[kParametricKind].push_back(
      std::make_unique<MultipleTableRec>());
  G().CurrentTableID[kParametricKind] = 1;
  G().CurrentTableName[kParametricKind] = "Table 2";
  G().TableRunNo = 4;
  EXPECT_EQ(Eval({kTokTableRunNo}), 4.0L);
  const Real name = Eval({kTokTableName});
  EXPECT_EQ(G().ErrorNo, 0);
  const auto n = RoundToInt(name, 1, kMaxStringValues);
  ASSERT_TRUE(n);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(*n)), "Table 2");
  // No diagram loop and no screen in the engine.
  EXPECT_EQ(Eval({kTokLoopCount}), 0.0L);
  EXPECT_EQ(Eval({kTokPixelsPerInch}), 0.0L);
}

}  // namespace
}  // namespace kyv
