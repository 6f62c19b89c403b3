// CurveFitTest.cpp - the curve-fit engine with user equations: compiled,
// their variables found, fitted to NIST's certified nonlinear sets; the
// messages a user meets; the X and Y variables left as they were.
#include "analysis/CurveFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NistStrd.h"
#include "ProgramFixture.h"
#include "analysis/CurveFitStats.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::Agrees;

class CurveFitTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fit_.XAxisName = "X";
    fit_.YAxisName = "Y";
    settings_.FitKind = kFitUserEquation;
  }

  std::string LastBox() {
    return services().boxes.empty() ? std::string()
                                    : services().boxes.back().text;
  }
  std::size_t Boxes() { return services().boxes.size(); }

  CurveFitSettingsRec settings_;
  CurveFit fit_{settings_};
};

TEST_F(CurveFitTest, CoefficientNamesAreMarkedAsWholeTokens) {
  struct Case {
    const char* Text;
    const char* Marked;
  };
  const Case cases[] = {
      {"Y=a0*X+A1", "Y=a0!*X+A1!"},
      {"  Y = a9*(1-X)  ", "Y = a9!*(1-X)"},
      {"Y=alpha*a2^X", "Y=alpha*a2!^X"},
      {"Y=ca0+a10+a1x", "Y=ca0+a10+a1x"},
      {"Y=(a3)/a4", "Y=(a3!)/a4!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MarkCoefficientNames(c.Text), c.Marked);
  }
}

TEST_F(CurveFitTest, EquationProblemsAreShownAndRefused) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  const Case cases[] = {
      {"Y = 2*a0", "Equation does not use independent variable X."},
      {"a1 = a0*X",
       "The equation be of the form Y=f(X).  Y was not referenced."},
      {"Y = 2*X",
       "There are no parameters in this equation.  Parameter names must be "
       "a0, a1, ... a9."},
      {"Y = a0*X + b", "Unrecognized variable: b"},
      {"Y = a0*X + a10", "Unrecognized variable: a10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::size_t before = Boxes();
    EXPECT_FALSE(fit_.CheckUserEqn(c.Text));
    ASSERT_EQ(Boxes(), before + 1);
    EXPECT_EQ(LastBox(), c.Message);
    EXPECT_FALSE(HasError());
    EXPECT_FALSE(fit_.doCurveFit());
  }
  // The compiler's own error is reported and nothing is kept to fit.
  const std::size_t before = Boxes();
  EXPECT_FALSE(fit_.CheckUserEqn("Y = a0*(X"));
  EXPECT_EQ(Boxes(), before + 1);
  EXPECT_EQ(settings_.FitEquation, nullptr);
  EXPECT_FALSE(fit_.doCurveFit());
}

TEST_F(CurveFitTest, CoefficientsAreFoundInAscendingOrder) {
  ASSERT_TRUE(fit_.CheckUserEqn("Y = a3 + a1*X"));
  EXPECT_EQ(fit_.NPars, 2);
  EXPECT_EQ(fit_.ROrderA[0], 1);
  EXPECT_EQ(fit_.ROrderA[1], 3);
  EXPECT_EQ(fit_.ROrderA[2], -1);
  ASSERT_NE(fit_.Coefficient(3), nullptr);
  EXPECT_EQ(fit_.Coefficient(3)->Name, "a3!");
  EXPECT_EQ(fit_.Coefficient(0), nullptr);
  EXPECT_EQ(settings_.UserEqnText, "Y = a3 + a1*X");
}

struct NistEquationCase {
  const char* Set;
  const char* Equation;  // NIST's b1, b2 ... as a0, a1 ...
  bool FromStart1;       // NoInt1 has no starting values
  // Lanczos3 takes about 370 iterations from either start and MGH09 about
  // 330 from start 1, past the default limit of 100.
  std::int32_t MaxIterations;
};

// Chwirut2's right side ends in a division, which the solver's residual
// scaling would have taken away.
TEST_F(CurveFitTest, NistNonlinearSetsMatchCertifiedValues) {
  const NistEquationCase cases[] = {
      {"Misra1a", "Y = a0*(1-exp(-a1*X))", true, 100},
      {"Chwirut2", "Y = exp(-a0*X)/(a1+a2*X)", true, 100},
      {"DanWood", "Y = a0*X^a1", true, 100},
      {"NoInt1", "Y = a1*X", false, 100},
      {"Lanczos3",
       "Y = a0*exp(-a1*X) + a2*exp(-a3*X) + a4*exp(-a5*X)", true, 1000},
      {"MGH09", "Y = a0*(X^2+X*a1) / (X^2+X*a2+a3)", true, 1000},
      {"Thurber",
       "Y = (a0 + a1*X + a2*X^2 + a3*X^3) / (1 + a4*X + a5*X^2 + a6*X^3)",
       true, 100},
  };
  settings_.StopTolerance = 1e-10L;
  for (const NistEquationCase& c : cases) {
    const test::NistSet set = test::ReadNistSet(c.Set);
    if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
    settings_.MaxIterations = c.MaxIterations;
    for (const int start : {2, 1}) {
      if (start == 1 && !c.FromStart1) continue;
      SCOPED_TRACE(std::string(c.Set) + " start " + std::to_string(start));
      ASSERT_TRUE(fit_.CheckUserEqn(c.Equation)) << LastBox();
      ASSERT_EQ(fit_.NPars, static_cast<int>(set.Params.size()));
      for (int k = 0; k < fit_.NPars; ++k) {
        const auto& p = set.Params[static_cast<std::size_t>(k)];
        fit_.Coefficient(fit_.ROrderA[k])->Guess =
            p.Starts.size() >= 2 ? p.Starts[start - 1] : 0.0L;
      }
      std::vector<Real> x(set.X.begin(), set.X.end());
      std::vector<Real> y(set.Y.begin(), set.Y.end());
      fit_.SetPoints(x, y);
      const std::size_t boxes = Boxes();
      ASSERT_TRUE(fit_.doCurveFit()) << LastBox();
      EXPECT_EQ(Boxes(), boxes) << LastBox();
      EXPECT_TRUE(fit_.Converged());
      for (int k = 0; k < fit_.NPars; ++k) {
        const auto& cert = set.Params[static_cast<std::size_t>(k)];
        EXPECT_TRUE(Agrees(fit_.A[k], cert.Estimate, 4)) << "a" << k;
        EXPECT_TRUE(Agrees(fit_.StdError[k], cert.StdDev, 4)) << "se" << k;
        EXPECT_EQ(fit_.Coefficient(fit_.ROrderA[k])->Value, fit_.A[k]);
      }
      EXPECT_TRUE(Agrees(fit_.RMS, set.ResidualSD, 4));
      EXPECT_EQ(fit_.R2, -1.0L);
      EXPECT_GT(settings_.IterationsUsed, 0);
    }
  }
}

// The X and Y of the fit may be the model's own variables: their values
// stay what they were after the fit and after each point of the curve.
TEST_F(CurveFitTest, XAndYKeepTheirValues) {
  ASSERT_TRUE(fit_.CheckUserEqn("Y = a0 + a1*X"));
  VariableRec& x = *VariableAt(*G().MainBlock, fit_.XVarNo);
  VariableRec& y = *VariableAt(*G().MainBlock, fit_.YVarNo);
  x.Value = 12.5L;
  y.Value = -7.25L;
  // y = 1 + 2x: the straight line is found from guesses 0 (steps 1e-6).
  const std::vector<Real> px{1, 2, 3, 4};
  const std::vector<Real> py{3, 5, 7, 9};
  fit_.SetPoints(px, py);
  ASSERT_TRUE(fit_.doCurveFit());
  EXPECT_NEAR(static_cast<double>(fit_.A[0]), 1.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(fit_.A[1]), 2.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(fit_.YPredicted(10)), 21.0, 1e-8);
  EXPECT_EQ(x.Value, 12.5L);
  EXPECT_EQ(y.Value, -7.25L);
}

TEST_F(CurveFitTest, BoundAndIterationLimitAreReportedAfterTheFit) {
  const std::vector<Real> px{1, 2, 3};
  const std::vector<Real> py{2, 4, 6.5L};
  fit_.SetPoints(px, py);
  ASSERT_TRUE(fit_.CheckUserEqn("Y = a0*X + a1"));
  VariableRec& a0 = *fit_.Coefficient(0);
  a0.Guess = a0.Lower = a0.Upper = 1.5L;
  fit_.Coefficient(1)->Guess = 0.25L;
  ASSERT_TRUE(fit_.doCurveFit());
  EXPECT_EQ(fit_.A[0], 1.5L);
  EXPECT_EQ(LastBox(),
            "The value of a0 (1.5) is constrained by the lower or upper "
            "bound.");
  // Held at 1.5, a1 is the mean of y - 1.5 x: (0.5 + 1 + 2) / 3. The
  // derivative 1 of the held a0 equals a1's, so a1 nears it only linearly
  // and stops within the stop tolerance's reach.
  EXPECT_NEAR(static_cast<double>(fit_.A[1]), 3.5 / 3, 1e-3);

  settings_.MaxIterations = 1;
  settings_.StopTolerance = 0.0L;
  ASSERT_TRUE(fit_.CheckUserEqn("Y = exp(a0*X)"));
  fit_.Coefficient(0)->Guess = 0.1L;
  const std::vector<Real> slow{1, 50, 3};
  fit_.SetPoints(px, slow);
  ASSERT_TRUE(fit_.doCurveFit());
  EXPECT_EQ(fit_.FitEnd(), UserFitEnd::IterationLimit);
  EXPECT_FALSE(fit_.Converged());
  EXPECT_TRUE(fit_.HasCoefficients());
  EXPECT_EQ(LastBox(), "Maximum number of iterations exceeded.");
  // The statistics label the coefficients reached.
  EXPECT_EQ(CFStatsModel(fit_, settings_).R2Text,
            "No. iterations = 2, not converged");
}

// An evaluation error ends the fit and is reported once, not lost among
// the evaluations that follow it.
TEST_F(CurveFitTest, EvaluationErrorEndsTheFit) {
  ASSERT_TRUE(fit_.CheckUserEqn("Y = ln(a0*X)"));
  fit_.Coefficient(0)->Guess = 1;
  const std::vector<Real> px{-1, 2, 3};
  const std::vector<Real> py{1, 2, 3};
  fit_.SetPoints(px, py);
  const std::size_t before = Boxes();
  EXPECT_FALSE(fit_.doCurveFit());
  EXPECT_EQ(Boxes(), before + 1);
  EXPECT_NE(LastBox().find("logarithm of a number less than or equal to "
                           "zero"),
            std::string::npos)
      << LastBox();
  EXPECT_FALSE(HasError());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
