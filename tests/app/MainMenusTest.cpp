// MainMenusTest.cpp - the File, Options, Calculate, Tables and Plots menus'
// opening rules from snapshots, and the statements their commands record.
#include "app/MainMenus.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "core/model/SettingsRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fills a CommandSnapshot by hand, passes it to the menu state functions and compares the items
// they return, so no window is needed. Each test changes a few fields and asks again, because a
// returned state is a plain value that does not follow later changes of the snapshot. The
// MacroLines tests further down use no fixture: they check the text built from settings, names and
// sizes, character by character, blanks included.
class MainMenusTest : public CoreTest {
 protected:
  // Every dialog of the other subsystems present, so the rules alone
  // decide.
  static CommandSnapshot AllDialogs() {
    CommandSnapshot s;
    s.Dialogs.set();
    return s;
  }
};

TEST_F(MainMenusTest, FileMenuFollowsSavedStateRecordingAndDistributable) {
  CommandSnapshot s = AllDialogs();
  s.DocumentUnchanged = true;
  // SaveChecked mirrors DocumentUnchanged: the mark stands while there is nothing to save. The
  // caption of MakeMacro depends on whether a macro is being recorded.
  FileMenuState m = FileMenuStates(s);
  EXPECT_TRUE(m.SaveChecked);
  EXPECT_EQ(m.MakeMacro.Caption, "Open or Create Macro");
  EXPECT_TRUE(m.MakeDistributable.Enabled);
  EXPECT_TRUE(m.LoadTextbook.Enabled);

  s.DocumentUnchanged = false;
  s.MacroRecording = true;
  m = FileMenuStates(s);
  EXPECT_FALSE(m.SaveChecked);
  EXPECT_EQ(m.MakeMacro.Caption, "Close Macro");
  EXPECT_TRUE(m.MakeMacro.Enabled);
  EXPECT_FALSE(m.MakeDistributable.Enabled);
  EXPECT_FALSE(m.LoadTextbook.Enabled);

  // Recording is switched off again so that the disabled items below can only come from
  // Distributable. Print is the one item checked here that stays on.
  s.MacroRecording = false;
  s.Distributable = true;
  m = FileMenuStates(s);
  for (const MenuItemState* item :
       {&m.New, &m.Open, &m.Save, &m.SaveAs, &m.MakeDistributable,
        &m.MakeMacro, &m.LatexReport, &m.LoadLibrary, &m.LoadTextbook})
    EXPECT_FALSE(item->Enabled);
  EXPECT_TRUE(m.Print.Enabled);

  // Without the Macro window the item stays off.
  s = CommandSnapshot{};
  EXPECT_FALSE(FileMenuStates(s).MakeMacro.Enabled);
}

// Each Help item is on only when what it opens is there.
TEST_F(MainMenusTest, HelpItemsNeedWhatTheyOpen) {
  const HelpMenuState none = HelpMenuStates({});
  for (const MenuItemState* item :
       {&none.HelpIndex, &none.HelpIndexWeb, &none.LibraryHelp, &none.About,
        &none.NewFeatures, &none.WebSite, &none.InstantUpdate})
    EXPECT_FALSE(item->Enabled);
  // Manual is on even with empty inputs, because it is only switched off after an attempt to open
  // it has failed.
  EXPECT_TRUE(none.Manual.Enabled);

  HelpMenuInputs in;
  in.help_index_page = in.new_features_page = in.library_help = true;
  in.about_box = true;
  in.help_index_web = in.home_page = in.version_file = "https://example.org/";
  const HelpMenuState all = HelpMenuStates(in);
  for (const MenuItemState* item :
       {&all.HelpIndex, &all.HelpIndexWeb, &all.LibraryHelp, &all.About,
        &all.NewFeatures, &all.WebSite, &all.InstantUpdate, &all.Manual})
    EXPECT_TRUE(item->Enabled);

  // A missing manual switches its item off for the rest of the run; a
  // distributable program offers no update and shows its own help.
  in.manual_failed = true;
  in.distributable = true;
  // With the index page gone, HelpIndex must still be on below, so in a distributable program it
  // does not depend on that page.
  in.help_index_page = false;
  const HelpMenuState d = HelpMenuStates(in);
  EXPECT_FALSE(d.Manual.Enabled);
  EXPECT_FALSE(d.InstantUpdate.Enabled);
  EXPECT_TRUE(d.HelpIndex.Enabled);
}

// The caption says Hide only when a diagram is in front and its tool bar is visible. In the third
// case the bar is visible but the equations are in front, so the caption falls back to Show and
// the item is off.
TEST_F(MainMenusTest, DiagramToolBarItemOnlyOverADiagram) {
  struct Case {
    const char* name;
    int front;
    bool tool_bar;
    bool enabled;
    const char* caption;
  };
  const Case kCases[] = {
      {"diagram, tool bar shown", kWinDiagram, true, true,
       "Hide Diagram &Tool Bar"},
      {"diagram, tool bar hidden", kWinDiagram, false, true,
       "Show Diagram &Tool Bar"},
      {"equations in front", kWinEquations, true, false,
       "Show Diagram &Tool Bar"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandSnapshot s = AllDialogs();
    s.FrontKind = c.front;
    s.Diagram.ToolBarVisible = c.tool_bar;
    const OptionsMenuState m = OptionsMenuStates(s);
    EXPECT_EQ(m.DiagramToolBar.Enabled, c.enabled);
    EXPECT_EQ(m.DiagramToolBar.Caption, c.caption);
  }
}

// A diagram in front and two existing tables would give many of these items a reason to be on, so
// their being off is due to Distributable.
TEST_F(MainMenusTest, DistributableDisablesOptionsCalculateAndTables) {
  CommandSnapshot s = AllDialogs();
  s.Distributable = true;
  s.FrontKind = kWinDiagram;
  s.Tables[kTableParametric].Exists = true;
  s.Tables[kTableLookup].Exists = true;
  const OptionsMenuState o = OptionsMenuStates(s);
  for (const MenuItemState* item :
       {&o.UnitSystem, &o.UnitConversionInfo, &o.DiagramToolBar,
        &o.StopCriteria, &o.Preferences, &o.DefaultInfo, &o.Purge})
    EXPECT_FALSE(item->Enabled);
  EXPECT_TRUE(o.VariableInfo.Enabled);
  EXPECT_FALSE(CalculateMenuStates(s).CheckUnits);

  TablesMenuState t = TablesMenuStates(s);
  for (const bool item :
       {t.NewParametric, t.Retrieve, t.Store, t.DeleteParametric,
        t.InsertDeleteVars, t.InsertDeleteRuns, t.NewLookup, t.LookupRows,
        t.LookupCols, t.DeleteLookup, t.LinearRegression, t.OpenLookup,
        t.MenuEnabled})
    EXPECT_FALSE(item);
  // The permission brings back OpenLookup, and with it the Tables menu itself, which was off while
  // all its items were off.
  s.Permissions.AllowLookup = true;
  t = TablesMenuStates(s);
  EXPECT_TRUE(t.OpenLookup);
  EXPECT_TRUE(t.MenuEnabled);
}

// Builds up one snapshot step by step, so the order of the assignments matters: each check relies
// on the tables set before it. The joined conditions demand that all items agree: EXPECT_FALSE
// over || wants every one off, EXPECT_TRUE over && every one on.
TEST_F(MainMenusTest, TableCommandsNeedTheirWindows) {
  CommandSnapshot s = AllDialogs();
  CalculateMenuState c = CalculateMenuStates(s);
  EXPECT_FALSE(c.SolveTable || c.MinMaxTable || c.UncertaintyTable);
  EXPECT_FALSE(c.UpdateGuesses || c.ResetGuesses);

  // Only an Arrays table: plots can be made, nothing parametric stored.
  s.Tables[kTableArrays].Exists = true;
  EXPECT_TRUE(PlotsMenuStates(s).NewPlot);
  EXPECT_FALSE(TablesMenuStates(s).Store);
  EXPECT_TRUE(TablesMenuStates(s).LinearRegression);

  s.Tables[kTableParametric].Exists = true;
  s.MainBlockHasVariables = true;
  c = CalculateMenuStates(s);
  EXPECT_TRUE(c.SolveTable && c.MinMaxTable && c.UncertaintyTable);
  EXPECT_TRUE(c.ResetGuesses && c.ResetLimits);
  EXPECT_FALSE(c.UpdateGuesses);  // no solution yet
  // UpdateGuesses needs a valid solution on top of what ResetGuesses needs, so it turns on only
  // here.
  s.SolutionValid = true;
  EXPECT_TRUE(CalculateMenuStates(s).UpdateGuesses);
  EXPECT_TRUE(TablesMenuStates(s).Store);
  // Arrays and Parametric tables exist by now, but the row command wants a Lookup table.
  EXPECT_FALSE(TablesMenuStates(s).LookupRows);
}

// A contour as first line turns Overlay into a submenu; otherwise it is a plain command. The tool
// bar item also needs a plot window in front, which is why it is off until FrontKind is set.
TEST_F(MainMenusTest, OverlayAndToolBarFollowThePlot) {
  CommandSnapshot s = AllDialogs();
  s.Tables[kTableParametric].Exists = true;
  s.Plot.PlotCount = 1;
  s.Plot.FirstLineContour = true;
  EXPECT_EQ(PlotsMenuStates(s).OverlayKind, OverlayForm::Submenu);
  s.Plot.FirstLineContour = false;
  PlotsMenuState m = PlotsMenuStates(s);
  EXPECT_EQ(m.OverlayKind, OverlayForm::Command);
  EXPECT_TRUE(m.Overlay);
  EXPECT_FALSE(m.ToolBar);
  EXPECT_EQ(m.ToolBarCaption, "Show &Tool Bar");

  s.FrontKind = kWinPlot;
  s.Plot.ToolBarVisible = true;
  m = PlotsMenuStates(s);
  EXPECT_TRUE(m.ToolBar);
  EXPECT_EQ(m.ToolBarCaption, "Hide &Tool Bar");

  // A 3-D plot: no axes, no curve fit over it, Modify only with points.
  s.Plot.FirstLine3D = true;
  m = PlotsMenuStates(s);
  EXPECT_FALSE(m.ModifyAxes || m.Modify || m.CurveFit);
  s.Plot.Has3DPoints = true;
  EXPECT_TRUE(PlotsMenuStates(s).Modify);
  // Thumbnails needs more than one plot: off with a PlotCount of 1, on with 2.
  EXPECT_FALSE(PlotsMenuStates(s).Thumbnails);
  s.Plot.PlotCount = 2;
  EXPECT_TRUE(PlotsMenuStates(s).Thumbnails);
}

// All six parameters have the same type, so swapped arguments compile without a word. The order is
// system, specific basis, temperature, pressure, angle, energy.
UnitInfoRec Units(std::uint8_t units, std::uint8_t specific, std::uint8_t t,
                  std::uint8_t p, std::uint8_t trig, std::uint8_t e) {
  UnitInfoRec u;
  u.Units = units;
  u.Specific = specific;
  u.TUnits = t;
  u.PUnits = p;
  u.Trig = trig;
  u.EUnits = e;
  return u;
}

// The same code gives a different word in each system: KR is K in SI and R in English, CF is C or
// F, baratm is bar or atm, and kP is written psia in English. The energy word appears only for SI,
// so the English lines end after the angle word. The trailing blank is part of the expected text.
TEST(MacroLines, UnitsWordsEachEndInABlank) {
  struct Case {
    const char* name;
    UnitInfoRec u;
    const char* line;
  };
  const Case kCases[] = {
      {"SI K bar molar rad kJ", Units(SI, Molar, KR, baratm, Radians, kJoule),
       "UNITS K bar MOLAR RAD KJ "},
      {"English R atm mass deg", Units(Eng, Mass, KR, baratm, Degrees, Joule),
       "UNITS R atm MASS DEG "},
      {"SI Pa", Units(SI, Mass, CF, Pa, Degrees, Joule),
       "UNITS C Pa MASS DEG J "},
      {"English F psia", Units(Eng, Molar, CF, kP, Radians, kJoule),
       "UNITS F psia MOLAR RAD "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnitsMacroLine(c.u), c.line);
  }
}

TEST(MacroLines, StopCriteriaInWidthTen) {
  StopCriteriaRec c;  // 250 iterations, 3600 s, 1E-6, 1E-9
  EXPECT_EQ(StopCritMacroLine(c),
            "StopCrit  It=250  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009");
  // One decimal and a four-digit exponent fill ten characters, with a blank in the place of a
  // minus sign.
  EXPECT_EQ(MacroTolerance(2.5e-12L), " 2.5E-0012");
  EXPECT_EQ(MacroTolerance(-3.0e5L), "-3.0E+0005");
  // 9.96 rounds to 10.0 at one decimal, so the mantissa becomes 1.0 and the exponent goes from -7
  // to -6.
  EXPECT_EQ(MacroTolerance(9.96e-7L), " 1.0E-0006");  // rounds up a decade
}

// Zero copies are written as COPIES=1, while 3 is written as it is. The fixed text before the
// printer name takes 21 characters, so a name of 300 letters alone overruns the limit of 255.
TEST(MacroLines, PrintSetupIsCutAt255) {
  EXPECT_EQ(PrintSetupMacroLine("Office", true, 0),
            "PRINTSETUP  PRINTER='Office'  ORIENTATION=LANDSCAPE  COPIES=1");
  EXPECT_EQ(PrintSetupMacroLine("Desk", false, 3),
            "PRINTSETUP  PRINTER='Desk'  ORIENTATION=PORTRAIT  COPIES=3");
  const std::string line =
      PrintSetupMacroLine(std::string(300, 'P'), false, 2);
  EXPECT_EQ(line.size(), 255u);
  // 21 fixed characters and the first letter of the name: the front of the line survives the cut.
  EXPECT_EQ(line.substr(0, 22), "PRINTSETUP  PRINTER='P");
}

TEST(MacroLines, NewLookupNamesTheTabAndItsSize) {
  EXPECT_EQ(NewLookupMacroLine("Lookup 2", 12, 3),
            "NewLookup 'Lookup 2'  Rows=12  Cols=3");
  // The limit of 255 characters holds for this statement as well.
  EXPECT_EQ(NewLookupMacroLine(std::string(300, 'L'), 1, 1).size(), 255u);
}

// Only a dot in the last part of the path counts as an extension. The dot in the folder u.d does
// not, so that name still gets .emf added.
TEST(MacroLines, MacroNameWithoutExtensionGetsEmf) {
  EXPECT_EQ(MacroFileNameOf("/home/u/run"), "/home/u/run.emf");
  EXPECT_EQ(MacroFileNameOf("/home/u/run.txt"), "/home/u/run.txt");
  EXPECT_EQ(MacroFileNameOf("/home/u.d/run"), "/home/u.d/run.emf");
}

}  // namespace
}  // namespace kyv
