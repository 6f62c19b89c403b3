// DuplicateCliTest.cpp - DUPLICATE loops, SUM expansions and the $DOLAST
// section through kyv-cli: values worked out by hand, the errors a user
// meets, and a stop request during a long expansion.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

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
      {"sum of more terms than the limit", "y = SUM(k, k=0, 100000)\n",
       "Error 1320: The SUM function would be expanded into more than "
       "100000 terms.",
       "line 1: y = SUM(k, k=0, 100000)"},
      {"loop of more statements than the limit",
       "DUPLICATE i=1,100001\n  x + y = i\nEND\n",
       "Error 1320: The DUPLICATE loop would be expanded into more than "
       "100000 statements.",
       "line 1: DUPLICATE i=1,100001"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
  }
}

// Two megabytes of statement separators, then 2,000 rounds of a SUM of
// 100,000 terms: many minutes of expanding. The interrupt comes while the
// separators are read, which once took a time growing with the square of
// their number and asked for no stop (some minutes here); or later, in
// the expansion, which asks at every term. Either way the run ends with
// "interrupted" well before the work is done.
TEST_F(DuplicateCli, StopRequestEndsALongExpansion) {
  WriteBytes(Document(), std::string(2000000, ';') +
                             "\nDUPLICATE i=1,2000\n"
                             "  s[i] = SUM(k*i, k=1,100000)\nEND\n");
  const pid_t pid = StartKyvCli({Document().string()}, Dir());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilCatching(pid, SIGINT));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  const CliResult r = FinishKyvCli(pid, Dir());
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kyv-cli: interrupted\n");
}

}  // namespace
}  // namespace kyv
