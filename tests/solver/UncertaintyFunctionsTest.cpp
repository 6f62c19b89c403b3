// UncertaintyFunctionsTest.cpp - UNCERT.PARDIF and UNCERT.PERCENT on an
// uncertainty analysis filled by hand: X = 2 Y + 3 W with measured Y and
// W, so dX/dY = 2, dX/dW = 3 and u(X)^2 = (2 u(Y))^2 + (3 u(W))^2.
#include "solver/UncertaintyFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

// Products and quotients of a few Reals: a few ulps.
constexpr Real kTight = 64 * std::numeric_limits<Real>::epsilon();

class UncertaintyFunctionsTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    x_ = Var("X", 11);
    y_ = Var("Y", 4);
    w_ = Var("W", 1);
    u_ = Var("UW", 0.3L);  // holds W's uncertainty when named for it
    At(y_).Uncertainty = 0.1L;
    At(w_).Uncertainty = 0.2L;
    G().UncertaintyMode = true;
    UncertaintyAnalysisRec& run = G().UncertaintyAnalysis;
    run.CalculatedVars = {x_};
    run.MeasuredVars = {y_, w_};
    run.UncertaintyVarNo = {0, 0};
    run.PartialDerivatives.assign(DerivativeIndex(1, 2) + 1, 0.0L);
    run.PartialDerivatives[DerivativeIndex(1, 1)] = 2;
    run.PartialDerivatives[DerivativeIndex(1, 2)] = 3;
    SetUncertaintyOfX();
  }

  // u(X) = sqrt((2 u(Y))^2 + (3 u(W))^2) for the current u(Y), u(W).
  void SetUncertaintyOfX() {
    const Real uy = 2 * Absolute(At(y_));
    const Real uw = 3 * Absolute(At(w_));
    At(x_).Uncertainty = std::sqrt(uy * uy + uw * uw);
  }

  static Real Absolute(const VariableRec& v) {
    return v.RelativeUC ? v.Uncertainty * v.Value : v.Uncertainty;
  }

  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t w_ = 0;
  std::int32_t u_ = 0;
};

TEST_F(UncertaintyFunctionsTest, PartialDerivativeAndItsUncertainties) {
  Real ux = 0;
  Real uy = 0;
  EXPECT_EQ(UncertaintyPartialDerivative(x_, w_, ux, uy), 3);
  EXPECT_EQ(ErrorNumber(), 0);
  EXPECT_REAL_NEAR(ux, 0.6324555320336758664L, kTight);  // sqrt(0.4)
  EXPECT_REAL_NEAR(uy, 0.2L, kTight);
  EXPECT_TRUE(G().UncertaintyAnalysis.DerivativesRead);
}

// Shares of u(X)^2 = 0.04 + 0.36: 10 % from Y and 90 % from W.
TEST_F(UncertaintyFunctionsTest, PercentSharesAddUpToAHundred) {
  const Real py = UncertaintyPercent(x_, y_);
  const Real pw = UncertaintyPercent(x_, w_);
  EXPECT_REAL_NEAR(py, 10, 100 * kTight);
  EXPECT_REAL_NEAR(pw, 90, 100 * kTight);
  EXPECT_EQ(ErrorNumber(), 0);
}

// X = 2 Y alone, u(Y) = 0.1 and u(X) = 0.2: the derivative 2 and all of
// the uncertainty from Y.
TEST_F(UncertaintyFunctionsTest, SingleMeasuredVariableHasItAll) {
  UncertaintyAnalysisRec& run = G().UncertaintyAnalysis;
  run.MeasuredVars = {y_};
  run.UncertaintyVarNo = {0};
  At(x_).Uncertainty = 0.2L;
  EXPECT_REAL_NEAR(UncertaintyPercent(x_, y_), 100, 100 * kTight);
}

struct SourceCase {
  const char* name;
  bool relative;           // W's uncertainty is relative to its value
  bool from_variable;      // UW is named as W's uncertainty
  std::int32_t uw_in_use;  // InUse of UW
  Real w_value;
  Real want;  // W's absolute uncertainty
};

const SourceCase kSourceCases[] = {
    {"own absolute", false, false, 1, 1, 0.2L},
    // 1 % of 50.
    {"relative 1 % of 50", true, false, 1, 50, 0.5L},
    {"from variable UW", false, true, 1, 1, 0.3L},
    {"UW not in use: own", false, true, 0, 1, 0.2L},
    // 0.3 relative to 2.
    {"from UW, relative", true, true, 1, 2, 0.6L},
};

TEST_F(UncertaintyFunctionsTest, MeasuredUncertaintySources) {
  for (const SourceCase& c : kSourceCases) {
    SCOPED_TRACE(c.name);
    At(w_).RelativeUC = c.relative;
    At(w_).Uncertainty = c.relative ? 0.01L : 0.2L;
    At(w_).Value = c.w_value;
    At(u_).InUse = c.uw_in_use;
    G().UncertaintyAnalysis.UncertaintyVarNo = {0, c.from_variable ? u_ : 0};
    Real ux = 0;
    Real uy = 0;
    UncertaintyPartialDerivative(x_, w_, ux, uy);
    EXPECT_REAL_NEAR(uy, c.want, kTight);
  }
}

struct ErrorCase {
  const char* name;
  bool running;
  bool percent;
  std::int32_t x;  // variable numbers: X 1, Y 2, W 3
  std::int32_t y;
  std::int32_t error;
  const char* arg1;
  const char* arg2;
};

const ErrorCase kErrorCases[] = {
    {"no analysis, pardif", false, false, 1, 2, kErrNotInUncertainty,
     "Uncert.ParDif", ""},
    {"no analysis, percent", false, true, 1, 2, kErrNotInUncertainty,
     "Uncert.Percent", ""},
    {"Y is not calculated", true, false, 2, 1, kErrNotUncertaintyVar, "Y",
     "calculated"},
    {"X is not measured", true, true, 1, 1, kErrNotUncertaintyVar, "X",
     "measured"},
};

TEST_F(UncertaintyFunctionsTest, ErrorsNameTheFunctionOrTheVariable) {
  ASSERT_EQ(x_, 1);
  ASSERT_EQ(y_, 2);
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    G().MessageArgs[1].clear();
    G().UncertaintyMode = c.running;
    Real ux = 1;
    Real uy = 1;
    const Real r = c.percent ? UncertaintyPercent(c.x, c.y)
                             : UncertaintyPartialDerivative(c.x, c.y, ux, uy);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
  }
}

// Token 243 takes X's and Y's variable numbers from the top two slots.
TEST_F(UncertaintyFunctionsTest, EvaluatorCallsBothFunctions) {
  constexpr std::int32_t C = kTokConstant;
  const std::vector<std::int32_t> code = {C, C, C, C, C, kTokTableStatistics};
  auto eqn = BuildEquation(
      code,
      {kSubUncertParDif, 11, 1, static_cast<Real>(x_), static_cast<Real>(w_)});
  EXPECT_EQ(EvaluateEquation(*eqn, 0), 3);
  eqn = BuildEquation(code, {kSubUncertPercent, 11, 4, static_cast<Real>(x_),
                             static_cast<Real>(y_)});
  EXPECT_REAL_NEAR(EvaluateEquation(*eqn, 0), 10, 100 * kTight);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv
