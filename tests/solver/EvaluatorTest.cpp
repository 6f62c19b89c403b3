// EvaluatorTest.cpp - the evaluator's loop on hand-built token code:
// operators and power rules, the equal sign with LHS and RelRes, stack
// errors, comparisons, degree mode and the built-in functions.
#include "solver/Evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Results computed by hand in long double agree to a few ulps.
constexpr Real kTight = 64 * std::numeric_limits<Real>::epsilon();

constexpr std::int32_t C = kTokConstant;

class EvaluatorTest : public SolverTest {
 protected:
  Real Eval(std::vector<std::int32_t> tokens, std::vector<Real> constants,
            std::initializer_list<const char*> strings = {}) {
    eqn_ = BuildEquation(std::move(tokens), std::move(constants), strings);
    return EvaluateEquation(*eqn_, 0);
  }
  std::unique_ptr<EquationRec> eqn_;
};

struct ValueCase {
  const char* name;
  std::vector<std::int32_t> tokens;
  std::vector<Real> constants;
  Real want;
  int error;  // ErrorNo after the evaluation
};

// Expressions without "=": the result is the value (or 1 / -999 on error).
const ValueCase kOperatorCases[] = {
    {"(-2)^3 = -8", {C, C, 11}, {-2, 3}, -8, 0},
    {"(-2)^(-2) = 0.25", {C, C, 11}, {-2, -2}, 0.25L, 0},
    {"0^0 = 1", {C, C, 11}, {0, 0}, 1, 0},
    {"0^2 = 0", {C, C, 11}, {0, 2}, 0, 0},
    {"0^1e-1000 counts as 0^0", {C, C, 11}, {0, 1e-1000L}, 1, 0},
    {"0^(-1) is error 4", {C, C, 11}, {0, -1}, 1, kErrDivisionByZero},
    {"(-8)^(1/3) is error 5 with -999",
     {C, C, C, 9, 11},
     {-8, 1, 3},
     -999,
     kErrNegativeBasePower},
    {"(-1)^1e18 does not loop", {C, C, 11}, {-1, 1e18L}, 1, 0},
    {"2^0.5", {C, C, 11}, {2, 0.5L}, std::sqrt(2.0L), 0},
    {"1/0 is error 4", {C, C, 9}, {1, 0}, 1, kErrDivisionByZero},
    {"7-2*3", {C, C, C, 8, 6}, {7, 2, 3}, 1, 0},
    {"unary minus", {C, 10}, {2.5L}, -2.5L, 0},
    {"two values left: error 10", {C, C}, {1, 2}, 1, kErrStackLeftOver},
    {"operator on one value: error 9", {C, 5}, {1}, 1, kErrSyntaxNameBlank},
    {"second equal sign: error 13",
     {C, C, 7, C, 7},
     {1, 1, 1},
     1,
     kErrTwoEqualSigns},
};

TEST_F(EvaluatorTest, OperatorsAndPowerRules) {
  for (const ValueCase& c : kOperatorCases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    const Real got = Eval(c.tokens, c.constants);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_REAL_NEAR(got, c.want, kTight);
  }
}

TEST_F(EvaluatorTest, TwoValuesLeftNameTheEquation) {
  eqn_ = BuildEquation({C, C}, {1, 2}, {}, "y=a b");
  EvaluateEquation(*eqn_, 0);
  EXPECT_EQ(G().ErrorNo, kErrStackLeftOver);
  EXPECT_EQ(G().MessageArgs[0], "y=a b");
}

TEST_F(EvaluatorTest, StackOverflowAt2011Pushes) {
  std::vector<std::int32_t> code(kMaxEvalStack, C);
  std::vector<Real> values(kMaxEvalStack + 1, 1.0L);
  for (std::int32_t i = 1; i < kMaxEvalStack; ++i) code.push_back(5);
  EXPECT_REAL_NEAR(Eval(code, values), Real{kMaxEvalStack}, 0.0L);
  EXPECT_EQ(G().ErrorNo, 0);
  code.assign(kMaxEvalStack + 1, C);
  EXPECT_EQ(Eval(code, values), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTooManyArguments);
}

TEST_F(EvaluatorTest, ResidualLhsAndRelativeResidual) {
  const std::int32_t x = Var("x", 3.0L);
  // x = 5 with x = 3: residual -2, LHS 5, RelRes -0.4.
  EXPECT_REAL_NEAR(Eval({-2, x, C, 7}, {5}), -2.0L, 0.0L);
  EXPECT_EQ(eqn_->LHS, 5.0L);
  EXPECT_REAL_NEAR(eqn_->RelRes, -0.4L, kTight);
  // x + y = 0 with 4 and -4: LHS is |4| from the first term.
  At(x).Value = 4;
  const std::int32_t y = Var("y", -4.0L);
  EXPECT_EQ(Eval({-2, x, -2, y, 5, C, 7}, {0}), 0.0L);
  EXPECT_EQ(eqn_->LHS, 4.0L);
  // x = 0 alone: the no-scale mark; RelRes is r / LHS.
  EXPECT_EQ(Eval({-2, x, C, 7}, {0}), 4.0L);
  EXPECT_EQ(eqn_->LHS, kNoScaleLHS);
  EXPECT_REAL_NEAR(eqn_->RelRes, 4.0L / kNoScaleLHS, kTight);
  EXPECT_EQ(G().ErrorNo, 0);
}

// 1e4000 = 1e-4000: the residual 1e4000 over the tiny positive scale
// 1e-4000 overflows the relative residual, which is error 319 like any
// overflow of the evaluation.
TEST_F(EvaluatorTest, RelativeResidualOverflowIsError319) {
  eqn_ = BuildEquation({C, C, 7}, {1e4000L, 1e-4000L}, {}, "a = b");
  EXPECT_EQ(EvaluateEquation(*eqn_, 0), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrOverflowFault);
  EXPECT_EQ(G().MessageArgs[0], "a = b");
  EXPECT_EQ(Main().LastEqnHndl, eqn_.get());
}

TEST_F(EvaluatorTest, DivisionAtTheEndScalesByTheDivisor) {
  const std::int32_t x = Var("x", 2.0L);
  const std::int32_t y = Var("y", 9.0L);
  const std::int32_t z = Var("z", 3.0L);
  // x = y / z -> (2 - 3) * 3 = x*z - y = -3, LHS = y = 9.
  EXPECT_REAL_NEAR(Eval({-2, x, -2, y, -2, z, 9, 7}, {}), -3.0L, kTight);
  EXPECT_REAL_NEAR(eqn_->LHS, 9.0L, kTight);
  G().FormatInfo.DontEnhanceConvergence = true;
  EXPECT_REAL_NEAR(Eval({-2, x, -2, y, -2, z, 9, 7}, {}), -1.0L, kTight);
  EXPECT_REAL_NEAR(eqn_->LHS, 3.0L, kTight);
}

// Callers that need left minus right as written (the calculator, a curve
// fit, a macro's expression) get it without the user's preference being
// turned off and on around them; nested scopes end with the outer one.
TEST_F(EvaluatorTest, PlainEvaluationLeavesThePreferenceAlone) {
  const std::int32_t x = Var("x", 2.0L);
  const std::int32_t y = Var("y", 9.0L);
  const std::int32_t z = Var("z", 3.0L);
  const std::vector<std::int32_t> code{-2, x, -2, y, -2, z, 9, 7};
  {
    const PlainEvaluation outer;
    {
      const PlainEvaluation inner;
      // x = y / z as written: 2 - 9 / 3 = -1.
      EXPECT_REAL_NEAR(Eval(code, {}), -1.0L, kTight);
      EXPECT_FALSE(ConvergenceEnhanced());
    }
    EXPECT_REAL_NEAR(Eval(code, {}), -1.0L, kTight);
    EXPECT_FALSE(G().FormatInfo.DontEnhanceConvergence);
  }
  EXPECT_TRUE(ConvergenceEnhanced());
  EXPECT_REAL_NEAR(Eval(code, {}), -3.0L, kTight);  // (2 - 3) * 3
}

TEST_F(EvaluatorTest, RelativeResidualOfAQuotientOfOneIsTheResidual) {
  // 2 = 1: r = 1, LHS = 1, r / LHS is exactly 1, so RelRes = r.
  Eval({C, C, 7}, {2, 1});
  EXPECT_EQ(eqn_->RelRes, 1.0L);
  // Tiny positive LHS: divided only when the quotient exceeds ResidTol.
  Eval({C, C, 7}, {1e-30L, 1e-25L});
  EXPECT_REAL_NEAR(eqn_->RelRes, (1e-30L - 1e-25L) / 1e-25L, 1e-15L);
}

struct CompareCase {
  const char* name;
  Real code, a, b, want;
};

const CompareCase kCompareCases[] = {
    {"1 < 2", 1, 1, 2, 1},
    {"2 > 2", 2, 2, 2, 0},
    {"2 <= 2", 3, 2, 2, 1},
    {"1 >= 2", 4, 1, 2, 0},
    {"1 equals 1 + 1e-11", 5, 1, 1 + 1e-11L, 1},
    {"1 differs from 1.0000000003", 5, 1, 1.0000000003L, 0},
    {"0 equals 1e-11", 5, 0, 1e-11L, 1},
    {"not equal 1 and 1.0000000003", 6, 1, 1.0000000003L, 1},
    {"AND of 1 and 0", 7, 1, 0, 0},
    {"OR of 1 and 0", 8, 1, 0, 1},
    {"unknown code stays", 9, 1, 0, 9},
};

TEST_F(EvaluatorTest, Comparisons) {
  for (const CompareCase& c : kCompareCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Eval({C, C, C, C, 199, 7}, {0, c.code, c.a, c.b}), -c.want);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(EvaluatorTest, AndOfTwoIsError380) {
  EXPECT_EQ(Eval({C, C, C, C, 199}, {0, 7, 2, 1}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrLogicalOperand);
}

TEST_F(EvaluatorTest, ComparisonWithTooFewValuesIsError89) {
  EXPECT_EQ(Eval({C, C, 199}, {1, 2}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrBooleanOperator);
  EXPECT_EQ(G().NextHelpContext, 150);
}

TEST_F(EvaluatorTest, IfComparesExactly) {
  const Real a[] = {1, 2, 3, 1 + 1e-11L};
  const Real want[] = {10, 20, 30, 20};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // IF(a, 2, 10, 20, 30) except the last row, IF(1, 1+1e-11, ...).
    const Real b = i == 3 ? 1 + 1e-11L : 2;
    const Real aa = i == 3 ? 1 : a[i];
    EXPECT_EQ(Eval({C, C, C, C, C, 204}, {aa, b, 10, 20, 30}),
              i == 3 ? 10 : want[i]);
  }
}

TEST_F(EvaluatorTest, DegreeModeConvertsWithPiOfReal) {
  G().MainBlock->UnitInfo.Trig = Degrees;
  const UnitInfoRec document = G().UnitInfo;
  // sin(90 degrees) = 1 and asin(1) = 90 degrees; sin(180 degrees) = 0
  // within a few units in the last place of Real, not -8.6e-8 as a degree
  // factor rounded to 0.017453293 gives.
  EXPECT_REAL_NEAR(Eval({C, 228}, {90}), 1.0L, kTight);
  EXPECT_REAL_NEAR(Eval({C, 228}, {180}), 0.0L, 1e-18L);
  EXPECT_REAL_NEAR(Eval({C, 235}, {1}), 90.0L, kTight);
  // The statement's block gives the angle unit; the document's settings
  // stay as they were (the files store their own factor).
  EXPECT_TRUE(G().UnitInfo == document);
  // -13 does nothing in degree mode; -14 converts there.
  EXPECT_EQ(Eval({C, -13}, {2}), 2.0L);
  EXPECT_REAL_NEAR(Eval({C, -14}, {3.14159265358979323846L}), 180.0L, kTight);
  G().MainBlock->UnitInfo.Trig = Radians;
  EXPECT_REAL_NEAR(Eval({C, -13}, {180}), 3.14159265358979323846L, kTight);
  EXPECT_EQ(Eval({C, -14}, {2}), 2.0L);
}

TEST_F(EvaluatorTest, ElementaryFunctionErrors) {
  EXPECT_EQ(Eval({C, 227}, {0}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrLogDomain);
  G().ErrorNo = 0;
  EXPECT_EQ(Eval({C, 231}, {-1}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrSqrtDomain);
  G().ErrorNo = 0;
  EXPECT_EQ(Eval({C, 235}, {1.5L}), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrArcSinCosDomain);
}

TEST_F(EvaluatorTest, OverflowBecomesError319) {
  EXPECT_EQ(Eval({C, C, 8}, {1e4000L, 1e4000L}), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrOverflowFault);
}

// The fault reported is that of the first operation that faulted, even
// when later operations raise other flags or errors of their own:
// 1e3000 * 1e3000 overflows, inf - inf is invalid, x / 0 is error 4 and
// 1 / inf is 0 again.
TEST_F(EvaluatorTest, FirstFaultOfAnEquationIsReported) {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  const ValueCase kCases[] = {
      {"overflow, then inf - inf",
       {C, C, 8, C, C, 8, 6},
       {1e3000L, 1e3000L, 1e3000L, 1e3000L},
       1,
       kErrOverflowFault},
      {"overflow, then division by 0",
       {C, C, 8, C, 9},
       {1e3000L, 1e3000L, 0},
       1,
       kErrOverflowFault},
      {"overflow hidden by 1 / inf",
       {C, C, C, 8, 9},
       {1, 1e3000L, 1e3000L},
       1,
       kErrOverflowFault},
      {"0 / 0, then overflow",
       {C, C, 9, C, C, 8, 5},
       {0, 0, 1e3000L, 1e3000L},
       1,
       kErrDivisionByZero},
      {"inf - inf, then overflow",
       {C, C, 6, C, C, 8, 8},
       {kInf, kInf, 1e3000L, 1e3000L},
       1,
       kErrInvalidOperation},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_EQ(Eval(c.tokens, c.constants), c.want);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

// Sums of variables as long equations write them (x1 x2 + x3 + ...),
// mixed with products and negation. The largest long double is about
// 1.19e4932, so 6e4931 + 6e4931 overflows while 6e4931 - 6e4931 + 6e4931
// does not; an overflow part way through a sum is reported although the
// sum goes on.
TEST_F(EvaluatorTest, SumsOfVariables) {
  constexpr std::int32_t V = kTokVariable;
  const std::int32_t a = Var("a", 2.5L);
  const std::int32_t b = Var("b", -4.0L);
  const std::int32_t c = Var("c", 0.75L);
  const std::int32_t big = Var("big", 6e4931L);
  const ValueCase kCases[] = {
      {"a + b - c", {V, a, V, b, 5, V, c, 6}, {}, -2.25L, 0},
      {"a - b * c + a", {V, a, V, b, V, c, 8, 6, V, a, 5}, {}, 8.0L, 0},
      {"-(a + b) + 2", {V, a, V, b, 5, 10, C, 5}, {2}, 3.5L, 0},
      {"a + b = c", {V, a, V, b, 5, V, c, 7}, {}, -2.25L, 0},
      {"big - big + big", {V, big, V, big, 6, V, big, 5}, {}, 6e4931L, 0},
      {"big + big - big overflows",
       {V, big, V, big, 5, V, big, 6},
       {},
       1,
       kErrOverflowFault},
  };
  for (const ValueCase& row : kCases) {
    SCOPED_TRACE(row.name);
    G().ErrorNo = 0;
    EXPECT_EQ(Eval(row.tokens, row.constants), row.want);
    EXPECT_EQ(G().ErrorNo, row.error);
  }
}

TEST_F(EvaluatorTest, ErrorAndWarning) {
  // ERROR('Value is XXXF2', 3.14159) as T(1,m,3.14159,2), below one more
  // value (the target).
  Eval({C, C, -5, C, C, 198}, {0, 1, 3.14159L, 2}, {"Value is XXXF2"});
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Value is 3.14");
  G().ErrorNo = 0;
  Eval({C, C, -5, C, C, 198, 7}, {0, 20, 3.14159L, 2}, {"Value is XXXF2"});
  EXPECT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0], "Value is 3.14");
  // An empty text still says why the calculation stopped.
  Eval({C, C, -5, C, C, 198}, {0, 1, 2, 2}, {""});
  EXPECT_EQ(G().ErrorNo, kErrEmptyErrorText);
}

TEST_F(EvaluatorTest, ErrorLayoutIsReadFromItsCount) {
  // T(1,m) with no value: the placeholder shows 0.
  Eval({C, C, -5, C, 198}, {0, 1, 1}, {"Value is XXXF1"});
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Value is 0.0");
  // T(1,-1,A$,x,3): the message is the first argument's string.
  G().ErrorNo = 0;
  Eval({C, C, C, -5, C, C, 198}, {0, 1, -1, 2.5L, 3}, {"Set to XXXF1"});
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Set to 2.5");
  // WARNING(A$) as T(20,-1,A$,2).
  G().ErrorNo = 0;
  Eval({C, C, C, -5, C, 198, 7}, {0, 20, -1, 2}, {"Check the inlet"});
  EXPECT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0], "Check the inlet");
  // T(1,0,x,2): no message, the value is out of range in the program.
  Eval({C, C, C, C, C, 198}, {0, 1, 0, 2.5L, 2});
  EXPECT_EQ(G().ErrorNo, kErrParameterOutOfRange);
  EXPECT_EQ(G().MessageArgs[1], "FUNCTION ");
  // A count that reaches below the stack is a broken layout.
  G().ErrorNo = 0;
  Eval({C, C, C, 198}, {1, 0, 5});
  EXPECT_EQ(G().ErrorNo, kErrSyntax);
}

struct FunctionCase {
  const char* name;
  std::int32_t token;
  std::vector<Real> args;  // sub-code first
  Real want;
  int error;
  // Relative tolerance: the series and recurrences agree to 1e-9; the
  // order-0 and order-1 Bessel polynomials of A&S 9.4 only to 5e-8.
  Real tol = 1e-9L;
};

// Expected values: hand computation and published tables (A&S 6.1, 7.1,
// 9.1, 9.8; chi-square tables).
const FunctionCase kFunctions[] = {
    {"FACTORIAL(0)", 247, {21, 0}, 1, 0},
    {"FACTORIAL(4.6) = 5!", 247, {21, 4.6L}, 120, 0},
    {"FACTORIAL(1e30) overflows at once",
     247,
     {21, 1e30L},
     1,
     kErrOverflowFault},
    {"MOD(7, 3)", 249, {4, 7, 3}, 1, 0},
    {"MOD(-7, 3)", 249, {4, -7, 3}, -1, 0},
    {"MOD(7, -3) keeps the remainder", 249, {4, 7, -3}, 1, 0},
    {"MOD(0.75, 0.5)", 249, {4, 0.75L, 0.5L}, 0.25L, 0},
    {"MOD(1, 0)", 249, {4, 1, 0}, 1, kErrDivisionByZero},
    {"CHR$(256)", 247, {25, 256}, -999, kErrChrRange},
    {"RGB(255, 0, 300)", 250, {4, 255, 0, 300}, 16711935, 0},
    {"RGB of a NaN channel is error 317, not black",
     250,
     {4, std::numeric_limits<Real>::quiet_NaN(), 0, 0},
     1,
     kErrInvalidOperation},
    {"GAMMA_(5) = 24", 247, {15, 5}, 24, 0},
    {"GAMMA_(0.5) = sqrt(pi)", 247, {15, 0.5L}, 1.7724538509055160273L, 0},
    {"ERF(0.5)", 247, {8, 0.5L}, 0.5204998778130465377L, 0},
    {"CHI_SQUARE(2, 2) = 1 - e^-1",
     249,
     {7, 2, 2},
     1 - 0.36787944117144233402L,
     0},
    {"BESSEL_J0(1)", 200, {3, 1}, 0.7651976865579665514L, 0, 5e-8L},
    {"BESSELJ(2, 1)", 249, {11, 2, 1}, 0.1149034849319004804L, 0},
    {"BESSELI(1, 1)", 249, {13, 1, 1}, 0.5651591039924850272L, 0},
    {"ARCCOSH(1) = 0", 247, {3, 1}, 0, 0},
    {"ARCCOSH(0.5)", 247, {3, 0.5L}, 1, kErrArccoshRange},
    {"ARCTANH(1)", 247, {5, 1}, 1, kErrArccoshRange},
    {"SIGN(0) = 1", 247, {17, 0}, 1, 0},
    {"STEP(0) = 1", 247, {10, 0}, 1, 0},
    {"FLOOR(-2.5)", 247, {16, -2.5L}, -3, 0},
    {"CEIL(2.1)", 247, {26, 2.1L}, 3, 0},
    {"FLOOR(1e20) is not a 32-bit integer",
     247,
     {16, 1e20L},
     1,
     kErrOverflowFault},
    {"STDDEV(2, 4, 6) = 2", 233, {6, 2, 4, 6, 3}, 2, 0},
    {"STDDEV of one value", 233, {6, 5, 1}, 0, 0},
    {"AVERAGE(1, 2, 6) = 3", 233, {3, 1, 2, 6, 3}, 3, 0},
};

TEST_F(EvaluatorTest, FunctionTable) {
  G().MainBlock->UnitInfo.Trig = Radians;
  for (const FunctionCase& c : kFunctions) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    std::vector<std::int32_t> code(c.args.size(), C);
    code.push_back(c.token);
    const Real got = Eval(code, c.args);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_REAL_NEAR(got, c.want, c.tol * std::fmax(1.0L, std::fabs(c.want)));
  }
}

TEST_F(EvaluatorTest, ChrOf255AndConvertTemp) {
  const Real s = Eval({C, C, 247}, {25, 255});
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(s)), "\xFF");
  // CONVERTTEMP('C', 'F', 100) = 212.
  EXPECT_REAL_NEAR(Eval({C, -5, -5, C, 250}, {2, 100}, {"C", "F"}), 212.0L,
                   kTight);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(EvaluatorTest, ComplexModeRejectsFamilies) {
  G().MainBlock->doComplex = true;
  EXPECT_EQ(Eval({C, C, 247}, {1, 2.5L}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrNotForComplex);
  EXPECT_EQ(G().MessageArgs[0], "ROUND");
  G().ErrorNo = 0;
  Eval({C, C, 247}, {14, 2});
  EXPECT_EQ(G().MessageArgs[0], "NTABLEROWS");
}

}  // namespace
}  // namespace kyv
