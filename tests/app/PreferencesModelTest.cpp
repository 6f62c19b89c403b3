// PreferencesModelTest.cpp - the Preferences dialog's model: what OK
// accepts and writes, the unit page, tab stops and plot sizes, Store, Load,
// Reset, Cancel and the help contexts.
#include "app/PreferencesModel.h"

#include "ProgramFixture.h"
#include "app/StartupShutdown.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/PreferencesFile.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Drives PreferencesModel as the dialog would: FormActivate fills Form from the global settings, a
// test edits Form, and OKBtnClick checks the entries and writes them back, or names the entry it
// rejects and writes nothing. Unit changes are the exception, as SetUnitSystem acts on the globals
// at once and CancelBtnClick has to undo it. Other tests follow the preferences through Store,
// Load and a simulated restart. Message boxes and sounds go to the fixture's services, where the
// tests can count them.
class PreferencesModelTest : public ProgramTest {
 protected:
  // A 16-bit entry of a FormatInfoRec list.
  static int Entry16(const std::array<std::uint8_t, 8>& group, int i) {
    // The low byte comes first. The cast to 16 bits restores the sign: bytes 255 and 255 give -1,
    // not 65535. Eight bytes hold four entries, so i runs from 0 to 3.
    return static_cast<std::int16_t>(group[2 * i] | (group[2 * i + 1] << 8));
  }
};

// The cases sit on the edges of the ranges: 32760 iterations pass and 32761 do not; a residual of
// exactly 1 passes, while 0 and 1.5 do not.
TEST_F(PreferencesModelTest, StopCriteriaAreCheckedBeforeAnythingIsWritten) {
  struct StopCase {
    const char* name;
    const char* iters;
    const char* resid;
    const char* elapsed;
    PrefsEntry rejected;
  };
  const StopCase cases[] = {
      {"no iterations", "0", "1e-6", "3600", PrefsEntry::Iters},
      {"one iteration too many", "32761", "1e-6", "3600", PrefsEntry::Iters},
      {"most iterations", "32760", "1e-6", "3600", PrefsEntry::None},
      {"zero residual", "250", "0", "3600", PrefsEntry::RelResid},
      {"residual above 1", "250", "1.5", "3600", PrefsEntry::RelResid},
      {"residual of exactly 1", "250", "1", "3600", PrefsEntry::None},
      {"no time", "250", "1e-6", "0", PrefsEntry::Elapsed},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the fixture up again for each case, because an accepted case changes the globals the
    // next one compares with.
    SetUp();
    Globals& g = G();
    const StopCriteriaRec before = g.StopCriteria;
    const bool allow_equal = g.FormatInfo.AllowEqual;
    PreferencesModel m;
    m.FormActivate();
    m.Form.Iters = c.iters;
    m.Form.RelResid = c.resid;
    m.Form.Elapsed = c.elapsed;
    // Flipped so that a rejected stop criterion can be seen to hold back the other pages too.
    m.Form.AllowEqual = !allow_equal;  // an entry of another page
    EXPECT_EQ(m.OKBtnClick(), c.rejected);
    if (c.rejected != PrefsEntry::None) {
      EXPECT_EQ(g.StopCriteria, before);
      EXPECT_EQ(g.FormatInfo.AllowEqual, allow_equal);
      // Either a played sound or a beep is enough; only silence fails.
      EXPECT_FALSE(services().sounds_played.empty() && services().beeps == 0)
          << "a rejection sounds the error";
      continue;
    }
    EXPECT_EQ(g.StopCriteria.Iterations, std::stoi(c.iters));
    EXPECT_EQ(g.StopCriteria.Time, std::stoi(c.elapsed));
    EXPECT_EQ(g.FormatInfo.AllowEqual, !allow_equal);
  }
}

// With these limits a relative error of 1e-5 would be above the one for reducing the step and
// below the one for increasing it, so both would apply. The rejection is reported at the second
// entry.
TEST_F(PreferencesModelTest, VariableStepRejectsReduceBelowIncrease) {
  PreferencesModel m;
  m.FormActivate();
  m.Form.FixedStep = false;
  m.Form.HalveText = "1e-6";   // reduce step if rel. error >
  m.Form.DoubleText = "1e-4";  // increase step if rel. error <
  EXPECT_EQ(m.OKBtnClick(), PrefsEntry::DoubleEdit);
}

TEST_F(PreferencesModelTest, FixedStepLeavesThresholdsUnread) {
  Globals& g = G();
  const Real halve = g.IntegrationSteps.IntegralHalve;
  const Real dbl = g.IntegrationSteps.IntegralDouble;
  PreferencesModel m;
  m.FormActivate();
  m.Form.FixedStep = true;
  m.Form.FixedSteps = 250;
  // The same pair that is rejected for a variable step. It passes here because a fixed step does
  // not use the thresholds, and the stored ones must stay as they were.
  m.Form.HalveText = "1e-6";
  m.Form.DoubleText = "1e-4";
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  EXPECT_EQ(g.IntegrationSteps.IntegralHalve, halve);
  EXPECT_EQ(g.IntegrationSteps.IntegralDouble, dbl);
  // 250 steps: 1/250 = 0.004, positive for the fixed step.
  EXPECT_EQ(g.IntegrationSteps.IntegralFixedStep, 1.0L / 250);
  // The step is kept in two records, and OK has to write both alike.
  EXPECT_EQ(g.FormatInfo.IntegralFixedStep, 1.0L / 250);
}

// The sign of the stored step carries the choice: negative means variable, positive fixed. Steps
// are stored as fractions of the interval, so the count and the size run in opposite directions:
// 10 steps give the largest step, 0.1, and 1000 steps the smallest, 0.001.
TEST_F(PreferencesModelTest, VariableStepStoresTheStepNegativeWithItsLimits) {
  Globals& g = G();
  PreferencesModel m;
  m.FormActivate();
  m.Form.FixedStep = false;
  m.Form.FixedSteps = 400;
  m.Form.MinSteps = 10;
  m.Form.MaxSteps = 1000;
  m.Form.HalveText = "1e-3";
  m.Form.DoubleText = "1e-5";
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  const SettingsArea::IntegrationStepsRec& is = g.IntegrationSteps;
  EXPECT_EQ(is.IntegralFixedStep, -1.0L / 400);
  EXPECT_EQ(is.IntegralMaxStep, 1.0L / 10);   // the fewest steps
  EXPECT_EQ(is.IntegralMinStep, 1.0L / 1000);  // the most steps
  EXPECT_EQ(is.IntegralHalve, 1e-3L);
  EXPECT_EQ(is.IntegralDouble, 1e-5L);
  EXPECT_EQ(g.FormatInfo.IntegralFixedStep, is.IntegralFixedStep);
}

TEST_F(PreferencesModelTest, StepCountsFollowTheLoadRules) {
  struct LoadCase {
    const char* name;
    Real fixed, max_step, min_step;
    std::int32_t fixed_steps, min_steps, max_steps;
    bool fixed_chosen;
  };
  // The counts are the reciprocals of the stored sizes: 0.025 gives 40, 0.02 gives 50 and 0.0005
  // gives 2000. In the last case -0.004 gives 250 steps, and its sign means that the fixed step is
  // not chosen. A stored zero does not count as fixed either.
  const LoadCase cases[] = {
      // Stored zeros give 2 fixed and 5 minimum steps; no maximum: the
      // minimum.
      {"zeros", 0.0L, 0.0L, 0.0L, 2, 5, 5, false},
      {"fixed 1/40", 0.025L, 0.02L, 0.0005L, 40, 50, 2000, true},
      // Minimum 100 steps over a maximum of 50: twice the minimum.
      {"minimum above maximum", -0.004L, 0.01L, 0.02L, 250, 100, 200, false},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The sizes must be in FormatInfo before FormActivate, which works out the form's counts from
    // them.
    FormatInfoRec& f = G().FormatInfo;
    f.IntegralFixedStep = c.fixed;
    f.IntegralMaxStep = c.max_step;
    f.IntegralMinStep = c.min_step;
    PreferencesModel m;
    m.FormActivate();
    EXPECT_EQ(m.Form.FixedSteps, c.fixed_steps);
    EXPECT_EQ(m.Form.MinSteps, c.min_steps);
    EXPECT_EQ(m.Form.MaxSteps, c.max_steps);
    EXPECT_EQ(m.Form.FixedStep, c.fixed_chosen);
  }
}

// A text that is rejected still leaves the stops read from its numbers, so a caller must look at
// the result before using them. Numbers after the fifth are dropped without an error. Empty text
// gives one stop at 0.394 inches, where 3782.4 is cut to 3782.
TEST_F(PreferencesModelTest, TabStopsParse) {
  struct TabCase {
    const char* name;
    const char* text;
    std::uint8_t unit;
    bool decimal_comma;
    bool ok;
    std::array<std::int32_t, kTabStopCount> stops;
  };
  // Hundredths of a pixel at 96 pixels per inch: 1 in = 9600, 0.394 in =
  // 3782.4, 2.54 cm = 1 in.
  const TabCase cases[] = {
      {"empty text", "", kUnitInch, false, true, {3782, 0, 0, 0, 0}},
      {"x rejected", "1 x 2", kUnitInch, false, false, {9600, 19200, 0, 0, 0}},
      {"six keep five", "1 2 3 4 5 6", kUnitInch, false, true,
       {9600, 19200, 28800, 38400, 48000}},
      {"argument separator", "1,2", kUnitInch, false, true,
       {9600, 19200, 0, 0, 0}},
      {"decimal comma", "1,5", kUnitInch, true, true, {14400, 0, 0, 0, 0}},
      {"centimetres", " 2.54 5.08", kUnitCm, false, true,
       {9600, 19200, 0, 0, 0}},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsArea& s = SettingsState();
    // The three separators change together. With a decimal comma the arguments are parted by a
    // semicolon, so 1,5 is the single stop 1.5, or 14400; with a decimal point 1,2 is two stops.
    s.DecimalSeparator = c.decimal_comma ? ',' : '.';
    s.ThousandSeparator = c.decimal_comma ? '.' : ',';
    s.ArgSeparator = c.decimal_comma ? ';' : ',';
    std::array<std::int32_t, kTabStopCount> out;
    // No stop can be -1, so a slot that the parser leaves alone would show. Unused slots must come
    // back as 0.
    out.fill(-1);
    EXPECT_EQ(ParseTabStops(c.text, c.unit, 96, out), c.ok);
    EXPECT_EQ(out, c.stops);
  }
}

// Each number is written with two decimals and a blank before it, so going to centimetres and back
// gives 1.00 and 2.00 and not the text first typed.
TEST_F(PreferencesModelTest, TabUnitTogglesBetweenInchesAndCentimetres) {
  PreferencesModel m;
  m.PixelsPerInch = 96;
  m.Form.TabUnit = kUnitInch;
  m.Form.TabStops = "1 2";
  ASSERT_TRUE(m.ToggleTabUnit());
  EXPECT_EQ(m.Form.TabUnit, kUnitCm);
  EXPECT_EQ(m.Form.TabStops, " 2.54 5.08");
  ASSERT_TRUE(m.ToggleTabUnit());
  EXPECT_EQ(m.Form.TabUnit, kUnitInch);
  EXPECT_EQ(m.Form.TabStops, " 1.00 2.00");
  m.Form.TabStops = "1 x";
  EXPECT_FALSE(m.ToggleTabUnit());
  // Text that cannot be read must leave the unit alone, or the old numbers would stand under the
  // wrong unit.
  EXPECT_EQ(m.Form.TabUnit, kUnitInch);
}

// ParseTabStops fills in the stops it could read even when it fails, so this makes sure that OK
// does not pass them on to the settings.
TEST_F(PreferencesModelTest, RejectedTabStopsKeepTheDialogOpen) {
  const auto before = G().FormatInfo.TabWidth;
  PreferencesModel m;
  m.FormActivate();
  m.Form.TabStops = "1 x 2";
  EXPECT_EQ(m.OKBtnClick(), PrefsEntry::TabStops);
  EXPECT_EQ(G().FormatInfo.TabWidth, before);
}

TEST_F(PreferencesModelTest, PlotWidthBelowFiftyPixelsIsRejected) {
  PreferencesModel m;
  m.FormActivate();
  // Set after FormActivate, so that the widths below are worked out at 96 whatever the activation
  // left there.
  m.PixelsPerInch = 96;
  m.Form.PlotUnit = kUnitInch;
  m.Form.WidthText = "0.1";  // 9.6 pixels
  EXPECT_FALSE(m.CommitPlotWidth());
  // OK makes the same check again, so a width refused on its own page cannot get through by
  // closing the dialog.
  EXPECT_EQ(m.OKBtnClick(), PrefsEntry::PlotWidth);
  m.Form.WidthText = "6";  // 576 pixels
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  EXPECT_EQ(G().FormatInfo.PlotWidth, 576);
  // The spin buttons still step down to one pixel.
  m.Form.WidthPixels = 2;
  // The first step goes from 2 to 1 and the second stays at 1. The limit of 50 pixels is for typed
  // widths only.
  m.StepPlotWidth(-1);
  m.StepPlotWidth(-1);
  EXPECT_EQ(m.Form.WidthPixels, 1);
}

// Sizes from 4 to 128 are accepted, and the cases stand on both sides of each end.
TEST_F(PreferencesModelTest, AxisSizeGoesIntoAllFourEntries) {
  struct SizeCase {
    const char* text;
    bool accepted;
  };
  const SizeCase cases[] = {{"3", false}, {"129", false}, {"4", true},
                            {"128", true}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.text);
    PreferencesModel m;
    m.FormActivate();
    const FormatInfoRec& f = G().FormatInfo;
    // Read anew in each pass, as an accepted size stays in the settings for the next one.
    const int before = Entry16(f.AxisSizeNo, 0);
    m.Form.AxisSizeText = c.text;
    const PrefsEntry rejected = m.OKBtnClick();
    if (!c.accepted) {
      EXPECT_EQ(rejected, PrefsEntry::AxisSize);
      EXPECT_EQ(Entry16(f.AxisSizeNo, 0), before);
      continue;
    }
    ASSERT_EQ(rejected, PrefsEntry::None);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Entry16(f.AxisSizeNo, i), std::stoi(c.text));
  }
}

// Pascal has no place among the English units, so the switch replaces it by kP, which is shown as
// psia there. This happens in the globals at once, before OK is pressed. The energy unit is
// checked after OK, which also has to bring the main block's own copy of the units into line.
TEST_F(PreferencesModelTest, EnglishUnitsOfferPsiaForPascal) {
  Globals& g = G();
  g.UnitInfo.PUnits = Pa;
  g.UnitInfo.EUnits = Joule;
  PreferencesModel m;
  m.FormActivate();
  m.SetUnitSystem(Eng);
  EXPECT_EQ(g.UnitInfo.PUnits, kP);  // shown as psia
  EXPECT_EQ(m.PressureCaptions()[0], "psia");
  EXPECT_EQ(m.TemperatureCaptions()[0], "Fahrenheit");
  EXPECT_EQ(m.TemperatureCaptions()[1], "Rankine");
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  EXPECT_EQ(g.UnitInfo.EUnits, kJoule);
  ASSERT_NE(g.MainBlock, nullptr);
  EXPECT_EQ(g.MainBlock->UnitInfo.Units, Eng);
}

// An index of -1 means that nothing has been chosen. The 5 set first stands for an earlier choice.
TEST_F(PreferencesModelTest, OkForgetsThePropertyPlotChoices) {
  // Through the unit page and through the options: each OK starts the
  // Property Plot dialog from the substance's proposals again.
  for (const bool switch_units : {true, false}) {
    SCOPED_TRACE(switch_units);
    G().PropPlot.PropPlotListIndex = 5;
    PreferencesModel m;
    m.FormActivate();
    if (switch_units) m.SetUnitSystem(Eng);
    ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
    EXPECT_EQ(G().PropPlot.PropPlotListIndex, -1);
  }
}

TEST_F(PreferencesModelTest, ComplexAlgebraWithDegreesAsksForRadians) {
  struct ComplexCase {
    const char* name;
    int answer;
    std::uint8_t trig;
    Real rd_conv;
  };
  // The -1 for the answer no is only a marker: the conversion factor must then be the one in force
  // before. For yes it must be 1, as angles in radians need no conversion.
  const ComplexCase cases[] = {{"yes", kResultYes, Radians, 1.0L},
                               {"no", kResultNo, Degrees, -1.0L}};
  for (const ComplexCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh program, since the first one leaves complex algebra on and the angle
    // unit changed.
    SetUp();
    Globals& g = G();
    g.FormatInfo.doComplex = false;
    g.UnitInfo.Trig = Degrees;
    const Real degrees_factor = g.UnitInfo.RDConv;
    PreferencesModel m;
    m.FormActivate();
    m.Form.DoComplex = true;
    // The answer has to be waiting before OK, because the question is asked during that call.
    services().answers = {c.answer};
    ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "The unit setting for angles in the Unit System dialog is "
              "degrees.  Radians are preferable for complex number "
              "calculations.  Change to radians?");
    EXPECT_EQ(g.UnitInfo.Trig, c.trig);
    EXPECT_EQ(g.UnitInfo.RDConv, c.rd_conv < 0 ? degrees_factor : c.rd_conv);
    // The answer settles only the angle unit; complex algebra is switched on either way, in the
    // settings and in the main block.
    EXPECT_TRUE(g.FormatInfo.doComplex);
    EXPECT_TRUE(g.MainBlock->doComplex);
  }
}

TEST_F(PreferencesModelTest, StoreWritesAFileThatBecomesThePreferences) {
  Globals& g = G();
  const std::string file = (temp_.path() / "mine.prf").string();
  PreferencesModel m;
  m.FormActivate();
  m.Form.Iters = "500";
  // Store takes the entries as they stand in the form; OK is not needed first.
  ASSERT_TRUE(m.StoreTo(file));
  EXPECT_EQ(g.PreferencesFileName, file);
  ASSERT_TRUE(std::filesystem::exists(file));
  // Spoils the value in memory, so that the 500 below can only come from the file.
  g.DefaultStopCriteria.Iterations = 7;
  ASSERT_TRUE(LoadPreferences(file));
  EXPECT_EQ(g.DefaultStopCriteria.Iterations, 500);
}

// Untick the speedbar, tick the sum row, 500 iterations, OK, Exit, start
// again: the preferences come back from the user's settings folder, which
// Store also proposes; the program's data folder is never written.
TEST_F(PreferencesModelTest, OkPreferencesAreKeptAcrossARestart) {
  Globals& g = G();
  const std::filesystem::path data = temp_.path() / "data";
  const std::filesystem::path config = temp_.path() / "config";
  // Only the data folder is made here. The settings folder is left for the program to create when
  // it first writes there.
  std::filesystem::create_directories(data);
  g.ProgramFolder = data;
  g.ConfigFolder = config;
  LoadStartupPreferences();
  // These three checks fix the starting point; without them the values found after the restart
  // could have been there from the beginning.
  ASSERT_FALSE(g.FormatInfo.HideSpeedbar);
  ASSERT_FALSE(g.FormatInfo.ShowSum);
  ASSERT_NE(g.StopCriteria.Iterations, 500);
  {
    PreferencesModel m;
    m.FormActivate();
    EXPECT_EQ(std::filesystem::path(m.StoreProposal()),
              config / kPreferencesFileName);
    // The form and the record have opposite senses: an unticked speedbar is stored as HideSpeedbar
    // true.
    m.Form.Speedbar = false;
    m.Form.TableSumRow = true;
    m.Form.Iters = "500";
    ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  }
  // DecideExit only says whether the preferences are to be stored, so the test does the storing
  // itself in the next step.
  const ExitRec exit = DecideExit(/*can_clear=*/true,
                                  /*settings_writable=*/true);
  ASSERT_TRUE(exit.StorePreferences);
  StorePreferences(g.PreferencesFileName);
  EXPECT_TRUE(std::filesystem::exists(config / kPreferencesFileName));
  EXPECT_FALSE(std::filesystem::exists(data / kPreferencesFileName));
  // The next start, from the built-in preferences.
  SetDefaultPreferences();
  // Shows that the 500 is gone from memory, so the next start has to read it back from the file.
  ASSERT_EQ(g.StopCriteria.Iterations, g.DefaultStopCriteria.Iterations);
  LoadStartupPreferences();
  EXPECT_TRUE(g.FormatInfo.HideSpeedbar);
  EXPECT_TRUE(g.FormatInfo.ShowSum);
  EXPECT_EQ(g.StopCriteria.Iterations, 500);
  // Store on the proposal spelt KYV.prf writes the same file.
  {
    PreferencesModel m;
    m.FormActivate();
    m.Form.Iters = "400";
    ASSERT_TRUE(m.StoreTo((config / "KYV.prf").string()));
  }
  EXPECT_FALSE(std::filesystem::exists(config / "KYV.prf"));
  SetDefaultPreferences();
  LoadStartupPreferences();
  EXPECT_EQ(g.StopCriteria.Iterations, 400);
}

// The name is changed only by a load that works. Otherwise a later store would go to a file that
// could not be read.
TEST_F(PreferencesModelTest, FailingLoadPutsTheOldNameBack) {
  Globals& g = G();
  g.PreferencesFileName = "KYV.PRF";
  PreferencesModel m;
  m.FormActivate();
  EXPECT_FALSE(m.LoadFrom((temp_.path() / "absent.prf").string()));
  EXPECT_EQ(g.PreferencesFileName, "KYV.PRF");
  EXPECT_FALSE(m.didLoad);
}

// The same click is tried in both modes: 77 survives in a distributable program and gives way to
// 250 in an ordinary one, so the mode alone makes the difference.
TEST_F(PreferencesModelTest, ResetDoesNothingInADistributableProgram) {
  Globals& g = G();
  g.DistributableMode = true;
  g.StopCriteria.Iterations = 77;
  PreferencesModel m;
  m.FormActivate();
  m.ResetBtnClick();
  EXPECT_EQ(g.StopCriteria.Iterations, 77);
  g.DistributableMode = false;
  m.ResetBtnClick();
  EXPECT_EQ(g.StopCriteria.Iterations, 250);  // the built-in limit
}

// A rejected OK used to write the later pages while the dialog stayed open,
// and Cancel then restored only some records.
TEST_F(PreferencesModelTest, CancelAfterARejectedOKRestoresEverything) {
  Globals& g = G();
  g.PreferredFolders = {"A", "B", "C"};
  // These are copies, taken before the model exists, so they keep the values that Cancel must
  // bring back.
  const FormatInfoRec format = g.FormatInfo;
  const UnitInfoRec units = g.UnitInfo;
  const SettingsArea::IntegrationStepsRec steps = g.IntegrationSteps;
  const bool warnings = g.WarningsEnabled;
  PreferencesModel m;
  m.FormActivate();
  // Already changes the global units, so Cancel has real work to do even though OK is rejected.
  m.SetUnitSystem(Eng);
  // The one bad entry. Those below are on other pages and must be held back because of it.
  m.Form.Iters = "0";
  m.Form.Folders[0] = "elsewhere";
  m.Form.Sounds[0] = 3;
  m.Form.Autosave = true;
  m.Form.Minutes = 5;
  m.Form.FixedSteps = 30;
  m.Form.IntervalSteps = 9;
  m.Form.Warnings = !warnings;
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::Iters);
  // Checked before Cancel, so these values must have been left alone by OK itself and not repaired
  // afterwards.
  EXPECT_EQ(g.PreferredFolders[0], "A");
  EXPECT_EQ(g.FormatInfo.Sounds, format.Sounds);
  EXPECT_EQ(g.FormatInfo.AutoSaveMinutes, format.AutoSaveMinutes);
  EXPECT_EQ(g.IntegrationSteps.IntegralCutEveryNSteps,
            steps.IntegralCutEveryNSteps);
  EXPECT_EQ(g.WarningsEnabled, warnings);
  m.CancelBtnClick();
  // Compares the whole record, so a field added to it later is covered as well.
  EXPECT_EQ(g.FormatInfo, format);
  EXPECT_EQ(g.UnitInfo, units);
  EXPECT_EQ(g.IntegrationSteps.IntegralFixedStep, steps.IntegralFixedStep);
  EXPECT_EQ(g.PreferredFolders, (std::vector<std::string>{"A", "B", "C"}));
}

// OK moves the program's working folder (never the process's) to the
// default file folder and reads that folder's default units.
TEST_F(PreferencesModelTest, DefaultFileFolderBecomesTheWorkingFolder) {
  namespace fs = std::filesystem;
  const fs::path work = temp_.path() / "work";
  fs::create_directories(work);
  for (const char* name : {"UNITS.TXT", "Constants.txt"})
    fs::copy_file(fs::path(SourceDataFolder()) / name, work / name);
  // The SI at the front of the name goes with the unit system chosen below. The two lines must
  // appear in the list in the same order and without their line ends.
  std::ofstream(work / "SI_DefaultUnits.unt") << "T C\nP kPa\n";
  // Kept for comparison at the end: only the program's own WorkingFolder may move, as the process
  // folder is shared by everything in the test program.
  const fs::path cwd = fs::current_path();
  Globals& g = G();
  g.UnitInfo.Units = SI;
  PreferencesModel m;
  m.FormActivate();
  m.Form.Folders[0] = work.string();
  ASSERT_EQ(m.OKBtnClick(), PrefsEntry::None);
  EXPECT_EQ(g.WorkingFolder, work);
  EXPECT_EQ(g.DefaultUnitsList, (std::vector<std::string>{"T C", "P kPa"}));
  EXPECT_EQ(fs::current_path(), cwd);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PreferencesModelTest, HelpContextFollowsTheTab) {
  // One number per page, in tab order. The loop runs to kPrefsPageCount, so a new page needs an
  // entry here, or the loop reads past the end of the array.
  const int expected[] = {37, 38, 430, 210, 211, 212, 213, 214, 215, 233, 41};
  for (int tab = 0; tab < kPrefsPageCount; ++tab) {
    SCOPED_TRACE(tab);
    EXPECT_EQ(PreferencesModel::HelpContextOfTab(tab), expected[tab]);
  }
  // With no tab chosen the general context 41 is used.
  EXPECT_EQ(PreferencesModel::HelpContextOfTab(-1), 41);
}

}  // namespace
}  // namespace kyv
