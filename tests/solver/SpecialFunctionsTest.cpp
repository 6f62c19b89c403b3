// SpecialFunctionsTest.cpp - Gamma, chi-square, erf, erfc and the normal
// probability against libstdc++'s functions and closed forms.
#include "solver/SpecialFunctions.h"

#include "CoreFixture.h"
#include "RealNear.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kyv {
namespace KYV_TEST_UID {

using SpecialFunctionsTest = CoreTest;

// sqrt(pi) to 21 digits (A&S 1.1).
constexpr Real kSqrtPi = 1.77245385090551602730L;

// A&S 6.1.34 prints 16 decimals, so 1/Gamma is good to about 1e-15 on
// [-1, 1] away from the poles; the shifts add a few eps per step.
constexpr Real kGammaRelTol = 2e-15L;
// The 201-term series and the incomplete gamma methods are good to a few
// eps; Gamma(k/2 + 1) brings in kGammaRelTol; the closed forms add rounding.
constexpr Real kChiSquareTol = 1e-14L;
// The series is cut after round(15 |x|) terms: the first term left out is
// 1.6e-12 at |x| = 4.
constexpr Real kErfSeriesTol = 2e-12L;
// Beyond |x| = 4 erf is taken as +-1; 1 - erf(4) = 1.54e-8 (A&S table 7.1).
constexpr Real kErfCutoffTol = 1.6e-8L;

TEST_F(SpecialFunctionsTest, GammaMatchesLibraryGamma) {
  struct GammaCase {
    const char* name;
    Real x;
  };
  const GammaCase cases[] = {
      {"inside the series range", 0.3L},
      {"near 1 from below", 0.9L},
      {"one shift", 1.5L},
      {"many shifts", 10.3L},
      {"factorial region", 170.5L},
      {"near the overflow", 1755.4L},
      {"negative inside the series range", -0.7L},
      {"one shift up", -1.5L},
      {"many shifts up", -10.3L},
      {"far negative", -150.25L},
  };
  for (const GammaCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    const Real want = std::tgamma(c.x);
    EXPECT_REAL_NEAR(GammaFunction(c.x), want, kGammaRelTol * std::fabs(want));
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(SpecialFunctionsTest, GammaEdgeValues) {
  EXPECT_REAL_NEAR(GammaFunction(5.0L), 24.0L, 24.0L * kGammaRelTol);
  EXPECT_REAL_NEAR(GammaFunction(0.5L), kSqrtPi, kSqrtPi * kGammaRelTol);
  EXPECT_REAL_NEAR(GammaFunction(-0.5L), -2.0L * kSqrtPi,
                   2 * kSqrtPi * kGammaRelTol);
  EXPECT_REAL_NEAR(GammaFunction(1.0L), 1.0L, kGammaRelTol);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(SpecialFunctionsTest, GammaFaultsAreReportedAtOnce) {
  struct FaultCase {
    const char* name;
    Real x;
    int error;
  };
  const FaultCase cases[] = {
      {"pole at 0", 0.0L, kErrDivideByZeroFault},
      {"pole at -1", -1.0L, kErrDivideByZeroFault},
      {"pole at -7", -7.0L, kErrDivideByZeroFault},
      {"first whole number beyond overflow", 1756.0L, kErrOverflowFault},
      {"just past the overflow", 1755.6L, kErrOverflowFault},
      // Regression: shifting by 1 never ended for x beyond 2^64.
      {"huge argument", 1e30L, kErrOverflowFault},
      {"huge negative argument is a pole", -1e30L, kErrDivideByZeroFault},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_EQ(GammaFunction(c.x), 1.0L);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

TEST_F(SpecialFunctionsTest, GammaFarBelowZeroUnderflowsToZero) {
  // |Gamma(-1800.5)| < 1/1800! ~ 1e-5050, below the smallest Real.
  EXPECT_EQ(GammaFunction(-1800.5L), 0.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

// Q(k/2, x2/2) for even k: e^(-x2/2) sum_{j<k/2} (x2/2)^j / j!, summed in
// logarithms so that large k do not overflow.
Real EvenChiSquareUpperTail(Real x2, int k) {
  const Real h = x2 / 2.0L;
  Real sum = 0.0L;
  for (int j = 0; j < k / 2; ++j)
    sum += std::exp(-h + j * std::log(h) - std::lgamma(j + 1.0L));
  return sum;
}

TEST_F(SpecialFunctionsTest, ChiSquareMatchesClosedForms) {
  struct ChiCase {
    const char* name;
    Real x2;
    Real k;
    Real want;
  };
  const ChiCase cases[] = {
      {"k = 1 is erf(sqrt(x2/2)), 95% point", 3.84L, 1.0L,
       std::erf(std::sqrt(1.92L))},
      {"k = 1 small", 0.2L, 1.0L, std::erf(std::sqrt(0.1L))},
      {"k = 2 is 1 - e^(-x2/2)", 1.0L, 2.0L, -std::expm1(-0.5L)},
      {"k = 3", 2.5L, 3.0L,
       std::erf(std::sqrt(1.25L)) -
           std::sqrt(2.0L * 2.5L / 3.14159265358979323846L) * std::exp(-1.25L)},
      {"k = 4", 7.0L, 4.0L, 1.0L - std::exp(-3.5L) * (1.0L + 3.5L)},
      {"k = 100 at its mean, series converges", 100.0L, 100.0L,
       1.0L - EvenChiSquareUpperTail(100.0L, 100)},
      // Regression: 201 terms are far from enough here.
      {"k = 600 at its mean", 600.0L, 600.0L,
       1.0L - EvenChiSquareUpperTail(600.0L, 600)},
      {"k = 600 in the lower tail", 500.0L, 600.0L,
       1.0L - EvenChiSquareUpperTail(500.0L, 600)},
      {"k = 20 far in the upper tail", 400.0L, 20.0L,
       1.0L - EvenChiSquareUpperTail(400.0L, 20)},
      // The series continues P below a = 0: P(a, x) = P(a + 1, x) +
      // x^a e^-x / Gamma(a + 1) (A&S 6.5.21), so P(-1/2, 1/2) =
      // erf(sqrt(1/2)) + e^(-1/2) / sqrt(pi/2).
      {"negative k keeps the series' value", 1.0L, -1.0L,
       std::erf(std::sqrt(0.5L)) +
           std::exp(-0.5L) / std::sqrt(3.14159265358979323846L / 2.0L)},
      {"x2 = 0", 0.0L, 3.0L, 0.0L},
      {"x2 negative", -2.0L, 3.0L, 0.0L},
  };
  for (const ChiCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_REAL_NEAR(ChiSquareProbability(c.x2, c.k), c.want, kChiSquareTol);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(SpecialFunctionsTest, ChiSquareAtTheFivePercentPoint) {
  // 3.84 is the 95% point of chi-square with one degree of freedom.
  EXPECT_REAL_NEAR(ChiSquareProbability(3.84L, 1.0L), 0.95L, 1e-3L);
}

TEST_F(SpecialFunctionsTest, ChiSquareOfHugeFreedomIsAnError) {
  // Near x2 = k = 1e12 the incomplete gamma series needs ~7e6 terms.
  EXPECT_EQ(ChiSquareProbability(1e12L, 1e12L), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrCannotEvaluate);
  EXPECT_EQ(G().MessageArgs[0], "Chi_Square");
  EXPECT_EQ(G().MessageArgs[1], "1.000E+12, 1.000E+12");
}

TEST_F(SpecialFunctionsTest, ChiSquareOfNegativeEvenFreedomIsAnError) {
  // (k + 2) = 0 in the series and Gamma(k/2 + 1) at a pole.
  EXPECT_EQ(ChiSquareProbability(3.0L, -2.0L), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrCannotEvaluate);
  EXPECT_EQ(G().MessageArgs[1], "3, -2");
}

TEST_F(SpecialFunctionsTest, ErfAndErfcMatchTheLibrary) {
  struct ErfCase {
    const char* name;
    Real x;
    Real tol;
  };
  const ErfCase cases[] = {
      {"small", 0.1L, kErfSeriesTol},
      {"15 terms", 0.99L, kErfSeriesTol},
      {"first rounded count", 1.0L, kErfSeriesTol},
      {"mid", 2.3L, kErfSeriesTol},
      {"negative mid", -1.7L, kErfSeriesTol},
      {"near the cut-off", 3.99L, kErfSeriesTol},
      {"at the cut-off", 4.0L, kErfSeriesTol},
      {"just past the cut-off", 4.0001L, kErfCutoffTol},
      {"negative past the cut-off", -4.5L, kErfCutoffTol},
  };
  for (const ErfCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_REAL_NEAR(ErrorFunction(c.x), std::erf(c.x), c.tol);
    EXPECT_REAL_NEAR(ComplementaryErrorFunction(c.x), std::erfc(c.x), c.tol);
  }
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(SpecialFunctionsTest, ErfLimitsAreExact) {
  EXPECT_EQ(ErrorFunction(5.0L), 1.0L);
  EXPECT_EQ(ErrorFunction(-5.0L), -1.0L);
  EXPECT_EQ(ComplementaryErrorFunction(5.0L), 0.0L);
  EXPECT_EQ(ComplementaryErrorFunction(-5.0L), 2.0L);
  EXPECT_EQ(ErrorFunction(0.0L), 0.0L);
}

TEST_F(SpecialFunctionsTest, NormalProbabilityIsTheErfDifference) {
  struct ProbabilityCase {
    const char* name;
    Real x1, x2, avg, sigma;
    Real want;
  };
  const ProbabilityCase cases[] = {
      // One standard deviation either side: erf(1/sqrt 2) = 0.6826894921.
      {"one sigma", -1.0L, 1.0L, 0.0L, 1.0L, std::erf(1.0L / std::sqrt(2.0L))},
      {"shifted and scaled", 8.0L, 14.0L, 10.0L, 2.0L,
       (std::erf(2.0L / std::sqrt(2.0L)) + std::erf(1.0L / std::sqrt(2.0L))) /
           2.0L},
      {"reversed limits give minus", 1.0L, -1.0L, 0.0L, 1.0L,
       -std::erf(1.0L / std::sqrt(2.0L))},
  };
  for (const ProbabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_REAL_NEAR(NormalProbability(c.x1, c.x2, c.avg, c.sigma), c.want,
                     kErfSeriesTol);
  }
  EXPECT_REAL_NEAR(NormalProbability(-1.0L, 1.0L, 0.0L, 1.0L), 0.6827L, 1e-4L);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(SpecialFunctionsTest, NormalProbabilityWithZeroSigmaIsDivisionByZero) {
  EXPECT_EQ(NormalProbability(0.0L, 1.0L, 0.0L, 0.0L), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrDivideByZeroFault);
}

}  // namespace
}  // namespace kyv
