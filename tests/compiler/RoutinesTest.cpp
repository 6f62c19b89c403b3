// RoutinesTest.cpp - user FUNCTION and PROCEDURE routines compiled and
// solved as the Solve command does: their statements (IF blocks, REPEAT,
// GOTO), CALL, the result cache, $MaxCalls, array arguments, the label
// rules and their errors, and the IF rewriting into jumps and labels.
// Expected values are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SolveDocumentFixture.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Sums and products of a few small whole numbers are exact in Real.
constexpr Real kExact = 0.0L;
// CALL outputs are solved by Newton's method on output - p(inputs, k),
// whose derivative is taken by a finite difference: good to a few hundred
// units of Real's epsilon (1.1e-19) relative, far inside the stop criteria.
constexpr Real kNewton = 1e-12L;

class RoutinesTest : public SolveDocumentTest {
 protected:
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    if (n <= 0) return -12345.0L;
    return G().MainBlock->Variable[n - 1]->Value;
  }

  static FuncProcRec* Routine(const std::string& name) {
    const std::string upper = UpperAscii(name);
    for (std::int32_t n = 1; n <= G().NFuncProcs; ++n) {
      FuncProcRec* r = G().FuncProcTable[n].get();
      if (r && r->UCName == upper) return r;
    }
    return nullptr;
  }
};

struct ValueCase {
  const char* name;
  const char* document;
  const char* variable;
  Real want;
  Real tolerance = kExact;  // relative
};

// clang-format off
const ValueCase kValueCases[] = {
    // sign3 is 3 * sign(x): -3, 3 and 0 through nested IF blocks.
    {"if block negative",
     "FUNCTION sign3(x)\n  IF x>0 THEN\n    s := 1\n  ELSE\n"
     "    IF x<0 THEN s := -1 ELSE s := 0\n  ENDIF\n  sign3 := s * 3\nEND\n"
     "a = sign3(-2.5)\n", "a", -3},
    {"if block positive",
     "FUNCTION sign3(x)\n  IF x>0 THEN\n    s := 1\n  ELSE\n"
     "    IF x<0 THEN s := -1 ELSE s := 0\n  ENDIF\n  sign3 := s * 3\nEND\n"
     "a = sign3(4)\n", "a", 3},
    {"if block zero",
     "FUNCTION sign3(x)\n  IF x>0 THEN\n    s := 1\n  ELSE\n"
     "    IF x<0 THEN s := -1 ELSE s := 0\n  ENDIF\n  sign3 := s * 3\nEND\n"
     "a = sign3(0)\n", "a", 0},
    // 5! = 120 by REPEAT ... UNTIL.
    {"repeat until",
     "FUNCTION fact(n)\n  p := 1\n  i := 1\n  REPEAT\n    p := p * i\n"
     "    i := i + 1\n  UNTIL (i > n)\n  fact := p\nEND\nf = fact(5)\n",
     "f", 120},
    // 1 + 2 + ... + 10 = 55 by a backward GOTO.
    {"goto loop",
     "FUNCTION sumto(n)\n  s := 0\n  k := 0\n10: k := k + 1\n  s := s + k\n"
     "  IF k < n THEN GOTO 10\n  sumto := s\nEND\ns = sumto(10)\n",
     "s", 55},
    // RETURN leaves before the second assignment: 7.
    {"return",
     "FUNCTION r(x)\n  r := x + 4\n  IF x > 0 THEN RETURN\n  r := 0\nEND\n"
     "y = r(3)\n", "y", 7},
    // (a<b) AND (c<d) with 1<2 and 5<3 false: the ELSE value 20.
    {"and condition",
     "FUNCTION t(a, b, c, d)\n  IF (a<b) AND (c<d) THEN t := 10 ELSE t := 20\n"
     "END\ny = t(1, 2, 5, 3)\n", "y", 20},
    // The same with OR: 10.
    {"or condition",
     "FUNCTION t(a, b, c, d)\n  IF (a<b) OR (c<d) THEN t := 10 ELSE t := 20\n"
     "END\ny = t(1, 2, 5, 3)\n", "y", 10},
    // IF flag THEN tests flag = 1.
    {"bare condition",
     "FUNCTION t(flag)\n  t := 2\n  IF flag THEN t := 5\nEND\ny = t(1)\n",
     "y", 5},
    // An assignment stores its right side: 1e20 then 1 leaves 1, not the
    // 0 that 1e20 - (1e20 - 1) rounds to.
    {"assignment keeps small value",
     "FUNCTION t(x)\n  t := 1e20\n  t := x\nEND\ny = t(1)\n", "y", 1},
    // Three outputs of one CALL: 7+3, 7-3, 7*3.
    {"procedure first output",
     "PROCEDURE st(a, b : s, d, p)\n  s := a + b\n  d := a - b\n"
     "  p := a * b\nEND\nCALL st(7, 3 : x, y, z)\n", "x", 10, kNewton},
    {"procedure second output",
     "PROCEDURE st(a, b : s, d, p)\n  s := a + b\n  d := a - b\n"
     "  p := a * b\nEND\nCALL st(7, 3 : x, y, z)\n", "y", 4, kNewton},
    {"procedure third output",
     "PROCEDURE st(a, b : s, d, p)\n  s := a + b\n  d := a - b\n"
     "  p := a * b\nEND\nCALL st(7, 3 : x, y, z)\n", "z", 21, kNewton},
    // Array outputs: u[k] = k*a, v[k] = 10*k*a with a = 1. Passing two
    // elements of the three declared for u leaves v's elements in place:
    // s[1] is v[1] = 10, not u[3] = 3.
    {"array output as declared",
     "PROCEDURE q(a : u[1..3], v[1..3])\n  u[1] := a\n  u[2] := 2*a\n"
     "  u[3] := 3*a\n  v[1] := 10*a\n  v[2] := 20*a\n  v[3] := 30*a\nEND\n"
     "CALL q(1 : r[1..3], s[1..3])\n", "s[3]", 30, kNewton},
    {"array output shorter than declared",
     "PROCEDURE q(a : u[1..3], v[1..3])\n  u[1] := a\n  u[2] := 2*a\n"
     "  u[3] := 3*a\n  v[1] := 10*a\n  v[2] := 20*a\n  v[3] := 30*a\nEND\n"
     "CALL q(1 : r[1..2], s[1..2])\n", "s[1]", 10, kNewton},
    {"array output behind a short one",
     "PROCEDURE q(a : u[1..3], v[1..3])\n  u[1] := a\n  u[2] := 2*a\n"
     "  u[3] := 3*a\n  v[1] := 10*a\n  v[2] := 20*a\n  v[3] := 30*a\nEND\n"
     "CALL q(1 : r[1..2], s[1..2])\n", "s[2]", 20, kNewton},
    {"scalar output behind a short array",
     "PROCEDURE q(a : u[1..3], t)\n  u[1] := a\n  u[2] := 2*a\n"
     "  u[3] := 3*a\n  t := 7*a\nEND\n"
     "CALL q(2 : r[1..1], w)\n", "w", 14, kNewton},
    // A quoted text keeps its "..": it is no array range.
    {"quoted text with two dots",
     "PROCEDURE p(s$, a : y)\n  y := a\nEND\nCALL p('a..b', 2 : y)\n", "y",
     2, kNewton},
    // An array argument: 2 + 3 + 4.
    {"array argument",
     "FUNCTION total(v[1..3])\n  total := v[1] + v[2] + v[3]\nEND\n"
     "x[1] = 2\nx[2] = 3\nx[3] = 4\nt = total(x[1..3])\n", "t", 9},
    // A function that calls another: (2*3) + 1.
    {"nested call",
     "FUNCTION dbl(x)\n  dbl := 2 * x\nEND\nFUNCTION inc(x)\n"
     "  inc := dbl(x) + 1\nEND\ny = inc(3)\n", "y", 7},
};
// clang-format on

TEST_F(RoutinesTest, RoutinesReturnTheirValues) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    const Real got = Value(c.variable);
    EXPECT_LE(std::fabs(got - c.want), c.tolerance * std::fabs(c.want))
        << static_cast<double>(got) << " wanted "
        << static_cast<double>(c.want);
  }
}

struct ErrorCase {
  const char* name;
  const char* document;
  int error;
  const char* text;  // part of the reported message
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"label 30001 is not the user's",
     "FUNCTION q(x)\n30001: q := x\nEND\na = q(1)\n", 86, "from 1 to 30000"},
    {"goto 0", "FUNCTION q(x)\n  q := x\n  GOTO 0\nEND\na = q(1)\n", 87,
     "must follow the GOTO"},
    {"goto 40000", "FUNCTION q(x)\n  q := x\n  GOTO 40000\nEND\na = q(1)\n",
     87, "must follow the GOTO"},
    {"goto without label",
     "FUNCTION q(x)\n  q := x\n  GOTO 12\nEND\na = q(1)\n", 341,
     "label 12 was not found"},
    {"label twice",
     "FUNCTION q(x)\n5: q := x\n5: q := 2\n  IF x > 3 THEN GOTO 5\nEND\n"
     "a = q(1)\n", 92,
     "label 5"},
    {"endif missing",
     "FUNCTION q(x)\n  IF x>1 THEN\n  q := x\nEND\na = q(1)\n", 90,
     "ENDIF keywords are missing"},
    {"two else parts",
     "FUNCTION q(x)\n  IF x>1 THEN\n  q := 1\n  ELSE\n  q := 2\n  ELSE\n"
     "  q := 3\n  ENDIF\nEND\na = q(1)\n", 218, "improperly nested"},
    {"second head of one name",
     "FUNCTION q(x)\n  q := x\nEND\nFUNCTION q(y)\n  q := y\nEND\na = q(1)\n",
     819, "Function Q has been previously defined"},
    {"until without repeat",
     "FUNCTION q(x)\n  q := x\n  UNTIL (x > 1)\nEND\na = q(1)\n", 80,
     "REPEAT - UNTIL"},
    {"then missing", "FUNCTION q(x)\n  IF x>1 q := 1\n  q := 2\nEND\na = q(1)\n",
     91, "THEN keyword"},
    {"comparisons not grouped",
     "FUNCTION q(a, b)\n  q := 0\n  IF a<b AND b<a THEN q := 1\nEND\n"
     "y = q(1, 2)\n", 100, "Illegal character"},
    {"result never assigned", "FUNCTION q(x)\n  z := x\nEND\na = q(1)\n", 39,
     "must be assigned"},
    {"result not set on this path",
     "FUNCTION h(x)\n  IF x>0 THEN h := 1\nEND\na = h(-1)\n", 381,
     "did not assign"},
    {"array larger than declared",
     "FUNCTION total(v[1..3])\n  total := v[1] + v[2] + v[3]\nEND\n"
     "x[1] = 2\nx[2] = 3\nx[3] = 4\nx[4] = 5\nt = total(x[1..4])\n", 186,
     "Array v passed to FUNCTION total has 4 elements but only 3"},
    {"procedure head without colon",
     "PROCEDURE p(a, b)\n  b := a\nEND\nCALL p(1 : y)\n", 83, "colon"},
    {"call with wrong counts",
     "PROCEDURE p(a : b)\n  b := a\nEND\nCALL p(1, 2 : y)\n", 84,
     "does not match"},
    {"call of unknown procedure", "CALL nosuch(1 : y)\n", 15, "nosuch"},
    // The message keeps its blanks.
    {"call error",
     "FUNCTION chk(x)\n  IF x<0 THEN CALL ERROR('x must not be negative')\n"
     "  chk := SQRT(x)\nEND\ny = chk(-4)\n", 100, "x must not be negative"},
    {"call error outside routines", "CALL ERROR('no')\n", 171,
     "only within"},
    {"end outside a body", "x = 1\nEND\n", 35, "misplaced"},
    {"head after main equations",
     "x = 1\nFUNCTION q(x)\n  q := x\nEND\n", 36, "defined above"},
    {"function named like a built-in",
     "FUNCTION sin(x)\n  sin := x\nEND\n", 387, "KYV function"},
    {"repeated parameter",
     "FUNCTION q(a, a)\n  q := a\nEND\ny = q(1, 2)\n", 487, "more than once"},
    // One routine calls the other and back: the depth bound stops it
    // where the machine stack would have overflowed.
    {"mutual recursion",
     "FUNCTION f1(x)\n  f1 := g1(x) + 1\nEND\nFUNCTION g1(x)\n"
     "  g1 := f1(x) + 1\nEND\ny = g1(2)\n", kErrCallsTooDeep, "levels deep"},
};
// clang-format on

TEST_F(RoutinesTest, RuleBreachesGiveTheirErrors) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    EXPECT_EQ(ReportedError(), c.error) << G().LastErrorReport.Text;
    EXPECT_NE(G().LastErrorReport.Text.find(c.text), std::string::npos)
        << G().LastErrorReport.Text;
  }
}

// "=" for ":=" is refused while the preference does not allow it.
TEST_F(RoutinesTest, BareEqualSignFollowsThePreference) {
  G().FormatInfo.AllowEqual = false;
  Solve("FUNCTION q(x)\n  q = x + 1\nEND\na = q(1)\n");
  EXPECT_EQ(ReportedError(), 88);
  SetUp();
  G().FormatInfo.AllowEqual = true;
  Solve("FUNCTION q(x)\n  q = x + 1\nEND\na = q(1)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_EQ(Value("a"), 2);
}

// CALL with three outputs is three equations; the procedure's statements
// run for the first, the other two come from the cache.
TEST_F(RoutinesTest, ProcedureRunsOncePerCall) {
  Solve(
      "PROCEDURE st(a, b : s, d, p)\n  s := a + b\n  d := a - b\n"
      "  p := a * b\nEND\nCALL st(7, 3 : x, y, z)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  const FuncProcRec* st = Routine("st");
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->EvalCount, 1);
}

// Two calls with equal arguments run the statements once; a third with
// another argument runs them again.
TEST_F(RoutinesTest, EqualArgumentsComeFromTheCache) {
  Solve("FUNCTION sq(x)\n  sq := x*x\nEND\na = sq(3)\nb = sq(3)\nc = sq(4)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_EQ(Value("b"), 9);
  EXPECT_EQ(Value("c"), 16);
  EXPECT_EQ(Routine("sq")->EvalCount, 2);
}

// With $MaxCalls 3 the fourth call returns the third's value, 3*3, and
// one warning names the function.
TEST_F(RoutinesTest, MaxCallsReturnsPreviousValuesAndWarnsOnce) {
  Solve(
      "FUNCTION sq(x)\n$MaxCalls 3\n  sq := x*x\nEND\n"
      "a = sq(1)\nb = sq(2)\nc = sq(3)\nd = sq(4)\ne = sq(5)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_EQ(Value("c"), 9);
  EXPECT_EQ(Value("d"), 9);
  EXPECT_EQ(Value("e"), 9);
  const auto& warnings = G().WarningList;
  const auto named =
      std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("sq has been called more often") != std::string::npos;
      });
  EXPECT_EQ(named, 1);
}

// Two heads alike in their first 255 characters but with another last
// parameter: the second compile must not take the first record, whose
// parameter chain lacks the new name (the body would read an unset
// local).
TEST_F(RoutinesTest, HeadsAreComparedInFull) {
  std::string params;
  for (int k = 0; k < 30; ++k) params += "abcdefgh" + std::to_string(k) + ", ";
  ASSERT_GT(params.size(), 255u);
  const std::string call_args =
      "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
      "14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, "
      "25, 26, 27, 28, 29, 30, 42";
  const auto document = [&](const std::string& last) {
    return "FUNCTION f(" + params + last + ")\n  f := " + last +
           " * 2\nEND\n"
           "y = f(" +
           call_args + ")\n";
  };
  Solve(document("first"));
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  ASSERT_EQ(Value("y"), 84);
  Solve(document("other"));
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_EQ(Value("y"), 84);  // 42 * 2 through the renamed parameter
}

// The rewriting of a block IF: the negated condition jumping to 30003, the
// THEN statement, a jump to 30004, the label 30003, the ELSE statement and
// the label 30004; the GOTOs are bound to their labels at END.
TEST_F(RoutinesTest, IfBlockBecomesJumpsAndLabels) {
  G().EquationsText.Text =
      "FUNCTION q(x)\n  IF x>1 THEN\n  q := 1\n  ELSE\n  q := 2\n  ENDIF\n"
      "END\n";
  CompileEquations(false, false);
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  const FuncProcRec* q = Routine("q");
  ASSERT_NE(q, nullptr);
  std::vector<const EquationRec*> chain;
  for (const EquationRec* e = q->FirstEqnHndl; e && chain.size() < 20;
       e = e->NextEqn)
    chain.push_back(e);
  // condition, GOTO 30003 (its THEN), q:=1, GOTO 30004, 30003:, q:=2,
  // 30004:, 99999:
  ASSERT_GE(chain.size(), 3u);
  const EquationRec& condition = *chain[0];
  ASSERT_TRUE(condition.TestHndl);
  const EquationRec* jump = condition.TestHndl->ThenEqnHndl;
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->PolArray, (std::vector<std::int32_t>{kTokGoto, 30003}));
  ASSERT_NE(jump->GoToHndl, nullptr);
  EXPECT_EQ(jump->GoToHndl->EqnLabel, 30003);
  EXPECT_EQ(jump->GoToHndl->NextEqn->PEqn, "q:=2");
  EXPECT_EQ(condition.TestHndl->ElseEqnHndl->PEqn, "q:=1");
  const EquationRec* to_end = condition.TestHndl->ElseEqnHndl->NextEqn;
  ASSERT_NE(to_end, nullptr);
  EXPECT_EQ(to_end->PolArray, (std::vector<std::int32_t>{kTokGoto, 30004}));
  ASSERT_NE(to_end->GoToHndl, nullptr);
  EXPECT_EQ(to_end->GoToHndl->EqnLabel, 30004);
}

// IF ... THEN ... ELSE in the main program is no statement of equations.
TEST_F(RoutinesTest, IfStatementOutsideRoutinesIsRefused) {
  Solve("x = 3\nIF x>1 THEN y=2 ELSE y=3\n");
  EXPECT_EQ(ReportedError(), kErrIfOutsideRoutine);
}

}  // namespace
}  // namespace kyv
