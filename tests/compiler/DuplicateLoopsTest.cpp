// DuplicateLoopsTest.cpp - DUPLICATE loops compiled and solved as the
// Solve command does: unrolled in the main program (nested, with limits
// known while compiling), compiled to labels and jumps inside FUNCTION and
// PROCEDURE bodies, and the errors of their rules. Expected values are
// worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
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
#include "platform/Clock.h"
#include "platform/FixedText.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

// Sums and products of small whole numbers are exact in Real.
constexpr Real kExact = 0.0L;
// i^k goes through exp and log: a few units of Real's epsilon (1.1e-19)
// relative.
constexpr Real kPower = 1e-17L;
// CALL outputs are solved by Newton's method on output - p(inputs, k) with
// a finite-difference derivative: far inside the stop criteria.
constexpr Real kNewton = 1e-12L;
// A value that no case expects: a variable that was never made.
constexpr Real kMissing = -12345.0L;

class DuplicateLoopsTest : public SolveDocumentTest {
 protected:
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    if (n <= 0) return kMissing;
    const VariableRec& v = *G().MainBlock->Variable[n - 1];
    return v.InUse != 0 ? v.Value : kMissing;
  }

  static const FuncProcRec* Routine(const std::string& name) {
    const std::string upper = UpperAscii(name);
    for (std::int32_t n = 1; n <= G().NFuncProcs; ++n) {
      const FuncProcRec* r = G().FuncProcTable[n].get();
      if (r && r->UCName == upper) return r;
    }
    return nullptr;
  }

  // The labels of a routine's equation chain, in order.
  static std::vector<std::int32_t> Labels(const FuncProcRec& r) {
    std::vector<std::int32_t> labels;
    for (const EquationRec* e = r.FirstEqnHndl; e && labels.size() < 100;
         e = e->NextEqn)
      if (e->EqnLabel != 0) labels.push_back(e->EqnLabel);
    return labels;
  }
};

struct ValueCase {
  const char* name;
  const char* document;
  const char* variable;
  Real want;                // kMissing: the variable must not exist
  Real tolerance = kExact;  // relative
};

// clang-format off
const ValueCase kValueCases[] = {
    // x[i] = i^2: x[1] = 1 ... x[5] = 25.
    {"squares third", "DUPLICATE i=1,5\n  x[i] = i^2\nEND\n", "x[3]", 9,
     kPower},
    {"squares last", "DUPLICATE i=1,5\n  x[i] = i^2\nEND\n", "x[5]", 25,
     kPower},
    {"no sixth square", "DUPLICATE i=1,5\n  x[i] = i^2\nEND\n", "x[6]",
     kMissing},
    // Running sum of squares: 1 + 4 + 9 + 16 + 25 = 55.
    {"running sum",
     "s[0] = 0\nDUPLICATE i=1,5\n  s[i] = s[i-1] + i^2\nEND\n", "s[5]", 55,
     kPower},
    // Two statements per round, and a sum of the elements afterwards:
    // y[k] = 3k, z[k] = y[k] + 1 so z = 4, 7, 10; 4 + 7 + 10 = 21.
    {"two statements",
     "DUPLICATE k=1,3\n  y[k] = 3*k; z[k] = y[k] + 1\nEND\n"
     "t = z[1] + z[2] + z[3]\n", "t", 21},
    // Nested, the inner limit from the outer index: a[i,j] = 10i + j for
    // j <= i; a[3,2] = 32 and the sum 11 + 21+22 + 31+32+33 = 150.
    {"nested element",
     "DUPLICATE i=1,3\n  DUPLICATE j=1,i\n    a[i,j] = 10*i + j\n  END\n"
     "END\n", "a[3,2]", 32},
    {"nested upper triangle only",
     "DUPLICATE i=1,3\n  DUPLICATE j=1,i\n    a[i,j] = 10*i + j\n  END\n"
     "END\n", "a[2,3]", kMissing},
    {"nested sum",
     "DUPLICATE i=1,3\n  DUPLICATE j=1,i\n    a[i,j] = 10*i + j\n  END\n"
     "END\nt = a[1,1]+a[2,1]+a[2,2]+a[3,1]+a[3,2]+a[3,3]\n", "t", 150},
    // Three levels, one loop on each: 2*2*2 = 8 ones counted.
    {"three levels",
     "DUPLICATE i=1,2\n DUPLICATE j=1,2\n  DUPLICATE k=1,2\n"
     "   c[i,j,k] = 1\n  END\n END\nEND\n"
     "t = c[1,1,1]+c[1,1,2]+c[1,2,1]+c[1,2,2]+c[2,1,1]+c[2,1,2]+c[2,2,1]"
     "+c[2,2,2]\n", "t", 8},
    // Limits from a variable known while compiling: N = 4, so the loop
    // runs 1..2N-1 = 1..7 and v[7] = 14.
    {"limit from earlier variable",
     "N = 4\nDUPLICATE k=1,2*N-1\n  v[k] = 2*k\nEND\n", "v[7]", 14},
    {"limit from constant directive",
     "$CONSTANT M#=3\nDUPLICATE k=M#,M#+1\n  v[k] = k\nEND\n", "v[4]", 4},
    // An upper limit below the lower one makes no equations.
    {"empty loop",
     "q = 1\nDUPLICATE i=3,2\n  w[i] = i\nEND\n", "w[3]", kMissing},
    // A units bracket preceded by a blank keeps its i.
    {"units bracket untouched",
     "DUPLICATE m=1,2\n  d[m] = 5*m [m]\nEND\n", "d[2]", 10},
    // The loop as code in a function: 1 + 4 + 9 + 16 + 25 = 55, the same
    // as the running sum unrolled above.
    {"function loop",
     "FUNCTION sq(n)\n  s := 0\n  DUPLICATE k=1,n\n    s := s + k^2\n"
     "  END\n  sq := s\nEND\ny = sq(5)\n", "y", 55, kPower},
    // Nested loops as code: pairs j <= i for i = 1..4, 1+2+3+4 = 10.
    {"function nested loops",
     "FUNCTION tri(n)\n  t := 0\n  DUPLICATE i=1,n\n    DUPLICATE j=1,i\n"
     "      t := t + 1\n    END\n  END\n  tri := t\nEND\ny = tri(4)\n",
     "y", 10},
    // A block IF inside the loop: even k of 1..6, 2 + 4 + 6 = 12.
    {"function loop with if block",
     "FUNCTION ev(n)\n  c := 0\n  DUPLICATE k=1,n\n"
     "    IF (k/2 = ROUND(k/2)) THEN\n      c := c + k\n    ENDIF\n"
     "  END\n  ev := c\nEND\ny = ev(6)\n", "y", 12},
    // A loop with no rounds in a function: the body is passed by, 7.
    {"function empty loop",
     "FUNCTION z(n)\n  z := 7\n  DUPLICATE k=1,n\n    z := 0\n  END\nEND\n"
     "y = z(0)\n", "y", 7},
    // A procedure: sum and product of 1..4, 10 and 24.
    {"procedure loop sum",
     "PROCEDURE sp(n : s, p)\n  s := 0\n  p := 1\n  DUPLICATE k=1,n\n"
     "    s := s + k\n    p := p * k\n  END\nEND\nCALL sp(4 : a, b)\n",
     "a", 10, kNewton},
    {"procedure loop product",
     "PROCEDURE sp(n : s, p)\n  s := 0\n  p := 1\n  DUPLICATE k=1,n\n"
     "    s := s + k\n    p := p * k\n  END\nEND\nCALL sp(4 : a, b)\n",
     "b", 24, kNewton},
};
// clang-format on

TEST_F(DuplicateLoopsTest, LoopsGiveHandCalculatedValues) {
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

// The unrolled loop and the loop as code agree for every n of a table:
// sum of k^3 for k = 1..n is (n(n+1)/2)^2.
TEST_F(DuplicateLoopsTest, CodeAndUnrolledFormsAgree) {
  for (const int n : {1, 2, 3, 6}) {
    SCOPED_TRACE(n);
    SetUp();
    const std::string ns = std::to_string(n);
    Solve(
        "FUNCTION cubes(m)\n  s := 0\n  DUPLICATE k=1,m\n"
        "    s := s + k^3\n  END\n  cubes := s\nEND\n"
        "c = cubes(" +
        ns +
        ")\n"
        "u[0] = 0\nDUPLICATE k=1," +
        ns + "\n  u[k] = u[k-1] + k^3\nEND\n");
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    const Real want = static_cast<Real>(n * (n + 1) / 2 * (n * (n + 1) / 2));
    EXPECT_LE(std::fabs(Value("c") - want), kPower * want);
    EXPECT_LE(std::fabs(Value("u[" + ns + "]") - want), kPower * want);
  }
}

// Each routine numbers its loop labels from 28001: one loop takes 28001
// and 28002, a second loop 28003 and 28004.
TEST_F(DuplicateLoopsTest, LoopLabelsAreCountedPerRoutine) {
  Solve(
      "FUNCTION f(n)\n  f := 0\n  DUPLICATE k=1,n\n    f := f + 1\n  END\n"
      "  DUPLICATE k=1,n\n    f := f + 1\n  END\nEND\n"
      "FUNCTION g(n)\n  g := 0\n  DUPLICATE k=1,n\n    g := g + 2\n  END\n"
      "END\na = f(3)\nb = g(3)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_EQ(Value("a"), 6);
  EXPECT_EQ(Value("b"), 6);
  const FuncProcRec* f = Routine("f");
  const FuncProcRec* g = Routine("g");
  ASSERT_NE(f, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Labels(*f), (std::vector<std::int32_t>{28001, 28002, 28003, 28004,
                                                   kRoutineEndLabel}));
  EXPECT_EQ(Labels(*g),
            (std::vector<std::int32_t>{28001, 28002, kRoutineEndLabel}));
}

// The equations of the first round carry the loop for the Formatted
// Equations window; all unrolled equations are marked as loop equations.
TEST_F(DuplicateLoopsTest, UnrolledEquationsCarryTheirLoop) {
  Solve("DUPLICATE i=1,3\n  x[i] = i\nEND\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  std::vector<const EquationRec*> chain;
  for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    chain.push_back(e);
  ASSERT_EQ(chain.size(), 3u);
  for (const EquationRec* e : chain) EXPECT_TRUE(e->IsLoopEqn);
  ASSERT_TRUE(chain[0]->LoopEqnInfo);
  const LoopIndexRec* index = chain[0]->LoopEqnInfo->LoopIndexInfo.get();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->LoopVar, "i");
  EXPECT_EQ(index->LowLoopS, "1");
  EXPECT_EQ(index->HighLoopS, "3");
  EXPECT_TRUE(index->didInsert);
  EXPECT_FALSE(chain[1]->LoopEqnInfo);
  // Each equation selects the body line, line 2.
  EXPECT_EQ(chain[2]->LineNo, 2);
}

// A clock that counts the reads of the stop poll, which unrolling makes
// once a round. Past a budget of reads it asks to stop, so that a loop
// that would run for minutes ends at once with error 58.
class CountingClock : public ManualClock {
 public:
  static constexpr std::int64_t kBudget = 100000;

  explicit CountingClock(ScriptedServices& services) : services_(services) {}

  std::uint32_t TickCount() override {
    if (++reads_ > kBudget) {
      services_.stop_requested = true;
      AdvanceMs(1000);  // the poll looks at most every 250 ms
    }
    return ManualClock::TickCount();
  }

  std::int64_t reads() const { return reads_; }

 private:
  ScriptedServices& services_;
  std::int64_t reads_ = 0;
};

// Loops whose bodies translate nothing make nothing, however many rounds
// they count: 2^31 - 1 rounds (57 s before), and a nest of two such loops.
// One round stands for all, so the stop poll is read a few times only.
TEST_F(DuplicateLoopsTest, LoopsWithoutStatementsTakeOneRound) {
  const char* const documents[] = {
      "DUPLICATE i=1,2147483647\nEND\nx = 3\n",
      "DUPLICATE i=1,2147483647\n  DUPLICATE j=1,2147483647\n  END\nEND\n"
      "x = 3\n",
  };
  constexpr std::int64_t kFewReads = 100;
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    SetUp();
    auto clock = std::make_unique<CountingClock>(services());
    const CountingClock& counting = *clock;
    G().clock = std::move(clock);
    Solve(document);
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    EXPECT_EQ(Value("x"), 3.0L);
    EXPECT_LT(counting.reads(), kFewReads);
  }
}

struct ErrorCase {
  const char* name;
  const char* document;
  int error;
  const char* text;   // part of the reported message
  std::int32_t line;  // the line the report names
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"missing end", "DUPLICATE i=1,3\n  x[i] = i\n", kErrDuplicateNoEnd,
     "missing its END", 2},
    {"no equal sign", "DUPLICATE i1,3\n  x[1] = 1\nEND\n",
     kErrDuplicateSyntax, "Duplicate K=1,3", 1},
    {"one limit only", "DUPLICATE i=1\n  x[i] = i\nEND\n",
     kErrDuplicateSyntax, "Duplicate K=1,3", 1},
    {"limit not known", "DUPLICATE i=1,q\n  x[i] = i\nEND\n",
     kErrLoopLimit, "Duplicate/Sum/Product", 1},
    {"two nested loops in one",
     "DUPLICATE i=1,2\n  DUPLICATE j=1,2\n    a[i,j] = 1\n  END\n"
     "  DUPLICATE k=1,2\n    b[i,k] = 1\n  END\nEND\n",
     kErrDuplicateNesting, "Only one nested Duplicate", 5},
    {"index is a variable", "i = 2\nDUPLICATE i=1,3\n  x[i] = i\nEND\n",
     kErrLoopVarExists, "Variable i is an existing variable", 2},
    {"index of the outer loop",
     "DUPLICATE i=1,2\n  DUPLICATE i=1,2\n    x[i] = 1\n  END\nEND\n",
     kErrDuplicateIndexInSum, "Variable i is currently being used", 2},
    // 100,001 rounds of one statement: refused before any is translated.
    {"more statements than the limit",
     "DUPLICATE i=1,100001\n  x + y = i\nEND\n", kErrExpansionTooLarge,
     "The DUPLICATE loop would be expanded into more than 100000 "
     "statements.", 1},
    {"more statements than the limit in a nest",
     "DUPLICATE i=1,2\n  DUPLICATE j=0,100000\n    x + y = j\n  END\n"
     "END\n", kErrExpansionTooLarge, "The DUPLICATE loop", 2},
    // A nest with nothing to translate runs one round, which still
    // evaluates the nested loop's limits.
    {"limit of an empty nested loop not known",
     "DUPLICATE i=1,3\n  DUPLICATE j=1,q\n  END\nEND\n", kErrLoopLimit,
     "Duplicate/Sum/Product", 2},
    {"error in the body selects its line",
     "DUPLICATE i=1,3\n  x[i] = i\n  y[i] = (x[i]\nEND\n",
     kErrUnmatchedParens, "", 3},
};
// clang-format on

TEST_F(DuplicateLoopsTest, RuleBreachesGiveTheirErrors) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    EXPECT_EQ(ReportedError(), c.error) << G().LastErrorReport.Text;
    EXPECT_NE(G().LastErrorReport.Text.find(c.text), std::string::npos)
        << G().LastErrorReport.Text;
    EXPECT_EQ(G().LastErrorReport.LineNo, c.line);
    EXPECT_FALSE(G().CalcDone);
  }
}

}  // namespace
}  // namespace kyv
