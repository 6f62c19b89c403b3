// CliSolverTest.cpp - kyv-cli solving systems that need the solver's
// harder paths: a Jacobian singular at the default guesses, an equation
// written with either side first, a system without a real solution, an
// inconsistent one and ill-conditioned ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliSolver : public CliDocumentFixture {};

// Every one of these has a Jacobian that is singular at the default
// guesses (all 1). Roots by hand: x + y = 7, x y = 12 gives {3, 4};
// x + y = 3, x y = 2 gives {1, 2}; a b c = 6, a + b + c = 6,
// a^2 + b^2 + c^2 = 14 gives {1, 2, 3}; x = y + 1, y^2 = x^2 + 1 gives
// y^2 = (y + 1)^2 + 1, so y = -1 and x = 0. Values are compared sorted.
TEST_F(CliSolver, SolvesSystemsSingularAtTheDefaultGuesses) {
  struct Case {
    const char* text;
    std::vector<double> sorted_roots;
  };
  const Case kCases[] = {
      {"x+y=7\nx*y=12\n", {3, 4}},
      {"x+y=3\nx*y=2\n", {1, 2}},
      {"a*b*c=6\na+b+c=6\na^2+b^2+c^2=14\n", {1, 2, 3}},
      {"x=y+1\ny^2=x^2+1\n", {-1, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const CliResult r = Solve(c.text);
    ASSERT_EQ(r.status, kSolved) << r.err;
    std::vector<double> values;
    for (const auto& [name, value] : SolutionValues(r.out))
      values.push_back(value);
    std::sort(values.begin(), values.end());
    ASSERT_EQ(values.size(), c.sorted_roots.size()) << r.out;
    // Four significant digits are printed; a root of 0 prints as a
    // residue of the iteration below 1e-6.
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.sorted_roots[i], 1e-3) << r.out;
  }
}

// The side an expression stands on must not decide whether it is solved.
// 1/(x-1) = 2 gives x = 1.5 (a pole at the guess 1); x^2 - 1e8 x + 1 = 0
// has the small root 2 / (1e8 + sqrt(1e16 - 4)), 1.000E-08 to the four
// digits printed.
TEST_F(CliSolver, EitherSideFirstGivesTheSameRoot) {
  struct Case {
    const char* text;
    const char* solution;
  };
  const Case kCases[] = {
      {"1/(x-1) = 2\n", "x=1.5\n\n"},
      {"2 = 1/(x-1)\n", "x=1.5\n\n"},
      {"x^2 - 1e8*x + 1 = 0\n", "x=1.000E-08\n\n"},
      {"0 = x^2 - 1e8*x + 1\n", "x=1.000E-08\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, c.solution);
  }
}

// x[i]^2 + x[i+1]^2 = -1 - i/1000 around a cycle has no real solution:
// the solve runs to the iteration limit and reports error 57.
TEST_F(CliSolver, NoRealSolutionReportsNoConvergence) {
  constexpr int kN = 31;
  std::string text;
  for (int i = 1; i <= kN; ++i) {
    const int j = i < kN ? i + 1 : 1;
    text += "x[" + std::to_string(i) + "]^2 + x[" + std::to_string(j) +
            "]^2 = -1 - " + std::to_string(i) + "/1000\n";
  }
  const CliResult r = Solve(text);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("The problem failed to converge after 250 iterations "
                       "while solving equations in Block 1."),
            std::string::npos)
      << r.err;
  // The values it stopped at, each marked.
  EXPECT_EQ(SolutionValues(r.out).size(), static_cast<std::size_t>(kN))
      << r.out;
  std::size_t lines = 0;
  for (std::size_t at = 0;
       (at = r.out.find(" (not solved)\n", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(kN)) << r.out;
}

// c + d = 3, c - d = 1 (c = 2, d = 1 by hand) are solved first; then
// x^2 + y = -c with y = exp(x) has no real solution (x^2 + exp(x) > 0).
// The calculation fails, and the values it stopped at are printed as the
// solution would be, each of the unsolved block marked: in the list, in
// the copy text of /SOLVE and in the output file.
TEST_F(CliSolver, ValuesOfAnUnsolvedBlockAreMarked) {
  const char* text = "c + d = 3\nc - d = 1\nx^2 + y = -c\ny = exp(x)\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* head;  // the lines of c and d
    const char* mark;  // ends the lines of x and y
  };
  const Case kCases[] = {
      {"list", {}, "c=2\nd=1\nx=", " (not solved)\n"},
      {"/SOLVE",
       {"/SOLVE"},
       "Variables in Main\r\nc=2 \r\nd=1 \r\nx=",
       " (not solved)\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(text, c.args);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find("Error 57: "), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.starts_with(c.head)) << r.out;
    const std::size_t x_end = r.out.find(c.mark);
    ASSERT_NE(x_end, std::string::npos) << r.out;
    const std::size_t y = r.out.find("y=", x_end);
    ASSERT_NE(y, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.mark, y), std::string::npos) << r.out;
  }
  const std::filesystem::path out = Dir() / "out.txt";
  const CliResult r = Solve(text, {"-o", out.string()});
  EXPECT_EQ(r.status, kFailed);
  const std::string written = FileBytes(out);
  EXPECT_TRUE(written.starts_with("c=2\nd=1\nx=")) << written;
  EXPECT_NE(written.find(" (not solved)\ny="), std::string::npos) << written;
}

// x = y and y = x + 1 contradict each other (their difference reads
// 0 = 1): no calculation of them may end as a solution, whatever the
// values it reaches.
TEST_F(CliSolver, InconsistentPairIsError19) {
  const CliResult r = Solve("x = y\ny = x + 1\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 19: An inconsistency has been encountered in "
                       "Block 1. Possible causes are improper problem "
                       "formulation or inappropriate guess values and/or "
                       "limits.\n  Equations of block 1 and their "
                       "residuals:\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Calculations Completed"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.starts_with("x=")) << r.out;
  EXPECT_TRUE(r.out.ends_with(" (not solved)\n\n")) << r.out;
}

// x + y = 3, x + (1 + 1e-14) y = 3 + 2e-14 (x = 1, y = 2) and the 12 x 12
// Hilbert system sum_j x[j] / (i + j - 1) = sum_j j / (i + j - 1)
// (x[j] = j) have the condition numbers 4e14 and 4.1e16 (1-norm; by hand
// and by mpmath), above the default limit 1e12: the values stand, and
// message 53 names the block. P - 1e13 V = 1e5, P + 1e13 V = 3e5
// (P = 2e5, V = 1e-8 by hand) is ill-conditioned only through its units:
// no warning.
TEST_F(CliSolver, IllConditionedBlocksWarn) {
  struct Case {
    const char* name;
    const char* text;
    bool warns;
  };
  const Case kCases[] = {
      {"nearly singular pair", "x + y = 3\nx + (1+1e-14)*y = 3 + 2e-14\n",
       true},
      {"Hilbert 12",
       "DUPLICATE i=1,12\n"
       "  SUM(x[j]/(i+j-1), j=1,12) = SUM(j/(i+j-1), j=1,12)\n"
       "END\n",
       true},
      {"scaled by units", "P - 1e13*V = 1e5\nP + 1e13*V = 3e5\n", false},
  };
  const std::string head =
      "Warning: The equations in block 1 appear to be ill-conditioned "
      "(condition number=";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    ASSERT_EQ(r.status, kSolved) << r.err;
    const std::size_t at = r.err.find(head);
    if (!c.warns) {
      EXPECT_EQ(at, std::string::npos) << r.err;
      const auto values = SolutionValues(r.out);
      EXPECT_NEAR(values.at("P") / 2e5, 1.0, 1e-3) << r.out;
      EXPECT_NEAR(values.at("V") / 1e-8, 1.0, 1e-3) << r.out;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_GT(std::stod(r.err.substr(at + head.size())), 1e12) << r.err;
    EXPECT_NE(r.err.find("Calculations Completed"), std::string::npos);
  }
}

}  // namespace
}  // namespace kyv
