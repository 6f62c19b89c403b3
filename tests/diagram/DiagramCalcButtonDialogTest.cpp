// DiagramCalcButtonDialogTest.cpp - the calculate button dialog's table
// list, what each action shows, and Delete.
#include "diagram/DiagramCalcButtonDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the calculate button dialog's rules as plain functions and values, without opening a
// dialog. A list is built from the table names and the zero-based current index; the lookup of a
// stored table id then works on that same list. Entry 0 is the line for all tables, or for none,
// so table n sits at entry n: a current index of 1 selects entry 2, and -1 selects entry 0. A list
// with a single table is preselected but not enabled.
TEST(DiagramCalcButtonDialogTest, TableListByTheParametricTables) {
  struct Case {
    const char* name;
    std::vector<std::string> tables;
    std::int32_t current;
    std::vector<std::string> entries;
    std::int32_t selected;
    bool enabled;
  };
  const Case cases[] = {
      {"no table", {}, -1, {"No Parametric Table"}, 0, false},
      {"one table", {"Table 1"}, 0, {"All Parametric Tables", "Table 1"}, 1, false},
      {"two tables, second current",
       {"Table 1", "Runs"},
       1,
       {"All Parametric Tables", "Table 1", "Runs"},
       2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalcTableList list = CalcButtonTableList(c.tables, c.current);
    EXPECT_EQ(list.Entries, c.entries);
    EXPECT_EQ(list.Selected, c.selected);
    EXPECT_EQ(list.Enabled, c.enabled);
  }
}

TEST(DiagramCalcButtonDialogTest, ActionsShowTheTableListAndSkipConfirmations) {
  struct Case {
    CalcButtonAction action;
    bool table_shown;
    bool skip_enabled;
  };
  const Case cases[] = {
      {CalcButtonAction::Solve, false, true},
      {CalcButtonAction::SolveTable, true, true},
      {CalcButtonAction::MinMax, false, true},
      {CalcButtonAction::MinMaxTable, true, true},
      {CalcButtonAction::Uncertainty, false, true},
      {CalcButtonAction::UncertTable, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // The look is asked for by number, so the cast ties the expected row to the enum's own values.
    const CalcActionLook look = CalcButtonActionLook(static_cast<std::int32_t>(c.action));
    EXPECT_EQ(look.TableListShown, c.table_shown);
    EXPECT_EQ(look.SkipEnabled, c.skip_enabled);
  }
}

TEST(DiagramCalcButtonDialogTest, StoredTableIdPicksItsEntryOrTheFirst) {
  const CalcTableList list = CalcButtonTableList({"Table 1", "Runs"}, 0);
  EXPECT_EQ(CalcTableEntry(list, 2), 2);
  EXPECT_EQ(CalcTableEntry(list, 0), 0);
  // Two tables give entries 0 to 2, so 3 is the first id past the end.
  EXPECT_EQ(CalcTableEntry(list, 3), 0);   // that table is gone
  EXPECT_EQ(CalcTableEntry(list, -1), 0);
}

TEST(DiagramCalcButtonDialogTest, DeleteHandsBackCalculateAndSolve) {
  // A default-built result already holds the values Delete hands back; nothing is called to fill
  // it in.
  const CalcDeleteResult r;
  EXPECT_EQ(r.Caption, "Calculate");
  EXPECT_EQ(r.Action, 0);
  EXPECT_EQ(r.ModalResult, 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
