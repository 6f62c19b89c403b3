// Named curve fits against NIST's certified regressions and fits built
// backwards from known curves; CURVEFIT1D's outputs and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "NistStrd.h"
#include "core/errors/Messages.h"
#include "core/math/CurveFitKernel.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::NistSet;
using test::ReadNistSet;

// Relative agreement to `digits` significant digits, or within `zero_abs`
// where the certified value is 0.
::testing::AssertionResult Agrees(long double got, long double want,
                                  double digits, long double zero_abs) {
  // The bound scales with the certified value: 7 digits on a certified 200 allow a difference of
  // 2e-5. A certified 0 would shrink that bound to 0, so zero_abs takes over there, and a zero_abs
  // of 0 then demands an exact match.
  const long double tol =
      want == 0.0L ? zero_abs : std::fabs(want) * std::pow(10.0L, -digits);
  // A NaN on either side makes this comparison false, so it is reported as a failure and cannot
  // slip through as agreement.
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(got) << " vs certified "
         << static_cast<double>(want);
}

// Packs the points the way FitCurveToPoints reads them: every x first, then every y in the same
// order, so point i sits at i and n + i. The values are narrowed to double here, while
// FitNamedCurve gets the long double originals.
std::vector<double> Inputs(const std::vector<long double>& x,
                           const std::vector<long double>& y) {
  std::vector<double> in(x.begin(), x.end());
  in.insert(in.end(), y.begin(), y.end());
  return in;
}

class CurveFitKernel : public CoreTest {};

// Order drives FitNamedCurve and TypeName drives FitCurveToPoints, so both must describe the same
// polynomial. The rows vary spelling and letter case on purpose, to show that "Poly5", "POLY5" and
// "Polynomial5" reach the same fit.
struct NistLinearCase {
  const char* Set;
  int Order;
  const char* TypeName;
  long double ZeroAbs;  // bound where the certified value is 0
};

// Wampler1 and 2 lie exactly on their polynomials: their certified rms and
// standard errors are 0, matched within an absolute 1e-9.
TEST_F(CurveFitKernel, NistLinearSetsMatchCertifiedValues) {
  const NistLinearCase cases[] = {
      {"Norris", 1, "Linear", 0.0L},     {"Pontius", 2, "POLY2", 0.0L},
      {"Wampler1", 5, "Poly5", 1e-9L},   {"Wampler2", 5, "Polynomial5", 1e-9L},
      {"Wampler3", 5, "poly5", 0.0L},    {"Wampler4", 5, "POLY5", 0.0L},
      {"Wampler5", 5, "POLY5", 0.0L},
  };
  for (const NistLinearCase& c : cases) {
    SCOPED_TRACE(c.Set);
    const NistSet set = ReadNistSet(c.Set);
    // GTEST_SKIP returns from the whole test, so one missing data set also leaves the sets after
    // it unchecked.
    if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
    const auto p = static_cast<int>(set.Params.size());
    // A polynomial of order n has n + 1 coefficients. The check is fatal because p sizes the
    // output array and fixes every index below.
    ASSERT_EQ(p, c.Order + 1);
    const auto fit = FitNamedCurve(kFitPolynomial, c.Order, set.X, set.Y);
    ASSERT_TRUE(fit.has_value());
    // The full output list holds p coefficients, the rms at p, R2 at p + 2 and p standard errors
    // from p + 3 on. For a straight line p is 2, which gives 7 outputs with the rms at 2, R2 at 4
    // and the errors at 5 and 6.
    std::vector<double> out(static_cast<std::size_t>(2 * p + 3));
    FitCurveToPoints(c.TypeName, Inputs(set.X, set.Y), out);
    ASSERT_EQ(ErrorNumber(), 0);
    for (int k = 0; k < p; ++k) {
      const auto& cert = set.Params[static_cast<std::size_t>(k)];
      EXPECT_TRUE(Agrees(fit->A[k], cert.Estimate, 7, c.ZeroAbs)) << "a" << k;
      EXPECT_TRUE(Agrees(fit->Stats.StdError[k], cert.StdDev, 7, c.ZeroAbs))
          << "se" << k;
      EXPECT_TRUE(Agrees(out[k], cert.Estimate, 7, c.ZeroAbs)) << "out a" << k;
      EXPECT_TRUE(Agrees(out[p + 3 + k], cert.StdDev, 7, c.ZeroAbs))
          << "out se" << k;
    }
    EXPECT_TRUE(Agrees(fit->Stats.RMS, set.ResidualSD, 7, c.ZeroAbs));
    EXPECT_TRUE(Agrees(out[p], set.ResidualSD, 7, c.ZeroAbs));
    // R2 is held in percent while the certified value is a fraction, hence the factor 100.
    EXPECT_TRUE(Agrees(fit->Stats.R2, 100.0L * set.RSquared, 7, 0.0L));
    EXPECT_TRUE(Agrees(out[p + 2], 100.0L * set.RSquared, 7, 0.0L));
  }
}

// Curve is a plain function pointer, so its lambda can capture nothing and repeats A0 and A1 as
// literals. Change a coefficient in both places or the row tests against the wrong answer.
struct BackwardsCase {
  const char* TypeName;
  long double A0, A1;
  long double (*Curve)(long double);
};

TEST_F(CurveFitKernel, CurvesBuiltBackwardsAreRecovered) {
  const BackwardsCase cases[] = {
      {"EXP", 2.5L, 0.3L, [](long double x) { return 2.5L * std::exp(0.3L * x); }},
      {"Power", 1.7L, 2.2L, [](long double x) { return 1.7L * std::pow(x, 2.2L); }},
      {"logarithmic", 4.0L, 1.5L, [](long double x) { return 4.0L + 1.5L * std::log(x); }},
  };
  for (const BackwardsCase& c : cases) {
    SCOPED_TRACE(c.TypeName);
    std::vector<double> in(12);
    // x runs from 1 to 6 and not from 0, because the power and logarithmic fits take ln x.
    for (int i = 0; i < 6; ++i) {
      in[static_cast<std::size_t>(i)] = i + 1;
      in[static_cast<std::size_t>(i + 6)] = static_cast<double>(c.Curve(i + 1));
    }
    std::vector<double> out(7);
    FitCurveToPoints(c.TypeName, in, out);
    ASSERT_EQ(ErrorNumber(), 0);
    // The tolerance is relative to the coefficient, which works because the chosen coefficients
    // are all positive; a negative one would give a negative bound that nothing meets.
    EXPECT_NEAR(out[0], c.A0, 1e-9 * c.A0);
    EXPECT_NEAR(out[1], c.A1, 1e-9 * c.A1);
    EXPECT_NEAR(out[2], 0.0, 1e-9);  // rms
    EXPECT_NEAR(out[4], 100.0, 1e-9);
  }
}

TEST_F(CurveFitKernel, ExponentialAndPowerTakeR2OnLnY) {
  // ln y = (0, 1, 0.5) on x = 1, 2, 3.
  const std::vector<long double> x{1, 2, 3};
  // The y values are exponentials of the wanted logarithms, so the regression on ln y can be
  // worked by hand.
  const std::vector<long double> y{1.0L, std::exp(1.0L), std::exp(0.5L)};
  const auto fit = FitNamedCurve(kFitExponential, 1, x, y);
  ASSERT_TRUE(fit.has_value());
  // ln y regression: slope 0.25, SSres 0.375, SStot 0.5 -> R2 25 %.
  EXPECT_NEAR(static_cast<double>(fit->A[1]), 0.25, 1e-15);
  // A[0] is the factor in front of the exponential, not the ln-space intercept: the mean of ln y
  // is 0.5, less 0.25 times the mean x of 2 leaves 0, and exp(0) is 1.
  EXPECT_NEAR(static_cast<double>(fit->A[0]), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit->Stats.R2), 25.0, 1e-12);
  // Three points less two coefficients leave one degree of freedom, so the rms of ln y is
  // sqrt(0.375 / 1).
  EXPECT_NEAR(static_cast<double>(fit->Stats.RMSln), std::sqrt(0.375), 1e-15);
}

// NIST's Norris line carried into ln space: ln y = y_N / 1000 and, for the
// power fit, ln x = x_N / 1000. The ln-space regressions are then Norris's
// with intercept b0 / 1000 and slope b1 / 1000 (exponential) or b1
// (power); their standard errors are the certified ones scaled alike and
// both use the rms of ln y. The RMS output stays that of y, formed here
// from the certified line.
TEST_F(CurveFitKernel, LnFitsTakeBothStandardErrorsInLnSpace) {
  const NistSet set = ReadNistSet("Norris");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  const auto& b0 = set.Params[0];
  const auto& b1 = set.Params[1];
  struct Case {
    const char* TypeName;
    bool LnX;
    long double Slope, SlopeSE;
  };
  const Case cases[] = {
      {"Exponential", false, b1.Estimate / 1000, b1.StdDev / 1000},
      {"POWER", true, b1.Estimate, b1.StdDev},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TypeName);
    std::vector<long double> x, y;
    long double ss = 0.0L;
    const std::size_t n = set.X.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Dividing by 1000 before exp keeps the points representable: Inputs narrows them to double,
      // where exp overflows for arguments above about 709.
      x.push_back(c.LnX ? std::exp(set.X[i] / 1000) : set.X[i]);
      y.push_back(std::exp(set.Y[i] / 1000));
      // One formula serves both fits. The exponential has a slope of b1 / 1000 on x_N, and the
      // power fit has b1 on x_N / 1000, so either way the predicted ln y is (b0 + b1 x_N) / 1000.
      const long double yhat = std::exp(
          (b0.Estimate + b1.Estimate * set.X[i]) / 1000);
      ss += (yhat - y.back()) * (yhat - y.back());
    }
    std::vector<double> out(7);
    FitCurveToPoints(c.TypeName, Inputs(x, y), out);
    ASSERT_EQ(ErrorNumber(), 0);
    // The output is a0 itself, so its logarithm is compared with the ln-space intercept. The
    // standard error further down is already that of ln a0 and is compared directly.
    EXPECT_TRUE(Agrees(std::log(out[0]), b0.Estimate / 1000, 7, 0.0L));
    EXPECT_TRUE(Agrees(out[1], c.Slope, 7, 0.0L));
    // Standard errors of ln a0 and a1.
    EXPECT_TRUE(Agrees(out[5], b0.StdDev / 1000, 7, 0.0L));
    EXPECT_TRUE(Agrees(out[6], c.SlopeSE, 7, 0.0L));
    // ss was summed in units of y, and n - 2 accounts for the two coefficients. An rms taken from
    // ln y would not match here.
    EXPECT_TRUE(
        Agrees(out[2], std::sqrt(ss / static_cast<long double>(n - 2)), 6, 0.0L));
  }
}

// Error 721 names the types that work, and every type it names works.
TEST_F(CurveFitKernel, UnknownTypeListsTheTypesThatWork) {
  // The error is raised only to have its text formatted, then cleared so that the lookups below
  // start with none pending.
  SetError(721, "Cubic");
  const std::string text = GetMessageText(721);
  ClearError();
  for (const char* name : {"Linear", "Polynomial1", "Polynomial8",
                           "Exponential", "Power", "Log", "Bivariate"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(text.find(name), std::string::npos) << text;
    EXPECT_TRUE(FitTypeByName(name).has_value());
  }
}

// With order 0 the x values have no influence and the single coefficient is the average of y: (2 +
// 4 + 7 + 11) / 4 = 6.
TEST_F(CurveFitKernel, OrderZeroFitsTheMean) {
  const std::vector<long double> x{1, 2, 3, 4};
  const std::vector<long double> y{2, 4, 7, 11};
  const auto fit = FitNamedCurve(kFitPolynomial, 0, x, y);
  ASSERT_TRUE(fit.has_value());
  EXPECT_EQ(fit->NPars, 1);
  EXPECT_NEAR(static_cast<double>(fit->A[0]), 6.0, 1e-15);
}

// With equal y the total sum of squares is 0, so the usual ratio for R2 would be 0 / 0. The
// expected result is exactly 100, also for the exponential fit, whose ln y values are equal too.
TEST_F(CurveFitKernel, AllYEqualGivesR2Of100) {
  const std::vector<long double> x{1, 2, 3, 4};
  const std::vector<long double> y{5, 5, 5, 5};
  for (const std::int32_t kind : {kFitPolynomial, kFitExponential}) {
    const auto fit = FitNamedCurve(kind, 1, x, y);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->Stats.R2, 100.0L);
  }
}

// The means are 2 and 5, and the centred sums are Sxx = 26, Syy = 44 and Sxy = 12. The
// perpendicular slope is (18 + sqrt(18^2 + 4 * 12^2)) / 24 = 48 / 24 = 2, with intercept 5 - 2 * 2
// = 1. The ordinary line through the same points has slope 12 / 26 = 6 / 13, so the two types
// cannot be confused.
TEST_F(CurveFitKernel, BivariateTakesThePerpendicularLine) {
  const std::vector<double> in{-2, 3, 2, 5, 2, 2, 2, 5, 6, 10};
  std::vector<double> bi(2), lin(2);
  FitCurveToPoints("Bivariate", in, bi);
  ASSERT_EQ(ErrorNumber(), 0);
  EXPECT_NEAR(bi[0], 1.0, 1e-15);
  EXPECT_NEAR(bi[1], 2.0, 1e-15);
  FitCurveToPoints("LINEAR", in, lin);
  EXPECT_NEAR(lin[1], 6.0 / 13.0, 1e-15);
}

TEST_F(CurveFitKernel, BivariateWithoutCorrelation) {
  // Wider than tall: the horizontal line; a square: no preferred line.
  std::vector<double> out(2);
  // The points are the corners of a 4 by 2 rectangle: Sxy is 0 and Sxx = 16 exceeds Syy = 4, so
  // the line is y = 2. In the unit square below both sums are 1, no direction wins, and error 384
  // results.
  FitCurveToPoints("BIVARIATE", std::vector<double>{0, 4, 0, 4, 1, 1, 3, 3},
                   out);
  ASSERT_EQ(ErrorNumber(), 0);
  EXPECT_EQ(out[0], 2.0);
  EXPECT_EQ(out[1], 0.0);
  FitCurveToPoints("BIVARIATE", std::vector<double>{0, 1, 0, 1, 0, 1, 1, 0},
                   out);
  EXPECT_EQ(ErrorNumber(), 384);
}

struct ErrorCase {
  const char* Name;
  std::vector<double> In;
  std::size_t OutCount;
  int Error;
  const char* Arg1;
  const char* Arg2;
};

TEST_F(CurveFitKernel, ErrorsInTheirOrderWriteNothing) {
  // Several rows break more than one rule, which pins the order of the checks. The first has seven
  // inputs, an unknown name and one output, yet 725 for the odd input count comes first. For a
  // line the output count must lie between 2, the coefficients alone, and 2 * 2 + 3 = 7. EXP meets
  // a y of 0, which has no logarithm. Poly2 fails once with two points for three coefficients, and
  // once because every x is 1.
  const ErrorCase cases[] = {
      {"NoSuchType", {1, 2, 3, 4, 5, 6, 7}, 1, 725, "", ""},
      {"Cubic", {1, 2, 3, 4}, 2, 721, "Cubic", ""},
      {"Linear", {1, 2, 3, 4}, 8, 722, "2 to 7", "2"},
      {"Linear", {1, 2, 3, 4}, 1, 722, "2 to 7", "2"},
      {"EXP", {1, 2, 3, 0, 1, 2}, 2, 5, "", ""},
      {"Poly2", {1, 2, 3, 4}, 3, 418, "3", "2"},
      {"Poly2", {1, 1, 1, 2, 3, 4}, 3, 384, "", ""},
      {"POLY9", {1, 2, 3, 4}, 2, 721, "POLY9", ""},
      {"POLY10", {1, 2, 3, 4}, 2, 721, "POLY10", ""},
      {"Poly", {1, 2, 3, 4}, 2, 721, "Poly", ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Error));
    ClearError();
    // The value -7 marks untouched outputs, so the last loop can tell that a failing call wrote
    // nothing.
    std::vector<double> out(c.OutCount, -7.0);
    FitCurveToPoints(c.Name, c.In, out);
    EXPECT_EQ(ErrorNumber(), c.Error);
    EXPECT_EQ(ErrorState().MessageArgs[0], c.Arg1);
    EXPECT_EQ(ErrorState().MessageArgs[1], c.Arg2);
    for (const double v : out) EXPECT_EQ(v, -7.0);
  }
}

// Six outputs ask for the coefficients alone, and 15 = 2 * 6 + 3 ask for the whole list. "POLY15"
// is expected to give the same fifth-order fit as "polynomial5".
TEST_F(CurveFitKernel, OutputCountsAndTypeNames) {
  // y = 1 + 2x + 3x^2 + 4x^3 + 5x^4 + 6x^5 on x = 0..7.
  std::vector<double> in(16);
  for (int i = 0; i < 8; ++i) {
    const double x = i;
    in[static_cast<std::size_t>(i)] = x;
    // Nested multiplication keeps whole numbers throughout, so the y values are exact in double; x
    // = 1 gives 21.
    in[static_cast<std::size_t>(i + 8)] =
        1 + x * (2 + x * (3 + x * (4 + x * (5 + x * 6))));
  }
  std::vector<double> only(6, -7.0), all(15, -7.0);
  FitCurveToPoints("POLY15", in, only);
  ASSERT_EQ(ErrorNumber(), 0);
  FitCurveToPoints("polynomial5", in, all);
  ASSERT_EQ(ErrorNumber(), 0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(only[static_cast<std::size_t>(k)], k + 1, 1e-6) << k;
    EXPECT_NEAR(all[static_cast<std::size_t>(k)], k + 1, 1e-6) << k;
  }
  EXPECT_NEAR(all[8], 100.0, 1e-9);
  // Places 9 to 14 are the six standard errors, which are close to 0 because the points lie on the
  // curve.
  for (int k = 9; k < 15; ++k)
    EXPECT_LT(all[static_cast<std::size_t>(k)], 1e-6) << k;
}

// Three points fix y = 1 + x^2 exactly and leave no degree of freedom. The rms at place 3 and the
// standard errors at 6 to 8 are then set to infinity, while R2 at place 5 is still 100.
TEST_F(CurveFitKernel, AsManyPointsAsCoefficientsLeaveNoRmsOrErrors) {
  std::vector<double> out(9, -7.0);
  FitCurveToPoints("POLY2", std::vector<double>{0, 1, 2, 1, 2, 5}, out);
  ASSERT_EQ(ErrorNumber(), 0);
  EXPECT_NEAR(out[0], 1.0, 1e-15);
  EXPECT_NEAR(out[1], 0.0, 1e-15);
  EXPECT_NEAR(out[2], 1.0, 1e-15);
  EXPECT_NEAR(out[5], 100.0, 1e-12);
  const double none = std::numeric_limits<double>::infinity();
  EXPECT_EQ(out[3], none);
  for (int k = 6; k < 9; ++k) EXPECT_EQ(out[static_cast<std::size_t>(k)], none);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
