// WarningsCliTest.cpp - the warnings kyv-cli prints are the lines of the
// warnings list: one line per equation however often the solver evaluates
// it, a text listed once, and none from equations under $WARN OFF.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class WarningsCli : public CliDocumentFixture {};

std::vector<std::string> WarningLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Warning: ")) lines.push_back(line);
  }
  return lines;
}

// x^3 = 8 is solved by iteration, so its WARNING runs once per trial x;
// only the warning of the last evaluation, at x = 2, stays. a and b raise
// the same text: it is listed once. z's equation has warnings off.
TEST_F(WarningsCli, EachEquationKeepsItsLastWarning) {
  const CliResult r = Solve(
      "$WARN OFF\n"
      "z = WARNING('z is quiet', 1)\n"
      "$WARN ON\n"
      "x^3 = 8 + 0*WARNING('x is XXXF3', x)\n"
      "a = WARNING('Check the inlet', 1)\n"
      "b = WARNING('Check the inlet', 2)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(WarningLines(r.err),
            (std::vector<std::string>{"Warning: x is 2.000",
                                      "Warning: Check the inlet"}))
      << r.err;
}

}  // namespace
}  // namespace kyv
