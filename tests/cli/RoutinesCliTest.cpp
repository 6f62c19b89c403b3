// RoutinesCliTest.cpp - user FUNCTION and PROCEDURE routines through
// kyv-cli: values worked out by hand, the errors of the label rules, the
// $MaxCalls warning, array arguments, and recursion that must end in an
// error rather than a crash.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class RoutinesCli : public CliDocumentFixture {};

// sign3(-2.5) = -3 through nested IF blocks, 5! = 120 by REPEAT-UNTIL,
// 1 + ... + 10 = 55 by GOTO, and CALL st(7, 3) gives 7+3, 7-3, 7*3.
TEST_F(RoutinesCli, RoutinesReturnHandCalculatedValues) {
  const CliResult r = Solve(
      "FUNCTION sign3(x)\n"
      "  IF x>0 THEN\n    s := 1\n  ELSE\n"
      "    IF x<0 THEN s := -1 ELSE s := 0\n  ENDIF\n"
      "  sign3 := s * 3\nEND\n"
      "FUNCTION fact(n)\n  p := 1\n  i := 1\n  REPEAT\n    p := p * i\n"
      "    i := i + 1\n  UNTIL (i > n)\n  fact := p\nEND\n"
      "FUNCTION sumto(n)\n  s := 0\n  k := 0\n10: k := k + 1\n  s := s + k\n"
      "  IF k < n THEN GOTO 10\n  sumto := s\nEND\n"
      "PROCEDURE st(a, b : sm, df, pr)\n  sm := a + b\n  df := a - b\n"
      "  pr := a * b\nEND\n"
      "a = sign3(-2.5)\nf = fact(5)\ns = sumto(10)\n"
      "CALL st(7, 3 : x, y, z)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=-3\nf=120\ns=55\nx=10\ny=4\nz=21\n\n");
}

// Two functions that call each other have no end: the run stops with the
// depth error at the calling equation, and the program is not killed by
// a signal.
TEST_F(RoutinesCli, RecursionEndsInAnError) {
  const CliResult r = Solve(
      "FUNCTION f1(x)\n  f1 := g1(x) + 1\nEND\n"
      "FUNCTION g1(x)\n  g1 := f1(x) + 1\nEND\ny = g1(2)\n");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1225: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 7: y = g1(2)"), std::string::npos) << r.err;
}

struct LabelCase {
  const char* name;
  const char* text;
  const char* error;  // the error line kyv-cli prints, up to the message
  const char* line;   // and the line it names
};

TEST_F(RoutinesCli, LabelRulesGiveTheirErrors) {
  const LabelCase cases[] = {
      {"user label above 30000",
       "FUNCTION q(x)\n30001: q := x\nEND\na = q(1)\n",
       "Error 86: ", "line 2: 30001: q := x"},
      {"goto 0", "FUNCTION q(x)\n  q := x\n  GOTO 0\nEND\na = q(1)\n",
       "Error 87: ", "line 3:   GOTO 0"},
      {"goto 40000", "FUNCTION q(x)\n  q := x\n  GOTO 40000\nEND\na = q(1)\n",
       "Error 87: ", "line 3:   GOTO 40000"},
      {"endif missing",
       "FUNCTION q(x)\n  IF x>1 THEN\n  q := x\nEND\na = q(1)\n",
       "Error 90: ", "line 4: END"},
      {"second head",
       "FUNCTION q(x)\n  q := x\nEND\nFUNCTION q(y)\n  q := y\n"
       "END\na = q(1)\n",
       "Error 819: Function Q has been previously defined.",
       "line 4: FUNCTION q(y)"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
  }
}

// With $MaxCalls 3, sq(4) and sq(5) return sq(3) = 9 and one warning
// names the function.
TEST_F(RoutinesCli, MaxCallsWarnsAndKeepsTheLastValue) {
  const CliResult r = Solve(
      "FUNCTION sq(x)\n$MaxCalls 3\n  sq := x*x\nEND\n"
      "a = sq(1)\nb = sq(2)\nc = sq(3)\nd = sq(4)\ne = sq(5)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=1\nb=4\nc=9\nd=9\ne=9\n\n");
  EXPECT_NE(r.err.find("Warning: sq has been called more often"),
            std::string::npos)
      << r.err;
}

// total(x[1..3]) = 2 + 3 + 4; four elements for three declared is an
// error naming both counts.
TEST_F(RoutinesCli, ArrayArgumentsAndTheirSize) {
  const std::string head =
      "FUNCTION total(v[1..3])\n  total := v[1] + v[2] + v[3]\nEND\n"
      "x[1] = 2\nx[2] = 3\nx[3] = 4\nx[4] = 5\n";
  CliResult r = Solve(head + "t = total(x[1..3])\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out.substr(0, 4), "t=9\n");
  r = Solve(head + "t = total(x[1..4])\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 186: Array v passed to FUNCTION total has 4 "
                       "elements but only 3 are declared."),
            std::string::npos)
      << r.err;
}

// u[k] = k, v[k] = 10k: two of u's three elements, then v's first two.
TEST_F(RoutinesCli, ShortArrayOutputKeepsTheNextOutputInPlace) {
  const CliResult r = Solve(
      "PROCEDURE q(a : u[1..3], v[1..3])\n  u[1] := a\n  u[2] := 2*a\n"
      "  u[3] := 3*a\n  v[1] := 10*a\n  v[2] := 20*a\n  v[3] := 30*a\n"
      "END\nCALL q(1 : r[1..2], s[1..2])\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "r[1]=1\nr[2]=2\ns[1]=10\ns[2]=20\n\n");
}

// A one-line IF-THEN-ELSE is a statement of routines only: in a function
// it picks the ELSE value for x = 1; among the equations it is refused.
TEST_F(RoutinesCli, OneLineIfInRoutinesAndInEquations) {
  CliResult r = Solve(
      "FUNCTION pick(x)\n  IF x>1 THEN pick := 2 ELSE pick := 3\nEND\n"
      "y = pick(1)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "y=3\n\n");
  r = Solve("x = 3\nIF x>1 THEN y=2 ELSE y=3\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 244: "), std::string::npos) << r.err;
}

// A routine that jumps to itself for ever still takes the user's stop:
// the interrupt ends the run, which the jumps alone never polled for.
TEST_F(RoutinesCli, EndlessJumpLoopCanBeInterrupted) {
  const fs::path file = Dir() / "spin.txt";
  WriteBytes(file,
             "FUNCTION spin(x)\n  spin := x\n10: GOTO 10\nEND\n"
             "y = spin(1)\n");
  const pid_t pid = StartKyvCli({file.string()}, Dir());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilCatching(pid, SIGINT));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  const CliResult r = FinishKyvCli(pid, Dir());
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "kyv-cli: interrupted\n");
}

// A function whose branch leaves the result unset: error 381 naming it.
TEST_F(RoutinesCli, UnassignedResultIsAnError) {
  const CliResult r =
      Solve("FUNCTION h(x)\n  IF x>0 THEN h := 1\nEND\na = h(-1)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 381: Function h did not assign a value"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
