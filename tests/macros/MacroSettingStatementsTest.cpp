// MacroSettingStatementsTest.cpp - UNITS, STOPCRIT, VARINFO, DEFVARINFO,
// NEW, SAVE and LOADLIBRARY, with the lines the menus and dialogs record
// read back to the settings they came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "app/DefVarInfoModel.h"
#include "app/MainMenus.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/messages/ErrorNumbers.h"
#include "macros/MacroSettingStatements.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Plays macro statements through the MacroTest helpers and then reads the global state G() to see
// what each one changed. The tests for good input go through PlayOk, which expects error 0. The
// tests for bad input call Play, compare the error number and usually its text, and check that the
// stored settings are as they were. Three tests also take a recorded line, set the state to
// something else and play the line back. State lasts from one Play to the next within a test, so
// the order of the statements matters.
class MacroSettings : public MacroTest {
 protected:
  // The base set-up runs first because the main block has to exist before its copy of the units is
  // written. Both copies then start from the default record, which is SI, C, kPa, mass, degrees
  // and J.
  void SetUp() override {
    MacroTest::SetUp();
    G().UnitInfo = UnitInfoRec{};
    G().MainBlock->UnitInfo = G().UnitInfo;
  }
  // The arguments follow the order of the assignments below: system, temperature, pressure,
  // specific basis, angle, energy. Five of the six share one integer type with no check between
  // them, so a swapped pair would compile. RDConv is not set here and keeps its default.
  static UnitInfoRec Units(std::uint8_t system, std::uint8_t t,
                           std::uint8_t p, std::uint8_t specific,
                           std::uint8_t trig, std::uint8_t e) {
    UnitInfoRec u;
    u.Units = system;
    u.TUnits = t;
    u.PUnits = p;
    u.Specific = specific;
    u.Trig = trig;
    u.EUnits = e;
    return u;
  }
  // The fields the UNITS words set.
  static void ExpectUnits(const UnitInfoRec& got, const UnitInfoRec& want) {
    EXPECT_EQ(got.Units, want.Units);
    EXPECT_EQ(got.TUnits, want.TUnits);
    EXPECT_EQ(got.PUnits, want.PUnits);
    EXPECT_EQ(got.Specific, want.Specific);
    EXPECT_EQ(got.Trig, want.Trig);
    EXPECT_EQ(got.EUnits, want.EUnits);
  }
  // The error text is streamed into the failure message, so a broken statement shows its reason. A
  // non-fatal EXPECT is used, so the caller goes on to its own checks.
  void PlayOk(const Lines& lines) {
    const MacroOutcome out = Play(lines);
    EXPECT_EQ(out.error, 0) << out.error_text;
  }
};

// Words are applied from left to right and a later one can overrule an earlier one. In "UNITS F
// K", F chooses English with the CF scale, then K turns the system to SI and the scale to KR. In
// "UNITS F KJ", KJ brings the system back to SI while CF stays.
TEST_F(MacroSettings, UnitsWordsChangeBothCopiesInOrder) {
  const UnitInfoRec si = UnitInfoRec{};
  struct Case {
    const char* statement;
    UnitInfoRec want;
  } cases[] = {
      {"UNITS SI", si},  // no unit word
      {"UNITS F K", Units(SI, KR, kP, Mass, Degrees, Joule)},
      {"units f psia", Units(Eng, CF, kP, Mass, Degrees, Joule)},
      {"UNITS KJ", Units(SI, CF, kP, Mass, Degrees, kJoule)},
      {"UNITS F KJ", Units(SI, CF, kP, Mass, Degrees, kJoule)},
      {"UNITS R ATM MOLAR RAD", Units(Eng, KR, baratm, Molar, Radians, Joule)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Both copies are reset for each case, since UNITS leaves alone whatever its words do not
    // name. Without the reset, MOLAR or RAD from one case would show up in the next.
    G().UnitInfo = si;
    G().MainBlock->UnitInfo = si;
    PlayOk({c.statement});
    ExpectUnits(G().UnitInfo, c.want);
    ExpectUnits(G().MainBlock->UnitInfo, c.want);
  }
  EXPECT_TRUE(Logged("Setting the Unit System to R ATM MOLAR RAD"));
  // Radians need no conversion factor; degrees do.
  EXPECT_EQ(G().UnitInfo.RDConv, 1.0L);
  // The last case left radians in force, so DEG has to restore the factor pi/180, about 0.01745.
  // The check allows a small tolerance because the expected value is a rounded decimal.
  PlayOk({"UNITS DEG"});
  EXPECT_NEAR(static_cast<double>(G().UnitInfo.RDConv), 0.0174532925199433,
              1e-15);
}

// The index runs from 1 to 16 in the order of the table, and 0 means the text is no unit word.
// Temperature, pressure and energy words also choose the system: BAR and ATM both store baratm,
// but BAR makes it SI and ATM makes it English. MASS, MOLAR, RAD and DEG leave the system alone.
TEST_F(MacroSettings, EachUnitWordHasItsEffect) {
  // From SI, C, kPa, mass, degrees, J; then from English, R, atm, molar,
  // radians, kJ, so that every word is seen to change something.
  const UnitInfoRec a = UnitInfoRec{};
  const UnitInfoRec b = Units(Eng, KR, baratm, Molar, Radians, kJoule);
  struct Case {
    const char* word;
    int index;
    UnitInfoRec from;
    UnitInfoRec want;
  } cases[] = {
      {"C", 1, b, Units(SI, CF, baratm, Molar, Radians, kJoule)},
      {"F", 2, a, Units(Eng, CF, kP, Mass, Degrees, Joule)},
      {"K", 3, a, Units(SI, KR, kP, Mass, Degrees, Joule)},
      {"R", 4, a, Units(Eng, KR, kP, Mass, Degrees, Joule)},
      {"KPA", 5, b, Units(SI, KR, kP, Molar, Radians, kJoule)},
      {"PSIA", 6, a, Units(Eng, CF, kP, Mass, Degrees, Joule)},
      {"BAR", 7, b, Units(SI, KR, baratm, Molar, Radians, kJoule)},
      {"ATM", 8, a, Units(Eng, CF, baratm, Mass, Degrees, Joule)},
      {"MASS", 9, b, Units(Eng, KR, baratm, Mass, Radians, kJoule)},
      {"MOLAR", 10, a, Units(SI, CF, kP, Molar, Degrees, Joule)},
      {"RAD", 11, a, Units(SI, CF, kP, Mass, Radians, Joule)},
      {"DEG", 12, b, Units(Eng, KR, baratm, Molar, Degrees, kJoule)},
      {"PA", 13, b, Units(SI, KR, Pa, Molar, Radians, kJoule)},
      {"MPA", 14, b, Units(SI, KR, MPa, Molar, Radians, kJoule)},
      {"J", 15, b, Units(SI, KR, baratm, Molar, Radians, Joule)},
      {"KJ", 16, a, Units(SI, CF, kP, Mass, Degrees, kJoule)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(UnitKeywordIndex(c.word), c.index);
    // A copy is changed, so the table's starting record stays intact and the global settings are
    // not touched.
    UnitInfoRec u = c.from;
    ApplyUnitWords(c.word, u);
    ExpectUnits(u, c.want);
  }
  EXPECT_EQ(UnitKeywordIndex("kpa"), 0);  // the statement is upper-cased first
  EXPECT_EQ(UnitKeywordIndex("SI"), 0);
}

// Covers both systems and all the pressure, angle and energy settings. Temperature and pressure
// are stored without their system, so the line has to pick the word that carries it: KR is written
// as R in English and K in SI, and baratm as atm or bar.
TEST_F(MacroSettings, RecordedUnitsLinesReadBack) {
  const UnitInfoRec settings[] = {
      Units(Eng, KR, baratm, Mass, Degrees, Joule),   // UNITS R atm MASS DEG
      Units(SI, KR, baratm, Molar, Radians, kJoule),  // UNITS K bar MOLAR RAD KJ
      Units(SI, CF, kP, Mass, Degrees, Joule),
      Units(SI, CF, Pa, Molar, Degrees, kJoule),
      Units(SI, KR, MPa, Mass, Radians, Joule),
      Units(Eng, CF, kP, Molar, Radians, Joule),
  };
  // The trailing blank is part of the recorded format, so both expected strings end with one.
  EXPECT_EQ(UnitsMacroLine(settings[0]), "UNITS R atm MASS DEG ");
  EXPECT_EQ(UnitsMacroLine(settings[1]), "UNITS K bar MOLAR RAD KJ ");
  for (const UnitInfoRec& want : settings) {
    const std::string line = UnitsMacroLine(want);
    SCOPED_TRACE(line);
    // Start from settings that differ in every field.
    G().UnitInfo = Units(want.Units == SI ? Eng : SI, want.TUnits == CF ? KR : CF,
                         want.PUnits == kP ? Pa : kP,
                         want.Specific == Mass ? Molar : Mass,
                         want.Trig == Degrees ? Radians : Degrees,
                         want.EUnits == Joule ? kJoule : Joule);
    PlayOk({line});
    // J and KJ both switch the system to SI, as the word table above shows. An energy word at the
    // end of an English line would therefore undo the English setting when the line is read back.
    UnitInfoRec expect = want;
    // English lines name no energy unit: it stays as it was.
    if (want.Units == Eng) expect.EUnits = G().UnitInfo.EUnits;
    ExpectUnits(G().UnitInfo, expect);
  }
}

// A statement is all or nothing: values that are not named keep their old setting, and one bad
// value stops the good ones before it from being stored.
TEST_F(MacroSettings, StopCritChecksEveryValueBeforeItStores) {
  // This is a reference to the live settings, so each later check sees what the last statement
  // stored.
  StopCriteriaRec& c = G().StopCriteria;
  c = StopCriteriaRec{};
  // Time and VarChangeTol get values that the next statement does not name, so the checks after it
  // can show that they survive.
  c.Time = 77;
  c.VarChangeTol = 1e-7L;
  PlayOk({"STOPCRIT IT=100 RES=1E-8"});
  EXPECT_EQ(c.Iterations, 100);
  EXPECT_EQ(c.ResidTol, 1e-8L);
  EXPECT_EQ(c.Time, 77);
  EXPECT_EQ(c.VarChangeTol, 1e-7L);

  // The Stop Criteria page's recorded line.
  StopCriteriaRec recorded;
  recorded.Iterations = 250;
  recorded.Time = 3600;
  recorded.ResidTol = 1e-6L;
  recorded.VarChangeTol = 1e-9L;
  // The recorded line is in mixed case, with two blanks between items and a blank after "Res=" and
  // "Var=". The reader has to accept all of this, or recorded macros would not play back.
  const std::string line = StopCritMacroLine(recorded);
  EXPECT_EQ(line, "StopCrit  It=250  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009");
  PlayOk({line});
  EXPECT_EQ(c.Iterations, 250);
  EXPECT_EQ(c.Time, 3600);
  EXPECT_EQ(c.ResidTol, 1e-6L);
  EXPECT_EQ(c.VarChangeTol, 1e-9L);

  // The rows cover a value below the range, above it, not a number, and a tolerance of 0, which is
  // excluded. In "TIME=5 IT=40000" the TIME is valid and comes first, yet Time must stay at 3600
  // because IT fails. The messages quote the upper-case statement, so "x" is reported as X.
  struct Case {
    const char* statement;
    const char* text;
  } bad[] = {
      {"STOPCRIT IT=0", "STOPCRIT IT: 0 is outside 1 to 32760."},
      {"STOPCRIT TIME=5 IT=40000", "STOPCRIT IT: 40000 is outside 1 to 32760."},
      {"STOPCRIT IT=12X", "STOPCRIT IT: 12X is not a valid whole number."},
      {"STOPCRIT IT=5 RES=x",
       "STOPCRIT RES: X is no tolerance above 0 and at most 1."},
      {"STOPCRIT VAR=0", "STOPCRIT VAR: 0 is no tolerance above 0 and at most 1."},
      {"STOPCRIT TIME=-1", "STOPCRIT TIME: -1 is outside 1 to 2147483647."},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    // The whole record is copied before each bad line, so the comparison at the end also catches a
    // change to a field the line never named.
    const StopCriteriaRec before = c;
    const MacroOutcome out = Play({b.statement});
    EXPECT_EQ(out.error, kErrFreeText);
    EXPECT_EQ(out.error_text, b.text);
    EXPECT_EQ(c, before);
  }
}

// No equations are set, so the first statement has to create T itself. After that each VARINFO
// changes only the fields it names and the rest of the variable's record stays.
TEST_F(MacroSettings, VarInfoSetsOneVariableAndKeepsTheBlock) {
  PlayOk({"VARINFO T GUESS=300 LOWER=0 UNITS 'K'"});
  const VariableRec* t = Var("T");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Guess, 300.0L);
  EXPECT_EQ(t->Lower, 0.0L);
  EXPECT_EQ(t->Units, "K");
  EXPECT_TRUE(Logged("Setting VarInfo for T:Guess=300  Lower=0  Units=K"));

  // The rows build on each other and must stay in this order: each expects what the earlier rows
  // left behind. A bare number sets the guess, units are stored in upper case, and the "=" is
  // optional. Without a readable digit the form has 3 digits, as for E and FX. The unknown letter
  // Q gives Auto with 3 digits, taking neither its own 9 nor the 4 from the row before.
  struct Case {
    const char* statement;
    Real guess, lower, upper;
    DecForm form;
    const char* units;
  } cases[] = {
      {"VARINFO T 25", 25, 0, kNoValue, {}, "K"},
      {"VARINFO T UNITS 'kPa'", 25, 0, kNoValue, {}, "KPA"},
      {"VARINFO T UNITS kJ/kg-K", 25, 0, kNoValue, {}, "KJ/KG-K"},
      {"VARINFO T DISPLAY F3", 25, 0, kNoValue, {DecStyle::FixedDecimal, 3}, "KJ/KG-K"},
      {"VARINFO T DISPLAY=E", 25, 0, kNoValue, {DecStyle::FloatDecimal, 3}, "KJ/KG-K"},
      {"VARINFO T DISPLAY=FX", 25, 0, kNoValue, {DecStyle::FixedDecimal, 3}, "KJ/KG-K"},
      {"VARINFO T DISPLAY=G4", 25, 0, kNoValue, {DecStyle::EngDecimal, 4}, "KJ/KG-K"},
      {"VARINFO T DISPLAY=Q9", 25, 0, kNoValue, {DecStyle::Auto, 3}, "KJ/KG-K"},
      {"VARINFO T LOWER=-10 UPPER=1.5E3", 25, -10, 1500, {DecStyle::Auto, 3},
       "KJ/KG-K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({c.statement});
    t = Var("T");
    EXPECT_EQ(t->Guess, c.guess);
    EXPECT_EQ(t->Lower, c.lower);
    EXPECT_EQ(t->Upper, c.upper);
    // The form is compared unless the row holds FloatDecimal with 0 digits.
    if (c.form.Style != DecStyle::FloatDecimal || c.form.Digits != 0) {
      EXPECT_EQ(t->DisplayF.Style, c.form.Style);
      EXPECT_EQ(t->DisplayF.Digits, c.form.Digits);
    }
    EXPECT_EQ(t->Units, c.units);
  }
  // A variable of the macro stands for its value.
  PlayOk({"N = 7.4", "VARINFO T GUESS N"});
  EXPECT_EQ(Var("T")->Guess, 7.0L);
}

// Each bad line starts with a valid LOWER=1, so a handler that stored values while still reading
// would be caught by the changed bound. The three faults are an open quote, a value that is
// neither a number nor a known variable, and a word with no value after it.
TEST_F(MacroSettings, VarInfoErrorsChangeNothing) {
  PlayOk({"VARINFO T GUESS=300 UNITS 'K'"});
  struct Case {
    const char* statement;
    int error;
    const char* text;
  } cases[] = {
      {"VARINFO T LOWER=1 UNITS 'K", kErrUnmatchedQuotes,
       "Unmatched quote marks. (VARINFO T LOWER=1 UNITS 'K)"},
      {"VARINFO T LOWER=1 GUESS=abc", kErrVarInfoInstruction,
       "Unrecognized instruction in VarInfo command: VARINFO T LOWER=1 "
       "GUESS=abc."},
      {"VARINFO T LOWER=1 UPPER", kErrVarInfoInstruction,
       "Unrecognized instruction in VarInfo command: VARINFO T LOWER=1 "
       "UPPER."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const Real lower = Var("T")->Lower;
    const MacroOutcome out = Play({c.statement});
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.error_text, c.text);
    EXPECT_EQ(Var("T")->Lower, lower);
    EXPECT_EQ(Var("T")->Units, "K");
  }
  // A block that does not exist: no effect, no variable made.
  const std::int32_t before = G().MainBlock->NVars;
  PlayOk({"VARINFO NONE/X UPPER 5"});
  EXPECT_EQ(G().MainBlock->NVars, before);
  EXPECT_EQ(Var("X"), nullptr);
}

// The block is found without regard to case, since "sub/X" reaches the block named SUB. X is a
// variable of the subprogram only, which lets the last check tell the two blocks apart.
TEST_F(MacroSettings, VarInfoReachesASubprogramsVariable) {
  SetEquations(
      "SUBPROGRAM SUB(A: X)\n  X = 2*A\nEND\nCALL SUB(3: Y)\n");
  // Solving comes first, so that the subprogram has its block in BlockList, with X in it, when
  // VARINFO looks for it.
  PlayOk({"SOLVE"});
  BlockRec* main = G().MainBlock;
  PlayOk({"VARINFO sub/X UPPER 5"});
  // Reaching into another block must leave the main program as the current one, or the statements
  // that follow would work on the wrong block.
  EXPECT_EQ(G().CurrentBlock, main);
  BlockRec* sub = nullptr;
  for (const auto& b : G().BlockList)
    if (b != nullptr && b.get() != main && b->Name == "SUB") sub = b.get();
  ASSERT_NE(sub, nullptr);
  const VariableRec* x = VariableAt(*sub, GetVarNo(*sub, "X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Upper, 5.0L);
  EXPECT_EQ(Var("X"), nullptr);  // the main program has no X
}

// The table has one record for each letter, so P is found at index 15. Units keep their case here
// ("kPa"), unlike those VARINFO stores. INF and -INF become plus and minus 1e3999, which fits only
// a long double with a wide exponent.
TEST_F(MacroSettings, DefVarInfoSetsTheDefaultsOfALetter) {
  auto& table = G().DefaultVarInfo;
  PlayOk({"DEFVARINFO P LOWER=0 UPPER=INF UNITS kPa"});
  // A reference into the table, so the checks after later statements read the current record.
  DefaultVarInfoRec& p = table['P' - 'A'];
  EXPECT_EQ(p.Lower, 0.0L);
  EXPECT_EQ(p.Upper, 1e3999L);
  EXPECT_EQ(p.Units, "kPa");
  EXPECT_TRUE(Logged("Setting Default VarInfo for P  Lower=0  Upper=INF  "
                     "Units=kPa"));
  // The letter may be in lower case, and values may follow with or without "=". Upper and Units
  // are not named and are not checked again here.
  PlayOk({"DEFVARINFO p LOWER=-INF GUESS 2.5 DISPLAY f2"});
  EXPECT_EQ(p.Lower, -1e3999L);
  EXPECT_EQ(p.Guess, 2.5L);
  EXPECT_EQ(p.DisplayF.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(p.DisplayF.Digits, 2);
  PlayOk({"DEFVARINFO P 7"});
  EXPECT_EQ(p.Guess, 7.0L);

  // A null text means that only the error number is compared. In the last row GUESS 3 can be read
  // but the word after it cannot, so the guess has to stay at 7.
  struct Case {
    const char* statement;
    int error;
    const char* text;
  } bad[] = {
      {"DEFVARINFO 1 GUESS 2", kErrUnrecognizedCommand, nullptr},
      {"DEFVARINFO P GUESS 2x", kErrVarInfoNumber,
       "Numerical conversion error in VarInfo statement: DEFVARINFO P GUESS "
       "2x."},
      {"DEFVARINFO P GUESS 3 nonsense", kErrDefVarInfoInstruction,
       "Unrecognized instruction in DEFVARINFO command: DEFVARINFO P GUESS 3 "
       "nonsense"},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    const DefaultVarInfoRec before = p;
    const MacroOutcome out = Play({b.statement});
    EXPECT_EQ(out.error, b.error);
    if (b.text != nullptr) {
      EXPECT_EQ(out.error_text, b.text);
    }
    EXPECT_EQ(p, before);
  }
}

// Rows 0 to 4 stand for the letters A to E. The edits reach the global table at once, which is why
// the wanted values can be copied from there before the model is cancelled.
TEST_F(MacroSettings, RecordedDefVarInfoLinesReadBack) {
  DefVarInfoModel model;
  model.SetEditText(0, kDviColGuess, "4.5");
  model.SetEditText(0, kDviColLower, "-2");
  model.SetEditText(1, kDviColUpper, "1000");
  model.SetEditText(1, kDviColUnits, "kJ/kg");
  model.SetStyle(2, DecStyle::FixedDecimal);
  model.SetDigits(2, 4);
  model.SetStyle(3, DecStyle::NoShow);
  model.SetStyle(4, DecStyle::Auto);
  model.SetDigits(4, 5);
  // The statements have to be taken before Cancel, which undoes the edits they are made from.
  const Lines lines = model.ChangeStatements();
  ASSERT_FALSE(lines.empty());
  const auto wanted = G().DefaultVarInfo;
  model.Cancel();
  // If Cancel had left the edits in place, the comparison below would pass without the lines doing
  // anything, so the test stops here in that case.
  ASSERT_NE(G().DefaultVarInfo, wanted);
  PlayOk(lines);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const DefaultVarInfoRec& got = G().DefaultVarInfo[static_cast<std::size_t>(i)];
    const DefaultVarInfoRec& want = wanted[static_cast<std::size_t>(i)];
    EXPECT_EQ(got.Guess, want.Guess);
    EXPECT_EQ(got.Lower, want.Lower);
    EXPECT_EQ(got.Upper, want.Upper);
    EXPECT_EQ(got.Units, want.Units);
    EXPECT_EQ(got.DisplayF.Style, want.DisplayF.Style);
    // A hidden variable has no use for a digit count, so it is compared for the other styles only.
    if (want.DisplayF.Style != DecStyle::NoShow) {
      EXPECT_EQ(got.DisplayF.Digits, want.DisplayF.Digits);
    }
  }
}

// The Variable Information dialog's lines: two blanks after the word,
// three after the name, bounds in E form, units quoted.
TEST_F(MacroSettings, RecordedVarInfoLinesReadBack) {
  // The rows build on each other, all on the same x. LOWER=-5.0000E+00 and UPPER=1.2500E+03 are
  // read as -5 and 1250, and each later row expects them again. The first row shows a new variable
  // with both bounds unset. The display letters F, A, G, T and E map to fixed, automatic,
  // engineering, time and floating forms.
  struct Case {
    const char* line;
    Real guess, lower, upper;
    DecForm form;
    const char* units;
  } cases[] = {
      {"VARINFO  x   GUESS=2", 2, -kNoValue, kNoValue, {}, ""},
      {"VARINFO  x   UNITS='m'", 2, -kNoValue, kNoValue, {}, "M"},
      {"VARINFO  x   LOWER=-5.0000E+00 UPPER=1.2500E+03", 2, -5, 1250, {}, "M"},
      {"VARINFO  x   GUESS=-0.25 DISPLAY=F3", -0.25L, -5, 1250,
       {DecStyle::FixedDecimal, 3}, "M"},
      {"VARINFO  x   DISPLAY=A4", -0.25L, -5, 1250, {DecStyle::Auto, 4}, "M"},
      {"VARINFO  x   DISPLAY=G2", -0.25L, -5, 1250, {DecStyle::EngDecimal, 2},
       "M"},
      {"VARINFO  x   DISPLAY=T1", -0.25L, -5, 1250, {DecStyle::TimeForm, 1}, "M"},
      {"VARINFO  x   DISPLAY=E6 UNITS='kJ/kg'", -0.25L, -5, 1250,
       {DecStyle::FloatDecimal, 6}, "KJ/KG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlayOk({c.line});
    const VariableRec* x = Var("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Guess, c.guess);
    EXPECT_EQ(x->Lower, c.lower);
    EXPECT_EQ(x->Upper, c.upper);
    // A form with 0 digits marks a row that makes no claim about the display.
    if (c.form.Digits != 0) {
      EXPECT_EQ(x->DisplayF.Style, c.form.Style);
      EXPECT_EQ(x->DisplayF.Digits, c.form.Digits);
    }
    EXPECT_EQ(x->Units, c.units);
  }
}

// The keyword is accepted in either case. While CalcBusy is set, NEW ends the run with the
// user-stop error and the equations stay as they are.
TEST_F(MacroSettings, NewClearsTheDocumentUnlessACalculationRuns) {
  SetEquations("x = 2");
  G().DocumentFileName = (folder_.path() / "d.kyv").string();
  PlayOk({"new"});
  EXPECT_TRUE(G().EquationsText.Text.empty());
  EXPECT_TRUE(G().DocumentFileName.empty());

  SetEquations("x = 2");
  G().CalcBusy = true;
  const MacroOutcome out = Play({"NEW"});
  // The flag is cleared before the checks, so it cannot stay set for whatever runs next.
  G().CalcBusy = false;
  EXPECT_EQ(out.error, kErrUserStop);
  EXPECT_EQ(G().EquationsText.Text, "x = 2");
}

// The name can be quoted, held in a string variable or left out, in which case the document's own
// name is used. Relative names are taken from the macro's folder.
TEST_F(MacroSettings, SaveWritesTheDocumentWhereTheMacroMayWrite) {
  SetEquations("x = 2 {saved}");
  // Untitled, no name and nobody to ask.
  MacroOutcome out = Play({"SAVE"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_EQ(out.error_text, "SAVE needs a file name for an untitled document.");
  EXPECT_EQ(Boxes().size(), 1u);  // the Macro window's run shows its error
  // The same kind of failure in a run from a file shows no message box; the error is only
  // returned.
  out = RunFile({"SAVE /32"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_TRUE(Boxes().empty());

  PlayOk({"SAVE 'f.kyv'"});
  EXPECT_TRUE(fs::exists(folder_.path() / "f.kyv"));
  PlayOk({"F$ = 'g.kyv'", "SAVE /32 F$"});
  EXPECT_TRUE(fs::exists(folder_.path() / "g.kyv"));
  PlayOk({"SAVE /32 'h.kyv'"});
  EXPECT_TRUE(fs::exists(folder_.path() / "h.kyv"));

  // The document's own name when none is given, also with /32.
  const fs::path own = folder_.path() / "own.kyv";
  G().DocumentFileName = own.string();
  PlayOk({"SAVE /32"});
  EXPECT_TRUE(fs::exists(own));
  // The file is removed so that its presence after the plain SAVE proves a second write.
  fs::remove(own);
  PlayOk({"SAVE"});
  EXPECT_TRUE(fs::exists(own));

  // Outside the macro's folder: one question for the run.
  G().OutsideWrites = OutsideWritePolicy::Ask;
  // The macro's folder becomes the subfolder m, so "../up1.kyv" points one level above it, outside
  // the folder the macro may write to freely.
  const fs::path sub = folder_.path() / "m";
  fs::create_directory(sub);
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = {"SAVE '../up1.kyv'", "SAVE '../up2.kyv'"};
  request.folder = sub;
  G().WorkingFolder = sub;
  // One Yes is supplied for two outside writes, and one box is expected: the answer holds for the
  // rest of the run.
  services().answers = {kResultYes};
  out = RunMacro(request);
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(fs::exists(folder_.path() / "up1.kyv"));
  EXPECT_TRUE(fs::exists(folder_.path() / "up2.kyv"));
  // A new run asks again, so the earlier Yes does not carry over. After a No the statement fails
  // and no file is made.
  services().answers = {kResultNo};
  request.lines = {"SAVE '../up3.kyv'"};
  out = RunMacro(request);
  EXPECT_EQ(out.error, kErrOutsideWriteRefused);
  EXPECT_FALSE(fs::exists(folder_.path() / "up3.kyv"));
}

// The message repeats the name as the macro gave it, without the folder.
TEST_F(MacroSettings, LoadLibraryOfAMissingFile) {
  const MacroOutcome out = Play({"LOADLIBRARY 'gone.lib'"});
  EXPECT_EQ(out.error, kErrLibraryNotLoaded);
  EXPECT_EQ(out.error_text, "Could not load library file gone.lib.");
}

// The function has to be usable by the next statement of the same run: twice(4) gives 8.
TEST_F(MacroSettings, LoadLibraryCompilesALibraryFile) {
  Touch("mine.lib", "FUNCTION twice(x)\n  twice := 2*x\nEND\n");
  PlayOk({"LOADLIBRARY 'mine.lib'", "Y = twice(4)"});
  EXPECT_EQ(Value("Y"), 8.0L);
  EXPECT_TRUE(Logged("Loading library file mine.lib"));
}

// Both words are refused whatever arguments follow them, with an error rather than by being passed
// over.
TEST_F(MacroSettings, PrintNeedsTheDesktop) {
  for (const char* statement :
       {"PRINT EQU SOL PAR2", "PRINTSETUP PRINTER='Office' COPIES=2"}) {
    SCOPED_TRACE(statement);
    const MacroOutcome out = Play({statement});
    EXPECT_EQ(out.error, kErrNeedsDesktop);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
