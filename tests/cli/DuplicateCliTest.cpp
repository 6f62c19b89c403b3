// DuplicateCliTest.cpp - DUPLICATE loops and the $DOLAST section through
// kyv-cli: values worked out by hand, and the errors a user meets.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class DuplicateCli : public CliDocumentFixture {};

// x[i] = i^2 for i = 1..4 unrolled, their sum 1 + 4 + 9 + 16 = 30, and
// the same sum by a loop inside a function.
TEST_F(DuplicateCli, UnrolledAndRoutineLoopsAgree) {
  const CliResult r = Solve(
      "FUNCTION sumsq(n)\n  s := 0\n  DUPLICATE k=1,n\n    s := s + k^2\n"
      "  END\n  sumsq := s\nEND\n"
      "DUPLICATE i=1,4\n  x[i] = i^2\nEND\n"
      "t = x[1] + x[2] + x[3] + x[4]\nu = sumsq(4)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "t=30\nu=30\nx[1]=1\nx[2]=4\nx[3]=9\nx[4]=16\n\n");
}

// x + y = 10, x - y = 2: x = 6, y = 4; the do-last product is 24.
TEST_F(DuplicateCli, DoLastUsesTheSolution) {
  const CliResult r =
      Solve("x + y = 10\n$DOLAST\nw = x*y\n$ENDDOLAST\nx - y = 2\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "w=24\nx=6\ny=4\n\n");
}

struct ErrorCase {
  const char* name;
  const char* text;
  const char* error;  // the error line kyv-cli prints, up to the message
  const char* line;   // and the line it names ("" when none)
};

TEST_F(DuplicateCli, MistakesGiveTheirErrors) {
  const ErrorCase cases[] = {
      {"loop without end", "DUPLICATE i=1,3\n  x[i] = i\n", "Error 222: ", ""},
      {"two nested loops in one",
       "DUPLICATE i=1,2\n  DUPLICATE j=1,2\n    a[i,j] = 1\n  END\n"
       "  DUPLICATE k=1,2\n    b[i,k] = 1\n  END\nEND\n",
       "Error 219: ", "line 5:   DUPLICATE k=1,2"},
      {"bad limit", "DUPLICATE i=1,q\n  x[i] = i\nEND\n",
       "Error 227: ", "line 1: DUPLICATE i=1,q"},
      {"error in a do-last statement",
       "x = 2\n$DOLAST\nw = x + 1\nv = x*(3\n$ENDDOLAST\n",
       "Error 1: ", "line 4: v = x*(3"},
      {"do-last without its end", "x = 2\n$DOLAST\nw = x + 1\n",
       "Error 701: Missing $ENDDOLAST directive.", ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kyv
