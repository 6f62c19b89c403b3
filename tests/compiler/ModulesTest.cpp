// ModulesTest.cpp - SUBPROGRAM and MODULE blocks compiled and solved as the
// Solve command does: their CALLs, the subprogram's result cache, the
// copies a module call makes in the main program, $COMMON in blocks and
// routines, and the errors of their rules. Expected values are worked out
// by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SolveDocumentFixture.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DisplayCallRecords.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "solver/EvalFrame.h"

namespace kyv {
namespace KYV_TEST_UID {

// Sums and products of a few small whole numbers are exact in Real.
constexpr Real kExact = 0.0L;
// A subprogram's Newton solve stops at the defaults' stop criteria
// (relative residual 1e-6, relative change 1e-9), where the quadratic
// convergence has left its result good to about 1e-8 relative.
constexpr Real kNewton = 1e-7L;

class ModulesTest : public SolveDocumentTest {
 protected:
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    if (n <= 0) return -12345.0L;
    return G().MainBlock->Variable[n - 1]->Value;
  }

  static BlockRec* Block(const std::string& name) {
    for (const auto& b : G().BlockList)
      if (b->UCName == UpperAscii(name)) return b.get();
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

// The subprogram sq solves x^2 = a from the default guess 1, which leads
// to the positive root.
#define SQ "SUBPROGRAM sq(a : x)\n  x^2 = a\nEND\n"
// The module half gives b = a / 2.
#define HALF "MODULE half(a : b)\n  b = a / 2\nEND\n"

// clang-format off
const ValueCase kValueCases[] = {
    // sqrt(9) = 3.
    {"subprogram", SQ "CALL sq(9 : x)\n", "x", 3, kNewton},
    // A head without a colon: two variables, one equation, so a is the
    // input and x the output; sqrt(16) = 4.
    {"subprogram head without colon",
     "SUBPROGRAM sq(a, x)\n  x^2 = a\nEND\nCALL sq(16, y)\n", "y", 4, kNewton},
    // The main program's Newton solve calls sq with a new input at every
    // step: a + sqrt(a) = 12 holds for sqrt(a) = 3, a = 9.
    {"subprogram inside the main Jacobian",
     SQ "CALL sq(a : x)\na + x = 12\n", "a", 9, kNewton},
    {"subprogram output inside the main Jacobian",
     SQ "CALL sq(a : x)\na + x = 12\n", "x", 3, kNewton},
    // One subprogram calls another: sqrt(sqrt(81)) = 3.
    {"subprogram calls subprogram",
     SQ "SUBPROGRAM q4(a : x)\n  CALL sq(a : r)\n  CALL sq(r : x)\nEND\n"
     "CALL q4(81 : y)\n", "y", 3, kNewton},
    // A function calls a subprogram, here while the main program is being
    // compiled: 2 * sqrt(3^2 + 4^2) = 10.
    {"subprogram called from a function",
     "SUBPROGRAM hyp(a, b : c)\n  c^2 = a^2 + b^2\nEND\n"
     "FUNCTION h2(x)\n  CALL hyp(x, 4 : r)\n  h2 := 2 * r\nEND\nz = h2(3)\n",
     "z", 10, kNewton},
    // A module called twice: 10 / 2 = 5, then 5 / 2 = 2.5.
    {"module first call", HALF "CALL half(10 : p)\nCALL half(p : q)\n",
     "p", 5},
    {"module second call", HALF "CALL half(10 : p)\nCALL half(p : q)\n",
     "q", 2.5L},
    // The copies of the second call: a = p = 5.
    {"module copy of input", HALF "CALL half(10 : p)\nCALL half(p : q)\n",
     "@1\\2.a", 5},
    // 36004 is a plain number that happens to be 36001 + the number of the
    // module's string variable t$ (a, b, t$): the copy keeps it, 1 + 36004.
    {"module constant like a variable code",
     "MODULE m(a : b)\n  t$ = 'x'\n  b = a + 36004\nEND\nCALL m(1 : r)\n",
     "r", 36005},
    // $COMMON in a subprogram: y = k * a = 3 * 2.
    {"common in subprogram",
     "SUBPROGRAM sc(a : x)\n  $COMMON k\n  x = k * a\nEND\n"
     "k = 3\nCALL sc(2 : y)\n", "y", 6, kNewton},
    // An array range: K[1] * a + K[2] = 2 * 3 + 5.
    {"common range in subprogram",
     "SUBPROGRAM sc(a : x)\n  $COMMON K[1..2]\n  x = K[1] * a + K[2]\nEND\n"
     "K[1] = 2\nK[2] = 5\nCALL sc(3 : y)\n", "y", 11, kNewton},
    // $COMMON in a module: k + a = 4 + 1.
    {"common in module",
     "MODULE mc(a : x)\n  $COMMON k\n  x = k + a\nEND\nk = 4\n"
     "CALL mc(1 : y)\n", "y", 5},
    // A two-dimensional range in a function: c[1,1]*x + c[2,2] = 2*3 + 7.
    {"common range in function",
     "FUNCTION f(x)\n  $COMMON c[1..2,1..2]\n  f := x * c[1,1] + c[2,2]\n"
     "END\nc[1,1] = 2\nc[1,2] = 0\nc[2,1] = 0\nc[2,2] = 7\ny = f(3)\n",
     "y", 13, kNewton},
};
// clang-format on

TEST_F(ModulesTest, BlocksReturnHandCalculatedValues) {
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

TEST_F(ModulesTest, SubprogramWithUnchangedInputsIsSolvedOnce) {
  // Two calls with the same input 9, evaluated again and again by the main
  // program's solve: the block is solved for the first only.
  Solve(SQ "CALL sq(9 : x)\nCALL sq(9 : y)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  const BlockRec* sq = Block("sq");
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->NCalls, 1);
  EXPECT_LE(std::fabs(Value("y") - 3.0L), kNewton * 3.0L);
}

TEST_F(ModulesTest, ChangingInputSolvesAgain) {
  // a moves at every Newton step of the main program; each new a is a new
  // solution of sq.
  Solve(SQ "CALL sq(a : x)\na + x = 12\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_GT(Block("sq")->NCalls, 2);
}

// The formatted equations show a block's call from a record of it on the
// statements that carry it; the record changes nothing in the solution.
TEST_F(ModulesTest, CallsCarryARecordForTheirDisplay) {
  Solve(
      "SUBPROGRAM sp(x : y, z)\n  y = 2*x\n  z = 3*x\nEND\n"
      "MODULE mo(x : y)\n  y = 2*x\nEND\n"
      "CALL sp(4 : y1, z1)\nCALL mo(5 : y2)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("y1"), 8.0L, 8.0L * kNewton);
  EXPECT_NEAR(Value("z1"), 12.0L, 12.0L * kNewton);
  EXPECT_NEAR(Value("y2"), 10.0L, 10.0L * kNewton);
  struct Shown {
    std::string statement;
    std::string block;
    std::vector<std::string> texts;  // of the entries, empty for 0
  };
  std::vector<Shown> records;
  for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    for (const FunctionRefRec* r = e->FirstFuncRefHndl; r; r = r->next) {
      if (r->theFuncNo != kBlockCallFuncNo) continue;
      Shown s{e->PEqn, r->FuncName, {}};
      EXPECT_EQ(r->NIns + r->NOuts, r->NArgs) << e->PEqn;
      for (std::int32_t k = 0; k < r->NArgs; ++k)
        s.texts.push_back(r->ArgArray[k] > 0 ? StringTableText(r->ArgArray[k])
                                             : "");
      records.push_back(std::move(s));
    }
  ASSERT_EQ(records.size(), 3u);
  // Each output statement of the subprogram, and the shown link of the
  // module with its arguments as written.
  EXPECT_EQ(records[0].block, "sp");
  EXPECT_EQ(records[0].texts, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(records[1].block, "sp");
  EXPECT_EQ(records[2].block, "mo");
  EXPECT_EQ(records[2].texts, (std::vector<std::string>{"5", "y2"}));
}

TEST_F(ModulesTest, ModuleCallsMakeOneSetOfCopiesEach) {
  Solve(HALF "CALL half(10 : p)\nCALL half(p : q)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  const BlockRec* half = Block("half");
  ASSERT_NE(half, nullptr);
  EXPECT_TRUE(half->AppendtoMain);
  EXPECT_EQ(half->NCalls, 2);
  G().CurrentBlock = G().MainBlock;
  for (const char* name : {"@1\\1.a", "@1\\1.b", "@1\\2.a", "@1\\2.b"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(GetVarNo(name), 0);
  }
  EXPECT_EQ(GetVarNo("@1\\3.a"), 0);
}

// Modules m0 ... m<depth>: m0(x) = x + 1, and each further one calls the
// one below twice, m_k(x) = m_(k-1)(m_(k-1)(x)), so that m_k(x) = x + 2^k
// and z = m_depth(1) = 1 + 2^depth. A call inside a module is solved as a
// subprogram, and m0 is met at 2^depth different inputs.
std::string DoublingNest(int depth) {
  std::string text = "MODULE m0(x : y)\n  y = x + 1\nEND\n";
  for (int k = 1; k <= depth; ++k) {
    const std::string below = "m" + std::to_string(k - 1);
    text += "MODULE m" + std::to_string(k) + "(x : y)\n  CALL " + below +
            "(x : a)\n  CALL " + below + "(a : y)\nEND\n";
  }
  return text + "CALL m" + std::to_string(depth) + "(1 : z)\n";
}

// Block solves of the last calculation, over all subprograms and modules.
std::int64_t BlockSolves() {
  std::int64_t solves = 0;
  for (const auto& b : G().BlockList)
    if (b.get() != G().MainBlock) solves += b->NCalls;
  return solves;
}

TEST_F(ModulesTest, NestedCallsGiveHandCalculatedValues) {
  // z = 1 + 2^6; m0 is solved once for each of its 64 inputs.
  Solve(DoublingNest(6));
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_LE(std::fabs(Value("z") - 65.0L), kNewton * 65.0L);
  EXPECT_GE(Block("m0")->NCalls, 64);
}

// Each level doubles the solves below it: at depth 18, m0 alone would be
// solved 2^18 times for one evaluation of the main program's call (some
// seconds; hours at depth 30). The calculation ends at the budget instead,
// with its solves counted.
TEST_F(ModulesTest, NestedCallsEndAtTheirSolveBudget) {
  Solve(DoublingNest(18));
  EXPECT_EQ(ReportedError(), kErrNestedSolvesLimit)
      << G().LastErrorReport.Text;
  EXPECT_LE(BlockSolves(), 2 * kMaxNestedSolves);
  EXPECT_FALSE(G().CalcDone);
}

struct ErrorCase {
  const char* name;
  const char* document;
  int error;
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"module called from a function",
     HALF "FUNCTION f(x)\n  CALL half(x : y)\n  f := y\nEND\nz = f(4)\n",
     kErrModuleInRoutine},
    {"common assigned in a routine",
     "FUNCTION f(x)\n  $COMMON c\n  c := x\n  f := c\nEND\nc = 1\n"
     "y = f(2)\n", kErrCommonAssigned},
    {"common after an equation",
     "MODULE mc(a : x)\n  x = a\n  $COMMON k\nEND\nk = 4\nCALL mc(1 : y)\n",
     kErrCommonNotFirst},
    {"call without colon of a head with colon",
     SQ "CALL sq(9, x)\n", kErrCallColonMissing},
    {"call with an output too many", SQ "CALL sq(9 : x, y)\n",
     kErrCallArgumentCount},
    {"block calls itself", "SUBPROGRAM r(a : b)\n  CALL r(a : b)\nEND\n"
     "CALL r(1 : y)\n", kErrRecursion},
    // The function form r(a, 1) inside r calls r without end: the depth
    // bound stops it where the machine stack would have overflowed.
    {"subprogram recursion", "SUBPROGRAM r(a : b)\n  b = r(a, 1) + 1\nEND\n"
     "CALL r(1 : y)\n", kErrCallsTooDeep},
    {"head after main equations", "y = 1\n" SQ, kErrBlockAfterMain},
    {"nested heads", "SUBPROGRAM s(a : b)\n" SQ, kErrNestedBodies},
};
// clang-format on

TEST_F(ModulesTest, RuleBreachesGiveTheirErrors) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    EXPECT_EQ(ReportedError(), c.error) << G().LastErrorReport.Text;
  }
}

}  // namespace
}  // namespace kyv
