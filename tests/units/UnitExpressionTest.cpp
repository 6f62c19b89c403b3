// UnitExpressionTest.cpp - parsing unit texts into a factor and exponents,
// their error cases, conversion factors and their text, and the conversion
// of values including the temperature scales.
#include "units/UnitExpression.h"

#include <gtest/gtest.h>

#include <string>

#include "UnitsFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using UnitExpressionTest = UnitsTest;

// A factor is a product or quotient of at most a few table factors, each
// raised to a small power: a handful of roundings of Real.
constexpr Real kFactorTolerance = 8 * std::numeric_limits<Real>::epsilon();
// Temperature conversions take at most three roundings (scale, offset).
constexpr Real kTemperatureTolerance = 4 * std::numeric_limits<Real>::epsilon();
// Sentinel that no parse returns.
constexpr Real kUnsetFactor = -12345.0L;

struct ParseCase {
  const char* name;
  const char* text;
  Real factor;
  UnitDims dims;
};

void ExpectParses(const ParseCase& c) {
  SCOPED_TRACE(c.name);
  G().ErrorNo = 0;
  // The exponents start with a stray 99 so that a parse which adds to its output, or leaves it
  // alone for an empty text, is caught. ParseUnitExpression must overwrite all of it.
  UnitDims dims = Dims({{'I', 99}});
  const Real factor = ParseUnitExpression(c.text, dims);
  EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_TRUE(RelativelyNear(factor, c.factor, kFactorTolerance));
  EXPECT_EQ(DimsText(dims), DimsText(c.dims));
}

// Energy per mass and kelvin: the M of the energy cancels against the kg.
const UnitDims kSpecificEnergyPerK = Dims({{'L', 2}, {'T', -2}, {'D', -1}});

TEST_F(UnitExpressionTest, ParsesProductsQuotientsAndPowers) {
  UseExampleTable();
  const Real ft3 = kFoot * kFoot * kFoot;
  // A hyphen multiplies and all that follows a slash is divided, so kJ/kg-K means kJ/(kg-K). A
  // group in parentheses ends that reach: in kJ/kg-(K) the K is back in the numerator, with D 1. A
  // hyphen right before digits is the sign of a power, as in m-s-2. A power of 1/3 is held as
  // 0.33333. In (ft/s)/(ft3/lbm) the lbm moves to the numerator and L becomes 1 - 3 = -2.
  const ParseCase cases[] = {
      {"kJ/kg-K", "kJ/kg-K", 1000.0L, kSpecificEnergyPerK},
      {"denominator in parentheses", "kJ/(kg-K)", 1000.0L, kSpecificEnergyPerK},
      {"star is a hyphen", "kJ/kg*K", 1000.0L, kSpecificEnergyPerK},
      {"parentheses separate terms", "kJ/kg-(K)", 1000.0L,
       Dims({{'L', 2}, {'T', -2}, {'D', 1}})},
      {"caret power", "m/s^2", 1.0L, Dims({{'L', 1}, {'T', -2}})},
      {"negative caret power", "m-s^-2", 1.0L, Dims({{'L', 1}, {'T', -2}})},
      {"separator before digits", "m-s-2", 1.0L, Dims({{'L', 1}, {'T', -2}})},
      {"digits after a name", "lbm/ft3", kPoundMass / ft3,
       Dims({{'M', 1}, {'L', -3}})},
      {"quotient of groups", "(ft/s)/(ft3/lbm)", kFoot * kPoundMass / ft3,
       Dims({{'L', -2}, {'T', -1}, {'M', 1}})},
      {"square root", "m^(1/2)", 1.0L, Dims({{'L', 0.5L}})},
      {"cube root keeps five decimals", "m^(1/3)", 1.0L,
       Dims({{'L', 0.33333L}})},
      {"negative power in parentheses", "s^(-1)", 1.0L, Dims({{'T', -1}})},
      {"group power", "(m/s)^2", 1.0L, Dims({{'L', 2}, {'T', -2}})},
      {"group power of a factor", "(ft/s)^2", kFoot * kFoot,
       Dims({{'L', 2}, {'T', -2}})},
      {"one over", "1/s", 1.0L, Dims({{'T', -1}})},
      {"empty", "", 1.0L, Dims({})},
      {"lone hyphen", "-", 1.0L, Dims({})},
      {"dim", "dim", 1.0L, Dims({})},
      {"DIM", "DIM", 1.0L, Dims({})},
      {"any letter case", "KJ/KG-k", 1000.0L, kSpecificEnergyPerK},
      {"blanks", " kJ / kg - K ", 1000.0L, kSpecificEnergyPerK},
      {"middle dot", "N\xB7m", 1.0L, Dims({{'M', 1}, {'L', 2}, {'T', -2}})},
      {"marker minus between units", "N\xC0m", 1.0L,
       Dims({{'M', 1}, {'L', 2}, {'T', -2}})},
      {"redundant inner parentheses", "kJ/(kg-(K))", 1000.0L,
       kSpecificEnergyPerK},
      {"product of groups", "(kJ/kg)*(kg/K)", 1000.0L,
       Dims({{'M', 1}, {'L', 2}, {'T', -2}, {'D', -1}})},
      {"power", "W/m^2-K", 1.0L, Dims({{'M', 1}, {'T', -3}, {'D', -1}})},
      {"backslash and brace notes removed", "\\note\\ft{x}", kFoot,
       Dims({{'L', 1}})},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

TEST_F(UnitExpressionTest, OnlyTheFirstThirtyCharactersCount) {
  UseExampleTable();
  // 15 times "m-" is 30 characters; the unknown unit after it is cut off.
  std::string text;
  for (int i = 0; i < 15; ++i) text += "m-";
  ASSERT_EQ(text.size(), 30u);
  // The cut leaves a trailing hyphen, which must do no harm. In the second call the note takes 8
  // characters; if the cut came before its removal, just 22 characters of the "m-" run would be
  // left and L would be 11 instead of 15. The strings behind c_str() are temporaries that live to
  // the end of the statement, long enough for the call.
  ExpectParses({"cut", (text + "furlong").c_str(), 1.0L, Dims({{'L', 15}})});
  // The cut comes after the notes are removed.
  ExpectParses({"cut after notes", ("\\a note\\" + text + "x").c_str(), 1.0L,
                Dims({{'L', 15}})});
}

// The plural rule drops a final s and nothing more: "meters" can match "meter" but not "m". When
// that fails too, the error names the whole text in capitals, not the shortened one.
TEST_F(UnitExpressionTest, PluralsAreFoundWithoutTheirS) {
  AddUnit("m", 1.0L, Dims({{'L', 1}}));
  G().ErrorNo = 0;
  UnitDims dims{};
  ParseUnitExpression("meters", dims);
  EXPECT_EQ(G().ErrorNo, kErrUnknownUnit);
  EXPECT_EQ(G().MessageArgs[0], "METERS");

  AddUnit("meter", 1.0L, Dims({{'L', 1}}));
  ExpectParses({"plural", "meters", 1.0L, Dims({{'L', 1}})});
}

TEST_F(UnitExpressionTest, ErrorsNameTheirCause) {
  UseExampleTable();
  struct ErrorCase {
    const char* name;
    const char* text;
    int error;
    const char* arg1;
    const char* arg2;
  };
  // A leading number other than 1 is refused, while 1/s parses. One slash is allowed per level:
  // kg/m/s fails, yet a quotient of two groups is accepted. A bad character in a power is reported
  // together with the whole number text, so m^1.2.3 gives "." and "1.2.3".
  const ErrorCase cases[] = {
      {"number where a unit belongs", "2/s", kErrUnknownUnitText, "2/s", ""},
      {"two divisions", "kg/m/s", kErrUnitDivisions, "", ""},
      {"two divisions in a group", "(kg/m/s)", kErrUnitDivisions, "", ""},
      {"unknown unit", "kg/furlong", kErrUnknownUnit, "FURLONG", ""},
      {"fractional power not a number", "m^(x)", kErrSyntax, "", ""},
      {"fractional power divides by zero", "m^(1/0)", kErrSyntax, "", ""},
      {"unclosed group", "(m/s", kErrUnitParentheses, "", ""},
      {"stray closing parenthesis", "m/s)", kErrUnitParentheses, "", ""},
      {"group power not a number", "(m)^x", kErrNotANumber, "x", ""},
      {"power with two points", "m^1.2.3", kErrIllegalCharacter, ".", "1.2.3"},
      {"power that is a lone point", "m^.", kErrIllegalCharacter, ".", "."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    // Arguments set by the previous case would otherwise remain, and the cases that expect empty
    // ones would fail.
    G().MessageArgs = {};
    UnitDims dims{};
    ParseUnitExpression(c.text, dims);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
  }
}

TEST_F(UnitExpressionTest, UnknownUnitSetsTextAndHelp) {
  UseExampleTable();
  const struct {
    const char* name;
    const char* unit;
    int error;
    const char* arg1;
  } cases[] = {
      {"plain", " furlong ", kErrUnknownUnit, "FURLONG"},
      {"with a star", "a*b", kErrUnknownUnitStar, "A*B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    // The exponents start out nonzero to show that a failed lookup clears them. It returns the
    // factor 1 as well, so the result looks like a dimensionless unit and a caller has to check
    // ErrorNo to tell the two apart.
    UnitDims dims = Dims({{'L', 3}});
    EXPECT_EQ(LookupUnit(c.unit, dims), 1.0L);
    EXPECT_EQ(DimsText(dims), DimsText(Dims({})));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().ErrorText, GetMessageText(c.error));
    EXPECT_EQ(G().NextHelpContext, kHelpUnknownUnit);
  }
  // Errors about unit texts carry their message as free text too.
  G().ErrorNo = 0;
  UnitDims dims{};
  ParseUnitExpression("2/s", dims);
  EXPECT_EQ(G().ErrorText, "2/s is not a recognized unit specification.");
}

// Two units share the name "lb": the forward search meets the mass first, the backward search the
// force. The values are compared exactly, because a lookup hands out the table's factor without
// any arithmetic.
TEST_F(UnitExpressionTest, LookupUsesTheSearchDirection) {
  AddUnit("lb", kPoundMass, Dims({{'M', 1}}), "Mass ");
  AddUnit("lb", 4.4482216152605L, Dims({{'M', 1}, {'L', 1}, {'T', -2}}),
          "Force ");
  UnitDims dims{};
  EXPECT_EQ(LookupUnit("LB", dims), kPoundMass);
  G().UnitSearchBackward = true;
  EXPECT_EQ(LookupUnit("lb", dims), 4.4482216152605L);
  // The plural rule always searches from the head.
  EXPECT_EQ(LookupUnit("lbs", dims), kPoundMass);
}

struct FactorCase {
  const char* name;
  const char* from;
  const char* to;
  Real factor;
  const char* text;
};

TEST_F(UnitExpressionTest, ConversionFactorsAndTheirText) {
  UseExampleTable();
  const Real ft3 = kFoot * kFoot * kFoot;
  // Texts follow the factor-text rule: trunc(9 - ln|x| / 2.3025) decimals
  // without trailing zeros, and outside [0.001, 1e6] five mantissa
  // decimals with "0E", ".E" and "E+" tidied.
  const FactorCase cases[] = {
      {"foot to metre", "ft", "m", kFoot, "0.3048"},
      {"metre to foot", "m", "ft", 1.0L / kFoot, "3.2808399"},
      {"kilojoule to joule", "kJ", "J", 1000.0L, "1000"},
      {"joule to kilojoule", "J", "kJ", 0.001L, "0.001"},
      {"density", "lbm/ft3", "kg/m^3", kPoundMass / ft3, "16.0184634"},
      {"brackets and quotes", "[ft]", "'m'", kFoot, "0.3048"},
      {"star between units", "kg*m", "N-s^2", 1.0L, "1"},
      {"large factor", "kJ-kJ-kJ", "J-J-J", 1e9L, "1E09"},
      {"small factor", "J-J", "kJ-kJ", 1e-6L, "1E-06"},
      {"scientific with decimals", "m-m-kJ-kJ", "ft-ft-J-J",
       1e6L / (kFoot * kFoot), "1.07639E07"},
  };
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    Real factor = kUnsetFactor;
    std::string text = "unset";
    GetUnitConversionFactor(c.from, c.to, factor, text);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_TRUE(RelativelyNear(factor, c.factor, kFactorTolerance));
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(UnitExpressionTest, FactorTextWithDigitGroupsAndDecimalComma) {
  UseExampleTable();
  G().FormatInfo.DoThousandsSeparator = true;
  Real factor = kUnsetFactor;
  std::string text;
  // One kJ cancels and the factor is 1000, large enough to draw a group separator if the factor
  // text kept one.
  GetUnitConversionFactor("kJ-kJ", "J-kJ", factor, text);
  EXPECT_EQ(text, "1000");  // the group separator is removed
  UseDecimalComma();
  GetUnitConversionFactor("m", "ft", factor, text);
  EXPECT_EQ(text, "3,2808399");
}

TEST_F(UnitExpressionTest, InconsistentDimensions) {
  UseExampleTable();
  G().ErrorNo = 0;
  Real factor = kUnsetFactor;
  std::string text = "unset";
  // Unlike the other errors, a mismatch of dimensions does overwrite the outputs: the factor
  // becomes 1 and the text "1". The four message arguments are each unit text followed by its
  // dimensions, the from-unit first.
  GetUnitConversionFactor("J", "m", factor, text);
  EXPECT_EQ(G().ErrorNo, kErrInconsistentUnits);
  EXPECT_EQ(G().MessageArgs[0], "J");
  EXPECT_EQ(G().MessageArgs[1], "(L^2-M/T^2)");
  EXPECT_EQ(G().MessageArgs[2], "m");
  EXPECT_EQ(G().MessageArgs[3], "(L)");
  EXPECT_EQ(G().NextHelpContext, kHelpInconsistentUnits);
  EXPECT_EQ(factor, 1.0L);
  EXPECT_EQ(text, "1");

  // Angle is never compared; the marker minus is shown as "-".
  EXPECT_TRUE(CompareUnitDims("a", Dims({{'A', 1}}), "b", Dims({})));
  EXPECT_FALSE(
      CompareUnitDims("N\xC0m", Dims({{'L', 1}}), "s", Dims({{'T', 1}})));
  EXPECT_EQ(G().MessageArgs[0], "N-m");
}

TEST_F(UnitExpressionTest, ConversionLeavesFactorAloneOnErrors) {
  UseExampleTable();
  const struct {
    const char* name;
    int pending;
    const char* from;
    const char* to;
    int error;
  } cases[] = {
      {"error pending", kErrSyntax, "ft", "m", kErrSyntax},
      {"unknown from-unit", 0, "furlong", "m", kErrUnknownUnit},
      {"unknown to-unit", 0, "m", "furlong", kErrUnknownUnit},
      {"unmatched quote", 0, "'ft", "m", kErrUnmatchedQuotes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case starts with an error already pending. The call must then do nothing: it keeps
    // that error number even though ft and m are valid, and the two unset values survive.
    G().ErrorNo = c.pending;
    Real factor = kUnsetFactor;
    std::string text = "unset";
    GetUnitConversionFactor(c.from, c.to, factor, text);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(factor, kUnsetFactor);
    EXPECT_EQ(text, "unset");
  }
}

// The forward search takes "lb" as the mass, which doesn't fit N. The search direction is then
// flipped, the later "lb" is found as a force, and its dimensions match. The order of the two
// AddUnit calls matters: with the force first, the forward search would succeed and nothing would
// be flipped.
TEST_F(UnitExpressionTest, DuplicateNameIsTriedInItsLaterDefinition) {
  AddUnit("N", 1.0L, Dims({{'M', 1}, {'L', 1}, {'T', -2}}), "Force ");
  AddUnit("lb", kPoundMass, Dims({{'M', 1}}), "Mass ");
  AddUnit("lb", 4.4482216152605L, Dims({{'M', 1}, {'L', 1}, {'T', -2}}),
          "Force ");
  G().ErrorNo = 0;
  Real factor = kUnsetFactor;
  std::string text;
  GetUnitConversionFactor("lb", "N", factor, text);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(factor, 4.4482216152605L);
  EXPECT_EQ(text, "4.44822162");
  // Because the direction is not restored, later lookups of "lb" also return the force, as the
  // last line shows.
  EXPECT_TRUE(G().UnitSearchBackward);  // the flip stays
  UnitDims dims{};
  EXPECT_EQ(LookupUnit("lb", dims), 4.4482216152605L);
}

TEST_F(UnitExpressionTest, TemperatureMatrix) {
  // 100 in each scale, by T[K] = T[C] + 273.15, T[R] = 1.8 T[K] and
  // T[F] = T[R] - 459.67; values worked out by hand.
  const char scales[] = {'C', 'K', 'F', 'R'};
  // The row is the source scale and the column the target. From F to C, (100 - 32) * 5/9 is 37.78;
  // from R to K, 100 / 1.8 is 55.56, and subtracting 273.15 gives the C column. These offsets
  // can't be expressed by a conversion factor, so ConvertUnitValue has to treat temperatures on
  // their own.
  const Real expected[4][4] = {
      // to C, K, F, R
      {100.0L, 373.15L, 212.0L, 671.67L},                       // from C
      {-173.15L, 100.0L, -279.67L, 180.0L},                     // from K
      {37.777777777777777778L, 310.92777777777777778L, 100.0L,  // from F
       559.67L},
      {-217.59444444444444444L, 55.555555555555555556L, -359.67L,  // from R
       100.0L},
  };
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const std::string from(1, scales[i]);
      const std::string to(1, scales[j]);
      SCOPED_TRACE(from + " to " + to);
      G().ErrorNo = 0;
      EXPECT_TRUE(RelativelyNear(ConvertUnitValue(from, to, 100.0L),
                                 expected[i][j], kTemperatureTolerance));
      EXPECT_EQ(G().ErrorNo, 0);
    }
  }
}

TEST_F(UnitExpressionTest, ConvertUnitValue) {
  UseExampleTable();
  // The degree sign and the "f" are separate literals because a hex escape takes in every hex
  // digit that follows, and f is one. An empty target gives 0 without an error. kNoValue passes
  // through unscaled, and infinity is turned into it.
  const struct {
    const char* name;
    const char* from;
    const char* to;
    Real value;
    Real expected;
  } cases[] = {
      {"C to F", "C", "F", 100.0L, 212.0L},
      {"degree sign, lower case",
       "\xB0"
       "f",
       "k", 32.0L, 273.15L},
      {"brackets and blanks", " [C] ", "F", 100.0L, 212.0L},
      {"K to K", "K", "K", 5.0L, 5.0L},
      {"m to m", "m", "m", 5.0L, 5.0L},
      {"ft to m", "ft", "m", 10.0L, 3.048L},
      {"empty target", "ft", " ", 10.0L, 0.0L},
      {"no value", "ft", "m", kNoValue, kNoValue},
      {"beyond no value", "ft", "m", kInfinity, kNoValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_TRUE(RelativelyNear(ConvertUnitValue(c.from, c.to, c.value),
                               c.expected, kFactorTolerance));
    EXPECT_EQ(G().ErrorNo, 0);
  }
  G().ErrorNo = 0;
  // An empty source also gives 0, but here with an error, unlike the empty target above.
  EXPECT_EQ(ConvertUnitValue("", "m", 10.0L), 0.0L);
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  G().ErrorNo = 0;
  // The factor falls back to 1 on inconsistent units, so the value comes back unchanged and
  // ErrorNo alone shows that it was not converted.
  EXPECT_EQ(ConvertUnitValue("J", "m", 10.0L), 10.0L);  // factor 1
  EXPECT_EQ(G().ErrorNo, kErrInconsistentUnits);
}

TEST_F(UnitExpressionTest, PowersReadWithAPointInEveryLocale) {
  UseExampleTable();
  UseDecimalComma();
  // Once the decimal comma is set, a power written with a point must still be read as 0.5, for a
  // single unit and for a group. A comma typed inside the parentheses is accepted too.
  const ParseCase cases[] = {
      {"written power", "m^0.5", 1.0L, Dims({{'L', 0.5L}})},
      {"typed with a comma", "m^(1,5)", 1.0L, Dims({{'L', 1.5L}})},
      {"fraction", "s^(1/2)", 1.0L, Dims({{'T', 0.5L}})},
      {"group power", "(m/s)^0.5", 1.0L, Dims({{'L', 0.5L}, {'T', -0.5L}})},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

TEST_F(UnitExpressionTest, RemoveRedundantParens) {
  // Just inner pairs may go, since an outermost pair carries meaning: kJ/kg-(K) is not kJ/kg-K. A
  // pair next to a slash stays because (a/b*c) would also divide by c, and one before a power
  // stays because the power applies to the whole group. Of a double pair, one is left. The marker
  // minus is turned into "-" on the way.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"inner pair", "(a*(b)*c)", "(a*b*c)"},
      {"double pair", "a*((b))*c", "a*(b)*c"},
      {"inner pair at the start", "((a)*b)", "(a*b)"},
      {"after a slash", "(a/(b)*c)", "(a/(b)*c)"},
      {"before a slash", "(a*(b)/c)", "(a*(b)/c)"},
      {"before a power", "(a*(b)^2)", "(a*(b)^2)"},
      {"before the closing one", "(a*(b))", "(a*b)"},
      {"last character", "(a*(b)", "(a*(b)"},
      {"outer pairs stay", "(a)*(b)", "(a)*(b)"},
      {"marker minus", "a\xC0(b)", "a-(b)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The function edits its argument in place, so each case works on its own string.
    std::string text = c.text;
    RemoveRedundantParens(text);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace kyv
