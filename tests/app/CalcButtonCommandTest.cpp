// CalcButtonCommandTest.cpp - a Diagram calculate button over a fake host:
// the menu commands under the button's run, the tables run one tab at a
// time without their dialog, 361 without a Parametric table, the 479
// question of a run variable out of range, and the windows restored
// unless the Residuals window came up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/SolveTableFixture.h"
#include "app/CalcButtonCommand.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ScriptedServices.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Records what the command asked of the windows.
class FakeHost final : public CalcButtonHost {
 public:
  struct Call {
    std::string name;
    bool skip = false;           // confirmations skipped at the call
    bool button_policy = false;  // run as a button's calculation
  };
  std::vector<Call> calls;
  bool residuals_active = false;
  bool commit_table_edit = true;
  int table_runs = 0;
  int after_macros = 0;
  bool remembered = false;
  bool restored = false;

  void Solve() override { Note("Solve"); }
  void SolveTable() override { Note("SolveTable"); }
  void MinMax() override { Note("MinMax"); }
  void MinMaxTable() override { Note("MinMaxTable"); }
  void UncertaintyPropagation() override { Note("Uncertainty"); }
  void UncertaintyPropagationTable() override { Note("UncertaintyTable"); }
  bool CommitTableEdit() override { return commit_table_edit; }
  void CloseFormattedEquations() override {}
  void AfterTableRun() override { ++table_runs; }
  void RunAfterCalcMacro() override { ++after_macros; }
  void RememberActiveWindow() override { remembered = true; }
  bool ResidualsActive() const override { return residuals_active; }
  void RestoreActiveWindow() override { restored = true; }

 private:
  void Note(const char* name) {
    calls.push_back({name, SkipsConfirmations(),
                     PolicyInForce() == RunPolicy::DiagramButton &&
                         G().DiagramButtonRun});
  }
};

class CalcButtonCommandTest : public SolveTableTest {
 protected:
  // kCubic over "Table 1" (runs 1..5) and "Table 2" (runs 2..3), both with
  // their inputs; `bad_run_1` makes run 3 of table 1 fail. Table 1 is
  // the current tab.
  TableFormRec& TwoTables(bool bad_run_1 = false,
                          const std::string& extra = {}) {
    DisposeAll(kParametricKind);
    TableFormRec& form =
        MakeTable(std::string(kCubic) + extra, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    MultipleTableRefresh(form);
    EXPECT_NE(MultipleTableSetup(form), nullptr);
    form.TableName() = "Table 2";
    G().TableRunFirst = 2;
    G().TableRunLast = 3;
    MultipleTableRefresh(form);
    EnterColumn(form, 1, kCubicInputs);
    SwitchTableTab(form, 0);
    if (bad_run_1) Enter(form, 1, 3, kClearingValue + 1.0L);
    G().DocumentWindows.StoponErrorBox = true;
    return form;
  }

  // Runs of tab `tab` (0-based) whose x was written.
  static std::vector<std::int32_t> SolvedRuns(TableFormRec& form,
                                              std::int32_t tab) {
    SwitchTableTab(form, tab);
    std::vector<std::int32_t> runs;
    for (std::int32_t run = 1; run <= 5; ++run)
      if (Cell(form, 2, run) != kNoValue) runs.push_back(run);
    return runs;
  }

  FakeHost host_;
};

// The menu commands take the button's skip flag and run under its
// policy; the flag is off again afterwards.
TEST_F(CalcButtonCommandTest, MenuCommandsRunAsTheButtonsCalculation) {
  struct Case {
    std::int32_t tag;
    bool skip;
    const char* command;
  };
  const Case cases[] = {
      {0, false, "Solve"},         {0, true, "Solve"},
      {2, true, "MinMax"},         {4, false, "Uncertainty"},
      {3, false, "MinMaxTable"},   {5, false, "UncertaintyTable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::to_string(c.skip));
    host_ = FakeHost{};
    doCalcButtonSolve({c.tag, 0, c.skip, /*RunMode=*/true}, host_);
    ASSERT_EQ(host_.calls.size(), 1U);
    EXPECT_EQ(host_.calls[0].name, c.command);
    EXPECT_EQ(host_.calls[0].skip, c.skip);
    EXPECT_TRUE(host_.calls[0].button_policy);
    EXPECT_FALSE(SkipsConfirmations());
    EXPECT_FALSE(G().DiagramButtonRun);
    EXPECT_TRUE(host_.remembered);
    EXPECT_TRUE(host_.restored);
  }
}

// Development mode runs nothing; the window active before is restored
// unless the Residuals window is active by then.
TEST_F(CalcButtonCommandTest, WindowsRestoredUnlessResidualsCameUp) {
  struct Case {
    const char* name;
    bool run_mode;
    bool residuals;
    std::size_t calls;
    bool restored;
  };
  const Case cases[] = {
      {"development mode", false, false, 0, true},
      {"run mode", true, false, 1, true},
      {"Residuals last active", true, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_ = FakeHost{};
    host_.residuals_active = c.residuals;
    doCalcButtonSolve({0, 0, false, c.run_mode}, host_);
    EXPECT_EQ(host_.calls.size(), c.calls);
    EXPECT_EQ(host_.restored, c.restored);
  }
}

// Without confirmations the chosen tabs run as table rows, one after the
// other, without the dialog; the first failing table ends the command.
TEST_F(CalcButtonCommandTest, SkippedConfirmationsRunTheChosenTabs) {
  struct Case {
    const char* name;
    std::int32_t table_id;
    bool bad_run_1;
    std::vector<std::int32_t> tab1, tab2;
    int table_runs;
  };
  const Case cases[] = {
      {"table 2 alone", 2, false, {}, {2, 3}, 1},
      {"every table", 0, false, {1, 2, 3, 4, 5}, {2, 3}, 2},
      {"table 1 fails", 0, true, {1, 2}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = TwoTables(c.bad_run_1);
    host_ = FakeHost{};
    services().answers.push_back(kResultNo);  // no Debug window
    doCalcButtonSolve({1, c.table_id, /*SkipConfirms=*/true, true}, host_);
    EXPECT_TRUE(host_.calls.empty());  // no dialog
    EXPECT_EQ(host_.table_runs, c.table_runs);
    EXPECT_EQ(SolvedRuns(form, 0), c.tab1);
    EXPECT_EQ(SolvedRuns(form, 1), c.tab2);
    EXPECT_FALSE(SkipsConfirmations());
  }
}

// Each table run leaves the after-calculation lines due; a stop on
// equations that do not balance (run 3 has no c) does not.
TEST_F(CalcButtonCommandTest, AfterCalculationLinesFollowEachTableRun) {
  struct Case {
    const char* name;
    const char* extra;
    bool bad_run_1;
    int after_macros;
  };
  const char* lines = "$RUNMACROAFTER\nBEEP\n$ENDMACRO\n";
  const Case cases[] = {
      {"both tables", lines, false, 2},
      {"no lines", "", false, 0},
      {"table 1 stops on run 3", lines, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTables(c.bad_run_1, c.extra);
    host_ = FakeHost{};
    services().answers.push_back(kResultNo);  // no Debug window
    doCalcButtonSolve({1, 0, /*SkipConfirms=*/true, true}, host_);
    EXPECT_EQ(host_.after_macros, c.after_macros);
  }
}

// With the dialog the chosen tab is made current and the menu's Solve
// Table runs once.
TEST_F(CalcButtonCommandTest, WithConfirmationsTheDialogRunsOnTheChosenTab) {
  TableFormRec& form = TwoTables();
  doCalcButtonSolve({1, 2, /*SkipConfirms=*/false, true}, host_);
  ASSERT_EQ(host_.calls.size(), 1U);
  EXPECT_EQ(host_.calls[0].name, "SolveTable");
  EXPECT_FALSE(host_.calls[0].skip);
  EXPECT_EQ(form.TableName(), "Table 2");
  EXPECT_EQ(host_.table_runs, 0);
}

TEST_F(CalcButtonCommandTest, NoParametricTableShows361) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    DisposeAll(kParametricKind);
    services().boxes.clear();
    host_ = FakeHost{};
    doCalcButtonSolve({1, 0, skip, true}, host_);
    ASSERT_EQ(services().boxes.size(), 1U);
    EXPECT_EQ(services().boxes[0].text,
              "SOLVETABLE command issued but Parametric table does not "
              "exist.");
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_FALSE(host_.restored);
  }
}

// The table's first-run variable holds 0: 479 asks with 1 and the row
// count; Yes runs from 1, No runs nothing.
TEST_F(CalcButtonCommandTest, FirstRunVariableOutOfRangeAsks) {
  struct Case {
    int answer;
    std::vector<std::int32_t> solved;
  };
  const Case cases[] = {{kResultNo, {}}, {kResultYes, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TableFormRec& form = TwoTables(false, "N1 = 0\n");
    form.FirstVarNo = GetVarNo("N1");
    services().boxes.clear();
    services().answers.push_back(c.answer);
    host_ = FakeHost{};
    doCalcButtonSolve({1, 1, /*SkipConfirms=*/true, true}, host_);
    ASSERT_GE(services().boxes.size(), 1U);
    EXPECT_EQ(services().boxes[0].text,
              "The value of N1 must be between 1 and 5.  Its current value "
              "is 0.  Continue with default value?");
    EXPECT_EQ(SolvedRuns(form, 0), c.solved);
  }
}

// A pending cell edit the table refuses keeps the run from starting.
TEST_F(CalcButtonCommandTest, RefusedCellEditRunsNothing) {
  TableFormRec& form = TwoTables();
  host_.commit_table_edit = false;
  EXPECT_FALSE(RunSingleTable(/*optimise=*/false, host_));
  EXPECT_TRUE(SolvedRuns(form, 0).empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
