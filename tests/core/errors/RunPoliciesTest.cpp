// RunPoliciesTest.cpp - the questions the run policies answer about the
// run in progress, one mode at a time.
#include "core/errors/RunPolicies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "CoreFixture.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Asks the run policies their questions while one mode at a time is set, then checks the objects
// that put a setting in force for a span of code. In the table test each row changes the globals,
// Asked gathers the answers in one Answers, and these are compared with the row's expected ones.
// The span tests look before, inside and after a block, because it is the end of the object's life
// that must restore the earlier state.
class RunPoliciesTest : public CoreTest {};

// The answers, in the order the table lists them.
struct Answers {
  // The defaults are what a plain menu command answers, so an empty row expects exactly these and
  // other rows name only what their mode changes. Designated initialisers must keep the order of
  // declaration.
  bool command_driven = false;
  bool macro = false;
  bool warnings_dialog = true;
  bool table_row = false;
  bool distributable = false;
  bool animation = false;
  bool batch = false;
  bool progress_waits = true;
  bool library = false;
  bool diagram_input = false;
  bool compile_progress = true;
  bool tab_stops_kept = false;
  std::int32_t row = 0;
  bool macro_file = false;
  bool macro_window = false;
  bool macro_log = false;
};

Answers Asked() {
  // The values are matched to the fields of Answers by position. Nearly all are bool, so a call
  // put in the wrong place still compiles and answers for another question; a new question needs
  // its field and its call at the same position.
  return {CommandDriven(),
          MacroRuns(),
          ShowsWarningsDialog(),
          RunsTableRow(),
          DistributableProgram(),
          AnimationRuns(),
          BatchRuns(),
          ProgressWaitsAtEnd(),
          LoadsLibrary(),
          CompilesDiagramInput(),
          ShowsCompileProgress(),
          KeepsEditorTabStops(),
          TableRowNumber(),
          RunsMacroFile(),
          PlaysMacroInWindow(),
          ReportsToMacroLog()};
}

struct ModeCase {
  std::string name;
  std::function<void(Globals&)> set;
  Answers answers;
};

TEST_F(RunPoliciesTest, EachModeAnswersItsOwnQuestions) {
  const ModeCase cases[] = {
      {"menu command", [](Globals&) {}, {}},
      {"macro from a file",
       [](Globals& g) { g.MacroRunning = MacroRunKind::FromFile; },
       {.command_driven = true, .macro = true, .macro_file = true}},
      {"macro in the window",
       [](Globals& g) { g.MacroRunning = MacroRunKind::InWindow; },
       {.command_driven = true, .macro = true, .macro_window = true}},
      {"macro with its log",
       [](Globals& g) {
         // Reporting to the log takes both settings: the next row leaves MacroLogOn set with no
         // macro running and expects the plain answers.
         g.MacroRunning = MacroRunKind::InWindow;
         g.MacroLogOn = true;
       },
       {.command_driven = true,
        .macro = true,
        .macro_window = true,
        .macro_log = true}},
      {"a log left on after the macro",
       [](Globals& g) { g.MacroLogOn = true; },
       {}},
      {"remote command",
       [](Globals& g) { g.RemoteCommandRunning = true; },
       {.command_driven = true, .compile_progress = false}},
      {"warnings dialog off",
       [](Globals& g) { g.WarningsDialogOn = false; },
       {.warnings_dialog = false}},
      {"row 3 of rows 1 to 5",
       [](Globals& g) {
         // Row 3 lies strictly between 1 and 5, and only such a middle row keeps the editor's tab
         // stops; the rows for 1 and 5 below expect that answer to be false.
         g.TableRunNo = 3;
         g.TableRunFirst = 1;
         g.TableRunLast = 5;
       },
       {.table_row = true,
        .compile_progress = false,
        .tab_stops_kept = true,
        .row = 3}},
      {"first row",
       [](Globals& g) {
         g.TableRunNo = g.TableRunFirst = 1;
         g.TableRunLast = 5;
       },
       {.table_row = true, .compile_progress = false, .row = 1}},
      {"last row",
       [](Globals& g) {
         g.TableRunFirst = 1;
         g.TableRunNo = g.TableRunLast = 5;
       },
       {.table_row = true, .compile_progress = false, .row = 5}},
      {"distributable",
       [](Globals& g) { g.DistributableMode = true; },
       {.distributable = true}},
      {"animation",
       [](Globals& g) { g.AnimationRunning = true; },
       {.animation = true}},
      {"batch command line",
       [](Globals& g) { g.BatchMode = kBatchSolveIW; },
       {.batch = true}},
      {"hidden program",
       [](Globals& g) { g.ProgramHidden = true; },
       {.progress_waits = false}},
      {"uncertainty run",
       [](Globals& g) { g.UncertaintyMode = true; },
       {.progress_waits = false}},
      {"library load",
       [](Globals& g) { g.LoadingLibrary = true; },
       {.library = true, .compile_progress = false, .tab_stops_kept = true}},
      {"Diagram input",
       [](Globals& g) { g.DiagramStatement = true; },
       {.diagram_input = true}},
      {"Diagram button",
       [](Globals& g) { g.DiagramButtonRun = true; },
       {.compile_progress = false}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again for each row, so that a mode set by one row does not carry over into the next.
    SetUp();
    // The default answers expect the warnings dialog to be on. It has to be set before the row's
    // own change, or the row that turns it off would be undone.
    G().WarningsDialogOn = true;
    c.set(G());
    const Answers asked = Asked();
    // Compared field by field, so that a failure names the question that was answered wrongly.
    EXPECT_EQ(asked.command_driven, c.answers.command_driven);
    EXPECT_EQ(asked.macro, c.answers.macro);
    EXPECT_EQ(asked.warnings_dialog, c.answers.warnings_dialog);
    EXPECT_EQ(asked.table_row, c.answers.table_row);
    EXPECT_EQ(asked.distributable, c.answers.distributable);
    EXPECT_EQ(asked.animation, c.answers.animation);
    EXPECT_EQ(asked.batch, c.answers.batch);
    EXPECT_EQ(asked.progress_waits, c.answers.progress_waits);
    EXPECT_EQ(asked.library, c.answers.library);
    EXPECT_EQ(asked.diagram_input, c.answers.diagram_input);
    EXPECT_EQ(asked.compile_progress, c.answers.compile_progress);
    EXPECT_EQ(asked.tab_stops_kept, c.answers.tab_stops_kept);
    EXPECT_EQ(asked.row, c.answers.row);
    EXPECT_EQ(asked.macro_file, c.answers.macro_file);
    EXPECT_EQ(asked.macro_window, c.answers.macro_window);
    EXPECT_EQ(asked.macro_log, c.answers.macro_log);
  }
}

// A remote command's scope puts its policy and quiet progress in force and
// clears the mode when it ends, so a later New or Exit asks again.
TEST_F(RunPoliciesTest, RemoteCommandScopeEndsItsMode) {
  EXPECT_EQ(PolicyInForce(), RunPolicy::MenuCommand);
  {
    // The scope needs a name: an unnamed object would end within its own statement, and the checks
    // below would run without the mode.
    const RemoteCommandScope scope;
    EXPECT_EQ(PolicyInForce(), RunPolicy::RemoteCommand);
    EXPECT_TRUE(CommandDriven());
    EXPECT_FALSE(ShowsCompileProgress());
    EXPECT_TRUE(ReportRulesInForce().quiet_progress);
  }
  EXPECT_EQ(PolicyInForce(), RunPolicy::MenuCommand);
  EXPECT_FALSE(CommandDriven());
  EXPECT_TRUE(ShowsCompileProgress());
  EXPECT_FALSE(ReportRulesInForce().quiet_progress);
}

// Quiet spans nest: each gives back the setting it found, so the warnings
// of the outer span stay quiet after an inner one ends.
TEST_F(RunPoliciesTest, QuietWarningsGivesBackTheSettingItFound) {
  EXPECT_FALSE(WarningsSuppressed());
  {
    QuietWarnings outer;
    EXPECT_TRUE(WarningsSuppressed());
    {
      QuietWarnings inner;
      EXPECT_TRUE(WarningsSuppressed());
    }
    // Fails if the inner span simply switched suppression off at its end instead of putting back
    // the true it had found.
    EXPECT_TRUE(WarningsSuppressed());
  }
  EXPECT_FALSE(WarningsSuppressed());
}

// The engines make warnings when the preference asks or a span of the run
// does; spans nest and never change the preference.
TEST_F(RunPoliciesTest, WarningsAskedByThePreferenceOrTheRun) {
  struct AskedCase {
    bool preference;
    int spans;
    bool asked;
  };
  const AskedCase cases[] = {
      {false, 0, false}, {false, 1, true}, {false, 2, true},
      {true, 0, true},   {true, 1, true},
  };
  for (const AskedCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.preference) + " " +
                 std::to_string(c.spans));
    G().FormatInfo.ShowWarnings = c.preference;
    {
      // Optionals let a row open none, one or two spans that all last to the same closing brace.
      // They are destroyed in reverse order, inner before outer, as nested spans must be.
      std::optional<ShownWarnings> outer, inner;
      if (c.spans >= 1) outer.emplace();
      if (c.spans >= 2) inner.emplace();
      EXPECT_EQ(WarningsAsked(), c.asked);
      // A span that turned the preference on to get its warnings would pass the check above but
      // fail here in the rows where the preference is false.
      EXPECT_EQ(G().FormatInfo.ShowWarnings, c.preference);
    }
    // With the spans over, the preference decides alone: the row with false and 2 spans goes from
    // asked back to not asked.
    EXPECT_EQ(WarningsAsked(), c.preference);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
