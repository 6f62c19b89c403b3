// SettingRangesTest.cpp - stored settings outside their ranges: each kind
// gives way to its default with a warning that names it, the edges of the
// ranges stay, and a read shows its warnings as boxes.
#include "core/settings/SettingRanges.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Texts = std::vector<std::string>;

// The warning of a number outside its range, as the message reads.
std::string OutOfRange(const std::string& setting, const std::string& value,
                       const std::string& range, const std::string& fallback) {
  // The tests compare whole warnings with this text, so a new wording of the message has to be
  // made here as well. The numbers come in already formatted: the default 1e-9 is passed as
  // "1.000E-09".
  return "The stored setting " + setting + " = " + value +
         " is outside its range (" + range + "); the default " + fallback +
         " is used instead.";
}

class SettingRangesTest : public CoreTest {};

// Valid stop criteria other than the defaults, so that a replaced one
// shows.
StopCriteriaRec StoredStop() {
  // Each value set here lies inside its range and differs from the built-in one. If a check
  // replaced a value it should keep, the time would turn from 60 into 3600 and the comparison
  // would fail.
  StopCriteriaRec s;
  s.ResidTol = 3e-7L;
  s.VarChangeTol = 2e-10L;
  s.Iterations = 100;
  s.Time = 60;
  return s;
}

// Each case spoils one criterion of an otherwise valid record. Comparing the whole record and the
// whole list of notes then proves both that the spoiled value was replaced and that its neighbours
// were left alone.
TEST_F(SettingRangesTest, StopCriteriaOutsideTheirRangesTakeTheDefaults) {
  struct StopCase {
    const char* name;
    // The lambdas in the table capture nothing, which is what lets them convert to plain function
    // pointers.
    void (*damage)(StopCriteriaRec&);
    void (*repair)(StopCriteriaRec&);  // what the check should leave
    std::string warning;
  };
  // The built-in defaults: 1e-6, 1e-9, 250 iterations, 3600 s. Numbers
  // are shown in the Auto style with four significant digits.
  const StopCase cases[] = {
      {"residual damaged to 1e6", [](StopCriteriaRec& s) { s.ResidTol = 1e6L; },
       [](StopCriteriaRec& s) { s.ResidTol = 1e-6L; },
       OutOfRange("stop criterion Relative Residuals", "1000000",
                  "above 0 up to 1", "0.000001")},
      {"residual 0", [](StopCriteriaRec& s) { s.ResidTol = 0.0L; },
       [](StopCriteriaRec& s) { s.ResidTol = 1e-6L; },
       OutOfRange("stop criterion Relative Residuals", "0", "above 0 up to 1",
                  "0.000001")},
      {"residual NaN",
       [](StopCriteriaRec& s) {
         // Comparisons with NaN are false, so a check that only asks whether a value is too small
         // or too large would let it pass. This case requires it to be caught and shown as "NaN".
         s.ResidTol = std::numeric_limits<Real>::quiet_NaN();
       },
       [](StopCriteriaRec& s) { s.ResidTol = 1e-6L; },
       OutOfRange("stop criterion Relative Residuals", "NaN", "above 0 up to 1",
                  "0.000001")},
      {"change in variables 1.5",
       [](StopCriteriaRec& s) { s.VarChangeTol = 1.5L; },
       [](StopCriteriaRec& s) { s.VarChangeTol = 1e-9L; },
       OutOfRange("stop criterion Change in Variables", "1.5",
                  "above 0 up to 1", "1.000E-09")},
      {"iterations 0", [](StopCriteriaRec& s) { s.Iterations = 0; },
       [](StopCriteriaRec& s) { s.Iterations = 250; },
       OutOfRange("stop criterion No. of Iterations", "0", "1 to 32760",
                  "250")},
      {"iterations 32761", [](StopCriteriaRec& s) { s.Iterations = 32761; },
       [](StopCriteriaRec& s) { s.Iterations = 250; },
       OutOfRange("stop criterion No. of Iterations", "32761", "1 to 32760",
                  "250")},
      {"elapsed time 0", [](StopCriteriaRec& s) { s.Time = 0; },
       [](StopCriteriaRec& s) { s.Time = 3600; },
       OutOfRange("stop criterion Elapsed Time (sec)", "0", "at least 1",
                  "3600")},
  };
  // The record and the notes are built anew in each round, because the check changes the record in
  // place and adds to the notes it is given.
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    StopCriteriaRec s = StoredStop();
    c.damage(s);
    // The expected record starts from the same stored values and gets only the one default. For
    // "iterations 0" it holds 250 iterations but still 3e-7, 2e-10 and 60 s.
    StopCriteriaRec want = StoredStop();
    c.repair(want);
    SettingNotes notes;
    CheckStopCriteria(s, BuiltInStopCriteria(), notes);
    EXPECT_EQ(s, want);
    // Equality with a list of one text also fails when a second warning appears.
    EXPECT_EQ(notes.Texts(), Texts{c.warning});
  }
}

TEST_F(SettingRangesTest, StopCriteriaAtTheEdgesOfTheirRangesStay) {
  // The ranges include their ends: 1 for both tolerances, 1 and 32760 for the iterations. The time
  // has no upper limit but that of its type. 1e-4000 is far below the smallest double, so a check
  // that narrowed it to double would see 0 and reject it.
  const StopCriteriaRec edges[] = {
      {1.0L, 1.0L, 1, 12, 1},
      {1e-4000L, 1e-4000L, 32760, 12, std::numeric_limits<std::int32_t>::max()},
  };
  for (const StopCriteriaRec& edge : edges) {
    // The check works in place, so it gets a copy and the edge itself stays available for the
    // comparison.
    StopCriteriaRec s = edge;
    SettingNotes notes;
    CheckStopCriteria(s, BuiltInStopCriteria(), notes);
    EXPECT_EQ(s, edge);
    // An unchanged record is not enough, as a check could still warn about a value that it keeps.
    EXPECT_EQ(notes.Count(), 0u);
  }
}

// Valid integration settings other than the defaults.
FormatInfoRec StoredSteps() {
  // The built-in values are filled in first, so that the members not set below hold valid values
  // too. The six that follow are the ones the integration test compares one by one.
  FormatInfoRec f;
  SetBuiltInFormatInfo(f);
  // A negative fixed step is valid as well. The cases that expect no warning while this value is
  // in place, such as the smallest step of 1/99999, rely on that.
  f.IntegralFixedStep = -0.01L;
  f.IntegralMaxStep = 0.05L;
  f.IntegralMinStep = 0.001L;
  f.IntegralHalve = 0.002L;
  f.IntegralDouble = 2e-5L;
  f.IntegralCutEveryNSteps = 3;
  return f;
}

// Unlike the test of the stop criteria, this one also holds damage that must be accepted, so the
// loop ends in two ways: nothing changed and no note, or exactly one default and one note.
TEST_F(SettingRangesTest,
       IntegrationSettingsOutsideTheirRangesTakeTheDefaults) {
  struct StepCase {
    const char* name;
    void (*damage)(FormatInfoRec&);
    // False marks a value that is unusual but allowed. For example, 1/99999 is about 0.0000100001,
    // just above the limit of 0.00001, and has to stay.
    bool replaced;
    const char* setting;  // named in the warning
  };
  // The steps are fractions of the interval: at most 99999 steps of it
  // (0.00001), at most the whole interval.
  const StepCase cases[] = {
      {"largest step 0.02 damaged to 3.6e-17",
       [](FormatInfoRec& f) { f.IntegralMaxStep = 3.6e-17L; }, true,
       "largest integration step"},
      {"largest step beyond the interval",
       [](FormatInfoRec& f) { f.IntegralMaxStep = 2.0L; }, true,
       "largest integration step"},
      {"smallest step 0", [](FormatInfoRec& f) { f.IntegralMinStep = 0.0L; },
       true, "smallest integration step"},
      {"smallest step 1/99999",
       [](FormatInfoRec& f) { f.IntegralMinStep = 1.0L / 99999; }, false, ""},
      {"fixed step of a billion steps",
       [](FormatInfoRec& f) { f.IntegralFixedStep = 1e-9L; }, true,
       "fixed integration step"},
      {"fixed step 0 of older files",
       [](FormatInfoRec& f) { f.IntegralFixedStep = 0.0L; }, false, ""},
      {"negative reduce threshold",
       [](FormatInfoRec& f) { f.IntegralHalve = -1.0L; }, true,
       "relative error that reduces the integration step"},
      {"increase threshold NaN",
       [](FormatInfoRec& f) {
         // A NaN threshold must be replaced although it is neither below nor above any limit.
         f.IntegralDouble = std::numeric_limits<Real>::quiet_NaN();
       },
       true, "relative error that increases the integration step"},
      {"vary every 101 steps",
       [](FormatInfoRec& f) { f.IntegralCutEveryNSteps = 101; }, true,
       "integration steps between step changes"},
      {"vary at every step (-1, built in)",
       [](FormatInfoRec& f) { f.IntegralCutEveryNSteps = -1; }, false, ""},
  };
  FormatInfoRec defaults;
  SetBuiltInFormatInfo(defaults);
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    FormatInfoRec f = StoredSteps();
    c.damage(f);
    // This copy is taken after the damage, because in the cases that are not replaced the altered
    // value itself has to survive the check.
    FormatInfoRec want = f;
    SettingNotes notes;
    CheckIntegrationSettings(f, defaults, notes);
    if (!c.replaced) {
      EXPECT_EQ(f, want);
      EXPECT_EQ(notes.Count(), 0u);
      continue;
    }
    // This has to be an ASSERT: the next statement reads the first text, which does not exist when
    // there are no notes.
    ASSERT_EQ(notes.Count(), 1u);
    // The words around the name pin down both of its ends, so a setting whose name merely contains
    // this one does not match.
    EXPECT_NE(notes.Texts()[0].find("setting " + std::string(c.setting) + " ="),
              std::string::npos)
        << notes.Texts()[0];
    // Only the damaged one took its default.
    FormatInfoRec stored = StoredSteps();
    int changed = 0;
    // Pointers to members let one loop compare five settings; the braces require them all to have
    // the same type.
    for (auto field :
         {&FormatInfoRec::IntegralFixedStep, &FormatInfoRec::IntegralMaxStep,
          &FormatInfoRec::IntegralMinStep, &FormatInfoRec::IntegralHalve,
          &FormatInfoRec::IntegralDouble}) {
      // NaN is unequal to everything, so a NaN left in place gets past this line and fails the
      // comparison with the default.
      if (f.*field == stored.*field) continue;
      EXPECT_EQ(f.*field, defaults.*field);
      ++changed;
    }
    if (f.IntegralCutEveryNSteps != stored.IntegralCutEveryNSteps) {
      EXPECT_EQ(f.IntegralCutEveryNSteps, defaults.IntegralCutEveryNSteps);
      ++changed;
    }
    // The stored values differ from the defaults, so a replaced member is counted and an untouched
    // one is not. A result of 2 would mean that a valid neighbour was overwritten too.
    EXPECT_EQ(changed, 1);
  }
}

TEST_F(SettingRangesTest, DisplayDigitsOutsideZeroToNineTakeTheDefault) {
  struct DigitsCase {
    std::int32_t stored;
    std::int32_t want;
  };
  // The pairs lie on both sides of each end of 0 to 9: -1 and 10 become 3, while 0 and 9 stay.
  const DigitsCase cases[] = {{250, 3}, {-1, 3}, {10, 3}, {0, 0}, {9, 9}};
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(c.stored);
    // CheckDisplayFormat gets no record of defaults; its fallback for the digits is always 3. The
    // style differs from Auto, so the comparison below also shows that the style is kept.
    DecForm form{DecStyle::FixedDecimal, c.stored};
    SettingNotes notes;
    CheckDisplayFormat(form, "variable T", notes);
    EXPECT_EQ(form, (DecForm{DecStyle::FixedDecimal, c.want}));
    // A stored number equal to the wanted one marks a valid case, for which no warning may appear.
    const Texts want_notes =
        c.stored == c.want
            ? Texts{}
            : Texts{OutOfRange("display digits of variable T",
                               std::to_string(c.stored), "0 to 9", "3")};
    EXPECT_EQ(notes.Texts(), want_notes);
  }
}

TEST_F(SettingRangesTest, DisplayStyleOutsideTheListBecomesAuto) {
  SettingNotes notes;
  // The style goes in as a plain number and comes back as a DecStyle. 7 is the last one accepted,
  // and 8 is the first to fall back.
  EXPECT_EQ(CheckDisplayStyle(7, "variable T", notes), DecStyle::SigFigs);
  EXPECT_EQ(CheckDisplayStyle(8, "variable T", notes), DecStyle::Auto);
  // Both calls share the notes, so the single text proves that 7 raised no warning. The message
  // gives the default style by its number, 3.
  EXPECT_EQ(
      notes.Texts(),
      (Texts{OutOfRange("display style of variable T", "8", "0 to 7", "3")}));
}

TEST_F(SettingRangesTest, UnitsWithAControlCharacterAreEmptied) {
  struct UnitsCase {
    const char* name;
    // A std::string rather than a character pointer, because one case holds a NUL in the middle.
    // Its length of 4 is given explicitly; without it the text would end at "kP" and contain no
    // control character.
    std::string stored;
    bool emptied;
  };
  // DEL (0x7F) lies above the printable characters, so a test for codes below 0x20 alone would
  // miss it. The middle dot (0xB7) is negative where char is signed and must still not be taken
  // for a control character.
  const UnitsCase cases[] = {
      {"NUL", std::string("kP\0a", 4), true},
      {"escape", "m\x1B[2J", true},
      {"bell", "m\a", true},
      {"carriage return", "m\r", true},
      {"DEL", "m\x7F", true},
      {"middle dot of 1252", "kJ/kg\xB7K", false},
      {"plain", "m/s^2", false},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string units = c.stored;
    SettingNotes notes;
    CheckUnitsText(units, "units of variable T", notes);
    // The whole text goes, not just the offending character: "m" followed by a bell becomes empty,
    // not "m".
    EXPECT_EQ(units, c.emptied ? std::string() : c.stored);
    // The warning names the setting but does not quote the text, so the control character does not
    // reach the message.
    const Texts want_notes =
        c.emptied ? Texts{"The units of variable T stored in the file hold a "
                          "control character; they are left empty."}
                  : Texts{};
    EXPECT_EQ(notes.Texts(), want_notes);
  }
}

TEST_F(SettingRangesTest, UnitChoicesOutsideTheirListsTakeTheDefaults) {
  UnitInfoRec defaults;
  SetBuiltInUnitInfo(defaults);  // SI, mass, C, kPa, degrees, kJ
  struct ChoiceCase {
    const char* name;
    void (*damage)(UnitInfoRec&);
    std::string warning;
  };
  const ChoiceCase cases[] = {
      {"pressure 4", [](UnitInfoRec& u) { u.PUnits = 4; },
       OutOfRange("pressure units", "4", "0 to 3", "0")},
      {"angle 2", [](UnitInfoRec& u) { u.Trig = 2; },
       OutOfRange("angle units", "2", "0 to 1", "0")},
      {"unit system 255", [](UnitInfoRec& u) { u.Units = 255; },
       OutOfRange("unit system", "255", "0 to 1", "0")},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each choice set here differs from the built-in one, so a choice reset by mistake would show
    // in the comparison.
    UnitInfoRec u;
    u.Units = Eng;
    u.Specific = Molar;
    u.TUnits = KR;
    u.PUnits = MPa;
    u.Trig = Radians;
    u.EUnits = Joule;
    // This copy is taken before the damage, so a difference from it below points to the damaged
    // choice.
    UnitInfoRec want = u;
    c.damage(u);
    // The damaged choice alone goes back to the default's.
    if (u.PUnits != want.PUnits) want.PUnits = defaults.PUnits;
    if (u.Trig != want.Trig) want.Trig = defaults.Trig;
    if (u.Units != want.Units) want.Units = defaults.Units;
    SettingNotes notes;
    CheckUnitInfo(u, defaults, notes);
    EXPECT_EQ(u, want);
    EXPECT_EQ(notes.Texts(), Texts{c.warning});
  }
}

TEST_F(SettingRangesTest, AngleFactorMustBeTheOneOfTheAngleUnit) {
  struct FactorCase {
    const char* name;
    // The angle unit decides which factor is right, so the same stored number can be valid in one
    // case and wrong in another.
    std::uint8_t trig;
    Real stored;
    Real want;
  };
  // pi/180 = 0.017453292519943295... ; documents store 0.017453293.
  const FactorCase cases[] = {
      {"degrees with the document factor", Degrees, 0.017453293L, 0.017453293L},
      {"radians with 1", Radians, 1.0L, 1.0L},
      {"radians with the degree factor", Radians, 0.017453293L, 1.0L},
      {"degrees with 1000", Degrees, 1000.0L, 0.0174532925199433L},
  };
  UnitInfoRec defaults;
  SetBuiltInUnitInfo(defaults);
  // Set to the very literal that the last case expects, so that the exact comparison below holds.
  defaults.RDConv = 0.0174532925199433L;  // degrees
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnitInfoRec u;
    u.Trig = c.trig;
    u.RDConv = c.stored;
    SettingNotes notes;
    // The factor follows the unit of the checked record, not that of the defaults: radians with
    // 0.017453293 become 1 although the defaults are in degrees. The document factor is about
    // 5e-10 away from pi/180 and still stays, so the match is not an exact one.
    CheckAngleFactor(u, defaults, notes);
    EXPECT_EQ(u.RDConv, c.want);
    EXPECT_EQ(notes.Count(), c.stored == c.want ? 0u : 1u);
  }
}

TEST_F(SettingRangesTest, PreferencesOutsideTheirDialogLimitsTakeTheDefaults) {
  struct PrefCase {
    const char* name;
    void (*damage)(FormatInfoRec&);
    const char* setting;
  };
  const PrefCase cases[] = {
      {"plot copy resolution 5", [](FormatInfoRec& f) { f.PlotCopyRes = 5; },
       "plot copy resolution"},
      {"plot height 49", [](FormatInfoRec& f) { f.PlotHeight = 49; },
       "plot height"},
      {"minor tick -11", [](FormatInfoRec& f) { f.MinorTickSize = -11; },
       "minor tick size"},
      {"autosave 1000 minutes",
       [](FormatInfoRec& f) { f.AutoSaveMinutes = 1000; }, "autosave minutes"},
      {"condition exponent 36",
       [](FormatInfoRec& f) { f.ConditionNumberMaxExp = 36; },
       "condition-number warning exponent"},
      {"axis text size 3 of the third kind",
       [](FormatInfoRec& f) {
         // The span starts at element 4, so the entries before it keep their built-in sizes.
         SetInt16Group(std::span(f.AxisSizeNo).subspan(4), {3});
       },
       "plot axis text size"},
  };
  FormatInfoRec defaults;
  SetBuiltInFormatInfo(defaults);
  for (const PrefCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from the defaults means that a correct repair leads back to exactly that record, so
    // one comparison covers every member it looks at.
    FormatInfoRec f = defaults;
    c.damage(f);
    SettingNotes notes;
    CheckFormatInfo(f, defaults, notes);
    EXPECT_EQ(f, defaults);
    ASSERT_EQ(notes.Count(), 1u);
    EXPECT_NE(notes.Texts()[0].find("setting " + std::string(c.setting) + " ="),
              std::string::npos)
        << notes.Texts()[0];
  }
}

TEST_F(SettingRangesTest, BuiltInPreferencesAreWithinTheirRanges) {
  FormatInfoRec f;
  SetBuiltInFormatInfo(f);
  const FormatInfoRec built_in = f;
  SettingNotes notes;
  // Were a built-in value outside its range, falling back to it would cure nothing and even
  // untouched preferences would warn. Run into this test after changing a default or a limit.
  CheckFormatInfo(f, built_in, notes);
  EXPECT_EQ(notes.Texts(), Texts{});
}

TEST_F(SettingRangesTest, ConditionExponentOutsideItsRangeGivesTheFallback) {
  SettingNotes notes;
  // This check returns the value instead of changing it in place. 35 and 4 are the edges and stay,
  // 3 gives the fallback 7 from the call, and the shared notes hold the warning for 3 alone.
  EXPECT_EQ(CheckConditionExp(35, 7, notes), 35);
  EXPECT_EQ(CheckConditionExp(4, 7, notes), 4);
  EXPECT_EQ(CheckConditionExp(3, 7, notes), 7);
  EXPECT_EQ(notes.Texts(),
            (Texts{OutOfRange("condition-number warning exponent", "3",
                              "4 to 35", "7")}));
}

TEST_F(SettingRangesTest, ShowsTheFirstTenWarningsAndCountsTheRest) {
  SettingNotes notes;
  // Twelve warnings are two more than Show lists one by one. The digits 100 to 111 are all
  // invalid, and the numbered names tell the warnings apart.
  for (int i = 0; i < 12; ++i) {
    DecForm form{DecStyle::Auto, 100 + i};
    CheckDisplayFormat(form, "variable X" + std::to_string(i), notes);
  }
  notes.Show();
  const auto& boxes = services().boxes;
  // Ten single warnings and one summary make 11 boxes. The ASSERT guards the indexed reads below.
  ASSERT_EQ(boxes.size(), 11u);
  EXPECT_EQ(boxes[0].text,
            OutOfRange("display digits of variable X0", "100", "0 to 9", "3"));
  EXPECT_EQ(boxes[10].text,
            "2 more stored settings are outside their ranges; their defaults "
            "are used instead.");
  for (const MessageBoxRequest& box : boxes)
    EXPECT_EQ(box.type, DialogType::Warning);
  // Show also empties the notes, so showing them again would not repeat the warnings.
  EXPECT_EQ(notes.Count(), 0u);
}

}  // namespace
}  // namespace kyv
