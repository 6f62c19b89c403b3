// BesselRealOrderTest.cpp - Bessel functions of real order against
// libstdc++'s cylindrical Bessel functions, the closed forms of half-integer
// order, the Wronskians, and their failures.
#include "solver/BesselRealOrder.h"

#include "CoreFixture.h"
#include "RealNear.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "solver/BesselIntegerOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kyv {
namespace KYV_TEST_UID {

using BesselRealOrderTest = CoreTest;

constexpr Real kPi = 3.14159265358979323846L;
// The series stop at a relative 1e-16 and the double-precision references
// are good to about 1e-15; recurrences over tens of orders add a little.
constexpr Real kRealOrderRelTol = 2e-14L;
// Negative orders reflect through sin(n pi) and cos(n pi), with pi in
// Real: the reflection adds no more than the series themselves.
constexpr Real kReflectionTol = kRealOrderRelTol;

TEST_F(BesselRealOrderTest, MatchesLibraryFunctions) {
  const std::array<Real, 5> orders = {0.3L, 1.0L, 2.5L, 7.7L, 30.0L};
  const std::array<Real, 5> arguments = {0.2L, 1.5L, 2.0L, 5.0L, 40.0L};
  for (Real nu : orders) {
    for (Real x : arguments) {
      SCOPED_TRACE(::testing::Message() << "nu " << static_cast<double>(nu)
                                        << " x " << static_cast<double>(x));
      const Real j = std::cyl_bessel_j(nu, x);
      const Real y = std::cyl_neumann(nu, x);
      const Real i = std::cyl_bessel_i(nu, x);
      const Real k = std::cyl_bessel_k(nu, x);
      EXPECT_REAL_NEAR(BesselJOfOrder(nu, x), j,
                       kRealOrderRelTol * std::fabs(j));
      EXPECT_REAL_NEAR(BesselYOfOrder(nu, x), y,
                       kRealOrderRelTol * std::fabs(y));
      EXPECT_REAL_NEAR(BesselIOfOrder(nu, x), i,
                       kRealOrderRelTol * std::fabs(i));
      EXPECT_REAL_NEAR(BesselKOfOrder(nu, x), k,
                       kRealOrderRelTol * std::fabs(k));
    }
  }
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(BesselRealOrderTest, HalfOrderClosedForms) {
  // A&S 10.1.11-12, 10.2.13-14: J_1/2 = s sin x, Y_1/2 = -s cos x,
  // I_1/2 = s sinh x, K_1/2 = (pi/2x)^(1/2) e^-x with s = (2/(pi x))^(1/2).
  for (Real x : {0.25L, 1.9L, 2.1L, 9.0L}) {
    SCOPED_TRACE(static_cast<double>(x));
    const Real s = std::sqrt(2.0L / (kPi * x));
    BesselJYValues jy;
    ASSERT_TRUE(BesselJY(x, 0.5L, jy));
    EXPECT_REAL_NEAR(jy.J, s * std::sin(x), kRealOrderRelTol);
    EXPECT_REAL_NEAR(jy.Y, -s * std::cos(x), kRealOrderRelTol);
    BesselIKValues ik;
    ASSERT_TRUE(BesselIK(x, 0.5L, ik));
    EXPECT_REAL_NEAR(ik.I, s * std::sinh(x), kRealOrderRelTol * ik.I);
    EXPECT_REAL_NEAR(ik.K, std::sqrt(kPi / (2 * x)) * std::exp(-x),
                     kRealOrderRelTol * ik.K);
  }
}

TEST_F(BesselRealOrderTest, WronskiansHold) {
  // A&S 9.1.16: J_nu Y'_nu - J'_nu Y_nu = 2/(pi x);
  // A&S 9.6.15: I_nu K'_nu - I'_nu K_nu = -1/x.
  struct WronskianCase {
    const char* name;
    Real nu;
    Real x;
  };
  const WronskianCase cases[] = {
      {"Temme region", 0.4L, 0.7L},
      {"Temme region, higher order", 12.6L, 1.3L},
      {"Steed region", 0.9L, 3.3L},
      {"Steed region, order above x", 25.2L, 8.0L},
  };
  for (const WronskianCase& c : cases) {
    SCOPED_TRACE(c.name);
    BesselJYValues jy;
    ASSERT_TRUE(BesselJY(c.x, c.nu, jy));
    const Real w_jy = 2.0L / (kPi * c.x);
    EXPECT_REAL_NEAR(jy.J * jy.Yp - jy.Jp * jy.Y, w_jy, 1e-13L * w_jy);
    BesselIKValues ik;
    ASSERT_TRUE(BesselIK(c.x, c.nu, ik));
    const Real w_ik = -1.0L / c.x;
    EXPECT_REAL_NEAR(ik.I * ik.Kp - ik.Ip * ik.K, w_ik, 1e-13L / c.x);
  }
}

TEST_F(BesselRealOrderTest, OrderZeroIsTheIntegerOrderFunction) {
  for (Real x : {0.5L, 3.0L, 3.0001L, 11.0L}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_EQ(BesselJOfOrder(0.0L, x), BesselJ0(x));
    EXPECT_EQ(BesselYOfOrder(0.0L, x), BesselY0(x));
    EXPECT_EQ(BesselIOfOrder(0.0L, x), BesselI0(x));
    EXPECT_EQ(BesselKOfOrder(0.0L, x), BesselK0(x));
  }
}

TEST_F(BesselRealOrderTest, NegativeOrdersAreReflected) {
  // J_-1/2 = s cos x, Y_-1/2 = s sin x (A&S 10.1.11-12 with 10.1.15).
  for (Real x : {0.6L, 4.2L}) {
    SCOPED_TRACE(static_cast<double>(x));
    const Real s = std::sqrt(2.0L / (kPi * x));
    EXPECT_REAL_NEAR(BesselJOfOrder(-0.5L, x), s * std::cos(x), kReflectionTol);
    EXPECT_REAL_NEAR(BesselYOfOrder(-0.5L, x), s * std::sin(x), kReflectionTol);
    // A&S 9.1.2 with nu for -nu: J_-nu = cos(nu pi) J_nu - sin(nu pi) Y_nu,
    // Y_-nu = sin(nu pi) J_nu + cos(nu pi) Y_nu.
    const Real nu = 1.3L;
    const Real j = std::cyl_bessel_j(nu, x);
    const Real y = std::cyl_neumann(nu, x);
    const Real c = std::cos(nu * kPi);
    const Real s_nu = std::sin(nu * kPi);
    EXPECT_REAL_NEAR(BesselJOfOrder(-nu, x), c * j - s_nu * y, kReflectionTol);
    EXPECT_REAL_NEAR(BesselYOfOrder(-nu, x), s_nu * j + c * y, kReflectionTol);
    // I_-nu = I_nu + (2/pi) sin(nu pi) K_nu (A&S 9.6.2), K_-nu = K_nu.
    const Real i_minus =
        std::cyl_bessel_i(nu, x) +
        2.0L / kPi * std::sin(nu * kPi) * std::cyl_bessel_k(nu, x);
    EXPECT_REAL_NEAR(BesselIOfOrder(-nu, x), i_minus,
                     kReflectionTol * std::fabs(i_minus));
    EXPECT_REAL_NEAR(BesselKOfOrder(-nu, x), std::cyl_bessel_k(nu, x),
                     kRealOrderRelTol * std::cyl_bessel_k(nu, x));
  }
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(BesselRealOrderTest, FailuresAreError741WithOrderAndArgument) {
  struct FailureCase {
    const char* name;
    Real (*fn)(Real, Real);
    Real nu;
    Real x;
    const char* values;
  };
  const FailureCase cases[] = {
      {"x = 0", BesselJOfOrder, 1.0L, 0.0L, "1, 0"},
      {"negative x", BesselYOfOrder, 2.5L, -1.0L, "2.5, -1"},
      {"negative order reports its size", BesselKOfOrder, -1.5L, -2.0L,
       "1.5, -2"},
      {"CF1 needs more than 10000 steps", BesselJOfOrder, 0.5L, 30000.0L,
       "0.5, 30000"},
      {"I continued fraction too", BesselIOfOrder, 0.5L, 30000.0L,
       "0.5, 30000"},
      // Regression: Y overflowed silently for large orders at small x.
      {"Y beyond the largest Real", BesselYOfOrder, 3000.0L, 0.5L, "3000, 0.5"},
      {"order with no whole part", BesselJOfOrder, 1e30L, 1.0L, "1.000E+30, 1"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_EQ(c.fn(c.nu, c.x), -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrCannotEvaluate);
    EXPECT_EQ(G().MessageArgs[0], "Bessel");
    EXPECT_EQ(G().MessageArgs[1], c.values);
  }
}

TEST_F(BesselRealOrderTest, FailedCallLeavesOutputsAt999) {
  BesselJYValues jy;
  jy.J = 5.0L;
  EXPECT_FALSE(BesselJY(-1.0L, 1.0L, jy));
  EXPECT_EQ(jy.J, -999.0L);
  EXPECT_EQ(jy.Yp, -999.0L);
}

TEST_F(BesselRealOrderTest, ChebyshevEvalSumsTheSeries) {
  // T0 = 1, T1 = y, T2 = 2y^2 - 1: 3/2 + 2y + (2y^2 - 1) at y = 0.5 is 2
  // (first coefficient halved); [a, b] = [0, 4] maps x = 3 to y = 0.5.
  const std::array<Real, 3> c = {3.0L, 2.0L, 1.0L};
  Real value = 0.0L;
  ASSERT_TRUE(ChebyshevEval(c, 3.0L, 0.0L, 4.0L, value));
  EXPECT_REAL_NEAR(value, 2.0L, 1e-18L);
  EXPECT_FALSE(ChebyshevEval(c, 4.5L, 0.0L, 4.0L, value));
  EXPECT_EQ(G().ErrorNo, kErrCannotEvaluate);
}

TEST_F(BesselRealOrderTest, GammaChebyshevGivesReciprocalGammas) {
  // 1/Gamma(1 + x) and 1/Gamma(1 - x) to the ~1e-15 of the tables.
  for (Real x : {-0.5L, -0.1L, 0.0L, 0.37L, 0.5L}) {
    SCOPED_TRACE(static_cast<double>(x));
    GammaChebyshevValues g;
    ASSERT_TRUE(GammaChebyshev(x, g));
    EXPECT_REAL_NEAR(g.GammaPlus, 1.0L / std::tgamma(1.0L + x), 1e-14L);
    EXPECT_REAL_NEAR(g.GammaMinus, 1.0L / std::tgamma(1.0L - x), 1e-14L);
  }
}

}  // namespace
}  // namespace kyv
