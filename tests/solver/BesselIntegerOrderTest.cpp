// BesselIntegerOrderTest.cpp - the A&S polynomial Bessel functions against
// libstdc++'s cyl_bessel_j, cyl_neumann, cyl_bessel_i and cyl_bessel_k,
// each within the error bound A&S print beside its formula.
#include "solver/BesselIntegerOrder.h"

#include "CoreFixture.h"
#include "RealNear.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kyv {
namespace KYV_TEST_UID {

using BesselIntegerOrderTest = CoreTest;

// 2/pi, the factor before ln(x/2) times J in the small-argument formulas of Y0 and Y1. It carries
// the error of J into the bound of Y.
constexpr Real kTwoOverPi = 0.63661977236758134308L;
// Leading coefficients of f0, f1 (9.4.3, 9.4.6) and of 9.8.2, 9.8.6.
constexpr Real kF0 = 0.79788456L;
// Rounding of the evaluation and of the double-precision references.
constexpr Real kRoundingSlack = 1e-15L;

// Selects the function in AsBound, Evaluate and Reference alike, so a table row needs to name it
// just once.
enum class Fn { J0, Y0, J1, Y1, I0, I1, K0, K1 };

// The |eps| bounds of A&S 9.4.1-9.4.6 and 9.8.1-9.8.8 carried to the
// function value: through x^(-1/2), e^(+-x), the ln terms (with the bound
// of the J or I they multiply) and the amplitude times the phase error.
Real AsBound(Fn fn, Real x) {
  // The bounds of the even J0 and I0 and the odd J1 and I1 depend on the size of x alone, so
  // negative arguments share them.
  const Real ax = std::fabs(x);
  // Amplitude error plus leading amplitude times phase error: 1.6e-8 + 0.798 * 7e-8 is about
  // 7.2e-8, which at x = 8.5 shrinks to about 2.5e-8.
  const Real asym_j0 = (1.6e-8L + kF0 * 7e-8L) / std::sqrt(ax);
  const Real asym_j1 = (4e-8L + kF0 * 9e-8L) / std::sqrt(ax);
  switch (fn) {
    case Fn::J0:
      return ax <= 3.0L ? 5e-8L : asym_j0;
    case Fn::Y0:
      // The formula's own error plus that of J0 times its logarithmic factor. At x = 0.05 the
      // factor is about 2.35, giving 1.4e-8 + 1.17e-7, or about 1.31e-7.
      return x <= 3.0L
                 ? 1.4e-8L + kTwoOverPi * std::fabs(std::log(x / 2)) * 5e-8L
                 : asym_j0;
    case Fn::J1:
      // The polynomial gives J1/x, so its error is multiplied by x: at -2.6 the bound is 3.38e-8.
      return ax <= 3.0L ? ax * 1.3e-8L : asym_j1;
    case Fn::Y1:
      // The formula gives x * Y1, hence the division by x. The second x inside belongs to the
      // error of J1, which is x * 1.3e-8. At x = 0.3 the bound is about 3.7e-7.
      return x <= 3.0L
                 ? (1.1e-7L +
                    kTwoOverPi * x * std::fabs(std::log(x / 2)) * x * 1.3e-8L) /
                       x
                 : asym_j1;
    case Fn::I0:
      // Past 3.75 the polynomial gives sqrt(x) * e^-x * I0, so the absolute error grows with the
      // function: about 3.1e-5 at x = 6.
      return ax <= 3.75L ? 1.6e-7L : 1.9e-7L * std::exp(ax) / std::sqrt(ax);
    case Fn::I1:
      return ax <= 3.75L ? ax * 8e-9L : 2.2e-7L * std::exp(ax) / std::sqrt(ax);
    case Fn::K0:
      return x <= 2.0L ? 1e-8L + std::fabs(std::log(x / 2)) * 1.6e-7L
                       : 1.9e-7L * std::exp(-x) / std::sqrt(x);
    case Fn::K1:
      // As for Y1, the formula gives x * K1. At x = 0.4 the sum is about 1.0e-8, and dividing by x
      // makes it about 2.5e-8.
      return x <= 2.0L
                 ? (8e-9L + x * std::fabs(std::log(x / 2)) * x * 8e-9L) / x
                 : 2.2e-7L * std::exp(-x) / std::sqrt(x);
  }
  // The switch returns for all eight enumerators; this line keeps any other value from running off
  // the end of the function.
  return 0.0L;
}

Real Evaluate(Fn fn, Real x) {
  switch (fn) {
    case Fn::J0:
      return BesselJ0(x);
    case Fn::Y0:
      return BesselY0(x);
    case Fn::J1:
      return BesselJ1(x);
    case Fn::Y1:
      return BesselY1(x);
    case Fn::I0:
      return BesselI0(x);
    case Fn::I1:
      return BesselI1(x);
    case Fn::K0:
      return BesselK0(x);
    case Fn::K1:
      return BesselK1(x);
  }
  return 0.0L;
}

// The library's value; J1 and I1 are odd, J0 and I0 even.
Real Reference(Fn fn, Real x) {
  // The library functions reject negative arguments with a domain error, so they get the absolute
  // value and the sign is put back for J1 and I1.
  const Real ax = std::fabs(x);
  const Real odd = x < 0.0L ? -1.0L : 1.0L;
  switch (fn) {
    case Fn::J0:
      return std::cyl_bessel_j(0.0L, ax);
    case Fn::Y0:
      // Y and K are real for positive x only, so x is passed on unchanged; the rows compared with
      // the library keep to that range.
      return std::cyl_neumann(0.0L, x);
    case Fn::J1:
      return odd * std::cyl_bessel_j(1.0L, ax);
    case Fn::Y1:
      return std::cyl_neumann(1.0L, x);
    case Fn::I0:
      return std::cyl_bessel_i(0.0L, ax);
    case Fn::I1:
      return odd * std::cyl_bessel_i(1.0L, ax);
    case Fn::K0:
      return std::cyl_bessel_k(0.0L, x);
    case Fn::K1:
      return std::cyl_bessel_k(1.0L, x);
  }
  return 0.0L;
}

TEST_F(BesselIntegerOrderTest, ValuesLieWithinTheirPublishedBounds) {
  struct BesselCase {
    const char* name;
    Fn fn;
    Real x;
  };
  // The rows lie on both sides of the points where the formulas change: 3 for J and Y, 3.75 for I,
  // 2 for K. Negative ones stay above -3 for J and -3.75 for I, below which the functions report
  // an error.
  const BesselCase cases[] = {
      {"J0 polynomial", Fn::J0, 0.7L},
      {"J0 polynomial at its end", Fn::J0, 3.0L},
      {"J0 asymptotic just past 3", Fn::J0, 3.0001L},
      {"J0 negative", Fn::J0, -2.2L},
      {"J0 large", Fn::J0, 47.3L},
      {"Y0 small", Fn::Y0, 0.05L},
      {"Y0 polynomial", Fn::Y0, 2.9L},
      {"Y0 asymptotic", Fn::Y0, 8.5L},
      {"J1 polynomial", Fn::J1, 1.9L},
      {"J1 negative", Fn::J1, -2.6L},
      {"J1 asymptotic", Fn::J1, 12.0L},
      {"Y1 small", Fn::Y1, 0.3L},
      {"Y1 polynomial", Fn::Y1, 2.5L},
      {"Y1 asymptotic", Fn::Y1, 3.5L},
      {"I0 polynomial", Fn::I0, 3.1L},
      {"I0 negative", Fn::I0, -1.2L},
      {"I0 asymptotic just past 3.75", Fn::I0, 3.8L},
      {"I0 asymptotic", Fn::I0, 6.0L},
      {"I0 large", Fn::I0, 300.0L},
      {"I1 polynomial", Fn::I1, 0.8L},
      {"I1 negative", Fn::I1, -3.7L},
      {"I1 asymptotic", Fn::I1, 20.0L},
      {"K0 small", Fn::K0, 0.02L},
      {"K0 polynomial end", Fn::K0, 2.0L},
      {"K0 asymptotic just past 2", Fn::K0, 2.1L},
      {"K0 asymptotic", Fn::K0, 30.0L},
      {"K1 small", Fn::K1, 0.4L},
      {"K1 asymptotic", Fn::K1, 2.5L},
      {"K1 large", Fn::K1, 150.0L},
  };
  for (const BesselCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Real want = Reference(c.fn, c.x);
    // The bound is absolute while the slack scales with the value.
    EXPECT_REAL_NEAR(Evaluate(c.fn, c.x), want,
                     AsBound(c.fn, c.x) + kRoundingSlack * std::fabs(want));
  }
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(BesselIntegerOrderTest, ValuesFromTheTables) {
  // A&S tables 9.1 and 9.8, at the precision printed there (5 to 8 digits).
  struct TableCase {
    const char* name;
    Fn fn;
    Real x;
    Real want;
    Real tol;
  };
  // The tolerances must not fall below the formulas' own bounds: I0(1) gets 2e-7 because its
  // polynomial may be off by 1.6e-7.
  const TableCase cases[] = {
      {"J0(1)", Fn::J0, 1.0L, 0.7651976866L, 1e-7L},
      {"J1(2)", Fn::J1, 2.0L, 0.5767248078L, 1e-7L},
      {"Y0(1)", Fn::Y0, 1.0L, 0.0882569642L, 1e-7L},
      {"Y1(5)", Fn::Y1, 5.0L, 0.1478631434L, 1e-7L},
      {"I0(1)", Fn::I0, 1.0L, 1.266065878L, 2e-7L},
      {"K1(1)", Fn::K1, 1.0L, 0.6019072302L, 1e-7L},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_REAL_NEAR(Evaluate(c.fn, c.x), c.want, c.tol);
  }
}

TEST_F(BesselIntegerOrderTest, OutOfDomainNamesTheFunction) {
  struct DomainCase {
    const char* name;
    Fn fn;
    Real x;
    const char* arg;
    // The help context expected along with the error, different for each function.
    int help;
  };
  // J0, J1, I0 and I1 accept negative arguments within their polynomial's interval, while Y and K
  // already fail at 0.
  const DomainCase cases[] = {
      {"J0 below -3", Fn::J0, -4.0L, "Bessel_J0", 94},
      {"Y0 at -1", Fn::Y0, -1.0L, "Bessel_Y0", 98},
      {"Y0 at 0", Fn::Y0, 0.0L, "Bessel_Y0", 98},
      {"J1 below -3", Fn::J1, -3.5L, "Bessel_J1", 95},
      {"Y1 at 0", Fn::Y1, 0.0L, "Bessel_Y1", 99},
      {"I0 below -3.75", Fn::I0, -3.8L, "Bessel_I0", 92},
      {"K0 negative", Fn::K0, -0.1L, "Bessel_K0", 96},
      {"I1 below -3.75", Fn::I1, -5.0L, "Bessel_I1", 93},
      {"K1 at 0", Fn::K1, 0.0L, "Bessel_K1", 97},
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that each row has to raise its own error and set its own help context.
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    EXPECT_EQ(Evaluate(c.fn, c.x), -1.0L);
    EXPECT_EQ(G().ErrorNo, kErrFunctionArgRange);
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
}

TEST_F(BesselIntegerOrderTest, LargeArgumentsOfIAndK) {
  EXPECT_EQ(BesselK0(20000.0L), 0.0L);
  EXPECT_EQ(BesselK1(10000.5L), 0.0L);
  EXPECT_EQ(G().ErrorNo, 0);
  // e^-x is taken as 0 beyond 10000, so I0 divides by zero there.
  EXPECT_EQ(BesselI0(10001.0L), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrDivideByZeroFault);
  // Cleared so that the second fault must come from BesselI1.
  G().ErrorNo = 0;
  EXPECT_EQ(BesselI1(12000.0L), 1.0L);
  EXPECT_EQ(G().ErrorNo, kErrDivideByZeroFault);
}

}  // namespace
}  // namespace kyv
