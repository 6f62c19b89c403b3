// LatexDlgModelTest.cpp - the LaTeX report dialog without its widgets: the
// group captions an activation builds from the document, the toggles over
// the print flags, the unit panels, the landscape swap and Cancel.
#include "reports/latex/LatexDlgModel.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Flags that outlive the view, as the windows' records do.
struct Flags {
  // The tests read this flag as PrintSelected. Activation copies the held flag into it, and it
  // starts off so that the copy shows.
  bool selected = false;
  bool held = false;
};

// Runs the dialog model on settings folders of its own and hands it parts whose flags live in the
// fixture, so a test can read what an activation, a click or Cancel did to the records.
class LatexDlgModelTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // No settings file: the dialog's defaults stand.
    SettingsState().ProgramFolder = dir_.path() / "program";
    // Both folders lie under this test's temporary folder, so settings stored by one test do not
    // become the defaults another one expects.
    SettingsState().ConfigFolder = dir_.path() / "config";
  }

  // `n` parts whose held flags are `held` (selected starts off).
  std::vector<LatexPart> Parts(const char* name,
                               const std::vector<bool>& held) {
    std::vector<LatexPart> parts;
    for (std::size_t i = 0; i < held.size(); ++i) {
      // The parts keep raw pointers to these flags. A deque's emplace_back leaves references to
      // existing elements valid, while a vector could move them on growth and leave earlier parts
      // pointing at freed memory.
      Flags& f = flags_.emplace_back();
      f.held = held[i];
      // Names count from 1: Parts("T", {true, false}) gives T1 and T2.
      parts.push_back({name + std::to_string(i + 1), &f.selected, &f.held});
    }
    return parts;
  }

  std::deque<Flags> flags_;
  TempDir dir_;
};

TEST_F(LatexDlgModelTest, ActivationCaptionsFollowTheDocument) {
  struct CaptionCase {
    const char* name;
    LatexGroup group;
    int parts;                 // -1: no window of the kind
    std::vector<bool> held;    // the held selection, by part
    const char* caption;
    bool enabled;
  };
  // The box holds a blank or X while the group has one part, and the number chosen once it has
  // several. The noun follows that number and not the size of the document: two of three
  // parametric tables give "[2] Parametric Tables", one of two lookup tables gives "[1] Lookup
  // Table". Without a window the group is disabled, in the plural except for Lookup.
  const CaptionCase cases[] = {
      {"no lookup window", LatexGroup::Lookup, -1, {}, "[ ] Lookup Table",
       false},
      {"no arrays window", LatexGroup::Arrays, -1, {}, "[ ] Array Tables",
       false},
      {"no integral window", LatexGroup::Integral, -1, {},
       "[ ] Integral Tables", false},
      {"no parametric window", LatexGroup::Parametric, -1, {},
       "[ ] Parametric Tables", false},
      {"one parametric table chosen", LatexGroup::Parametric, 1, {true},
       "[X] Parametric Table", true},
      {"one parametric table not chosen", LatexGroup::Parametric, 1, {false},
       "[ ] Parametric Table", true},
      {"two of three parametric tables", LatexGroup::Parametric, 3,
       {true, false, true}, "[2] Parametric Tables", true},
      {"one of two lookup tables", LatexGroup::Lookup, 2, {false, true},
       "[1] Lookup Table", true},
      {"no plot", LatexGroup::Plots, -1, {}, "[ ] Plots", false},
      {"one plot chosen", LatexGroup::Plots, 1, {true}, "[X] Plot", true},
      {"three of three plots", LatexGroup::Plots, 3, {true, true, true},
       "[3] Plots", true},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    LatexDocumentView view;
    std::vector<LatexPart> parts;
    // With -1 the list stays empty, which is how the view tells the model that the document has no
    // such window.
    if (c.parts >= 0) parts = Parts("T", c.held);
    // Table kinds index view.Tables from 1, so slot 0 is left alone; TableGroup finds the slot
    // that belongs to the group under test.
    if (c.group == LatexGroup::Plots)
      view.Plots = parts;
    else
      for (int kind = 1; kind < kLatexTableKinds; ++kind)
        if (TableGroup(kind) == c.group) view.Tables[kind] = parts;
    MakeLatexDlgModel model;
    model.Activate(view);
    EXPECT_EQ(model.Group(c.group).Caption, c.caption);
    EXPECT_EQ(model.Group(c.group).Enabled, c.enabled);
    // Activation takes the held selection.
    for (std::size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(*parts[i].PrintSelected, c.held[i]);
  }
}

TEST_F(LatexDlgModelTest, SolutionAndReportGroupsFollowTheDocument) {
  MakeLatexDlgModel model;
  LatexDocumentView view;
  // A length of 1 still counts as no report; the second activation below uses 2, which enables the
  // group.
  view.ReportTextLength = 1;
  model.Activate(view);
  // The trailing blank belongs to the caption of an unavailable solution. Once there is a solution
  // and a click takes it out, the caption is "[ ] Solution" without it.
  EXPECT_EQ(model.Group(LatexGroup::Solution).Caption, "[ ] Solution ");
  EXPECT_FALSE(model.Group(LatexGroup::Solution).Enabled);
  EXPECT_EQ(model.Values.NSolnWindows, 0);
  EXPECT_EQ(model.Group(LatexGroup::Report).Caption, "[ ] Report");
  EXPECT_FALSE(model.Group(LatexGroup::Report).Enabled);
  EXPECT_FALSE(model.doReport);
  EXPECT_EQ(model.Group(LatexGroup::Diagram).Caption, "[ ] Diagram");
  EXPECT_FALSE(model.Group(LatexGroup::Diagram).Enabled);
  EXPECT_EQ(model.Group(LatexGroup::Equations).Caption, "[X] Equations");

  // The same model is activated again with a changed view, so captions, counts and doReport have
  // to be rebuilt and not carried over.
  view.SolutionAvailable = true;
  view.ReportTextLength = 2;
  model.Activate(view);
  EXPECT_EQ(model.Group(LatexGroup::Solution).Caption, "[X] Solution");
  EXPECT_EQ(model.Values.NSolnWindows, 1);
  EXPECT_EQ(model.Group(LatexGroup::Report).Caption, "[X] Report");
  EXPECT_TRUE(model.doReport);
  model.GroupClick(LatexGroup::Solution);
  EXPECT_EQ(model.Group(LatexGroup::Solution).Caption, "[ ] Solution");
  EXPECT_EQ(model.Values.NSolnWindows, 0);
  model.GroupClick(LatexGroup::Report);
  EXPECT_EQ(model.Group(LatexGroup::Report).Caption, "[ ] Report");
  EXPECT_FALSE(model.doReport);

  // With local variables shown, the Key Variables tab is chosen.
  view.ShowLocal = true;
  // The three held flags are off, so the tab picked below is found by its caption and not by a
  // held selection.
  view.SolutionTabs = Parts("Tab", {false, false, false});
  view.SolutionTabs[2].Caption = "Key Variables";
  model.Activate(view);
  EXPECT_TRUE(*view.SolutionTabs[2].PrintSelected);
  EXPECT_EQ(model.Group(LatexGroup::Solution).Caption, "[1] Solution Window");
  EXPECT_EQ(model.GroupClick(LatexGroup::Solution),
            LatexGroupClick::SelectParts);
  *view.SolutionTabs[0].PrintSelected = true;
  // The flag was set without the model's knowledge, as a selection dialog would do it. PartsChosen
  // counts the flags again, the first and third tab here, and renews the caption and NSolnWindows.
  model.PartsChosen(LatexGroup::Solution);
  EXPECT_EQ(model.Group(LatexGroup::Solution).Caption,
            "[2] Solution Windows");
  EXPECT_EQ(model.Values.NSolnWindows, 2);
}

TEST_F(LatexDlgModelTest, TableClicksToggleOneOrAskForTheSelection) {
  LatexDocumentView view;
  view.Tables[1] = Parts("P", {true});
  view.Tables[2] = Parts("L", {true, true, false});
  MakeLatexDlgModel model;
  model.Activate(view);
  // With one part the click flips its flag at once and answers Done; with several it changes
  // nothing itself and answers SelectParts, which leaves the choice to the caller.
  EXPECT_EQ(model.GroupClick(LatexGroup::Parametric), LatexGroupClick::Done);
  EXPECT_FALSE(*view.Tables[1][0].PrintSelected);
  EXPECT_EQ(model.Group(LatexGroup::Parametric).Caption,
            "[ ] Parametric Table");
  EXPECT_EQ(model.GroupClick(LatexGroup::Lookup),
            LatexGroupClick::SelectParts);
  const PrintItemView item = model.SelectionItem(LatexGroup::Lookup);
  EXPECT_EQ(item.Tag, kPrintLookup);
  ASSERT_EQ(item.Parts.size(), 3u);
  // This compares the pointers, not the flags: the selection item must hand out the view's own
  // flag so that a tick reaches the document's record.
  EXPECT_EQ(item.Parts[2].PrintSelected, view.Tables[2][2].PrintSelected);
  *view.Tables[2][0].PrintSelected = false;
  // The flags were true, true and false and the first has just been cleared, so the new count is
  // one.
  model.PartsChosen(LatexGroup::Lookup);
  EXPECT_EQ(model.Group(LatexGroup::Lookup).Caption, "[1] Lookup Table");
  // Disabled groups ignore clicks.
  EXPECT_EQ(model.GroupClick(LatexGroup::Arrays), LatexGroupClick::Done);
  EXPECT_EQ(model.Group(LatexGroup::Arrays).Caption, "[ ] Array Tables");
}

TEST_F(LatexDlgModelTest, MarginPanelConvertsAndKeepsText) {
  MakeLatexDlgModel model;
  model.Activate({});
  // Text that is not a number has to come through both unit changes unaltered while the other
  // three fields are converted.
  model.Values.TopMargin = "one";
  model.MarginUnitClick();
  EXPECT_EQ(model.Values.MarginUnit, "cm");
  // 6.5 in, 9 in and 1 in are 16.51, 22.86 and 2.54 cm exactly.
  EXPECT_EQ(model.Values.TextWidth, "16.51");
  EXPECT_EQ(model.Values.TextHeight, "22.86");
  EXPECT_EQ(model.Values.LeftMargin, "2.54");
  EXPECT_EQ(model.Values.TopMargin, "one");
  model.MarginUnitClick();
  EXPECT_EQ(model.Values.MarginUnit, "in");
  // The way back is checked by value because the reconverted digits may be written differently.
  // The comparison is exact: 16.51 cm has to come back as 6.5 in.
  for (const auto& [text, inches] :
       {std::pair{model.Values.TextWidth, 6.5L},
        std::pair{model.Values.TextHeight, 9.0L},
        std::pair{model.Values.LeftMargin, 1.0L}}) {
    std::int32_t error_pos = 0;
    EXPECT_EQ(ParseNumberText(text, error_pos), inches) << text;
    EXPECT_EQ(error_pos, 0);
  }
  EXPECT_EQ(model.Values.TopMargin, "one");
  // The width panels change their caption alone.
  model.Values.DiagramWidth = "4";
  model.DiagramUnitClick();
  model.PlotUnitClick();
  EXPECT_EQ(model.Values.DiagramUnit, "cm");
  EXPECT_EQ(model.Values.PlotUnit, "cm");
  EXPECT_EQ(model.Values.DiagramWidth, "4");
}

TEST_F(LatexDlgModelTest, LandscapeSwapsWidthAndHeight) {
  MakeLatexDlgModel model;
  model.Activate({});
  ASSERT_TRUE(model.Values.NumberPages);
  model.LandscapeClick(true);
  EXPECT_FALSE(model.Values.NumberPages);
  EXPECT_EQ(model.Values.TextWidth, "9");
  EXPECT_EQ(model.Values.TextHeight, "6.5");
  // Landscape switched the page numbers off. They are turned on again here, and the return to
  // portrait has to end with them on.
  model.Values.NumberPages = true;
  model.LandscapeClick(false);
  EXPECT_TRUE(model.Values.NumberPages);
  EXPECT_EQ(model.Values.TextWidth, "6.5");
  EXPECT_EQ(model.Values.TextHeight, "9");
  model.CreatePdfClick(false);
  EXPECT_FALSE(model.ShowPdfEnabled);
  EXPECT_FALSE(model.Values.ShowPdf);
}

TEST_F(LatexDlgModelTest, CancelTakesTheSelectionsBack) {
  LatexDocumentView view;
  view.Tables[4] = Parts("I", {true});
  view.Plots = Parts("Plot", {false, true});
  MakeLatexDlgModel model;
  model.Activate(view);
  // The single integral table goes from chosen to not chosen, and the plots below from one chosen
  // to two. Cancel has to undo both the click and the flag that was set directly.
  model.GroupClick(LatexGroup::Integral);
  *view.Plots[0].PrintSelected = true;
  model.PartsChosen(LatexGroup::Plots);
  EXPECT_EQ(model.Group(LatexGroup::Plots).Caption, "[2] Plots");
  model.Cancel();
  EXPECT_TRUE(*view.Tables[4][0].PrintSelected);
  EXPECT_FALSE(*view.Plots[0].PrintSelected);
  EXPECT_TRUE(*view.Plots[1].PrintSelected);
}

TEST_F(LatexDlgModelTest, ActivationTakesTheDocumentNameAndTheSettings) {
  LatexDocumentView view;
  view.DocumentFileName = "/work/cycles/Boiler.kyv";
  MakeLatexDlgModel model;
  model.Activate(view);
  // The folder and base name are kept and the extension replaced; the default title is the base
  // name in capitals.
  EXPECT_EQ(model.Values.FileName, "/work/cycles/Boiler.tex");
  EXPECT_EQ(model.Values.Title, "BOILER");

  model.Values.Title = "Boiler study";
  model.Values.doEquations = false;
  model.Values.Landscape = true;
  model.Values.TextWidth = "9";
  model.Values.TextHeight = "6.5";
  // Stores altered values so that a second model, activated on the same document, has to prefer
  // them to the title and choices it would otherwise start with.
  ASSERT_EQ(WriteLatexSettings(model.Values), 0);
  MakeLatexDlgModel again;
  again.Activate(view);
  EXPECT_EQ(again.Values.Title, "Boiler study");
  EXPECT_EQ(again.Group(LatexGroup::Equations).Caption, "[ ] Equations");
  EXPECT_TRUE(again.Values.Landscape);
  EXPECT_EQ(again.Values.TextWidth, "9");  // stored landscape: no swap
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
