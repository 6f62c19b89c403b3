// CliIntegralTest.cpp - kyv-cli integrating equations: INTEGRAL with a
// fixed and an automatic step, reversed limits, the Integral table read
// back with INTEGRALVALUE, and the errors and warnings a user meets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// Four significant digits are printed.
constexpr double kPrinted = 5e-4;

class CliIntegral : public CliDocumentFixture {};

TEST_F(CliIntegral, IntegratesToTheAnalyticValue) {
  struct Case {
    const char* name;
    const char* text;
    const char* variable;
    double want;
  };
  const Case kCases[] = {
      // integral of 2t from 0 to 1 = 1; the table row at t = 0.3 holds
      // 0.3^2 = 0.09.
      {"fixed step", "$INTEGRALTABLE t, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)\n",
       "y", 1.0},
      {"fixed step, a table row",
       "$INTEGRALTABLE t, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)\n"
       "z = INTEGRALVALUE(0.3, y)\n",
       "z", 0.09},
      // dy/dt = -y, y(0) = 1: y(2) = exp(-2).
      {"ODE, automatic step", "y0 = 1\ny = y0 + INTEGRAL(-y, t, 0, 2)\n", "y",
       std::exp(-2.0)},
      // Its table at the output interval 0.5, read back at t = 1: exp(-1).
      {"ODE, output interval",
       "$INTEGRALTABLE t:0.5, y\ny0 = 1\ny = y0 + INTEGRAL(-y, t, 0, 2)\n"
       "y1 = INTEGRALVALUE(1, y)\n",
       "y1", std::exp(-1.0)},
      // integral of 2t from 1 to 0 = -1.
      {"reversed limits", "y = INTEGRAL(2*t, t, 1, 0, 0.1)\n", "y", -1.0},
      // A subprogram's own table, made at its first call: y = a t^2 / 2
      // with a = 2 is 0.25 at t = 0.5.
      {"subprogram's table",
       "SUBPROGRAM sp(a : y, z)\n  $INTEGRALTABLE t, y\n"
       "  y = INTEGRAL(a*t, t, 0, 1, 0.1)\n  z = INTEGRALVALUE(0.5, y)\n"
       "END\nCALL sp(2 : w, q)\n",
       "q", 0.25},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    ASSERT_EQ(r.status, kSolved) << r.err;
    const auto values = SolutionValues(r.out);
    ASSERT_TRUE(values.count(c.variable)) << r.out;
    EXPECT_NEAR(values.at(c.variable), c.want, kPrinted * std::fabs(c.want))
        << r.out;
  }
}

// Beyond the end of the integration (t = 1) the value at the end, 1, is
// used with a warning.
TEST_F(CliIntegral, IntegralValueBeyondTheEndWarns) {
  const CliResult r = Solve(
      "$INTEGRALTABLE t, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)\n"
      "w = INTEGRALVALUE(1.5, y)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("w"), 1.0, kPrinted) << r.out;
  EXPECT_NE(r.err.find("The value of variable y is not determined for t = "
                       "1.5"),
            std::string::npos)
      << r.err;
}

// b is found together with y at every step (y = b^2, b = 2 - y), so the
// upper limit is not known when the integration starts. Two integrals
// share it: the check of the limits comes before their comparison.
TEST_F(CliIntegral, LimitSolvedWithTheIntegralIsRefused) {
  const CliResult r = Solve(
      "y = INTEGRAL(2*t, t, 0, b, 0.1)\nz = INTEGRAL(1, t, 0, b, 0.1)\n"
      "b = 2 - y\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 484: The limits provided to the Integral "
                       "command can not be undetermined variables"),
            std::string::npos)
      << r.err;
}

TEST_F(CliIntegral, TenthIntegralOfAnEquationIsRefused) {
  std::string text = "y = 0";
  for (int i = 0; i < 10; ++i) text += " + INTEGRAL(1, t, 0, 1)";
  const CliResult r = Solve(text + "\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("An equation can hold at most 9 INTEGRAL calls."),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
