// PrintDialogTest.cpp - the Print dialog without its widgets, over fake
// windows registered as print items and the recording device: the boxes
// an activation fills, the selection dialog, the run's order, page breaks
// and statement, the page range, the title, the preview and a printer
// that does not start.
#include "core/print/PrintRun.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/print/PrintSelection.h"

namespace kyv {
namespace KYV_TEST_UID {

// A document window as the Print dialog sees it. Its print routine draws
// `Rows` lines "<Name> <part> <row>" and logs "<Name> <part>".
struct FakeWindow {
  std::string Name;
  // Handed to the dialog through item.Exists. Set to false it stands for a table window that is
  // gone or, for the Report, for an empty text, and the box is then disabled.
  bool Exists = true;
  bool Visible = false;
  bool Withheld = false;
  std::vector<std::string> Captions;  // its parts
  // Parts hands out pointers into this array, so the dialog and the selection list write the
  // choice straight into the window. It has eight places, so a test may give a window at most
  // eight captions.
  std::array<bool, 8> Selected{};     // their PrintSelected flags
  int Current = 0;                    // the part on screen
  int Rows = 1;
  // Grows by one with each call of the print routine. Add leaves it alone when a tag is added
  // again, so a test that looks at the requests of one run clears it first.
  std::vector<PrintRequest> Requests;
  // While printing: PrintExactly and LineNumbers as the routine saw them.
  std::uint8_t SeenExactly = 0;
  bool SeenLineNumbers = false;
};

// Runs the dialog model against the print item registry without widgets. Add makes a fake window
// and registers callbacks that read it, the model and the run reach the window only through those
// callbacks, and the results are read back from three places: `log` for the order of print calls,
// `device` for what reached paper, and `recorded` for the PRINT statement.
class PrintDialogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PrintJob().PrintCanvas = &device;
    WindowLinks().MacroMemoAdd = [this](const std::string& line) {
      recorded.push_back(line);
    };
    // Both hooks only count, so a test can check that the run gives the focus back and hides the
    // progress display once, even when the printer does not start.
    hooks.RestoreFocus = [this] { ++focus_restored; };
    hooks.HideProgress = [this] { ++progress_hidden; };
  }

  // Calling this again for a tag returns the same window: the name and captions are replaced and
  // the item is registered anew, but Visible, Selected, Rows and Requests keep what an earlier
  // loop pass left in them. The callbacks hold a reference to the map's element, which stays valid
  // while other tags are added and ends when `windows` is cleared.
  FakeWindow& Add(int tag, std::string name,
                  std::vector<std::string> captions = {}) {
    FakeWindow& w = windows[tag];
    w.Name = std::move(name);
    w.Captions = std::move(captions);
    PrintItem item;
    item.Tag = tag;
    item.Exists = [&w] { return w.Exists; };
    item.Visible = [&w] { return w.Visible; };
    item.Withheld = [&w] { return w.Withheld; };
    // Kinds without parts leave Parts and CurrentPart unset. Their print request carries part 0,
    // which is why the log shows entries such as "Rep 0" and "Equ 0".
    if (PrintItemHasParts(tag)) {
      // Builds the list afresh at each call, so captions changed by a later Add are seen. The
      // flags are passed by address and not copied; a click in the dialog therefore shows up in
      // w.Selected.
      item.Parts = [&w] {
        std::vector<PrintPart> parts;
        for (std::size_t i = 0; i < w.Captions.size(); ++i)
          parts.push_back({w.Captions[i], &w.Selected[i]});
        return parts;
      };
      item.CurrentPart = [&w] { return w.Current; };
    }
    // Stores the request and the two settings before it draws, because the run may put the
    // settings back once the routine returns. The log entry is written even when the page is
    // outside the range and the device records nothing.
    item.Print = [this, &w](PrintJobState& job, const PrintRequest& r) {
      w.Requests.push_back(r);
      w.SeenExactly = SettingsState().FormatInfo.PrintExactly;
      w.SeenLineNumbers = job.LineNumbers;
      log.push_back(w.Name + " " + std::to_string(r.Part));
      for (int row = 0; row < w.Rows; ++row) {
        // PrintLine is read again for each row: AdvancePrintLines may have started a new page, and
        // the row then belongs near the top of it.
        job.PrintText(job.LeftMargin, job.LineHeight * job.PrintLine,
                      w.Name + " " + std::to_string(r.Part) + " " +
                          std::to_string(row));
        AdvancePrintLines(1);
      }
    };
    PrintItems().Register(std::move(item));
    return w;
  }

  // Works on the fixture's own `dialog`. Tests that loop over cases build a fresh model for each
  // pass and call RunPrintDialog themselves, so no box state carries over.
  PrintRunOutcome Print(bool preview = false) {
    return RunPrintDialog(dialog, preview, hooks);
  }

  // The sheet (from 0) holding `text`, -1 when nothing holds it.
  int SheetOf(const std::string& text) const {
    // Compares whole texts and returns the first match. The result is an index into the recorded
    // sheets, not a page number: with the range "2" the text of page 2 is on sheet 0. Sheets of an
    // earlier run are searched as well, so loops clear device.Pages first.
    for (std::size_t i = 0; i < device.Pages.size(); ++i)
      for (const RecordedText& t : device.Pages[i].Texts)
        if (t.Text == text) return static_cast<int>(i);
    return -1;
  }

  RecordingPrintDevice device;
  // A std::map rather than a vector, because its elements do not move when others are added and
  // the registered callbacks refer to them.
  std::map<int, FakeWindow> windows;
  PrintDialogModel dialog;
  PrintRunHooks hooks;
  std::vector<std::string> recorded;
  std::vector<std::string> log;
  int focus_restored = 0;
  int progress_hidden = 0;
};

// The kinds whose boxes must be disabled when there is no window behind them.
constexpr int kTableTags[] = {kPrintParametric, kPrintLookup, kPrintArrays,
                              kPrintIntegral};

// Covers both ways of having no window: Lookup has a registered item that says it does not exist,
// while Parametric, Arrays and Integral have no item at all. All four must be disabled, unchecked
// and deaf to clicks.
TEST_F(PrintDialogTest, TableItemsAreOffWithoutTheirWindows) {
  Add(kPrintEquations, "Equ").Visible = true;
  // A table window of one kind that exists no longer.
  Add(kPrintLookup, "Look", {"Lookup 1"}).Exists = false;
  dialog.Activate();
  for (const int tag : kTableTags) {
    SCOPED_TRACE(tag);
    EXPECT_FALSE(dialog.Box(tag).Enabled);
    EXPECT_EQ(dialog.Box(tag).State, kPrintBoxUnchecked);
    EXPECT_EQ(dialog.ItemClick(tag), PrintClick::Ignored);
  }
  // The counter-check: a visible Equations window in the same activation is enabled and checked,
  // so the tables are not off merely because activation did nothing.
  EXPECT_TRUE(dialog.Box(kPrintEquations).Enabled);
  EXPECT_EQ(dialog.Box(kPrintEquations).State, kPrintBoxChecked);
}

// Follows one table window through two openings of the dialog. The reset makes the first
// activation drop the flags {true, true, true} and choose only the tab on screen, index 1; one of
// three is a partial choice, so the box is grayed. After a run without the tables, the next
// activation must not choose that tab again.
TEST_F(PrintDialogTest, TablesAfterResetChooseTheTabOnScreenAndStayOffAfterARunThatSkippedThem) {
  FakeWindow& par = Add(kPrintParametric, "Par", {"Table 1", "Table 2", "Table 3"});
  par.Visible = true;
  par.Current = 1;
  par.Selected = {true, true, true};  // as a document left them
  ResetPrintJobForDocument();
  dialog.Activate();
  EXPECT_FALSE(par.Selected[0]);
  EXPECT_TRUE(par.Selected[1]);
  EXPECT_FALSE(par.Selected[2]);
  EXPECT_EQ(dialog.Box(kPrintParametric).State, kPrintBoxGrayed);

  // The user chooses none of them and prints.
  PrintSelectModel select(*dialog.Item(kPrintParametric));
  // None clears the flags in the window and sets cbState, but the selection model does not touch
  // the dialog's box. The caller has to carry cbState over with SetBox, as the next line does.
  select.NoneButtonClick();
  dialog.SetBox(kPrintParametric, select.cbState);
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  // The run leaves 0 for a kind it skipped. This value, not the flags, is what keeps the next
  // activation from choosing the tab on screen.
  EXPECT_EQ(PrintJob().PrintWhich[kPrintParametric], 0);

  // A second model stands for the dialog being opened again; what it knows of the last run can
  // come only from the print job and the windows.
  PrintDialogModel next;
  next.Activate();
  EXPECT_EQ(next.Box(kPrintParametric).State, kPrintBoxUnchecked);
  EXPECT_FALSE(par.Selected[1]);
}

// Each row sets up one window and one PrintWhich value and gives the box expected from them. The
// Residuals rows show how the two combine: after a reset a shown window is checked, but a last run
// that skipped it (0) leaves it unchecked although shown, and one that printed it (1) checks it
// although hidden.
TEST_F(PrintDialogTest, BoxStatesAtActivation) {
  struct BoxCase {
    const char* name;
    int tag;
    std::vector<std::string> parts;
    std::array<bool, 8> selected;
    bool visible, withheld, exists, results;
    // Here -1 means no run since the reset, 0 that the last run skipped the kind and 1 that it
    // printed it.
    int which;  // PrintWhich of the tag
    bool enabled;
    int state;
  };
  // Part 0 of a diagram is its main window and the others are hot areas, so the first caption may
  // be empty and still count as a part that can be chosen.
  const std::vector<std::string> areas = {"", "Pump", "Valve"};
  const std::vector<std::string> tabs = {"Main", "FLOW", "Key Variables",
                                         "Sub"};
  const BoxCase cases[] = {
      {"diagram with some hot areas chosen is grayed", kPrintDiagram, areas,
       {true, true, false}, true, false, true, true, 0, true, kPrintBoxGrayed},
      {"diagram with every hot area chosen is checked", kPrintDiagram, areas,
       {true, true, true}, true, false, true, true, 0, true, kPrintBoxChecked},
      {"diagram shown after a reset chooses its main window", kPrintDiagram,
       {""}, {}, true, false, true, true, -1, true, kPrintBoxChecked},
      {"diagram without items is off", kPrintDiagram, {""}, {true}, true,
       false, false, true, -1, false, kPrintBoxUnchecked},
      {"report with text", kPrintReport, {}, {}, false, false, true, true, -1,
       true, kPrintBoxChecked},
      {"report with empty text is off", kPrintReport, {}, {}, true, false,
       false, true, -1, false, kPrintBoxUnchecked},
      {"report withheld is off", kPrintReport, {}, {}, true, true, true, true,
       -1, false, kPrintBoxUnchecked},
      {"solution chooses tab 1 and Key Variables", kPrintSolution, tabs, {},
       false, false, true, true, -1, true, kPrintBoxGrayed},
      {"solution with one tab is checked", kPrintSolution, {"Main"}, {},
       false, false, true, true, 0, true, kPrintBoxChecked},
      {"solution hidden without results is off", kPrintSolution, tabs, {},
       false, false, true, false, -1, false, kPrintBoxUnchecked},
      {"solution withheld is off", kPrintSolution, tabs, {}, true, true, true,
       true, -1, false, kPrintBoxUnchecked},
      {"residuals shown", kPrintResiduals, {}, {}, true, false, true, true, -1,
       true, kPrintBoxChecked},
      {"residuals shown but skipped by the last run", kPrintResiduals, {}, {},
       true, false, true, true, 0, true, kPrintBoxUnchecked},
      {"residuals hidden but printed by the last run", kPrintResiduals, {}, {},
       false, false, true, true, 1, true, kPrintBoxChecked},
      {"residuals hidden without results is off", kPrintResiduals, {}, {},
       false, false, true, false, 1, false, kPrintBoxUnchecked},
      {"plots after a reset are all chosen", kPrintPlots, {"A", "", "C"}, {},
       false, false, true, true, -1, true, kPrintBoxChecked},
      {"plots without tabs are off", kPrintPlots, {}, {}, true, false, true,
       true, -1, false, kPrintBoxUnchecked},
      {"arrays shown choose the tab on screen", kPrintArrays, {"A1", "A2"},
       {}, true, false, true, true, -1, true, kPrintBoxGrayed},
      {"arrays hidden", kPrintArrays, {"A1", "A2"}, {}, false, false, true,
       true, -1, true, kPrintBoxUnchecked},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The registered callbacks refer to the windows destroyed here, so the registry is replaced
    // right after, before a model can call them. Clearing also gives each case a window with
    // default values, which Add alone would not.
    windows.clear();
    PrintItems() = PrintItemRegistry{};
    FakeWindow& w = Add(c.tag, "W", c.parts);
    w.Selected = c.selected;
    w.Visible = c.visible;
    w.Withheld = c.withheld;
    w.Exists = c.exists;
    DocumentState().CalcDone = c.results;
    // Clears the other kinds too, so that only the kind under test carries the case's value.
    PrintJob().PrintWhich.fill(-1);
    PrintJob().PrintWhich[static_cast<std::size_t>(c.tag)] =
        static_cast<std::int8_t>(c.which);
    PrintDialogModel d;
    d.Activate();
    EXPECT_EQ(d.Box(c.tag).Enabled, c.enabled);
    EXPECT_EQ(d.Box(c.tag).State, c.state);
  }
}

// The Report's references must show present values on paper: the dialog
// activates the Report window whenever its box is checked and can print.
TEST_F(PrintDialogTest, ReportIsActivatedWhileItsBoxIsChecked) {
  FakeWindow& report = Add(kPrintReport, "Rep");
  int activations = 0;
  // Copies the registered item, adds the Activate callback to the copy and registers it again
  // under the same tag. The copied callbacks still refer to `report`, so switching report.Exists
  // later on still has an effect.
  PrintItem item = *PrintItems().Find(kPrintReport);
  item.Activate = [this, &activations] {
    ++activations;
    log.push_back("activate");
  };
  PrintItems().Register(std::move(item));

  // The box starts out checked although the window is hidden, since a Report with text is chosen
  // after a reset. This activation therefore already makes the Report current once.
  dialog.Activate();
  EXPECT_EQ(activations, 1) << "checked in the form, with text";
  dialog.ItemClick(kPrintReport);  // unchecked: nothing to make current
  EXPECT_EQ(activations, 1);
  // The second click checks the box again and must activate the Report again: its values may have
  // changed while the box was off.
  dialog.ItemClick(kPrintReport);
  EXPECT_EQ(activations, 2);

  // Printing adds no activation of its own: the two in the log come from opening the dialog and
  // from the second click, and both stand before "Rep 0".
  Print();
  const std::vector<std::string> order = {"activate", "activate", "Rep 0"};
  EXPECT_EQ(log, order) << "made current before it prints";

  report.Exists = false;  // an empty Report is off and left alone
  PrintDialogModel empty;
  empty.Activate();
  EXPECT_EQ(activations, 2);
}

// Looks at the flags themselves, because the grayed box only tells that some tabs are chosen and
// not which. Of the four tabs, index 0 and the one captioned "Key Variables", index 2, are taken.
TEST_F(PrintDialogTest, SolutionChoosesTabOneAndKeyVariables) {
  FakeWindow& sol =
      Add(kPrintSolution, "Sol", {"Main", "FLOW", "Key Variables", "Sub"});
  // The window is hidden, and a hidden Solution without results has its box disabled, so the
  // results must be there before Activate.
  DocumentState().CalcDone = true;
  dialog.Activate();
  EXPECT_TRUE(sol.Selected[0]);
  EXPECT_FALSE(sol.Selected[1]);
  EXPECT_TRUE(sol.Selected[2]);
  EXPECT_FALSE(sol.Selected[3]);
}

// A click depends on the number of parts. With one part it flips the flag and the box together;
// with two it changes nothing itself and returns Select, so that the caller opens the selection
// list; a kind without parts only flips its box. The windows are hidden, so the Parametric and
// Equations boxes start unchecked and their first click checks them.
TEST_F(PrintDialogTest, ClicksToggleASinglePartAndOpenTheSelectionForMore) {
  FakeWindow& one = Add(kPrintParametric, "Par", {"Table 1"});
  Add(kPrintPlots, "Plot", {"A", "B"});
  Add(kPrintEquations, "Equ");
  dialog.Activate();
  ASSERT_EQ(dialog.ItemClick(kPrintParametric), PrintClick::Toggled);
  EXPECT_TRUE(one.Selected[0]);
  EXPECT_EQ(dialog.Box(kPrintParametric).State, kPrintBoxChecked);
  ASSERT_EQ(dialog.ItemClick(kPrintParametric), PrintClick::Toggled);
  EXPECT_FALSE(one.Selected[0]);
  EXPECT_EQ(dialog.Box(kPrintParametric).State, kPrintBoxUnchecked);
  EXPECT_EQ(dialog.ItemClick(kPrintPlots), PrintClick::Select);
  EXPECT_EQ(dialog.ItemClick(kPrintEquations), PrintClick::Toggled);
  EXPECT_EQ(dialog.Box(kPrintEquations).State, kPrintBoxChecked);
}

// The three windows with parts are treated differently. The one Lookup table loses its flag, both
// plots lose theirs, but the two Integral tables keep their flags while the box alone is cleared.
TEST_F(PrintDialogTest, UnselectAllClearsBoxesAndTheirSingleParts) {
  FakeWindow& one = Add(kPrintLookup, "Look", {"L1"});
  FakeWindow& two = Add(kPrintIntegral, "Int", {"I1", "I2"});
  FakeWindow& plots = Add(kPrintPlots, "Plot", {"A", "B"});
  one.Visible = two.Visible = true;
  Add(kPrintEquations, "Equ").Visible = true;
  dialog.LineNumbers = true;
  dialog.Activate();
  // Set after Activate, which would otherwise have chosen only the table on screen; both flags
  // have to be on to show that UnselectAll leaves them.
  two.Selected = {true, true};
  dialog.UnselectAll();
  // The list includes the Report, for which no window was registered: its box must read unchecked
  // as well.
  for (const int tag : {kPrintLookup, kPrintIntegral, kPrintPlots,
                        kPrintEquations, kPrintReport})
    EXPECT_EQ(dialog.Box(tag).State, kPrintBoxUnchecked) << tag;
  EXPECT_FALSE(one.Selected[0]);
  // A window of several tables keeps its choice behind the unchecked box.
  EXPECT_TRUE(two.Selected[1]);
  EXPECT_FALSE(plots.Selected[0] || plots.Selected[1]);
  EXPECT_FALSE(dialog.LineNumbers);
}

// The windows of earlier cases stay registered, so later cases run with several kinds present;
// caption and help number must still follow the one item handed to the model.
TEST_F(PrintDialogTest, SelectionDialogCaptions) {
  struct CaptionCase {
    int tag;
    const char* caption;
    int help;
  };
  const CaptionCase cases[] = {
      {kPrintSolution, "Select Solution Windows to print", 0},
      {kPrintParametric, "Select Parametric Tables to print", 0},
      {kPrintLookup, "Select Lookup Tables to print", 174},
      {kPrintDiagram, "Select Diagram Windows to print", 0},
      {kPrintArrays, "Select Arrays Tables to print", 0},
      {kPrintPlots, "Select Plots to print", 0},
      {kPrintIntegral, "Select Integral Tables to print", 0},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.caption);
    Add(c.tag, "W", {"one", "two"});
    dialog.Activate();
    const PrintSelectModel select(*dialog.Item(c.tag));
    EXPECT_EQ(select.Caption, c.caption);
    EXPECT_EQ(select.HelpContext, c.help);
  }
}

// An empty plot caption is replaced by its position counted from 1, so index 2 becomes "Plot 3".
// The first diagram entry is named "Main Diagram Window" whatever its caption, here "schematic",
// while the hot area keeps its own.
TEST_F(PrintDialogTest, SelectionEntriesNameUntitledPlotsAndTheMainDiagram) {
  Add(kPrintPlots, "Plot", {"Pressure", "T-s", ""});
  Add(kPrintDiagram, "Diag", {"schematic", "Pump"});
  dialog.Activate();
  EXPECT_EQ(PrintSelectModel(*dialog.Item(kPrintPlots)).Entries,
            (std::vector<std::string>{"Pressure", "T-s", "Plot 3"}));
  EXPECT_EQ(PrintSelectModel(*dialog.Item(kPrintDiagram)).Entries,
            (std::vector<std::string>{"Main Diagram Window", "Pump"}));
}

// OK takes the choice from Checked, whereas All and None ignore the marks and set every flag
// alike. The box value follows from the result: 0 for none, 1 for all, 2 for some.
TEST_F(PrintDialogTest, SelectionOkAllAndNoneSetTheBox) {
  FakeWindow& par = Add(kPrintParametric, "Par", {"T1", "T2", "T3"});
  dialog.Activate();
  struct OkCase {
    const char* name;
    std::vector<bool> marks;  // empty: All or None
    int button;               // 0 OK, 1 All, 2 None
    int state;
    std::array<bool, 3> flags;
  };
  const OkCase cases[] = {
      {"OK with none", {false, false, false}, 0, 0, {false, false, false}},
      {"OK with all", {true, true, true}, 0, 1, {true, true, true}},
      {"OK with some", {false, true, false}, 0, 2, {false, true, false}},
      {"All", {}, 1, 1, {true, true, true}},
      {"None", {}, 2, 0, {false, false, false}},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This starting choice equals none of the expected results, so a button that wrote nothing
    // would be noticed in each case.
    par.Selected = {false, true, true};
    PrintSelectModel select(*dialog.Item(kPrintParametric));
    if (c.button == 0) {
      select.Checked = c.marks;
      select.OKBtnClick();
    } else if (c.button == 1) {
      select.AllButtonClick();
    } else {
      select.NoneButtonClick();
    }
    EXPECT_EQ(select.cbState, c.state);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(par.Selected[i], c.flags[i]) << i;
  }
}

// Cancel depends on the kind. Parametric, Lookup and Integral get their old flags back and a box
// that matches them; plots get their flags back but an unchecked box; diagrams, Solution and
// Arrays keep the flags as they are now and have their box unchecked.
TEST_F(PrintDialogTest, SelectionCancelRestoresFlagsAndSetsTheBoxByKind) {
  struct CancelCase {
    int tag;
    std::array<bool, 3> held;
    int state;
    bool restored;  // the flags come back from when the list was filled
  };
  const CancelCase cases[] = {
      {kPrintParametric, {true, false, true}, kPrintBoxGrayed, true},
      {kPrintLookup, {true, true, true}, kPrintBoxChecked, true},
      {kPrintIntegral, {false, false, false}, kPrintBoxUnchecked, true},
      {kPrintPlots, {true, true, false}, kPrintBoxUnchecked, true},
      {kPrintDiagram, {true, true, true}, kPrintBoxUnchecked, false},
      {kPrintSolution, {true, false, true}, kPrintBoxUnchecked, false},
      {kPrintArrays, {true, false, true}, kPrintBoxUnchecked, false},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.tag);
    FakeWindow& w = Add(c.tag, "W", {"one", "two", "three"});
    w.Selected = {c.held[0], c.held[1], c.held[2]};
    PrintJob().PrintWhich.fill(0);
    dialog.Activate();
    // Set a second time because Activate may choose parts itself. The flags must have the held
    // values when the selection model is built, as that is the moment Cancel goes back to.
    w.Selected = {c.held[0], c.held[1], c.held[2]};
    PrintSelectModel select(*dialog.Item(c.tag));
    // Something else changed the flags while the list was open.
    w.Selected = {false, true, false};
    select.CancelBtnClick();
    EXPECT_EQ(select.cbState, c.state);
    const std::array<bool, 3> now = {w.Selected[0], w.Selected[1],
                                     w.Selected[2]};
    // None of the held choices equals {false, true, false}, the value set while the list was open,
    // so equality here can only come from a restore.
    EXPECT_EQ(now == c.held, c.restored);
  }
}

// The kinds are registered in a mixed order, with Integral first and Diagram last, while the run
// prints Diagram first and Integral last. The log therefore shows that the order belongs to the
// run and not to the registry.
TEST_F(PrintDialogTest, RunPrintsInTheFixedOrder) {
  const std::pair<int, const char*> kinds[] = {
      {kPrintIntegral, "Int"},   {kPrintReport, "Rep"},
      {kPrintPlots, "Plot"},     {kPrintLookup, "Look"},
      {kPrintParametric, "Par"}, {kPrintResiduals, "Res"},
      {kPrintArrays, "Arr"},     {kPrintSolution, "Sol"},
      {kPrintFormatted, "For"},  {kPrintEquations, "Equ"},
      {kPrintDiagram, "Diag"}};
  for (const auto& [tag, name] : kinds) {
    // A kind with parts needs at least one caption to have something to choose. With one part,
    // Current is 0 and activation selects it, so each kind prints exactly once as part 0.
    FakeWindow& w = Add(tag, name, PrintItemHasParts(tag)
                                       ? std::vector<std::string>{"x"}
                                       : std::vector<std::string>{});
    w.Visible = true;
  }
  DocumentState().CalcDone = true;
  dialog.Activate();
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Diag 0", "Equ 0", "For 0", "Sol 0", "Arr 0", "Res 0",
                     "Par 0", "Look 0", "Plot 0", "Rep 0", "Int 0"}));
  for (const auto& [tag, name] : kinds)
    EXPECT_EQ(PrintJob().PrintWhich[static_cast<std::size_t>(tag)], 1) << name;
}

// Formatted Equations print before Residuals although they are registered after them, so Residuals
// is the item that has to move. Without breaks it follows on sheet 0, with breaks it starts sheet
// 1.
TEST_F(PrintDialogTest, PageBreaksStartEachItemOnANewSheet) {
  for (const bool breaks : {false, true}) {
    SCOPED_TRACE(breaks);
    // The row texts are the same in both passes, and SheetOf would find the ones of the first
    // pass.
    device.Pages.clear();
    Add(kPrintResiduals, "Res").Visible = true;
    Add(kPrintFormatted, "For").Visible = true;
    DocumentState().CalcDone = true;
    PrintDialogModel d;
    d.PageBreaks = breaks;
    d.Activate();
    ASSERT_EQ(RunPrintDialog(d, false, hooks), PrintRunOutcome::Done);
    EXPECT_EQ(SheetOf("For 0 0"), 0);
    EXPECT_EQ(SheetOf("Res 0 0"), breaks ? 1 : 0);
  }
}

// Letter at 600 dpi on the recording device: 106 lines a page, the last
// seven from line 99. The equations' n rows start below the header at
// line 4, the item ends a line further down and the table advances once
// more before it starts: at line 6 + n.
TEST_F(PrintDialogTest, ATableNeverStartsInAPagesLastSevenLines) {
  struct TableCase {
    const char* name;
    int rows_above;
    int sheet;
  };
  const TableCase cases[] = {
      {"starts at line 98", 92, 0},
      {"would start at line 99", 93, 1},
      {"would start at line 103", 97, 1},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    device.Pages.clear();
    Add(kPrintEquations, "Equ").Rows = c.rows_above;
    windows[kPrintEquations].Visible = true;
    Add(kPrintParametric, "Par", {"T1"}).Selected[0] = true;
    PrintDialogModel d;
    d.Activate();
    ASSERT_EQ(RunPrintDialog(d, false, hooks), PrintRunOutcome::Done);
    EXPECT_EQ(SheetOf("Par 0 0"), c.sheet);
  }
}

// The first plot is page 1 and lies outside the range, so its routine is not called at all, yet
// its page is counted: the second plot is page 2 and lands on the first sheet. The statement names
// both plots, numbered from 1, because it records the choice and not the paper used.
TEST_F(PrintDialogTest, APlotOutsideTheRangeCountsItsPageWithoutDrawing) {
  FakeWindow& plots = Add(kPrintPlots, "Plot", {"A", "B"});
  plots.Selected = {true, true};
  PrintJob().PrintWhich.fill(0);
  dialog.Activate();
  dialog.AllPages = false;
  dialog.RangeText = "2";
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(log, (std::vector<std::string>{"Plot 1"}));
  EXPECT_EQ(SheetOf("Plot 1 0"), 0);
  EXPECT_EQ(recorded, (std::vector<std::string>{"PRINT  PLOT1 PLOT2"}));
}

// Each chosen part takes a page in the order of the parts. In the last case the main window is
// page 1 and Pump page 2; with the range "2" only Pump is drawn, and it comes out on sheet 0.
TEST_F(PrintDialogTest, DiagramPrintsItsHotAreasOnPagesOfTheirOwn) {
  struct DiagramCase {
    const char* name;
    std::array<bool, 3> selected;  // main window, Pump, Valve
    const char* range;             // empty: all pages
    std::vector<std::string> printed;
    std::vector<int> sheets;  // of each part printed
    bool alone;               // the main window knew it printed alone
  };
  const DiagramCase cases[] = {
      {"main window alone", {true, false, false}, "", {"Diag 0"}, {0}, true},
      {"every hot area", {true, true, true}, "", {"Diag 0", "Diag 1", "Diag 2"},
       {0, 1, 2}, false},
      {"a hot area without the main window", {false, false, true}, "",
       {"Diag 2"}, {0}, false},
      // Page 1 is counted for the main window without drawing.
      {"main window outside the range", {true, true, false}, "2",
       {"Diag 1"}, {0}, false},
  };
  for (const DiagramCase& c : cases) {
    SCOPED_TRACE(c.name);
    device.Pages.clear();
    log.clear();
    recorded.clear();
    FakeWindow& diag = Add(kPrintDiagram, "Diag", {"main", "Pump", "Valve"});
    // Add returns the window of the previous case with its requests still in it, and the check
    // below reads the first entry.
    diag.Requests.clear();
    PrintJob().PrintWhich.fill(0);
    PrintDialogModel d;
    d.Activate();
    // Flags and box are set after Activate so that its own choice does not replace the case's. The
    // grayed box makes the run print just the flagged parts.
    diag.Selected = {c.selected[0], c.selected[1], c.selected[2]};
    d.SetBox(kPrintDiagram, kPrintBoxGrayed);
    d.AllPages = c.range[0] == '\0';
    d.RangeText = c.range;
    ASSERT_EQ(RunPrintDialog(d, false, hooks), PrintRunOutcome::Done);
    EXPECT_EQ(log, c.printed);
    for (std::size_t i = 0; i < c.printed.size(); ++i)
      EXPECT_EQ(SheetOf(c.printed[i] + " 0"), c.sheets[i]) << i;
    // The main window has a request only when its routine ran. With the range "2" the first
    // request is Pump's, part 1, and there is nothing to compare.
    if (c.selected[0] && !diag.Requests.empty() &&
        diag.Requests[0].Part == 0) {
      EXPECT_EQ(diag.Requests[0].JustPrintingDiagram, c.alone);
    }
    // A diagram is named once in the statement, however many of its hot areas were printed.
    EXPECT_EQ(recorded, (std::vector<std::string>{"PRINT  Diag"}));
  }
}

// The kinds differ in how they appear in the statement: Sol is written once for each chosen tab,
// here "Main" and "Key Variables", without a number, while tables and plots carry their number
// from 1, so the tab at index 0 gives PAR1 and the plot at index 1 gives PLOT2.
TEST_F(PrintDialogTest, RecordsThePrintStatement) {
  Add(kPrintDiagram, "Diag", {"main"}).Visible = true;
  Add(kPrintEquations, "Equ").Visible = true;
  Add(kPrintSolution, "Sol", {"Main", "Key Variables"});
  FakeWindow& par = Add(kPrintParametric, "Par", {"T1", "T2"});
  par.Visible = true;
  par.Current = 0;
  FakeWindow& plots = Add(kPrintPlots, "Plot", {"A", "B"});
  DocumentState().CalcDone = true;
  dialog.Activate();
  PrintSelectModel select(*dialog.Item(kPrintPlots));
  select.Checked = {false, true};
  select.OKBtnClick();
  dialog.SetBox(kPrintPlots, select.cbState);
  EXPECT_FALSE(plots.Selected[0]);
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"PRINT  Diag Equ Sol Sol PAR1 PLOT2"}));
  // Nothing is recorded while the recorder is off.
  WindowLinks().MacroMemoAdd = nullptr;
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(recorded.size(), 1u);
}

// When the equations follow another item, the run switches PrintExactly to 4 and turns line
// numbers off just for their routine. The fake window notes the values it saw during printing;
// after the run the setting must be 1 again and line numbers on.
TEST_F(PrintDialogTest, EquationsBelowAnotherItemTakeTheRichTextLayoutAlone) {
  FakeWindow& diag = Add(kPrintDiagram, "Diag", {"main"});
  diag.Visible = true;
  FakeWindow& equ = Add(kPrintEquations, "Equ");
  equ.Visible = true;
  SettingsState().FormatInfo.PrintExactly = 1;
  dialog.Activate();
  dialog.LineNumbers = true;
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(equ.SeenExactly, 4);
  EXPECT_FALSE(equ.SeenLineNumbers);
  EXPECT_EQ(SheetOf("Equ 0 0"), 1);
  EXPECT_EQ(SettingsState().FormatInfo.PrintExactly, 1);
  EXPECT_TRUE(PrintJob().LineNumbers);
  // The diagram knew it was not printed alone.
  ASSERT_EQ(diag.Requests.size(), 1u);
  EXPECT_FALSE(diag.Requests[0].JustPrintingDiagram);
}

// The range is checked as a whole before the job opens: one message naming the first bad
// character, no document begun, no print routine called. The dialog keeps doReset set, unlike
// after a preview.
TEST_F(PrintDialogTest, MalformedRangeIsRefusedBeforeAnythingPrints) {
  struct RangeCase {
    const char* range;
    const char* message;
  };
  const RangeCase cases[] = {
      {"abc",
       "Illegal character a was encountered while evaluating the page "
       "range.  Use a comma, or space to separate page numbers and a hyphen "
       "to specify a range, e.g. 1,3,6-9."},
      // Page 1 is found before the bad piece; the whole range is checked.
      {"1,x",
       "Illegal character x was encountered while evaluating the page "
       "range.  Use a comma, or space to separate page numbers and a hyphen "
       "to specify a range, e.g. 1,3,6-9."},
  };
  Add(kPrintEquations, "Equ").Visible = true;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.range);
    services().boxes.clear();
    dialog.Activate();
    dialog.AllPages = false;
    dialog.RangeText = c.range;
    EXPECT_EQ(Print(), PrintRunOutcome::RangeRefused);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.message);
    EXPECT_EQ(device.DocumentsBegun, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dialog.doReset);
  }
}

TEST_F(PrintDialogTest, TitleIsTheDocumentName) {
  const std::string long_path =
      "/home/engineer/projects/heat-exchangers/2026/counterflow/"
      "design-review/shell.kyv";
  // Guards the test data: the path has 80 characters, and if someone shortened it to 72 or fewer
  // the case would no longer ask for the bare file name.
  ASSERT_GT(long_path.size(), 72u);
  struct TitleCase {
    std::string file;
    const char* title;
  };
  const TitleCase cases[] = {
      {"/home/engineer/pump.kyv", "/home/engineer/pump.kyv"},
      {long_path, "shell.kyv"},
      {"", "(Untitled)"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(PrintTitleFor(c.file), c.title);
  }
  DocumentState().DocumentFileName = long_path;
  Add(kPrintEquations, "Equ").Visible = true;
  dialog.Activate();
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(device.Title, "shell.kyv");
  // The page header uses the shortened title too. SheetOf gives -1 for a text that is nowhere, so
  // a result from 0 up means it was printed.
  EXPECT_GE(SheetOf("File:shell.kyv"), 0);
}

// The waits follow the pages: 1 to 3 go on, the fourth, on page 4, goes back. The job then runs
// again, draws pages 1 and 2 unshown and shows 3 and 4, which are waits 5 and 6.
TEST_F(PrintDialogTest, PreviewKeepsTheChoicesAndBackRunsAgainFromThePageBefore) {
  FakeWindow& equ = Add(kPrintEquations, "Equ");
  equ.Visible = true;
  equ.Rows = 350;  // four pages
  int waits = 0;
  device.OnWait = [&](PreviewModel& preview) {
    ++waits;
    if (waits == 4) {
      device.ZoomedIn = true;
      preview.BackBtnClick();
    } else {
      preview.NextBtnClick();
    }
  };
  int last_pages = 0;
  hooks.LastPreviewPage = [&] { ++last_pages; };
  // Three copies are asked for so that the 1 found in PrintCopies afterwards shows that a preview
  // does not take over the number.
  dialog.Copies = 3;
  dialog.Activate();
  ASSERT_EQ(Print(/*preview=*/true), PrintRunOutcome::Done);
  std::vector<int> shown;
  for (const RecordedPage& p : device.Pages) shown.push_back(p.PageNumber);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 3, 4}));
  // Back was pressed while zoomed in, so the second preview is zoomed once on opening. The last
  // page came up in both runs, hence two calls of the hook.
  EXPECT_EQ(device.Zooms, 1);
  EXPECT_EQ(last_pages, 2);
  EXPECT_EQ(PrintJob().PrintCopies, 1);
  EXPECT_FALSE(dialog.doReset);
  EXPECT_FALSE(PrintJob().Printing);
  // Printing afterwards starts from the boxes as they were.
  dialog.Activate();
  EXPECT_EQ(dialog.Box(kPrintEquations).State, kPrintBoxChecked);
}

// The abort answer turns true once two items are in the log. The item being printed is finished,
// Residuals is not started, and the document is still ended in the normal way, so the finished
// pages go out.
TEST_F(PrintDialogTest, AbortStopsAfterTheItemAndSendsWhatWasPrinted) {
  Add(kPrintEquations, "Equ").Visible = true;
  Add(kPrintFormatted, "For").Visible = true;
  Add(kPrintResiduals, "Res").Visible = true;
  DocumentState().CalcDone = true;
  // Abort is pressed while the Formatted Equations print.
  hooks.AbortRequested = [&] { return log.size() >= 2; };
  dialog.Activate();
  ASSERT_EQ(Print(), PrintRunOutcome::Done);
  EXPECT_EQ(log, (std::vector<std::string>{"Equ 0", "For 0"}));
  EXPECT_EQ(device.DocumentsEnded, 1);
  EXPECT_GE(SheetOf("For 0 0"), 0);
}

// Even though nothing was printed, the run has to clean up as after a normal one: both job flags
// off, the focus given back and the progress display hidden, once each. No routine is called and
// no PRINT statement is recorded.
TEST_F(PrintDialogTest, APrinterThatCannotStartAbandonsTheRun) {
  Add(kPrintEquations, "Equ").Visible = true;
  device.PrinterStarts = false;
  dialog.Activate();
  EXPECT_EQ(Print(), PrintRunOutcome::NotStarted);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "Printer exception encountered.  Please check the printer and "
            "try again.");
  EXPECT_FALSE(PrintJob().Printing);
  EXPECT_FALSE(PrintJob().PrintJobActive);
  EXPECT_EQ(focus_restored, 1);
  EXPECT_EQ(progress_hidden, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(recorded.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
