// EngineEntryTest.cpp - Compile and Solve through the engine entry: the
// outcome they return, the refusal while a calculation runs, and the
// reporter the caller chose receiving the run's errors.
#include "entry/EngineEntry.h"

#include "ProgramFixture.h"
#include "RecordingReporter.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "platform/Services.h"
#include "results/DebugInformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class EngineEntryTest : public ProgramTest {};

using test::RecordingReporter;

// x + y = 3, x - y = 1 has the one solution x = 2, y = 1.
TEST_F(EngineEntryTest, OutcomeOfSolveAndCompile) {
  struct Case {
    const char* name;
    const char* text;
    bool solve;
    bool compiled;
    bool solved;
    int reported;  // error number of the last report
    int equations;  // -1: not asked
  };
  const Case cases[] = {
      {"solved", "x + y = 3\nx - y = 1\n", true, true, true, 0, 2},
      {"compiled only", "x + y = 3\nx - y = 1\n", false, true, false, 0, 2},
      {"compile error", "x = 3\nIF x>1 THEN y=2 ELSE y=3\n", true, false,
       false, kErrIfOutsideRoutine, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEquations(c.text);
    const CalcOutcome outcome =
        c.solve ? Solve(CalcRequest{}) : Compile(CalcRequest{});
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.compiled, c.compiled);
    EXPECT_EQ(outcome.solved, c.solved);
    EXPECT_EQ(outcome.report.Number, c.reported);
    if (c.equations >= 0) {
      EXPECT_EQ(outcome.equations, c.equations);
    }
    EXPECT_EQ(outcome.failed_block, 0);
    EXPECT_FALSE(G().CalcBusy);
  }
}

TEST_F(EngineEntryTest, RefusedWhileACalculationRuns) {
  for (const bool solve : {true, false}) {
    SCOPED_TRACE(solve ? "Solve" : "Compile");
    SetEquations("x = 3.5\n");
    G().CalcBusy = true;
    const CalcOutcome outcome =
        solve ? Solve(CalcRequest{}) : Compile(CalcRequest{});
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.error, kErrUserStop);
    EXPECT_FALSE(outcome.solved);
    G().CalcBusy = false;
  }
}

// The caller's reporter takes the error in place of the message box, with
// the line and statement a box names.
TEST_F(EngineEntryTest, ErrorsGoToTheCallersReporter) {
  SetEquations("x = 3\nIF x>1 THEN y=2 ELSE y=3\n");
  RecordingReporter reporter;
  CalcRequest request;
  request.policy = RunPolicy::Batch;
  request.reporter = &reporter;
  const CalcOutcome outcome = Solve(request);
  ASSERT_EQ(reporter.texts.size(), 1u);
  EXPECT_EQ(reporter.texts[0],
            outcome.report.Text + "\nline 2: IF x>1 THEN y=2 ELSE y=3");
  EXPECT_EQ(outcome.report.Number, kErrIfOutsideRoutine);
  EXPECT_TRUE(services().boxes.empty());
}

Real MainValue(const std::string& name) {
  for (const auto& v : G().MainBlock->Variable)
    if (v && v->Name == name) return v->Value;
  ADD_FAILURE() << "no variable " << name;
  return 0.0L;
}

// The Debug window's Solve of an under-specified program: c + d = a lacks
// an equation; the block before it is solved, or fails.
TEST_F(EngineEntryTest, SolveThroughBlockSolvesTheBlocksBeforeTheBadOne) {
  // Newton stops once the residuals are below the tolerance 1e-6.
  constexpr Real kTol = 1e-6L;
  struct Case {
    const char* name;
    const char* text;
    std::int32_t error;  // reported, 0 none
  };
  const Case cases[] = {
      // a^2 + a - 6 = (a - 2)(a + 3): from the guesses 1, a = b = 2.
      {"solved", "a^2 + b = 6\na - b = 0\nc + d = a\n", 0},
      // a + b cannot be both 6 and 2.
      {"inconsistent", "a + b = 6\n2*a + 2*b = 4\nc + d = a\n",
       kErrBlockInconsistent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEquations(c.text);
    services().answers = {kResultYes};  // Show Debug information?
    (void)Solve(CalcRequest{});
    BlockRec& main = *G().MainBlock;
    const std::int32_t blocks = main.Blocks;
    const std::int32_t bad_block = AnalyseDebugMode(main).bad_block;
    ASSERT_GE(bad_block, 2);
    services().boxes.clear();
    const CalcOutcome outcome = SolveThroughBlock(CalcRequest{}, bad_block);
    EXPECT_EQ(main.Blocks, blocks);
    EXPECT_EQ(outcome.solved, c.error == 0);
    EXPECT_EQ(outcome.report.Number, c.error);
    EXPECT_FALSE(G().CalcBusy);
    // The Debug window, painted anew, still explains the same block.
    const DebugModeInfo after = AnalyseDebugMode(main);
    EXPECT_EQ(after.bad_block, bad_block);
    EXPECT_FALSE(after.listed.empty());
    if (c.error == 0) {
      EXPECT_NEAR(MainValue("a"), 2.0L, kTol);
      EXPECT_NEAR(MainValue("b"), 2.0L, kTol);
      EXPECT_EQ(outcome.failed_block, bad_block);
      EXPECT_TRUE(services().boxes.empty());
    } else {
      EXPECT_EQ(outcome.failed_block, 1);
      EXPECT_EQ(services().boxes.size(), 1u);
    }
  }
}

// Outside the partition's blocks nothing is solved.
TEST_F(EngineEntryTest, SolveThroughBlockRefusesABlockOutsideThePartition) {
  SetEquations("a^2 + b = 6\na - b = 0\nc + d = a\n");
  services().answers = {kResultYes};
  (void)Solve(CalcRequest{});
  BlockRec& main = *G().MainBlock;
  for (const std::int32_t bad_block : {0, main.Blocks + 2}) {
    SCOPED_TRACE(bad_block);
    for (const auto& v : main.Variable)
      if (v) v->Value = 7.5L;
    const CalcOutcome outcome = SolveThroughBlock(CalcRequest{}, bad_block);
    EXPECT_FALSE(outcome.solved);
    EXPECT_EQ(MainValue("a"), 7.5L);
  }
}

// A look at the equations keeps the solution of x + y = 3, x - y = 1
// (x = 2, y = 1) and its solved state, whether nothing was to compile or
// a changed text was compiled; a compile that fails leaves no solution.
TEST_F(EngineEntryTest, CompileKeepingSolutionKeepsTheSolvedState) {
  constexpr const char* kBase = "x + y = 3\nx - y = 1\n";
  struct Case {
    const char* name;
    const char* text;  // the text as changed, nullptr unchanged
    bool solved;
  };
  const Case cases[] = {
      {"unchanged", nullptr, true},
      {"changed", "x + y = 3\nx - y = 1\nz = 5\n", true},
      {"compile error", "x + y = 3\nx - y = 1\nIF x>1 THEN z=2 ELSE z=3\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEquations(kBase);
    ASSERT_TRUE(Solve(CalcRequest{}).solved);
    if (c.text != nullptr) {
      SetEquations(c.text);
      G().CompiledOK = false;  // as typing leaves it
    }
    (void)CompileKeepingSolution();
    EXPECT_EQ(G().CalcDone, c.solved);
    const BlockRec& main = *G().MainBlock;
    EXPECT_NEAR(static_cast<double>(main.Variable[0]->Value), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(main.Variable[1]->Value), 1.0, 1e-12);
    ClearError(G());
  }
}

// A routine with a unit system of its own computes its property calls and
// its UnitSystem tests in it, and the document's settings stay as they
// were, the stored degree factor too (Preferences writes a longer one than
// a document). Water's critical temperature is 647.096 K (IAPWS-95;
// 647.126 K in the 1984 steam tables): near 374 C, and in F exactly
// 1.8 C + 32.
TEST_F(EngineEntryTest, RoutineComputesInItsOwnUnitsAndLeavesTheDocuments) {
  UnitInfoRec& u = G().UnitInfo;
  u.Units = SI;
  u.TUnits = CF;
  u.PUnits = kP;
  u.Specific = Mass;
  u.Trig = Degrees;
  u.RDConv = 0.0174532925199433L;
  const UnitInfoRec before = u;
  SetEquations(
      "FUNCTION tc(x)\n  $UnitSystem Eng F psia\n"
      "  tc := T_crit(Water) + 0*x\nEND\n"
      "FUNCTION eng(x)\n  $UnitSystem Eng F psia\n"
      "  eng := UnitSystem('Eng') + 0*x\nEND\n"
      "a = tc(1)\nb = T_crit(Water)\ne = eng(1)\nm = UnitSystem('Eng')\n");
  ASSERT_TRUE(Solve(CalcRequest{}).solved);
  const auto value = [](const char* name) {
    const VariableRec* v = VariableAt(*G().MainBlock, GetVarNo(name));
    return v != nullptr ? static_cast<double>(v->Value) : -1.0;
  };
  EXPECT_NEAR(value("b"), 373.96, 0.05);
  EXPECT_NEAR(value("a"), 1.8 * value("b") + 32.0, 1e-9);
  EXPECT_EQ(value("e"), 1.0);
  EXPECT_EQ(value("m"), 0.0);
  EXPECT_TRUE(G().UnitInfo == before);
  EXPECT_EQ(G().UnitInfo.RDConv, before.RDConv);
}

// The same numbers in another unit system are another state: water at
// 100 F and 14.7 psia is a liquid of 68.09 Btu/lb_m (68.05 at saturation,
// 0.95 psia, in the published steam tables, plus v dP = 0.04), at 100 C and
// 14.7 kPa a vapour of 2686.9 kJ/kg (2687.5 at 10 kPa, 2682.4 at 50 kPa).
// Neither call may answer from the other's state, in either order.
TEST_F(EngineEntryTest, StateInOtherUnitsIsNotTakenFromTheLastCall) {
  const char* routine =
      "FUNCTION hw(T, P)\n  $UnitSystem Eng F psia\n"
      "  hw := Enthalpy(Water, T=T, P=P)\nEND\n";
  const char* orders[] = {"h = hw(T, P)\nh2 = Enthalpy(Water, T=T, P=P)\n",
                          "h2 = Enthalpy(Water, T=T, P=P)\nh = hw(T, P)\n"};
  for (const char* order : orders) {
    SCOPED_TRACE(order);
    SetEquations(std::string("$UnitSystem SI C kPa kJ mass\n") + routine +
                 "T = 100\nP = 14.7\n" + order);
    ASSERT_TRUE(Solve(CalcRequest{}).solved);
    const auto value = [](const char* name) {
      const VariableRec* v = VariableAt(*G().MainBlock, GetVarNo(name));
      return v != nullptr ? static_cast<double>(v->Value) : -1.0;
    };
    EXPECT_NEAR(value("h"), 68.09, 0.1);
    EXPECT_NEAR(value("h2"), 2686.9, 1.0);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
