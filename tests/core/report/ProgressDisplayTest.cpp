// ProgressDisplayTest.cpp - the texts of the progress dialog, its summary
// and the modes in which it stays quiet, from the shared area.
#include "core/report/ProgressDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PartitionFixture.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks what the progress dialog would show, without a window: its texts, its grid, the reset on
// activation and the modes that silence it. The helpers put a solving subprogram or a running
// optimisation into the shared globals, and DrawProgressTexts turns those globals and a
// ProgressDlgState into strings. The table-driven tests call SetUp again for each row, because a
// row changes globals that the next one must find untouched. Captions of an optimisation also need
// ActivateProgress before the drawing.
class ProgressDisplayTest : public CoreTest {
 protected:
  // A main-program variable; its number.
  static std::int32_t MainVar(const char* name, Real value) {
    // The variable is added while the main block is current, and its number is read from that
    // block's NVars. The previous current block is put back, so the helper also works while a
    // subprogram is being solved.
    Globals& g = G();
    BlockRec* current = g.CurrentBlock;
    g.CurrentBlock = g.MainBlock;
    AddVariable(name);
    const std::int32_t n = g.MainBlock->NVars;
    VariableAt(*g.MainBlock, n)->Value = value;
    g.CurrentBlock = current;
    return n;
  }

  // A subprogram being solved, with its own counters.
  static BlockRec* SolvingSubprogram(const char* name) {
    BlockRec* sub = NewBlockRec();
    sub->Name = name;
    sub->Tag = 1;
    // These counters differ from those the tests give the main block, so an expected text shows
    // which of the two blocks was read.
    sub->Block = 7;
    sub->Iteration = 12;
    sub->MaxRes = 0.5L;
    G().CurrentBlock = sub;
    return sub;
  }

  // An optimisation of Z (minimised) over X, with 37 evaluations so far.
  static void Optimising() {
    MinMaxStateRec& mm = G().MinMaxState;
    mm.Running = true;
    mm.SignFactor = 1.0L;
    // Z is added before X, so after a fresh SetUp the objective is variable 1 and the independent
    // variable is number 2. Tests below use these numbers directly.
    mm.ObjectiveVarNo = MainVar("Z", 4.0L);
    mm.IndependentVarNos = {MainVar("X", 1.5L)};
    // Entries run parallel to IndependentVarNos: 1.25 is the best X so far, while its current
    // value is 1.5.
    mm.BestIndependent = {1.25L};
    mm.Evaluations = 37;
  }
};

using Reader = std::function<std::string(const ProgressTexts&)>;

TEST_F(ProgressDisplayTest, Texts) {
  struct Case {
    const char* name;
    std::function<void(ProgressDlgState&)> setup;
    bool ctrl_held;
    Reader read;
    const char* expected;
  };
  // This reader ignores the drawn texts and asks for the summary itself, which works from the same
  // globals that the row has set up.
  const Reader summary = [](const ProgressTexts&) {
    return ProgressSummaryText();
  };
  const Reader caption = [](const ProgressTexts& t) { return t.caption; };
  const Reader seconds = [](const ProgressTexts& t) { return t.seconds; };
  const Reader subprogram = [](const ProgressTexts& t) {
    return t.subprogram;
  };
  // Builds a setup step that places the start tick so that the given tenths plus 99 ms have
  // passed. For 123 that is 12399 ms, which must read 12.3; rounding would give 12.4. The inner
  // lambda copies its values because it runs after this call has returned.
  const auto elapsed = [this](std::uint32_t tenths, char decimal) {
    return [this, tenths, decimal](ProgressDlgState&) {
      G().DecimalSeparator = decimal;
      G().CalcStartTicks = clock().TickCount() - tenths * 100 - 99;
    };
  };
  const Case cases[] = {
      {"1 equation in 1 block", [](auto&) { Partition({1}, 1); }, false,
       summary, "1 equation in 1 block "},
      {"5 equations in 2 blocks",
       [](auto&) { Partition({1, 1, 2, 2, 2}, 2); }, false, summary,
       "5 equations in 2 blocks"},
      {"optimisation counts its evaluations",
       [](auto&) {
         Partition({1, 2}, 2);
         Optimising();
       },
       false, summary, "2 equations in 2 blocks - 37 iterations"},
      {"123 tenths", elapsed(123, '.'), false, seconds, "12.3 sec"},
      {"7 tenths", elapsed(7, '.'), false, seconds, "0.7 sec"},
      {"7 tenths, decimal comma", elapsed(7, ','), false, seconds, "0,7 sec"},
      {"ended: the end tick",
       [](ProgressDlgState& dlg) {
         // Once AllDone is set, the time runs to CalcEndTicks and not to the clock: 3500 - 1000 =
         // 2500 ms gives 2.5 sec.
         dlg.AllDone = true;
         G().CalcStartTicks = 1000;
         G().CalcEndTicks = 3500;
       },
       false, seconds, "2.5 sec"},
      {"run 4 of the Parametric table T",
       [](auto&) {
         // The table's name comes from the entry for the Parametric kind here, as TableRunName is
         // not set; the next row supplies it through TableRunName instead.
         G().TableRunNo = 4;
         G().CurrentTableName[kParametricKind] = "T";
       },
       false, caption, "T: Run 4"},
      {"run 4 of T among several tables",
       [](auto&) {
         G().TableRunNo = 4;
         G().TableRunName = "T";
       },
       false, caption, "T: Run 4"},
      {"optimising in run 4",
       [](ProgressDlgState& dlg) {
         Optimising();
         // Activation stores the "Minimization of Z" part in the dialog state, so the optimisation
         // must be set up first. The run number is set only afterwards and still appears, since it
         // is added when the caption is drawn.
         ActivateProgress(dlg);
         G().TableRunNo = 4;
       },
       false, caption, "Minimization of Z in Run 4"},
      {"maximising", [](ProgressDlgState& dlg) {
         Optimising();
         // The sign selects the word: 1 gives Minimization and -1 gives Maximization. It has to
         // change before ActivateProgress, which builds the caption from it.
         G().MinMaxState.SignFactor = -1.0L;
         ActivateProgress(dlg);
       },
       false, caption, "Maximization of Z"},
      {"plain solve keeps its caption", [](auto&) {}, false, caption,
       "Calculation Progress"},
      {"done", [](ProgressDlgState& dlg) { dlg.AllDone = true; }, false,
       caption, "Calculations Completed"},
      {"one block names nothing", [](auto&) {}, false, subprogram, ""},
      {"subprogram being solved",
       [](auto&) { SolvingSubprogram("PUMP"); }, false, subprogram, "PUMP"},
      {"Ctrl held names the main program",
       [](auto&) { SolvingSubprogram("PUMP"); }, true, subprogram,
       "Main program"},
      {"routine being evaluated",
       [](auto&) {
         SolvingSubprogram("PUMP");
         G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
         G().FuncProcTable[1]->Name = "FLOW";
         G().NFuncProcs = 1;
         // A routine under evaluation takes precedence over the subprogram that is current, so
         // FLOW is shown and not PUMP.
         G().EvalRoutineNo = 1;
       },
       false, subprogram, "FLOW"},
      {"main program's counters",
       [](auto&) {
         G().MainBlock->MaxRes = 2.5e-7L;
         SolvingSubprogram("PUMP");
       },
       false, [](const ProgressTexts& t) { return t.residual; },
       "2.5000E-07 "},
      {"Ctrl held: the current block's counters",
       [](auto&) { SolvingSubprogram("PUMP"); }, true,
       [](const ProgressTexts& t) {
         // The separators make padding visible: the block number is filled to four characters, the
         // iteration is not filled, and the residual ends in a blank.
         return std::string(t.block).append("|").append(t.iteration).append(
             "|").append(t.residual);
       },
       "7   |12|5.0000E-01 "},
      {"optimisation: evaluations and best value",
       [](ProgressDlgState&) {
         Optimising();
         G().MinMaxState.BestValue = 0.75L;
         // Variable 1 is Z, whose display format also governs the best value: 0.75 with two
         // decimals. Z's current value of 4.0 must not appear.
         VariableAt(*G().MainBlock, 1)->DisplayF = {DecStyle::FixedDecimal,
                                                    2};
       },
       false,
       [](const ProgressTexts& t) { return t.func_calls + t.min_max_val; },
       "37 0.75 "},
      {"optimisation: no best value yet", [](auto&) { Optimising(); }, false,
       [](const ProgressTexts& t) { return t.min_max_val; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp only once per test, so it is repeated here to clear the globals that
    // the previous row changed. Otherwise a run number or a running optimisation would carry over
    // into the next caption.
    SetUp();
    ProgressDlgState dlg;
    c.setup(dlg);
    const ProgressTexts t =
        DrawProgressTexts(dlg, c.ctrl_held, "Calculation Progress");
    EXPECT_EQ(c.read(t), c.expected);
  }
}

TEST_F(ProgressDisplayTest, GridRows) {
  // Integration variables: a variable of a subprogram leaves its row blank.
  BlockRec& main = *G().MainBlock;
  main.NEqnIntegralVars = 2;
  main.IntegralInfo[1].VarNo = MainVar("t", 0.0L);
  main.IntegralInfo[1].Current = 2.5L;
  // Number 1 is also the number of t in the main block. The InSubBlock flag alone tells the two
  // apart; without it this row would wrongly show "t" again.
  main.IntegralInfo[2].VarNo = 1;
  main.IntegralInfo[2].InSubBlock = true;
  EXPECT_EQ(GetProgressGridShape().columns, 2);
  EXPECT_EQ(GetProgressGridShape().rows, 2);
  ProgressDlgState dlg;
  ProgressTexts t = DrawProgressTexts(dlg, false, "");
  ASSERT_EQ(t.grid.size(), 2u);
  EXPECT_EQ(t.grid[0][0], "t");
  EXPECT_EQ(t.grid[0][1], "2.5");
  EXPECT_EQ(t.grid[1][0], "");
  EXPECT_EQ(t.grid[1][1], "");

  // The genetic method adds the generation row.
  SetUp();
  Optimising();
  // One independent variable plus the generation row makes two rows. The three columns hold the
  // name, the current value and the best one, so the generation row takes 5 from the dialog state
  // and 3 from the optimisation state.
  G().MinMaxState.Method = kMinMaxGenetic;
  G().MinMaxState.BestGeneration = 3;
  VariableAt(*G().MainBlock, 2)->DisplayF = {DecStyle::FixedDecimal, 2};
  EXPECT_EQ(GetProgressGridShape().columns, 3);
  EXPECT_EQ(GetProgressGridShape().rows, 2);
  dlg.Generation = 5;
  t = DrawProgressTexts(dlg, false, "");
  ASSERT_EQ(t.grid.size(), 2u);
  EXPECT_EQ(t.grid[0], (std::array<std::string, 3>{"X", "1.50", "1.25"}));
  EXPECT_EQ(t.grid[1],
            (std::array<std::string, 3>{"Generation Number", "5", "3"}));

  SetUp();
  // With neither integration variables nor an optimisation there is no grid at all, which is
  // reported as zero columns.
  EXPECT_EQ(GetProgressGridShape().columns, 0);
}

TEST_F(ProgressDisplayTest, ActivationResetsTheMainProgramsCounters) {
  BlockRec& main = *G().MainBlock;
  main.Iteration = 40;
  main.Block = 3;
  main.MaxRes = 7.0L;
  main.MaxChange = 8.0L;
  ProgressDlgState dlg;
  dlg.AllDone = true;
  dlg.HitContinue = true;
  // A caption left from an earlier optimisation must go when the new calculation has none;
  // otherwise a plain solve would carry the old title.
  dlg.MinMaxCaptionInfo = "Minimization of old";
  ActivateProgress(dlg);
  EXPECT_EQ(main.Iteration, 1);
  EXPECT_EQ(main.Block, 0);
  EXPECT_EQ(main.MaxRes, 0.0L);
  EXPECT_EQ(main.MaxChange, 0.0L);
  EXPECT_FALSE(dlg.AllDone);
  EXPECT_FALSE(dlg.HitContinue);
  EXPECT_TRUE(dlg.MinMaxCaptionInfo.empty());

  // The objective's labels keep to their capacities (46 and 33).
  Optimising();
  // The name of 32 characters overruns only the caption: "Minimization of " takes 16 of the 46
  // characters and leaves 30 for the name. The variable label holds all 32 plus its trailing
  // blank, exactly 33.
  VariableAt(main, G().MinMaxState.ObjectiveVarNo)->Name =
      std::string(32, 'Q');
  ActivateProgress(dlg);
  EXPECT_EQ(dlg.MinMaxCaptionInfo, "Minimization of " + std::string(30, 'Q'));
  EXPECT_EQ(MinMaxVarText(), std::string(32, 'Q') + " ");
}

TEST_F(ProgressDisplayTest, QuietModes) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool quiet;       // nothing drawn or shown
    bool wait_quiet;  // no summary wait
  };
  // The two answers are separate: each row that draws nothing also skips the wait, but several
  // rows skip the wait and still draw.
  const Case cases[] = {
      {"interactive", [] {}, false, false},
      {"hidden", [] { G().ProgramHidden = true; }, true, true},
      {"batch /SOLVE", [] { G().BatchMode = kBatchSolve; }, true, true},
      {"local-socket command", [] { G().RemoteCommandRunning = true; }, true,
       true},
      {"macro file", [] { G().MacroRunning = MacroRunKind::FromFile; }, true,
       true},
      {"macro file with SHOW PROGRESS",
       [] {
         G().MacroRunning = MacroRunKind::FromFile;
         // The flag brings the drawing back for a macro file, but the macro still does not stop to
         // wait at the summary.
         G().ShowProgressInMacro = true;
       },
       false, true},
      {"macro window", [] { G().MacroRunning = MacroRunKind::InWindow; },
       false, true},
      {"diagram button without confirmations",
       [] {
         G().DiagramButtonRun = true;
         // Both flags are needed to skip the wait; the next row shows that the button alone leaves
         // the dialog as in interactive use.
         G().SkipConfirmDialogs = true;
       },
       false, true},
      {"diagram button with confirmations",
       [] { G().DiagramButtonRun = true; }, false, false},
      {"DOLAST announced", [] { G().DoLastPresent = true; }, false, true},
      {"DOLAST final pass",
       [] {
         G().DoLastPresent = true;
         // While DOLAST is only announced, another pass is to follow and the summary does not
         // wait. In the final pass the wait returns.
         G().DoLastMode = true;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    EXPECT_EQ(ProgressQuiet(), c.quiet);
    EXPECT_EQ(ProgressWaitQuiet(), c.wait_quiet);
  }
}

}  // namespace
}  // namespace kyv
