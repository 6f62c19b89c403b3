// NamedConstantsTest.cpp - values of named constants in every unit system,
// look-up by name, $CONSTANT definitions and redefinitions, their removal
// at the next compile and at a document reset, and the display order.
#include "units/NamedConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ConstantsFixture.h"
#include "core/document/Disposal.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

using NamedConstantsTest = ConstantsTest;

// A value times a factor of 1000, 0.01 or 0.001 is off by a few roundings.
constexpr Real kScaledTolerance = 4 * std::numeric_limits<Real>::epsilon();
// The documented atm/psia factor 0.068046 has five significant digits.
constexpr Real kAtmFactorTolerance = 1e-5L;
// A decimal text read into Real is correctly rounded.
constexpr Real kReadTolerance = std::numeric_limits<Real>::epsilon();

// The choice is written into the global G(), so it stays in force until the next call. A test that
// mixes unit systems must call this before each look-up, or it reads the choice of the case
// before.
void UseUnits(std::uint8_t system, std::uint8_t pressure, std::uint8_t energy) {
  G().UnitInfo.Units = system;
  G().UnitInfo.PUnits = pressure;
  G().UnitInfo.EUnits = energy;
}

// Each case stores one SI and one English value and asks ConstantValue for the value in the chosen
// units. The result must be scaled together with its unit text, so both are checked.
TEST_F(NamedConstantsTest, ConstantValueFollowsTheUnitSystem) {
  struct ValueCase {
    const char* name;
    ConstantRec constant;
    // The pressure choice matters for constants in kPa or psia, the energy choice for SI units
    // that start with J or kJ over or times something else.
    std::uint8_t system, pressure, energy;
    Real expected;
    const char* units;
    // Cases that return the stored number allow only read rounding, scaled ones a few roundings
    // more. The atm case needs 1e-5, since 14.695949 psia * 0.068046 gives about 1.0000005, not
    // exactly 1.
    Real tolerance;
  };
  // From 101.325 kPa the SI cases expect a factor of 0.01 for bar, 0.001 for MPa and 1000 for Pa.
  // In English units the same baratm choice means atm, and kP leaves psia as it is.
  const ConstantRec atm =
      NumericConstant("atm#", kAtmKPa, "kPa", kAtmPsia, "psia");
  const ConstantRec gas_kmol = NumericConstant(
      "R#", kGasConstant, "kJ/kmol-K", kGasConstant / 4.1868L, "Btu/lbmol-R");
  // The English pair 1.0 and "x" is only a filler here and in the next two constants. Their cases
  // all run in SI, so an "x" in a result would mean the wrong side was read.
  const ConstantRec gas_mol =
      NumericConstant("Rmol#", kGasConstant, "J/mol-K", 1.0L, "x");
  // With kJ chosen, J-s becomes kJ-s and the value shrinks by 1000, from 6.62607015e-34 to
  // 6.62607015e-37.
  const ConstantRec planck = NumericConstant("h#", kPlanck, "J-s", 1.0L, "x");
  // A bare J is the exception to the energy rule: with kJ chosen it stays 3.0 J instead of
  // becoming 0.003 kJ.
  const ConstantRec joule = NumericConstant("e#", 3.0L, "J", 1.0L, "x");
  const ConstantRec pi = NumericConstant("pi#", std::numbers::pi_v<Real>, "-",
                                         std::numbers::pi_v<Real>, "-");
  const ValueCase cases[] = {
      {"kPa chosen", atm, SI, kP, Joule, kAtmKPa, "kPa", kReadTolerance},
      {"bar chosen", atm, SI, baratm, Joule, 1.01325L, "bar", kScaledTolerance},
      {"MPa chosen", atm, SI, MPa, Joule, 0.101325L, "MPa", kScaledTolerance},
      {"Pa chosen", atm, SI, Pa, Joule, 101325.0L, "Pa", kScaledTolerance},
      {"kPa with kJ chosen keeps the pressure rule", atm, SI, baratm, kJoule,
       1.01325L, "bar", kScaledTolerance},
      {"psia becomes atm", atm, Eng, baratm, Joule, 1.0L, "atm",
       kAtmFactorTolerance},
      {"psia stays with psia chosen", atm, Eng, kP, Joule, kAtmPsia, "psia",
       kReadTolerance},
      {"kJ/kmol-K with J chosen", gas_kmol, SI, kP, Joule, 8314.46261815324L,
       "J/kmol-K", kScaledTolerance},
      {"kJ/kmol-K with kJ chosen", gas_kmol, SI, kP, kJoule, kGasConstant,
       "kJ/kmol-K", kReadTolerance},
      {"J/mol-K with kJ chosen", gas_mol, SI, kP, kJoule, 0.00831446261815324L,
       "kJ/mol-K", kScaledTolerance},
      {"J-s with kJ chosen", planck, SI, kP, kJoule, 6.62607015e-37L, "kJ-s",
       kScaledTolerance},
      {"J alone is not converted", joule, SI, kP, kJoule, 3.0L, "J",
       kReadTolerance},
      {"English ignores the energy choice", gas_kmol, Eng, kP, Joule,
       kGasConstant / 4.1868L, "Btu/lbmol-R", kReadTolerance},
      {"a dash means no units", pi, Eng, kP, Joule, std::numbers::pi_v<Real>,
       "", kReadTolerance},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseUnits(c.system, c.pressure, c.energy);
    // The marker shows that ConstantValue writes the units every time. For pi# the stored dash
    // must come back as an empty text, not leave the marker standing.
    std::string units = "unset";
    const Real value = ConstantValue(c.constant, units);
    EXPECT_TRUE(RelativelyNear(value, c.expected, c.tolerance));
    EXPECT_EQ(units, c.units);
  }
}

// The value of a string constant is a number in the string table, so scaling it would point to
// another string. The units m and ft are set on purpose to show that they are ignored and come
// back empty.
TEST_F(NamedConstantsTest, StringConstantGivesItsStringNumber) {
  ConstantRec s;
  s.Name = "greeting#$";
  const std::int32_t number = StoreStringValue("hello");
  s.Value = {static_cast<Real>(number), static_cast<Real>(number)};
  s.Units = {"m", "ft"};
  UseUnits(Eng, kP, Joule);
  std::string units = "unset";
  EXPECT_EQ(ConstantValue(s, units), static_cast<Real>(number));
  EXPECT_EQ(units, "");
}

// The list holds pi# and PI#, which differ only in case. Every spelling must find the earlier one,
// so even the exact name PI# gives 3.14159... and not 3.0.
TEST_F(NamedConstantsTest, FindConstantIgnoresCaseAndReportsUnknownNames) {
  G().ConstantList = {
      NumericConstant("c#", kSpeedOfLight, "m/s", kSpeedOfLight / kFoot,
                      "ft/s"),
      NumericConstant("pi#", std::numbers::pi_v<Real>, "-",
                      std::numbers::pi_v<Real>, "-"),
      NumericConstant("PI#", 3.0L, "-", 3.0L, "-"),
  };
  struct FindCase {
    const char* name;
    const char* lookup;
    Real expected;
    const char* units;
  };
  const FindCase cases[] = {
      {"as written", "c#", kSpeedOfLight, "m/s"},
      {"upper case", "C#", kSpeedOfLight, "m/s"},
      {"the first of two that differ in case", "PI#", std::numbers::pi_v<Real>,
       ""},
      {"mixed case", "Pi#", std::numbers::pi_v<Real>, ""},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string units;
    EXPECT_EQ(FindConstant(c.lookup, units, /*first_pass=*/true), c.expected);
    EXPECT_EQ(units, c.units);
    // ConstantNumber gives the position in the list counted from 0 and must agree with
    // FindConstant: c# is 0, and each spelling of pi# is 1, never 2.
    EXPECT_EQ(ConstantNumber(c.lookup), c.expected == kSpeedOfLight ? 0 : 1);
  }

  std::string units = "unset";
  // On the first pass an unknown name is no error, as it may still be defined further on. The
  // caller gets kNotSet and the request for a second pass.
  EXPECT_EQ(FindConstant("g#", units, /*first_pass=*/true), kNotSet);
  EXPECT_TRUE(G().NeedSecondPass);
  EXPECT_EQ(G().ErrorNo, 0);

  // The flag is cleared by hand so that the next check can tell whether the second look-up sets it
  // again.
  G().NeedSecondPass = false;
  // On a later pass the same miss is final: it sets the error with the name as its argument, asks
  // for no further pass and empties the units.
  EXPECT_EQ(FindConstant("g#", units, /*first_pass=*/false), kNotSet);
  EXPECT_FALSE(G().NeedSecondPass);
  EXPECT_EQ(G().ErrorNo, kErrUnknownConstant);
  EXPECT_EQ(G().MessageArgs[0], "g#");
  EXPECT_EQ(units, "");
}

// The texts a $CONSTANT directive hands over.
struct DirectiveCase {
  const char* name;
  const char* constant;
  // The order is SI value, SI units, English value, English units.
  ConstantTexts texts;
  Real si, eng;
  const char* units_si;
  const char* units_eng;
};

// Values arrive as texts and must read to the nearest Real, also with a four-digit exponent such
// as E+0001. Brackets around units are stripped before they are stored.
TEST_F(NamedConstantsTest, ConstantDirectiveDefinesNewConstants) {
  const DirectiveCase cases[] = {
      {"both systems with units",
       "g#",
       {"9.80665", "m/s^2", "32.174", "ft/s^2"},
       9.80665L,
       32.174L,
       "m/s^2",
       "ft/s^2"},
      {"no units", "c#", {"2.5", "", "2.5", ""}, 2.5L, 2.5L, "", ""},
      {"units in brackets",
       "a#",
       {"1.5", "[m/s^2]", "4.92", "[ft/s^2]"},
       1.5L,
       4.92L,
       "m/s^2",
       "ft/s^2"},
      {"full-precision text of a computed value",
       "e#",
       {"2.50000000000000000000E+0001", "", "2.5E1", ""},
       25.0L,
       25.0L,
       "",
       ""},
  };
  for (const DirectiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty list, so the directive adds a constant instead of redefining
    // one, and the new constant is at index 0.
    G().ConstantList.clear();
    AddConstant(c.constant, "Global Constant", c.texts);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    ASSERT_EQ(G().ConstantList.size(), 1u);
    const ConstantRec& k = G().ConstantList[0];
    EXPECT_EQ(k.Name, c.constant);
    EXPECT_EQ(k.Description, "Global Constant");
    // This mark tells constants made by a directive from those of the file. RemoveTempConstants
    // goes by it.
    EXPECT_TRUE(k.Global);
    EXPECT_TRUE(RelativelyNear(k.Value[0], c.si, kReadTolerance));
    EXPECT_TRUE(RelativelyNear(k.Value[1], c.eng, kReadTolerance));
    EXPECT_EQ(k.Units[0], c.units_si);
    EXPECT_EQ(k.Units[1], c.units_eng);
    std::string units;
    // With English units chosen the look-up must return the second value and its units, which
    // shows that the two halves of the directive were not mixed up.
    UseUnits(Eng, kP, Joule);
    EXPECT_TRUE(
        RelativelyNear(FindConstant(c.constant, units, /*first_pass=*/true),
                       c.eng, kReadTolerance));
    EXPECT_EQ(units, c.units_eng);
  }
  EXPECT_TRUE(warnings().empty());
}

// The quotes are dropped from the stored text, and the value becomes the string's number in the
// table. The look-up in upper case has to lead back to the same text.
TEST_F(NamedConstantsTest, ConstantDirectiveDefinesStringConstants) {
  AddConstant("s#$", "Global Constant", {"'abc'", "", "'abc'", ""});
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().ConstantList.size(), 1u);
  const ConstantRec& s = G().ConstantList[0];
  EXPECT_EQ(s.TextV[0], "abc");
  std::string units = "unset";
  const Real number = FindConstant("S#$", units, /*first_pass=*/true);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(number)), "abc");
  EXPECT_EQ(units, "");
}

// A bad directive must be refused before anything is stored: no new entry appears, and keep# stays
// whole even when it is the constant being redefined. The text 1/0 is refused as no number rather
// than computed, and an empty value is an error, not zero.
TEST_F(NamedConstantsTest, FailedConstantDirectiveLeavesTheListAlone) {
  struct FailCase {
    const char* name;
    const char* constant;
    ConstantTexts texts;
    int error;
    const char* arg;
    const char* box;  // nullptr: no box
  };
  const FailCase cases[] = {
      {"name without #",
       "g",
       {"9.8", "", "9.8", ""},
       kErrConstantName,
       "",
       nullptr},
      {"# not at the end",
       "g#x",
       {"9.8", "", "9.8", ""},
       kErrConstantName,
       "",
       nullptr},
      {"SI value no number",
       "g#",
       {"9.8x", "m", "32", "ft"},
       kErrUnexpectedEvaluating,
       "9.8x",
       "Unexpected error while evaluating 9.8x."},
      {"English value no number",
       "g#",
       {"9.8", "m", "", "ft"},
       kErrUnexpectedEvaluating,
       "",
       "Unexpected error while evaluating ."},
      {"redefinition with a bad value",
       "keep#",
       {"1/0", "", "1", ""},
       kErrUnexpectedEvaluating,
       "1/0",
       "Unexpected error while evaluating 1/0."},
      {"string with one quote",
       "s#$",
       {"'abc", "", "", ""},
       kErrUnmatchedQuotes,
       "",
       nullptr},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors and boxes live on between cases, so both are cleared here. A leftover box would break
    // the count of one below.
    G().ErrorNo = 0;
    services().boxes.clear();
    G().ConstantList = {NumericConstant("keep#", 7.0L, "m", 23.0L, "ft")};
    AddConstant(c.constant, "Global Constant", c.texts);
    EXPECT_EQ(G().ErrorNo, c.error);
    // MessageArgs is not cleared between cases. The one-quote case follows the one that left 1/0
    // there, so its empty argument must come from the error itself.
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    ASSERT_EQ(G().ConstantList.size(), 1u);
    const ConstantRec& keep = G().ConstantList[0];
    EXPECT_EQ(keep.Value[0], 7.0L);
    EXPECT_EQ(keep.Units[0], "m");
    EXPECT_EQ(keep.Description, "a constant");
    // Errors in the name or the quotes only set ErrorNo. Errors in a value also show a box at
    // once.
    if (c.box == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.box);
    EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  }
  EXPECT_TRUE(warnings().empty());
}

// Only the value of the unit system in use decides about the warning. In SI a new English value of
// 9.9E8 passes silently, while the same texts warn in English. New units with an unchanged number,
// m/s to km/s, do not warn either.
TEST_F(NamedConstantsTest, RedefinitionChangesInPlaceAndWarnsOnNewValue) {
  struct RedefineCase {
    const char* name;
    std::uint8_t system;
    ConstantTexts texts;
    bool warned;
  };
  const RedefineCase cases[] = {
      {"new SI value in SI", SI, {"3E8", "m/s", "983571056", "ft/s"}, true},
      {"same SI value in SI", SI, {"299792458", "m/s", "9.9E8", "ft/s"}, false},
      {"new English value in English",
       Eng,
       {"299792458", "m/s", "9.9E8", "ft/s"},
       true},
      {"new units of the same value",
       SI,
       {"299792458", "km/s", "1", "x"},
       false},
  };
  for (const RedefineCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ConstantList = {
        NumericConstant("c#", kSpeedOfLight, "m/s", kSpeedOfLight / kFoot,
                        "ft/s", "Speed of light in vacuum"),
        NumericConstant("pi#", 3.14L, "-", 3.14L, "-")};
    G().ConstantsChanged = false;
    // The fixture collects warnings over the whole test, so each case counts only those added
    // since this point.
    const std::size_t warnings_before = warnings().size();
    UseUnits(c.system, kP, Joule);
    // The directive writes C#, but the entry is found without regard to case and keeps its place
    // and its own spelling c#, which the warning also uses.
    AddConstant("C#", "Global Constant", c.texts);
    ASSERT_EQ(G().ErrorNo, 0);
    ASSERT_EQ(ListNames(), (std::vector<std::string>{"c#", "pi#"}));
    const ConstantRec& k = G().ConstantList[0];
    // A redefined file constant is not marked as made by a directive. With the mark, the next
    // compile would remove it from the list altogether.
    EXPECT_FALSE(k.Global);
    EXPECT_EQ(k.Description, "Global Constant");
    EXPECT_EQ(k.Units[0], c.texts.units_si);
    EXPECT_EQ(G().ConstantsChanged, c.warned);
    ASSERT_EQ(warnings().size() - warnings_before, c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(warnings().back(),
                "The value of constant c# has been changed.");
    }
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(NamedConstantsTest, NextCompileRemovesOnlyDirectiveConstants) {
  G().ConstantList = {
      NumericConstant("c#", kSpeedOfLight, "m/s", 1.0L, "ft/s")};
  AddConstant("g#", "Global Constant",
              {"9.80665", "m/s^2", "32.174", "ft/s^2"});
  AddConstant("c#", "Global Constant", {"3E8", "m/s", "9.8E8", "ft/s"});
  // This second definition of g# meets an entry that a directive made, unlike the c# line above,
  // which meets one of the file.
  AddConstant("g#", "Global Constant", {"9.81", "m/s^2", "32.2", "ft/s^2"});
  ASSERT_EQ(ListNames(), (std::vector<std::string>{"c#", "g#"}));
  EXPECT_TRUE(G().ConstantList[1].Global);  // a redefinition keeps its mark

  RemoveTempConstants();
  ASSERT_EQ(ListNames(), std::vector<std::string>{"c#"});
  // Within the document a redefined file constant keeps its new value.
  EXPECT_EQ(G().ConstantList[0].Value[0], 3e8L);
}

TEST_F(NamedConstantsTest, DocumentResetRestoresTheFileConstants) {
  // This ties the constants to ResetDocument, so it has to run before the reset below.
  RegisterNamedConstantReset();
  const ConstantRec file_c =
      NumericConstant("c#", kSpeedOfLight, "m/s", kSpeedOfLight / kFoot, "ft/s",
                      "Speed of light in vacuum");
  G().ConstantList = {file_c, NumericConstant("pi#", 3.14L, "-", 3.14L, "-")};
  // Two redefinitions in one document: the reset goes back to the file's.
  AddConstant("c#", "Global Constant", {"3E8", "km/s", "9.8E8", "ft/s"});
  AddConstant("C#", "Global Constant", {"2E8", "m/s", "6.5E8", "ft/s"});
  AddConstant("g#", "Global Constant",
              {"9.80665", "m/s^2", "32.174", "ft/s^2"});
  // Redefinitions change entries in place, so only g# adds one to the two of the file.
  ASSERT_EQ(G().ConstantList.size(), 3u);

  ResetDocument();

  ASSERT_EQ(ListNames(), (std::vector<std::string>{"c#", "pi#"}));
  const ConstantRec& c = G().ConstantList[0];
  // The first redefinition set 3E8 and the second 2E8. Getting 299792458 back shows that the
  // second did not replace the saved file record with the 3E8 one.
  EXPECT_EQ(c.Value[0], kSpeedOfLight);
  EXPECT_EQ(c.Value[1], kSpeedOfLight / kFoot);
  EXPECT_EQ(c.Units[0], "m/s");
  EXPECT_EQ(c.Description, "Speed of light in vacuum");
  // The saved records belong to one document and must be gone after the reset, so that the next
  // document's redefinition saves the file's values afresh.
  EXPECT_TRUE(G().RedefinedFileConstants.empty());

  // The next document's redefinition warns again against the file value.
  const std::size_t warnings_before = warnings().size();
  AddConstant("c#", "Global Constant", {"3E8", "m/s", "9.8E8", "ft/s"});
  EXPECT_EQ(warnings().size(), warnings_before + 1);
}

// The sort returns positions and leaves the list alone. ConstantNumber hands out list positions,
// so moving entries for display would make those numbers point to other constants.
TEST_F(NamedConstantsTest, DisplayOrderNeverReordersTheList) {
  G().ConstantList = {
      NumericConstant("b#", 2.0L, "m", 30.0L, "ft", "second"),
      NumericConstant("A#", 3.0L, "kg", 10.0L, "lbm", "first"),
      NumericConstant("c#", 1.0L, "s", 20.0L, "s", "third"),
      NumericConstant("d#", 2.0L, "K", 40.0L, "R", "fourth"),
  };
  struct OrderCase {
    const char* name;
    std::uint8_t system;
    ConstantSortColumn column;
    // 1 sorts upward, -1 downward.
    int direction;
    // Entry i is the list position of the constant shown in row i. For SI values 2, 3, 1, 2 the
    // upward order is 2, 0, 3, 1. Downward it is 1, 0, 3, 2: the tied b# and d# stay in list
    // order, so it is not simply the reverse.
    std::vector<std::size_t> expected;
  };
  const OrderCase cases[] = {
      {"name ascending, case ignored",
       SI,
       ConstantSortColumn::Name,
       1,
       {1, 0, 2, 3}},
      {"name descending", SI, ConstantSortColumn::Name, -1, {3, 2, 0, 1}},
      {"description", SI, ConstantSortColumn::Description, 1, {1, 3, 0, 2}},
      {"SI value, ties in list order",
       SI,
       ConstantSortColumn::Value,
       1,
       {2, 0, 3, 1}},
      {"SI value descending, ties in list order",
       SI,
       ConstantSortColumn::Value,
       -1,
       {1, 0, 3, 2}},
      {"English value", Eng, ConstantSortColumn::Value, 1, {1, 2, 0, 3}},
      {"English units", Eng, ConstantSortColumn::Units, 1, {0, 1, 3, 2}},
  };
  const std::vector<std::string> list_order = ListNames();
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The Value and Units columns sort by the side in use. English units give ft, lbm, R, s, that
    // is 0, 1, 3, 2, which holds only when case is ignored, as a capital R would otherwise come
    // first.
    G().UnitInfo.Units = c.system;
    EXPECT_EQ(ConstantDisplayOrder(c.column, c.direction), c.expected);
    EXPECT_EQ(ListNames(), list_order);
  }
}

}  // namespace
}  // namespace kyv
