// CliOneUnknownTest.cpp - kyv-cli on equations with a single unknown: the
// guess and limits of $VARINFO wherever it stands, a root far below 1, a
// solution that its limits hold, which names the variable, and one
// without a root.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliOneUnknown : public CliDocumentFixture {};

// Four significant digits are printed.
constexpr double kPrinted = 5e-4;

// The van der Waals volume of CO2 at 5 MPa and 280 K:
// 5e6 = 8.314*280/(v - 4.267e-5) - 0.3640/v^2, a cubic in v [m3/mol] with
// the roots 8.2305e-5, 1.2571e-4 and 3.0024e-4 (mpmath.polyroots). The
// default guess may lead to any of them, but never to error 54 with no
// variable at a limit.
constexpr const char* kVanDerWaals =
    "P = 5e6\nP = 8.314*280/(v - 4.267e-5) - 0.3640/v^2\n";

TEST_F(CliOneUnknown, SmallRootIsSolved) {
  const CliResult r = Solve(kVanDerWaals);
  ASSERT_EQ(r.status, kSolved) << r.err;
  const double v = SolutionValues(r.out).at("v");
  bool near_root = false;
  for (const double root : {8.2305e-5, 1.2571e-4, 3.0024e-4})
    near_root = near_root || std::fabs(v - root) <= kPrinted * root;
  EXPECT_TRUE(near_root) << r.out;
}

// Each equation has one unknown, which the compile solves at once, and a
// $VARINFO before or after it whose guess and limits pick the root:
// x^2 = 4 in [-10, 0] gives -2; the van der Waals volume above in
// [5e-5, 1e-4] m3/mol, and in cm3/mol above 200, gives the smallest and
// the largest root (mpmath.polyroots: 8.23049e-5 m3/mol, 300.243 cm3/mol);
// Colebrook's friction factor for Re = 1e5 and relative roughness 1e-4,
// which from the default guess 1 fails (square root of a negative
// number), is 0.0185139 (fixed-point iteration in mpmath, 30 digits).
TEST_F(CliOneUnknown, VarInfoHoldsForTheSolveWhileCompiling) {
  const std::string x_info = "$VARINFO x GUESS=-3 LOWER=-10 UPPER=0\n";
  const std::string colebrook =
      "Re = 1e5\neps = 1e-4\n"
      "1/sqrt(f) = -2*log10(eps/3.7 + 2.51/(Re*sqrt(f)))\n";
  const std::string f_info = "$VARINFO f GUESS=0.02 LOWER=0.001\n";
  struct Case {
    const char* name;
    std::string text;
    const char* variable;
    double want;
  };
  const Case cases[] = {
      {"x^2 = 4, entry before", x_info + "x^2 = 4\n", "x", -2.0},
      {"x^2 = 4, entry after", "x^2 = 4\n" + x_info, "x", -2.0},
      {"van der Waals in m3/mol",
       std::string(kVanDerWaals) + "$VARINFO v GUESS=9e-5 LOWER=5e-5 "
                                   "UPPER=1e-4\n",
       "v", 8.23049e-5},
      {"van der Waals in cm3/mol",
       "P = 5e6\nP = 8.314*280/((v - 42.67)*1e-6) - 0.3640/(v*1e-6)^2\n"
       "$VARINFO v LOWER=200\n",
       "v", 300.243},
      {"Colebrook, entry before", f_info + colebrook, "f", 0.0185139},
      {"Colebrook, entry after", colebrook + f_info, "f", 0.0185139},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    ASSERT_EQ(r.status, kSolved) << r.err;
    EXPECT_NEAR(SolutionValues(r.out).at(c.variable), c.want,
                kPrinted * std::fabs(c.want))
        << r.out;
  }
}

// A root beyond a limit, or a value set beyond one, is no solution: error
// 54 names the variable where its limit holds it (x^2 = 4 has no root
// above 3) or where it was left (x = 5 below its lower limit 10).
TEST_F(CliOneUnknown, ConstrainedSolutionNamesTheVariable) {
  struct Case {
    const char* text;
    const char* variable_line;
  };
  const Case cases[] = {
      {"x^2 = 4\n$VARINFO x LOWER=3\n", "\n    x=3 (lower limit 3)\n"},
      {"x = 5\n$VARINFO x LOWER=10\n", "\n    x=5 (below lower limit 10)\n"},
      {"x = -1\n$VARINFO x GUESS=-5 LOWER=-10 UPPER=-2\n",
       "\n    x=-1 (above upper limit -2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    const std::size_t at = r.err.find("Error 54: ");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_NE(
        r.err.find("\n  Variables at a limit:" + std::string(c.variable_line),
                   at),
        std::string::npos)
        << r.err;
  }
}

// x - 5 + 0.1 sign(x - 5) = 0 jumps across zero at x = 5 and has no root;
// nothing holds x there, so it is no constrained solution (which would
// name no variable) but error 23 naming x.
TEST_F(CliOneUnknown, NoRootWithoutALimitIsNoConstrainedSolution) {
  const CliResult r = Solve("x - 5 + 0.1*sign(x - 5) = 0\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err.find("Error 54"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Error 23: Convergence not obtained in attempting the "
                       "solution of this equation.  Try changing the guess "
                       "value and/or limits for variable x."),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
