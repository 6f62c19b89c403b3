// ModulesCliTest.cpp - SUBPROGRAM and MODULE blocks and $COMMON through
// kyv-cli: values worked out by hand, the errors of their rules, and a
// subprogram that calls itself, which must end in an error rather than a
// crash.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class ModulesCli : public CliDocumentFixture {};

// sqrt(9) = 3 from a subprogram; a + sqrt(a) = 12 gives a = 9, x = 3 with
// the subprogram solved inside the main program's Newton steps; the module
// halves 10 and then 5.
TEST_F(ModulesCli, BlocksReturnHandCalculatedValues) {
  CliResult r = Solve(
      "SUBPROGRAM sq(a : x)\n  x^2 = a\nEND\nCALL sq(9 : y)\n"
      "CALL sq(a : x)\na + x = 12\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=9\nx=3\ny=3\n\n");
  r = Solve(
      "MODULE half(a : b)\n  b = a / 2\nEND\n"
      "CALL half(10 : p)\nCALL half(p : q)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("p=5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("q=2.5\n"), std::string::npos) << r.out;
}

// $COMMON links: k * a = 3 * 2 in a subprogram, K[1] * x + K[2] = 2 * 3 + 5
// in a function.
TEST_F(ModulesCli, CommonLinksReachTheMainProgram) {
  const CliResult r = Solve(
      "SUBPROGRAM sc(a : x)\n  $COMMON k\n  x = k * a\nEND\n"
      "FUNCTION f(x)\n  $COMMON K[1..2]\n  f := K[1] * x + K[2]\nEND\n"
      "k = 3\nK[1] = 2\nK[2] = 5\nCALL sc(2 : y)\nz = f(3)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("y=6\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("z=11\n"), std::string::npos) << r.out;
}

struct ErrorCase {
  const char* name;
  const char* text;
  const char* error;  // the error line kyv-cli prints, up to the message
};

TEST_F(ModulesCli, RuleBreachesGiveTheirErrors) {
  const ErrorCase cases[] = {
      {"module called from a function",
       "MODULE half(a : b)\n  b = a / 2\nEND\n"
       "FUNCTION f(x)\n  CALL half(x : y)\n  f := y\nEND\nz = f(4)\n",
       "Error 249: "},
      {"common assigned in a function",
       "FUNCTION f(x)\n  $COMMON c\n  c := x\n  f := c\nEND\nc = 1\n"
       "y = f(2)\n",
       "Error 340: "},
      {"common after an equation",
       "MODULE mc(a : x)\n  x = a\n  $COMMON k\nEND\nk = 4\n"
       "CALL mc(1 : y)\n",
       "Error 252: "},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// A subprogram that calls itself through its own name has no end: the run
// stops with the depth error, and the program is not killed by a signal.
TEST_F(ModulesCli, SelfCallingSubprogramEndsInAnError) {
  const CliResult r =
      Solve("SUBPROGRAM r(a : b)\n  b = r(a, 1) + 1\nEND\nCALL r(1 : y)\n");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1225: "), std::string::npos) << r.err;
}

// Modules 18 deep, each calling the one below twice (m_k(x) = x + 2^k):
// one evaluation would solve the innermost module 2^18 times, and each
// further level doubles that. The run ends with the error of the budget.
TEST_F(ModulesCli, NestThatDoublesPerLevelEndsInAnError) {
  constexpr int kDepth = 18;
  std::string text = "MODULE m0(x : y)\n  y = x + 1\nEND\n";
  for (int k = 1; k <= kDepth; ++k) {
    const std::string below = "m" + std::to_string(k - 1);
    text += "MODULE m" + std::to_string(k) + "(x : y)\n  CALL " + below +
            "(x : a)\n  CALL " + below + "(a : y)\nEND\n";
  }
  text += "CALL m" + std::to_string(kDepth) + "(1 : z)\n";
  const CliResult r = Solve(text);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1321: Subprograms and modules that call one "
                       "another needed more than 100000 solutions"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
