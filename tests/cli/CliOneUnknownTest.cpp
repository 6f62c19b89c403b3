// CliOneUnknownTest.cpp - kyv-cli on equations with a single unknown: a
// root far below 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace {

class CliOneUnknown : public CliDocumentFixture {};

// Four significant digits are printed.
constexpr double kPrinted = 5e-4;

// The van der Waals volume of CO2 at 5 MPa and 280 K:
// 5e6 = 8.314*280/(v - 4.267e-5) - 0.3640/v^2, a cubic in v [m3/mol] with
// the roots 8.2305e-5, 1.2571e-4 and 3.0024e-4 (mpmath.polyroots). The
// default guess may lead to any of them, but never to error 54 with no
// variable at a limit.
TEST_F(CliOneUnknown, SmallRootIsSolved) {
  const CliResult r =
      Solve("P = 5e6\nP = 8.314*280/(v - 4.267e-5) - 0.3640/v^2\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  const double v = SolutionValues(r.out).at("v");
  bool near_root = false;
  for (const double root : {8.2305e-5, 1.2571e-4, 3.0024e-4})
    near_root = near_root || std::fabs(v - root) <= kPrinted * root;
  EXPECT_TRUE(near_root) << r.out;
}

}  // namespace
}  // namespace kyv
