// SolveTableDlgModelTest.cpp - the Solve Table dialog without its widgets:
// the table choice and its summary, the run range from numbers and from
// run variables with the out-of-range question, the run-variable list,
// the recorded statement, the integral reset, and OK over one and several
// tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SolveTableFixture.h"
#include "analysis/SolveTableDlgModel.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// ---------------------------------------------------------------- choice

TableChoices ThreeTables(std::int32_t current) {
  TableChoices c;
  c.Fill({"Table 1", "Table 2", "Table 3"}, current,
         /*all_chosen_last_time=*/false);
  return c;
}

// Each row: a click sequence on three tables, the current one tab 1.
TEST(TableChoices, SummaryFollowsTheClicks) {
  struct Click {
    std::int32_t item;
    bool shift;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    const char* summary;
    bool ok;
    std::vector<std::int32_t> tabs;
  };
  const Case cases[] = {
      {"the current table alone", {}, "Table 2", true, {1}},
      {"shift adds a table",
       {{3, true}},
       "2 (of 3) tables selected",
       true,
       {1, 2}},
      {"All chooses every table",
       {{0, false}},
       "All (3) tables selected",
       true,
       {0, 1, 2}},
      {"shift-click on every table",
       {{1, true}, {3, true}},
       "All (3) tables selected",
       true,
       {0, 1, 2}},
      {"a plain click leaves one",
       {{0, false}, {1, false}},
       "Table 1",
       true,
       {0}},
      {"shift takes the last one off",
       {{2, true}},
       "none of the tables is selected",
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableChoices choices = ThreeTables(1);
    for (const Click& click : c.clicks)
      (void)choices.Click(click.item, click.shift);
    EXPECT_EQ(choices.Summary(), c.summary);
    EXPECT_EQ(choices.OkEnabled(), c.ok);
    EXPECT_EQ(choices.ChosenTabs(), c.tabs);
    EXPECT_TRUE(choices.ListEnabled());
  }
}

// A Shift-click keeps the list open, a plain click closes it; the "All"
// item carries its own mark; with one table the list cannot be used; all
// tables chosen last time are chosen again.
TEST(TableChoices, MarksOpenListAndSingleTable) {
  TableChoices choices = ThreeTables(0);
  EXPECT_EQ(choices.Items()[0].Caption, "All Parametric Tables");
  EXPECT_EQ(choices.Items()[0].Mark, TableMark::All);
  EXPECT_EQ(choices.Items()[1].Mark, TableMark::Chosen);
  EXPECT_EQ(choices.Items()[2].Mark, TableMark::Unchosen);
  EXPECT_TRUE(choices.Click(2, /*shift=*/true));
  EXPECT_FALSE(choices.Click(2, /*shift=*/false));
  EXPECT_FALSE(choices.AllChosen());

  TableChoices one;
  one.Fill({"Only"}, 0, /*all_chosen_last_time=*/true);
  EXPECT_FALSE(one.ListEnabled());
  EXPECT_FALSE(one.AllChosen());
  EXPECT_EQ(one.Summary(), "Only");

  TableChoices again;
  again.Fill({"A", "B"}, 0, /*all_chosen_last_time=*/true);
  EXPECT_TRUE(again.AllChosen());
  EXPECT_EQ(again.Summary(), "All (2) tables selected");
}

// ---------------------------------------------------------------- range

TEST(SolveTableRange, RunNumbersAreKeptInTheTable) {
  struct Case {
    const char* name;
    std::int32_t first_typed, last_typed, rows;
    std::int32_t first, last;
  };
  const Case cases[] = {
      {"inside", 3, 8, 10, 3, 8},
      {"first 0", 0, 8, 10, 1, 8},
      {"first above the rows", 11, 8, 10, 1, 8},
      {"last below first", 6, 4, 10, 6, 6},
      {"last above the rows", 2, 99999, 10, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t first = FirstRunFromNumber(c.first_typed, c.rows);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(LastRunFromNumber(c.last_typed, first, c.rows), c.last);
  }
}

TEST(SolveTableRange, RunVariableValuesRoundToTheNearestRun) {
  EXPECT_EQ(RunNumberOf(2.6L), 3);
  EXPECT_EQ(RunNumberOf(2.4L), 2);
  EXPECT_EQ(RunNumberOf(2.5L), 3);
  EXPECT_EQ(RunNumberOf(-0.6L), -1);
  EXPECT_EQ(RunNumberOf(std::numeric_limits<Real>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(RunNumberOf(1e30L), std::nullopt);
}

// ---------------------------------------------------------------- statement

TEST(SolveTableStatement, OptionsInTheirOrder) {
  struct Case {
    SolveTableOptions options;
    const char* statement;
  };
  SolveTableOptions all;
  all.UpdateGuesses = all.StopOnError = all.Backwards = true;
  SolveTableOptions update_reverse;
  update_reverse.UpdateGuesses = update_reverse.Backwards = true;
  const Case cases[] = {
      {{}, "SolveTable 'Table 2' Rows=3..8"},
      {update_reverse, "SolveTable /U /R 'Table 2' Rows=3..8"},
      {all, "SolveTable /U /S /R 'Table 2' Rows=3..8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(SolveTableStatement(c.options, "Table 2", "3", "8"), c.statement);
  }
}

// ---------------------------------------------------------------- with a table

class SolveTableDlgModelTest : public SolveTableTest {
 protected:
  void SetUp() override {
    SolveTableTest::SetUp();
    // Table edits record statements of their own.
    G().MacroMemoAdd = [this](const std::string& s) {
      if (s.starts_with("SolveTable ")) recorded_.push_back(s);
    };
    SolveTableDialogMemory() = SolveTableMemory{};
  }

  // kCubic over "Table 1" of five runs, its inputs entered.
  TableFormRec& CubicTable(const std::string& extra = {}) {
    DisposeAll(kParametricKind);
    TableFormRec& form = MakeTable(std::string(kCubic) + extra, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    return form;
  }

  static SolveTableChoices OneTable(const char* first, const char* last) {
    SolveTableChoices c;
    c.Tabs = {0};
    c.First.SpinText = first;
    c.Last.SpinText = last;
    return c;
  }

  static void ExpectSolved(const TableFormRec& form, std::int32_t first,
                           std::int32_t last) {
    for (std::int32_t run = 1; run <= 5; ++run) {
      SCOPED_TRACE(run);
      if (run < first || run > last) {
        EXPECT_EQ(Cell(form, 2, run), kNoValue);
      } else {
        EXPECT_NEAR(Cell(form, 2, run), run, run * kRootTolerance);
      }
    }
  }

  std::vector<std::string> recorded_;
};

// The range typed, the options and the statement: the runs of the range
// are solved, the others stay empty, and the document keeps the range and
// the options.
TEST_F(SolveTableDlgModelTest, OneTableOverTheTypedRange) {
  TableFormRec& form = CubicTable();
  SolveTableChoices c = OneTable("2", "4");
  c.Options.UpdateGuesses = true;
  c.Options.StopOnError = true;
  c.Options.UseDiagramInput = false;
  const SolveTableOkResult result = SolveTableOk(c);
  EXPECT_FALSE(result.KeptOpen);
  EXPECT_EQ(result.TablesSolved, 1);
  ExpectSolved(form, 2, 4);
  ASSERT_EQ(recorded_.size(), 1U);
  EXPECT_EQ(recorded_[0], "SolveTable /U /S 'Table 1' Rows=2..4");
  const DocumentWindowsRec& stored = G().DocumentWindows;
  EXPECT_EQ(stored.FirstRun, 2);
  EXPECT_EQ(stored.LastRun, 4);
  EXPECT_TRUE(stored.UpdateGuessBox);
  EXPECT_TRUE(stored.StoponErrorBox);
  EXPECT_FALSE(stored.UseDiagramW);
  EXPECT_EQ(CurrentTableOf(form)->FirstR, 2);
  EXPECT_EQ(CurrentTableOf(form)->LastR, 4);
}

// Out of range typed runs fall back to the table's ends; the statement
// keeps what was typed.
TEST_F(SolveTableDlgModelTest, TypedRunsOutsideTheTable) {
  TableFormRec& form = CubicTable();
  (void)SolveTableOk(OneTable("0", "99"));
  ExpectSolved(form, 1, 5);
  ASSERT_EQ(recorded_.size(), 1U);
  EXPECT_EQ(recorded_[0], "SolveTable 'Table 1' Rows=0..99");
}

// A run variable of value 2.6 starts the table at run 3; the statement
// names the variable, so that replaying it solves the same runs.
TEST_F(SolveTableDlgModelTest, RunVariableGivesTheFirstRun) {
  TableFormRec& form = CubicTable("N1 = 2.6\n");
  SolveTableChoices c = OneTable("1", "5");
  c.First.VarNo = GetVarNo("N1");
  ASSERT_GT(c.First.VarNo, 0);
  (void)SolveTableOk(c);
  ExpectSolved(form, 3, 5);
  EXPECT_EQ(form.FirstVarNo, c.First.VarNo);
  ASSERT_EQ(recorded_.size(), 1U);
  EXPECT_EQ(recorded_[0], "SolveTable 'Table 1' Rows=N1..5");
  EXPECT_TRUE(services().boxes.empty());
}

// A run variable outside the table asks message 479 with its four
// arguments: No keeps the dialog open and solves nothing, Yes takes run 1
// (first) or the row count (last).
TEST_F(SolveTableDlgModelTest, RunVariableOutOfRangeAsks) {
  struct Case {
    const char* name;
    bool first;  // the variable gives the first run, else the last
    int answer;
    const char* question;
    bool kept_open;
    std::int32_t from, to;  // solved runs
  };
  const Case cases[] = {
      {"first, No", true, kResultNo,
       "The value of N1 must be between 1 and 5.  Its current value is 7.  "
       "Continue with default value?",
       true, 0, -1},
      {"first, Yes", true, kResultYes, nullptr, false, 1, 4},
      {"last, Yes", false, kResultYes,
       "The value of N1 must be between 2 and 5.  Its current value is 7.  "
       "Continue with default value?",
       false, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = CubicTable("N1 = 6.6\n");
    SolveTableChoices choices = OneTable("2", "4");
    (c.first ? choices.First : choices.Last).VarNo = GetVarNo("N1");
    services().boxes.clear();
    services().answers.push_back(c.answer);
    recorded_.clear();
    const SolveTableOkResult result = SolveTableOk(choices);
    EXPECT_EQ(result.KeptOpen, c.kept_open);
    ASSERT_EQ(services().boxes.size(), 1U);
    if (c.question) {
      EXPECT_EQ(services().boxes[0].text, c.question);
    }
    EXPECT_EQ(services().boxes[0].buttons, kButtonYes | kButtonNo);
    ExpectSolved(form, c.from, c.to);
    EXPECT_EQ(recorded_.empty(), c.kept_open);
  }
}

// The run-variable lists: variables not solved for, no strings, in the
// block's display order.
TEST_F(SolveTableDlgModelTest, RunVariablesAreTheFixedNumericOnes) {
  SetEquations("b = 2\na = 3\nz$ = 'text'\nm = 4\n");
  (void)Compile(CalcRequest{});
  BlockRec& main = *G().MainBlock;
  for (const char* name : {"a", "b", "m"}) Var(name).InUse = -1;
  Var("b").InUse = 0;
  Var("m").InUse = 2;  // to be solved for
  std::vector<std::string> names;
  for (const RunVariableItem& v : RunVariables(main)) {
    names.push_back(v.Name);
    EXPECT_EQ(v.VarNo, GetVarNo(v.Name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

// Each integration variable starts the new table afresh: every block, its
// sums cleared and its value back at its initial value.
TEST_F(SolveTableDlgModelTest, IntegralSlotsAreReset) {
  SetEquations("t = 1\n");
  (void)Compile(CalcRequest{});
  BlockRec& main = *G().MainBlock;
  main.NEqnIntegralVars = 1;
  IntegralSlot& slot = main.IntegralInfo[1];
  slot.VarNo = GetVarNo("t");
  slot.Start = 2.5L;
  slot.FirstBlock = 3;
  slot.LastBlock = 4;
  slot.TableRow = 7;
  slot.Current = slot.Previous = 9.0L;
  slot.Pending = slot.Redo = true;
  Var("t").Value = 9.0L;
  ResetIntegralsForTable(main);
  EXPECT_EQ(slot.FirstBlock, 32766);
  EXPECT_EQ(slot.LastBlock, 0);
  EXPECT_EQ(slot.TableRow, 0);
  EXPECT_FALSE(slot.Pending || slot.Redo);
  EXPECT_EQ(slot.Current, 2.5L);
  EXPECT_EQ(Var("t").Value, 2.5L);
}

// Several tables: each over its own stored range, its statement recorded;
// after an error or a stop the rest are skipped.
TEST_F(SolveTableDlgModelTest, SeveralTablesEachOverItsStoredRange) {
  struct Case {
    const char* name;
    bool fail_run_3;  // table 1's run 3 has no input: an error
    bool stop_after_run_1;
    std::int32_t table_2_solved;
  };
  const Case cases[] = {
      {"both tables", false, false, 2},
      {"error in table 1", true, false, 0},
      {"stop in table 1", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = CubicTable();
    Globals& g = G();
    MultipleTableRefresh(form);
    MultipleTableRec* second = MultipleTableSetup(form);
    ASSERT_NE(second, nullptr);
    form.TableName() = "Table 2";
    g.TableRunFirst = 2;
    g.TableRunLast = 3;
    MultipleTableRefresh(form);
    EnterColumn(form, 1, kCubicInputs);
    SwitchTableTab(form, 0);
    if (c.fail_run_3) Enter(form, 1, 3, kClearingValue + 1.0L);
    services().answers.push_back(kResultNo);  // no Debug window
    recorded_.clear();
    SolveTableChoices choices;
    choices.Tabs = {0, 1};
    choices.AllChosen = true;
    choices.Options.StopOnError = true;
    if (c.stop_after_run_1)
      choices.AfterRun = [this](std::int32_t run) {
        if (run != 1) return;
        services().stop_requested = true;
        clock().AdvanceMs(1000);
      };
    clock().AdvanceMs(60000);  // past the beep of the case before
    const std::size_t beeps = services().beeps;
    g.FormatInfo.Sounds[kSoundCompleted - 1] = 1;  // the beep
    (void)SolveTableOk(choices);
    services().stop_requested = false;
    EXPECT_EQ(services().beeps, beeps + 1);
    SwitchTableTab(form, 1);
    std::int32_t solved = 0;
    for (std::int32_t run = 1; run <= 5; ++run)
      if (Cell(form, 2, run) != kNoValue) ++solved;
    EXPECT_EQ(solved, c.table_2_solved);
    ASSERT_GE(recorded_.size(), 1U);
    EXPECT_EQ(recorded_[0], "SolveTable /S 'Table 1' Rows=1..5");
    if (c.table_2_solved > 0) {
      ASSERT_EQ(recorded_.size(), 2U);
      EXPECT_EQ(recorded_[1], "SolveTable /S 'Table 2' Rows=2..3");
    } else {
      EXPECT_EQ(recorded_.size(), 1U);
    }
    EXPECT_TRUE(SolveTableDialogMemory().AllChosenLastTime);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
