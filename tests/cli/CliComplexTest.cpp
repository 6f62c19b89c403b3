// CliComplexTest.cpp - complex-number mode through kyv-cli: documents with
// $COMPLEX ON are compiled into real-part and imaginary-part equations and
// solved; each complex variable z is printed as z_i and z_r. Also the
// uncertainty functions outside an uncertainty analysis.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// The solver stops once the residuals are below its tolerance; a part that
// should be 0 is left below this.
constexpr double kSolvedToZero = 1e-8;
// Four significant digits are printed.
constexpr double kPrinted = 5e-4;

class CliComplex : public CliDocumentFixture {
 protected:
  CliResult Solve(const std::string& text) {
    return CliDocumentFixture::Solve("$COMPLEX ON i\n" + text);
  }

  // The value printed for `name` ("name=value" on a line of its own).
  static std::optional<double> Printed(const std::string& out,
                                       const std::string& name) {
    const std::string lines = "\n" + out;
    const std::string key = "\n" + name + "=";
    const std::size_t at = lines.find(key);
    if (at == std::string::npos) return std::nullopt;
    double value = 0;
    const char* first = lines.data() + at + key.size();
    const auto [end, ec] =
        std::from_chars(first, lines.data() + lines.size(), value);
    if (ec != std::errc()) return std::nullopt;
    return value;
  }
};

// (1 + 2i)(3 - i) = 5 + 5i and sqrt(-4) = 2i, by hand.
TEST_F(CliComplex, ArithmeticAndSquareRoot) {
  const CliResult r = Solve("z = (1+2*i)*(3-i)\nw = sqrt(-4)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "w_i=2\nw_r=0\nz_i=5\nz_r=5\n\n");
}

// z*(1 + i) = 2 gives z = 2/(1 + i) = 1 - i: a linear pair of equations.
TEST_F(CliComplex, ComplexUnknownOfALinearEquation) {
  const CliResult r = Solve("z*(1+i) = 2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "z_i=-1\nz_r=1\n\n");
}

// z^2 = -4 has the roots 2i and -2i; from the guess 1 + 1i, in the upper
// half-plane, Newton's method goes to 2i.
TEST_F(CliComplex, ComplexUnknownOfASquare) {
  const CliResult r = Solve("z^2 = -4\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto re = Printed(r.out, "z_r");
  const auto im = Printed(r.out, "z_i");
  ASSERT_TRUE(re && im) << r.out;
  EXPECT_LT(std::fabs(*re), kSolvedToZero);
  EXPECT_NEAR(*im, 2, kPrinted);
}

// A part alone on the left sets that part only: z = 2 + 3i, and
// z^2 = 4 - 9 + 12i.
TEST_F(CliComplex, PartsSetOnTheLeft) {
  const CliResult r = Solve("z_i = 3\nz_r = 2\nw = z*z\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "w_i=12\nw_r=-5\nz_i=3\nz_r=2\n\n");
}

// Degrees, the built-in unit setting. For 3 + 4i: |z| = 5, conjugate
// 3 - 4i; the angle atan2(4, 3) = 53.13 degrees (python3); CIS(30) =
// cos 30 + i sin 30; 5<30 is 5 CIS(30); IMAG leaves 4 as 0 + 4i.
TEST_F(CliComplex, ComplexBuiltins) {
  const CliResult r = Solve(
      "w = 3+4*i\nr = REAL(w)\nq = IMAG(w)\nm = MAGNITUDE(w)\n"
      "a = ANGLE(w)\nc = CONJ(w)\nu = CIS(30)\np = 5<30\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out,
            "a_i=0\na_r=53.13\nc_i=-4\nc_r=3\nm_i=0\nm_r=5\np_i=2.5\n"
            "p_r=4.33\nq_i=4\nq_r=0\nr_i=0\nr_r=3\nu_i=0.5\nu_r=0.866\n"
            "w_i=4\nw_r=3\n\n");
}

TEST_F(CliComplex, DivisionByZeroIsError4) {
  const CliResult r = Solve("z = 1/(0*i)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 4: Evaluation of this equation resulted in "
                       "division by zero.\n  line 2: z = 1/(0*i)\n"),
            std::string::npos)
      << r.err;
}

TEST_F(CliComplex, FunctionWithoutComplexFormIsError261) {
  const CliResult r = Solve("z = ARCTAN(1)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 261: ARCTAN is not implemented for complex "
                       "numbers.\n"),
            std::string::npos)
      << r.err;
}

// Series RLC circuit at 50 Hz: Z = R + i w L + 1/(i w C) and the current
// V/Z, checked against python3's cmath: Z = 10 - 0.41506i, the current
// 22.9604 + 0.95300i, |current| 22.9802 at 2.37677 degrees.
TEST_F(CliComplex, ImpedanceOfASeriesRlcCircuit) {
  const CliResult r = Solve(
      "R = 10\nL = 0.1\nC = 1e-4\nw = 2*pi*50\nV = 230\n"
      "Z = R + i*w*L + 1/(i*w*C)\nCur = V/Z\nm = MAGNITUDE(Cur)\n"
      "phi = ANGLEDEG(Cur)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  struct Part {
    const char* name;
    double want;
  };
  const Part parts[] = {{"Z_r", 10.0},      {"Z_i", -0.41506},
                        {"Cur_r", 22.9604}, {"Cur_i", 0.95300},
                        {"m_r", 22.9802},   {"phi_r", 2.37677}};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    const auto v = Printed(r.out, p.name);
    ASSERT_TRUE(v) << r.out;
    EXPECT_NEAR(*v, p.want, kPrinted * std::fabs(p.want));
  }
}

// A routine computes in real numbers; the output of its CALL is the real
// part: 3^2 = 9.
TEST_F(CliComplex, CallOutputsOfRoutinesAreReal) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"procedure", "PROCEDURE sq(a : x)\n  x := a^2\nEND\nCALL sq(3 : w)\n"},
      {"subprogram", "SUBPROGRAM sq(a : x)\n  x = a^2\nEND\nCALL sq(3 : w)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, "w_r=9\n\n");
  }
}

// t_r as integration variable: the integral of 2t from 0 to 1 is 1.
TEST_F(CliComplex, IntegratesOverARealPart) {
  const CliResult r = Solve("t_i = 0\ny_r = INTEGRAL(2*t_r, t_r, 0, 1, 0.1)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "t_i=0\nt_r=1\ny_r=1\n\n");
}

class CliComplexOff : public CliDocumentFixture {};

TEST_F(CliComplexOff, PartFunctionOutsideComplexModeIsError262) {
  const CliResult r = Solve("z = REAL(3)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 262: Real, imag, magnitude, and angle are only "
                       "available in complex number mode."),
            std::string::npos)
      << r.err;
}

class CliUncertainty : public CliDocumentFixture {};

// Solving is no uncertainty analysis: the function stops, naming itself.
TEST_F(CliUncertainty, FunctionsOutsideAnAnalysisAreError586) {
  const CliResult r = Solve("y = 2\nx = 2*y\nd = UNCERT.PERCENT(x, y)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 586: The Uncert.Percent function can only be "
                       "used in an uncertainty analysis.\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
