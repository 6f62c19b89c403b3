// SolveTableCommandTest.cpp - the Solve Table command without windows: no
// Parametric table, the refusal while a calculation runs, the unit
// questions after the runs, and the range and options the dialog's OK
// leaves in a saved document.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "analysis/SolveTableDlgModel.h"
#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "entry/EngineEntry.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

class SolveTableCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SolveTableDialogMemory() = SolveTableMemory{};
  }

  // "Table 1" of four runs over x and y of y = 2*x, x entered as 1 ... 4.
  TableFormRec& MakeTable() {
    Globals& g = G();
    SetEquations("y = 2*x\n");
    (void)Compile(CalcRequest{});
    g.ParametricColumnVars = {GetVarNo("x"), GetVarNo("y")};
    g.TableNR[kParametricKind] = 4;
    g.TableNC[kParametricKind] = 2;
    TableFormRec& form = *CreateTableWindow(kParametricKind);
    form.TableName() = "Table 1";
    g.TableRunFirst = 1;
    g.TableRunLast = 4;
    MultipleTableRefresh(form);
    for (std::int32_t run = 1; run <= 4; ++run)
      SetmyCell(form, form.MultipleTableID(), run, 0, run, 1, 1);
    return form;
  }

  static VariableRec& Var(const char* name) {
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }

  std::string Doc(const std::string& name) const {
    return (docs_.path() / name).string();
  }

  TempDir docs_;
};

TEST_F(SolveTableCommandTest, NoParametricTable) {
  bool dialog = false;
  const CalcPlan plan = RunSolveTableCommand(CalcWindowsRec{}, [&dialog] {
    dialog = true;
    return true;
  });
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(plan.Actions.empty());
  ASSERT_EQ(services().boxes.size(), 1U);
  EXPECT_EQ(services().boxes[0].text,
            "A Parametric table must exist to use this command.");
}

// A second command while the table runs becomes its stop request.
TEST_F(SolveTableCommandTest, RefusedWhileACalculationRuns) {
  (void)MakeTable();
  G().CalcBusy = true;
  bool dialog = false;
  const CalcPlan plan = RunSolveTableCommand(CalcWindowsRec{}, [&dialog] {
    dialog = true;
    return true;
  });
  G().CalcBusy = false;
  EXPECT_TRUE(plan.Refused);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
}

// A second Solve Table given while the runs go on is refused, and its
// stop request ends the runs after the one in hand.
TEST_F(SolveTableCommandTest, SecondCommandDuringTheRunsStopsThem) {
  TableFormRec& form = MakeTable();
  bool second_refused = false;
  bool second_dialog = false;
  (void)RunSolveTableCommand(CalcWindowsRec{}, [&] {
    SolveTableChoices c;
    c.Tabs = {0};
    c.First.SpinText = "1";
    c.Last.SpinText = "4";
    c.AfterRun = [&](std::int32_t run) {
      if (run != 2) return;
      second_refused = RunSolveTableCommand(CalcWindowsRec{}, [&] {
                         second_dialog = true;
                         return true;
                       }).Refused;
    };
    (void)SolveTableOk(c);
    return true;
  });
  EXPECT_TRUE(second_refused);
  EXPECT_FALSE(second_dialog);
  const auto& y = CurrentTableOf(form)->Links[1]->Data;
  EXPECT_EQ(y[0], 2.0L);
  EXPECT_EQ(y[1], 4.0L);
  EXPECT_EQ(y[2], kNoValue);
  EXPECT_EQ(y[3], kNoValue);
  EXPECT_FALSE(G().CalcBusy);
}

// After the runs: unit problems (463) come before units set automatically
// (456), both only when the dialog asked for unit warnings and solved.
TEST_F(SolveTableCommandTest, UnitQuestionsAfterTheRuns) {
  struct Case {
    const char* name;
    bool inconsistent;  // y in s against x in m
    bool warnings;      // the dialog's "Show unit checking warnings"
    bool ok;            // the dialog ended with OK
    const char* box;    // nullptr: none
  };
  const std::string auto_set =
      "No unit problems were detected.  However, KYV suggested units for one "
      "or more variables.  You may wish to check that these units (shown in "
      "purple in the Variable Information dialog) are correct.  Check the "
      "units for: x ";
  const Case cases[] = {
      {"unit problems", true, true, true,
       "Potential unit problems were detected.  Use Check Units to review "
       "them."},
      {"units set automatically", false, true, true, auto_set.c_str()},
      {"warnings not asked for", true, false, true, nullptr},
      {"cancelled", true, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)MakeTable();
    G().FormatInfo.AutoCheckUnits = true;
    services().boxes.clear();
    const CalcPlan plan = RunSolveTableCommand(CalcWindowsRec{}, [&c] {
      // What the runs leave: a solution whose units are checked.
      SetEquations("x = 1\ny = 2*x\n");
      (void)Solve(CalcRequest{});
      Var("x").Units = "m";
      Var("y").Units = c.inconsistent ? "s" : "m";
      Var("x").AutoSetUnits = true;
      SolveTableDialogMemory().ShowUnitWarnings = c.warnings;
      return c.ok;
    });
    EXPECT_FALSE(plan.Refused);
    if (c.box == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1U);
    EXPECT_EQ(services().boxes[0].text, c.box);
    EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  }
}

// Four runs of equations with a unit problem in each: the runs show no box
// of their own, and one summary follows the last run.
TEST_F(SolveTableCommandTest, OneUnitSummaryAfterRunsWithUnitProblems) {
  (void)MakeTable();
  SetEquations("y = 2*x\n$VARINFO x UNITS='m'\n$VARINFO y UNITS='s'\n");
  G().FormatInfo.AutoCheckUnits = true;
  services().boxes.clear();
  const CalcPlan plan = RunSolveTableCommand(CalcWindowsRec{}, [] {
    SolveTableChoices c;
    c.Tabs = {0};
    c.First.SpinText = "1";
    c.Last.SpinText = "4";
    c.Options.ShowUnitWarnings = true;
    return !SolveTableOk(c).KeptOpen;
  });
  EXPECT_FALSE(plan.Refused);
  const auto& y =
      CurrentTableOf(*TableForms()[kParametricKind])->Links[1]->Data;
  EXPECT_EQ(y[3], 8.0L);
  ASSERT_EQ(services().boxes.size(), 1U);
  EXPECT_EQ(services().boxes[0].text,
            "Potential unit problems were detected.  Use Check Units to "
            "review them.");
}

// The after-calculation lines follow the runs, failed runs included, but
// not a table stopped on a wrong number of equations, nor a cancel.
TEST_F(SolveTableCommandTest, AfterCalculationLinesFollowTheRuns) {
  struct Case {
    const char* name;
    const char* equations;
    bool stop_on_error;
    bool ok;  // the dialog ended with OK and ran the table
    bool planned;
  };
  // Run 2 has no x: one equation for two unknowns.
  const std::string lines = "$RUNMACROAFTER\nBEEP\n$ENDMACRO\ny = 2*x\n";
  const Case cases[] = {
      {"run 2 failed and listed", lines.c_str(), false, true, true},
      {"no lines", "y = 2*x\n", false, true, false},
      {"cancelled", lines.c_str(), false, false, false},
      {"stopped on wrong number of equations", lines.c_str(), true, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable();
    SetmyCell(form, form.MultipleTableID(), kNoValue, 0, 2, 1, 0);
    SetEquations(c.equations);
    services().boxes.clear();
    const CalcPlan plan = RunSolveTableCommand(CalcWindowsRec{}, [&c] {
      if (!c.ok) return false;
      SolveTableChoices choices;
      choices.Tabs = {0};
      choices.First.SpinText = "1";
      choices.Last.SpinText = "4";
      choices.Options.StopOnError = c.stop_on_error;
      return !SolveTableOk(choices).KeptOpen;
    });
    const bool planned =
        std::find(plan.Actions.begin(), plan.Actions.end(),
                  CalcWindowAction::RunAfterCalcMacro) != plan.Actions.end();
    EXPECT_EQ(planned, c.planned);
    // The stop is the one that offers the Debug window.
    const bool debug_offered =
        !services().boxes.empty() &&
        services().boxes.back().text.ends_with(" Show Debug information?");
    EXPECT_EQ(debug_offered, c.stop_on_error);
    ClearError(G());
  }
}

// The table window's own run of a range plans the after-calculation
// lines under the same rule as the command, without the dialog: runs that
// failed are listed and the lines still run.
TEST_F(SolveTableCommandTest, TableWindowRunPlansTheAfterCalculationLines) {
  struct Case {
    const char* name;
    const char* equations;
    bool planned;
  };
  const std::string lines = "$RUNMACROAFTER\nBEEP\n$ENDMACRO\ny = 2*x\n";
  const std::string unbalanced =
      "$RUNMACROAFTER\nBEEP\n$ENDMACRO\ny = 2*x\nz = w\n";
  const Case cases[] = {
      {"lines", lines.c_str(), true},
      {"no lines", "y = 2*x\n", false},
      {"failed runs listed", unbalanced.c_str(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable();
    SetEquations(c.equations);
    services().answers.push_back(kResultNo);  // no Debug window
    const CalcPlan plan = RunTableRangeCommand({2, 3, false});
    const bool planned =
        std::find(plan.Actions.begin(), plan.Actions.end(),
                  CalcWindowAction::RunAfterCalcMacro) != plan.Actions.end();
    EXPECT_EQ(planned, c.planned);
    // The runs asked for were solved: y = 2x.
    if (c.equations != unbalanced.c_str()) {
      EXPECT_EQ(CurrentTableOf(form)->Links[1]->Data[1], 4.0L);
    }
    ClearError(G());
  }
}

// The range and options of OK are the document's: saved and read back.
TEST_F(SolveTableCommandTest, RangeAndOptionsSurviveASave) {
  TableFormRec& form = MakeTable();
  SolveTableChoices c;
  c.Tabs = {0};
  c.First.SpinText = "2";
  c.Last.SpinText = "3";
  c.Options.UpdateGuesses = true;
  c.Options.StopOnError = true;
  c.Options.UseDiagramInput = false;
  (void)SolveTableOk(c);
  // y = 2x in the runs solved only.
  const auto& y = CurrentTableOf(form)->Links[1]->Data;
  EXPECT_EQ(y[0], kNoValue);
  EXPECT_EQ(y[1], 4.0L);
  EXPECT_EQ(y[2], 6.0L);
  EXPECT_EQ(y[3], kNoValue);
  // The desktop's Parametric window, whose record carries the options.
  WindowLinks().CaptureDocumentWindows = [](LiveWindowsRec& live) {
    live.Slots[kSlotParametric].Exists = true;
  };
  ASSERT_TRUE(SaveCheckedDocument(Doc("runs.KYV"), false));
  WindowLinks().CaptureDocumentWindows = nullptr;
  NewDocument();
  ASSERT_TRUE(ReadaFile(Doc("runs.KYV")));
  const DocumentWindowsRec& stored = G().DocumentWindows;
  EXPECT_EQ(stored.FirstRun, 2);
  EXPECT_EQ(stored.LastRun, 3);
  EXPECT_TRUE(stored.UpdateGuessBox);
  EXPECT_TRUE(stored.StoponErrorBox);
  EXPECT_FALSE(stored.UseDiagramW);
  const TableFormRec* read = TableForms()[kParametricKind].get();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(CurrentTableOf(*read)->FirstR, 2);
  EXPECT_EQ(CurrentTableOf(*read)->LastR, 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
