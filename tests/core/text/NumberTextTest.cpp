// NumberTextTest.cpp - the value formatter, the number parser and the small
// number and text routines around them.
#include "core/text/NumberText.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

using NumberTextTest = CoreTest;

// A few roundings of a sum of three terms.
constexpr Real kSumTolerance = 8 * std::numeric_limits<Real>::epsilon();

// Checks the way from numbers to text and back: FormatValue and FormatNumber write a Real as its
// DecForm asks, while ParseNumberText, StrToExtended and ReadEditValue read text into a Real. A
// form is a style with a digit count, and what the count means depends on the style. Separators,
// grouping and the precision of the Auto style come from G(), so a test that needs other settings
// changes them before it calls. CheckFormats and CheckParses run the shared tables. The rest
// covers the choice of forms, rounding, integer conversion, small text helpers and independence
// from the C locale.
DecForm Form(DecStyle style, std::int32_t digits) { return {style, digits}; }

// Both separators change together: once the comma marks decimals, it can no longer mark groups as
// well.
void UseDecimalComma() {
  G().DecimalSeparator = ',';
  G().ThousandSeparator = '.';
}

struct FormatCase {
  const char* name;
  DecForm form;
  Real x;
  const char* expected;
};

// The rows go through FormatValue, also in the tests named after FormatNumber. A pointer pair lets
// tables of different lengths share the loop.
void CheckFormats(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(FormatValue(c->form, c->x), c->expected);
  }
}

// Digits are worked out by hand from the Auto rules with 4 significant
// digits: d = trunc(4 - ln|x| / 2.3025), fixed text, trailing zeros off.
TEST_F(NumberTextTest, FormatValueAuto) {
  // The 0 does not limit the result, because Auto takes its precision from G().AutoSigDigits.
  const DecForm automatic = Form(DecStyle::Auto, 0);
  // For 12.3456, ln is 2.513 and 2.513 / 2.3025 = 1.09, so d = trunc(2.91) = 2 and the text is
  // "12.35". For 2/3 the logarithm is negative, d = trunc(4.18) = 4, giving "0.6667". The choice
  // between fixed and scientific is made before rounding: 999999.6 is still below a million, so it
  // stays fixed although it rounds up to 1000000.
  const FormatCase cases[] = {
      {"zero", automatic, 0.0L, "0"},
      {"two decimals", automatic, 12.3456L, "12.35"},
      {"above a million is scientific", automatic, 1234567.0L, "1.235E+06"},
      {"below 1e-6 is scientific", automatic, 0.0000005L, "5.000E-07"},
      {"not-set sentinel", automatic, kNotSet, "not defined"},
      {"no-value sentinel", automatic, kNoValue, "infinity"},
      {"negative no-value", automatic, -kNoValue, "-infinity"},
      {"INF value", automatic, kInfinity, "infinity"},
      {"edge of the double range", automatic, 1.785e308L, "infinity"},
      {"negative edge of the double range", automatic, -1.785e308L,
       "-infinity"},
      {"smaller than the not-set sentinel is zero", automatic, 1e-1000L, "0"},
      {"trailing zeros removed", automatic, 0.5L, "0.5"},
      {"negative value", automatic, -2.5L, "-2.5"},
      {"four decimals below one", automatic, 2.0L / 3.0L, "0.6667"},
      {"d below zero with x above 10^a", automatic, 100000.0L, "100000"},
      {"d above a keeps its digits", automatic, 0.00001L, "0.00001"},
      {"rounds up to a million", automatic, 999999.6L, "1000000"},
      {"ten million", automatic, 1e7L, "1.000E+07"},
      {"three-digit exponent keeps its digits", automatic, 1e300L,
       "1.000E+300"},
      {"four-digit exponent", automatic, 3e3000L, "3.000E+3000"},
      {"whole part only", automatic, 1234.56L, "1235"},
      {"NaN", automatic, std::numeric_limits<Real>::quiet_NaN(), "???"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, FormatValueAutoFollowsAutoSigDigits) {
  G().AutoSigDigits = 6;
  // d = trunc(6 - ln(12.3456789) / 2.3025) = 4
  EXPECT_EQ(FormatValue(Form(DecStyle::Auto, 0), 12.3456789L), "12.3457");
  // The scientific mantissa has one decimal less than AutoSigDigits: 6 gives five, so 2.345678 is
  // rounded to 2.34568.
  EXPECT_EQ(FormatValue(Form(DecStyle::Auto, 0), 2345678.0L), "2.34568E+06");
}

TEST_F(NumberTextTest, FormatValueGroupsDigitsAndUsesDecimalComma) {
  G().FormatInfo.DoThousandsSeparator = true;
  // Grouping touches the whole part alone, so a one-digit mantissa and the words for sentinels
  // come out unchanged.
  const FormatCase grouped[] = {
      {"grouped fixed", Form(DecStyle::FixedDecimal, 1), 1234567.5L,
       "1,234,567.5"},
      {"grouped negative", Form(DecStyle::FixedDecimal, 0), -1234.0L, "-1,234"},
      {"short number", Form(DecStyle::FixedDecimal, 0), 123.0L, "123"},
      {"grouped auto", Form(DecStyle::Auto, 0), 123456.0L, "123,456"},
      {"scientific mantissa alone", Form(DecStyle::FloatDecimal, 1), 1.5e12L,
       "1.5E+12"},
      {"sentinel untouched", Form(DecStyle::Auto, 0), kNoValue, "infinity"},
  };
  CheckFormats(std::begin(grouped), std::end(grouped));

  // Grouping is still on here, so "1.234,50" shows both separators exchanged in one text.
  UseDecimalComma();
  const FormatCase comma[] = {
      {"comma fixed", Form(DecStyle::FixedDecimal, 2), 1234.5L, "1.234,50"},
      {"comma auto", Form(DecStyle::Auto, 0), 12.3456L, "12,35"},
      {"comma scientific", Form(DecStyle::FloatDecimal, 2), 0.000123L,
       "1,23E-04"},
  };
  CheckFormats(std::begin(comma), std::end(comma));
}

TEST_F(NumberTextTest, FormatValueNoSeparatorRestoresGrouping) {
  G().FormatInfo.DoThousandsSeparator = true;
  EXPECT_EQ(FormatValueNoSeparator(Form(DecStyle::FixedDecimal, 1), 1234567.5L),
            "1234567.5");
  // The routine has to hand the flag back as it found it, or the formatting that follows would
  // lose its grouping.
  EXPECT_TRUE(G().FormatInfo.DoThousandsSeparator);
  EXPECT_EQ(FormatValue(Form(DecStyle::FixedDecimal, 1), 1234567.5L),
            "1,234,567.5");
}

TEST_F(NumberTextTest, FormatNumberTimeForm) {
  // The value is in hours; 2 or more digits show the seconds, 0 or 1 leave them out. Rounding has
  // to carry through the fields: 1.9999999 hours is 1:59:59.99964, which must become 2:00:00 and
  // not 1:59:60. The minus sign must survive a whole part of zero, as in "-0:15:00".
  const FormatCase cases[] = {
      {"hour and a half", Form(DecStyle::TimeForm, 2), 1.5L, "1:30:00"},
      {"seconds carry into the hour", Form(DecStyle::TimeForm, 2), 1.9999999L,
       "2:00:00"},
      {"negative quarter hour", Form(DecStyle::TimeForm, 2), -0.25L,
       "-0:15:00"},
      {"without seconds", Form(DecStyle::TimeForm, 0), 1.5L, "1:30"},
      {"seconds shown", Form(DecStyle::TimeForm, 2), 30.5L / 60.0L, "0:30:30"},
      {"carry past 59 minutes", Form(DecStyle::TimeForm, 3), 10.999999L,
       "11:00:00"},
      {"carry without seconds shown", Form(DecStyle::TimeForm, 1), 1.9999999L,
       "2:00"},
      {"single-digit minutes padded", Form(DecStyle::TimeForm, 2),
       25.0L + 5.0L / 60.0L + 7.0L / 3600.0L, "25:05:07"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, FormatNumberTimeFormIgnoresSeparators) {
  G().FormatInfo.DoThousandsSeparator = true;
  UseDecimalComma();
  EXPECT_EQ(FormatNumber(Form(DecStyle::TimeForm, 2), 1234.5L), "1234:30:00");
}

TEST_F(NumberTextTest, FormatNumberSigFigs) {
  // Digits counts significant figures, so 123456 with 3 becomes 123000, with zeros filling the
  // places before the point. For zero the leading 0 counts as a figure ("0.00"), but for -0.5 it
  // does not ("-0.500"). Exponents are written without plus sign or padding, E7, unlike the E+06
  // of FloatDecimal.
  const FormatCase cases[] = {
      {"large value", Form(DecStyle::SigFigs, 3), 123456.0L, "123000"},
      {"small value", Form(DecStyle::SigFigs, 3), 0.00123456L, "0.00123"},
      {"zero with decimals", Form(DecStyle::SigFigs, 3), 0.0L, "0.00"},
      {"zero with one figure", Form(DecStyle::SigFigs, 1), 0.0L, "0"},
      {"value below one", Form(DecStyle::SigFigs, 3), -0.5L, "-0.500"},
      {"single digit", Form(DecStyle::SigFigs, 3), 5.0L, "5.00"},
      {"tiny value", Form(DecStyle::SigFigs, 3), 1.23456e-7L, "1.23E-7"},
      {"huge value", Form(DecStyle::SigFigs, 3), 1.23456e7L, "1.23E7"},
      {"one figure, huge", Form(DecStyle::SigFigs, 1), 4.4e9L, "4E9"},
      {"INF value", Form(DecStyle::SigFigs, 3), -kInfinity, "-infinity"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
  G().FormatInfo.DoThousandsSeparator = true;
  EXPECT_EQ(FormatNumber(Form(DecStyle::SigFigs, 3), 123456.0L), "123,000");
}

TEST_F(NumberTextTest, FormatNumberFixedFloatAndEngineering) {
  // A fixed value below 1e-199 in size becomes zero and loses its minus sign too. FloatDecimal
  // with 0 digits drops the point and still rounds, so 1.96e6 gives "2E+06". In the last row the
  // exponent, 3, is already a multiple of three, and the text takes the E+03 notation of
  // FloatDecimal.
  const FormatCase cases[] = {
      {"fixed", Form(DecStyle::FixedDecimal, 2), 3.14159L, "3.14"},
      {"fixed below 1e-199 is zero", Form(DecStyle::FixedDecimal, 2), -1e-200L,
       "0.00"},
      {"fixed beyond 18 digits turns scientific",
       Form(DecStyle::FixedDecimal, 2), 1e20L, "1.00E+20"},
      {"fixed beyond the double range", Form(DecStyle::FixedDecimal, 2), 2e308L,
       "infinity"},
      {"float", Form(DecStyle::FloatDecimal, 3), 1234567.0L, "1.235E+06"},
      {"float without decimals", Form(DecStyle::FloatDecimal, 0), 1234567.0L,
       "1E+06"},
      {"float without decimals rounds", Form(DecStyle::FloatDecimal, 0),
       1.96e6L, "2E+06"},
      {"float negative exponent", Form(DecStyle::FloatDecimal, 2), -0.000123L,
       "-1.23E-04"},
      {"float beyond the double range", Form(DecStyle::FloatDecimal, 2),
       -2e308L, "-infinity"},
      {"no-show is float", Form(DecStyle::NoShow, 2), 12345.0L, "1.23E+04"},
      // g = 4: exponent 3, m = 12.346, decimals 3 - round(1.09) = 2
      {"engineering", Form(DecStyle::EngDecimal, 3), 12346.0L, "12.35E3"},
      // g = -2: exponent 0, m = 0.012346 < 1, so m = 12.346 and E-3
      {"engineering small", Form(DecStyle::EngDecimal, 3), 0.012346L,
       "12.35E-3"},
      // g = 5: exponent 3, m = 123.456, decimals 2 - round(2.09) = 0
      {"engineering no decimals", Form(DecStyle::EngDecimal, 2), 123456.0L,
       "123E3"},
      {"engineering multiple of three", Form(DecStyle::EngDecimal, 3), 1234.6L,
       "1.235E+03"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, FormatNumberStrVarShowsTableText) {
  const std::int32_t pump = StoreStringValue("Pump");
  // An assert, because the rows below address the text by the number 2 and would mean nothing if
  // it were stored elsewhere.
  ASSERT_EQ(pump, 2);
  const FormatCase cases[] = {
      {"stored text", Form(DecStyle::StrVar, 0), 2.0L, "Pump"},
      {"rounded number", Form(DecStyle::StrVar, 0), 1.6L, "Pump"},
      {"never set", Form(DecStyle::StrVar, 0), 1.0L, "??"},
      {"zero", Form(DecStyle::StrVar, 0), 0.0L, "??"},
      {"negative", Form(DecStyle::StrVar, 0), -1.0L, "??"},
      {"beyond the table", Form(DecStyle::StrVar, 0), 99.0L, "??"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

// Oracle: the text of n/100 built from the integer n by hand.
TEST_F(NumberTextTest, FixedTwoDecimalsMatchesIntegerOracle) {
  // The step 7 shares no factor with 100, so the run meets each cents value from 00 to 99 on both
  // sides of zero.
  for (std::int64_t n = -200003; n <= 200003; n += 7) {
    // The sign is taken off first, since % on a negative n would give negative cents.
    const std::int64_t magnitude = n < 0 ? -n : n;
    const std::string cents = std::to_string(magnitude % 100);
    // The sign is added by hand because the whole part can be 0: n = -6 has to give "-0.06", and
    // neither 0 nor the cents carry the minus. One-digit cents need their leading zero.
    const std::string expected = std::string(n < 0 ? "-" : "") +
                                 std::to_string(magnitude / 100) + "." +
                                 (cents.size() == 1 ? "0" : "") + cents;
    const Real x = static_cast<Real>(n) / 100.0L;
    // Asserts end the test at the first mismatch; the loop makes more than 57,000 passes, and one
    // fault could fail many of them.
    ASSERT_EQ(FormatNumber(Form(DecStyle::FixedDecimal, 2), x), expected)
        << "n = " << n;
    std::int32_t error_pos = -1;
    // Compared exactly: the text must read back as the very Real that was formatted.
    ASSERT_EQ(ParseNumberText(expected, error_pos), x) << expected;
    ASSERT_EQ(error_pos, 0) << expected;
  }
}

TEST_F(NumberTextTest, ChooseDecForms) {
  struct ChooseCase {
    const char* name;
    bool automatic;  // ChooseAutoDecForm, else ChooseDecForm
    std::int32_t sig_digits;
    Real x;
    DecForm expected;
  };
  // For 1e-5 with 4 digits, d = trunc(4 + 5.0002) = 9. ChooseAutoDecForm keeps the 9, while
  // ChooseDecForm gives 5, one more than the digits asked for. The limits differ as well: 1e-7 is
  // still fixed for ChooseDecForm, whereas ChooseAutoDecForm has turned to scientific at 5e-7.
  const ChooseCase cases[] = {
      {"auto zero", true, 4, 0.0L, Form(DecStyle::FixedDecimal, 2)},
      {"auto tiny", true, 4, 5e-7L, Form(DecStyle::FloatDecimal, 3)},
      {"auto huge", true, 4, 1234567.0L, Form(DecStyle::FloatDecimal, 3)},
      {"auto two decimals", true, 4, 12.3456L, Form(DecStyle::FixedDecimal, 2)},
      {"auto d above a", true, 4, 1e-5L, Form(DecStyle::FixedDecimal, 9)},
      {"auto d below 0", true, 4, -1e5L, Form(DecStyle::FixedDecimal, 0)},
      {"auto six digits", true, 6, 12.5L, Form(DecStyle::FixedDecimal, 4)},
      {"zero", false, 4, 0.0L, Form(DecStyle::FixedDecimal, 2)},
      {"below 1e-8", false, 4, -1e-9L, Form(DecStyle::FloatDecimal, 3)},
      {"between 1e-8 and 1e-6", false, 4, 1e-7L,
       Form(DecStyle::FixedDecimal, 5)},
      {"in range", false, 4, 12.3456L, Form(DecStyle::FixedDecimal, 2)},
      {"large", false, 4, 1e5L, Form(DecStyle::FixedDecimal, 0)},
      {"d above a", false, 4, 1e-5L, Form(DecStyle::FixedDecimal, 5)},
  };
  for (const ChooseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecForm got = c.automatic ? ChooseAutoDecForm(c.sig_digits, c.x)
                                    : ChooseDecForm(c.sig_digits, c.x);
    // Compared as integers so that a mismatch prints the style as a number.
    EXPECT_EQ(static_cast<int>(got.Style), static_cast<int>(c.expected.Style));
    EXPECT_EQ(got.Digits, c.expected.Digits);
  }
}

TEST_F(NumberTextTest, InsertThousandsSep) {
  G().FormatInfo.DoThousandsSeparator = true;
  struct GroupCase {
    const char* name;
    const char* text;
    const char* expected;
  };
  // Works on finished text and groups from the right up to the point or the E. The sign is no
  // digit: "-123" must not become "-,123".
  const GroupCase cases[] = {
      {"worked example", "1234567.5", "1,234,567.5"},
      {"negative", "-1234", "-1,234"},
      {"negative three digits", "-123", "-123"},
      {"short", "123", "123"},
      {"six digits", "123456", "123,456"},
      {"exponent left alone", "1.5E+12", "1.5E+12"},
      {"integer mantissa", "1234E+05", "1,234E+05"},
      {"decimals left alone", "12345.6789", "12,345.6789"},
      {"INF texts", "-infinity", "-infinity"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsertThousandsSep(c.text), c.expected);
  }
  G().FormatInfo.DoThousandsSeparator = false;
  EXPECT_EQ(InsertThousandsSep("1234567.5"), "1234567.5");
}

struct ParseCase {
  const char* name;
  const char* text;
  Real value;
  // Zero when the text was read, otherwise the position of the error, counted from 1.
  std::int32_t error_pos;
};

void CheckParses(const ParseCase* begin, const ParseCase* end) {
  for (const ParseCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    std::int32_t error_pos = -1;
    const Real value = ParseNumberText(c->text, error_pos);
    EXPECT_EQ(error_pos, c->error_pos);
    // After an error only the position is checked; the value in such a row is a filler.
    if (c->error_pos != 0) continue;
    // The tolerance grows with the expected value, so for an expected 0 it is 0 and the result
    // must match exactly.
    EXPECT_NEAR(value, c->value, kSumTolerance * std::fabs(c->value));
  }
}

TEST_F(NumberTextTest, ParseNumberText) {
  // A colon makes the text a time in hours, so "1:30:36" is 1 + 30/60 + 36/3600 = 1.51. The faulty
  // times here all report 2, where their first colon stands. A text that breaks off early reports
  // the place after its last character: 3 for "1e", 4 for "1e+". Overflow is an error at 1, but
  // underflow is read as zero.
  const ParseCase cases[] = {
      {"plain", "12.5", 12.5L, 0},
      {"blanks and exponent", "  -3.25e2 ", -325.0L, 0},
      {"plus sign", "+4", 4.0L, 0},
      {"capital exponent", "1E3", 1000.0L, 0},
      {"leading point", ".5", 0.5L, 0},
      {"trailing point", "5.", 5.0L, 0},
      {"group separators removed", "1,234.5", 1234.5L, 0},
      {"hours and minutes", "1:30", 1.5L, 0},
      {"hours, minutes and seconds", "1:30:36", 1.51L, 0},
      {"time with a unit", "1:30 [h]", 1.5L, 0},
      {"negative time", "-0:15:00", -0.25L, 0},
      {"underflow is zero", "1e-5000", 0.0L, 0},
      {"empty", "", 0.0L, 1},
      {"blank", "   ", 0.0L, 1},
      {"letters", "abc", 0.0L, 1},
      {"trailing letter", "12a", 0.0L, 3},
      {"exponent without digits", "1e", 0.0L, 3},
      {"exponent sign without digits", "1e+", 0.0L, 4},
      {"sign alone", "-", 0.0L, 2},
      {"two points", "1.2.3", 0.0L, 4},
      {"no hex", "0x1A", 0.0L, 2},
      {"no nan", "nan", 0.0L, 1},
      {"no inf", "inf", 0.0L, 1},
      {"time field not a number", "1:xx", 0.0L, 2},
      {"missing minutes", "1:", 0.0L, 2},
      {"too many fields", "1:2:3:4", 0.0L, 2},
      {"fractional minutes", "1:30.5", 0.0L, 2},
      {"overflow", "1e5000", 0.0L, 1},
  };
  CheckParses(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, ParseNumberTextWithDecimalComma) {
  UseDecimalComma();
  // The point is removed as a group separator without checking that three digits follow, so "1.5"
  // reads as 15. In "1,2,3" the second comma stands at position 4.
  const ParseCase cases[] = {
      {"decimal comma", "1,5", 1.5L, 0},
      {"grouped with points", "1.234,5", 1234.5L, 0},
      {"point is a group separator", "1.5", 15.0L, 0},
      {"second comma", "1,2,3", 0.0L, 4},
  };
  CheckParses(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, StrToExtended) {
  struct StrCase {
    const char* name;
    const char* text;
    bool ok;
    Real value;
  };
  // Unlike ParseNumberText, this routine takes words beginning with INF, in either case and with a
  // minus, though not with a plus. Blanks inside a number are removed, so "1 000" is 1000.
  const StrCase cases[] = {
      {"inf", "inf", true, kInfinity},
      {"negative INF", " -INF", true, -kInfinity},
      {"word beginning INF", "Infinity", true, kInfinity},
      {"plain", " 12.5 ", true, 12.5L},
      {"inner blanks removed", "1 000", true, 1000.0L},
      {"group separator removed", "1,000", true, 1000.0L},
      {"trailing decimal separator", "5.", true, 5.0L},
      {"plus INF is not a number", "+inf", false, kNoValue},
      {"letters", "x", false, kNoValue},
      {"empty", "", false, kNoValue},
  };
  for (const StrCase& c : cases) {
    SCOPED_TRACE(c.name);
    Real value = -7.0L;
    EXPECT_EQ(StrToExtended(c.text, value), c.ok);
    // A refused text still writes the output: kNoValue replaces the -7 set beforehand.
    EXPECT_EQ(value, c.value);
  }
  Real inf = 0;
  ASSERT_TRUE(StrToExtended("inf", inf));
  EXPECT_EQ(FormatValue(Form(DecStyle::Auto, 0), inf), "infinity");
}

TEST_F(NumberTextTest, ReadEditValueChecksRangeByMode) {
  G().FormatInfo.Sounds[0] = 1;  // the error sound is a beep
  struct EditCase {
    const char* name;
    const char* text;
    // As the rows show, 1 wants a value above the lower bound, while 2 and 6 also take the bound
    // itself. 3 and 4 accept up to and including the upper bound. 5 wants a value strictly between
    // the two, and 65 adds the lower bound to that. 0 and 7 test no range, and a negative mode
    // refuses even a value inside it.
    std::int32_t mode;
    bool ok;
  };
  // Bounds 1 and 5.
  const EditCase cases[] = {
      {"1: above lower", "1.5", 1, true},
      {"1: lower itself", "1", 1, false},
      {"2: lower itself", "1", 2, true},
      {"2: below lower", "0.5", 2, false},
      {"3: upper itself", "5", 3, true},
      {"3: above upper", "5.5", 3, false},
      {"6: lower itself", "1", 6, true},
      {"6: below lower", "0", 6, false},
      {"4: upper itself", "5", 4, true},
      {"4: above upper", "6", 4, false},
      {"5: inside", "4.9", 5, true},
      {"5: upper itself", "5", 5, false},
      {"5: lower itself", "1", 5, false},
      {"65: lower itself", "1", 65, true},
      {"65: upper itself", "5", 65, false},
      {"0: no range test", "100", 0, true},
      {"7: no range test", "-100", 7, true},
      {"negative mode", "3", -1, false},
      {"invalid text", "abc", 3, false},
      {"empty text", "", 0, false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this step a refusal soon after another could stay silent, and the count below would
    // be 0 instead of 1.
    clock().AdvanceMs(5000);  // past the beep throttle
    const int beeps_before = services().beeps;
    Real value = -7.0L;
    EXPECT_EQ(ReadEditValue(c.text, c.mode, 1.0L, 5.0L, value), c.ok);
    // The beep counter runs on across the rows, so only the difference belongs to this one.
    EXPECT_EQ(services().beeps - beeps_before, c.ok ? 0 : 1);
    if (c.ok) continue;
    // A refused entry leaves 0 in the output, whether the text or the range was at fault;
    // StrToExtended leaves kNoValue instead.
    EXPECT_EQ(value, 0.0L);
  }
  Real value = 0;
  ASSERT_TRUE(ReadEditValue("2.75", 3, 1.0L, 5.0L, value));
  EXPECT_EQ(value, 2.75L);
  // Refusals are reported by sound alone and must not open a message box.
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(NumberTextTest, RoundExtRoundsHalvesToEven) {
  struct RoundCase {
    const char* name;
    Real x;
    Real expected;
  };
  // A half goes to its even neighbour, so 2.5 gives 2 and 3.5 gives 4. The row 1e30 is far beyond
  // a 64-bit integer, so rounding by way of one would fail it.
  const RoundCase cases[] = {
      {"2.5", 2.5L, 2.0L},      {"3.5", 3.5L, 4.0L}, {"-2.5", -2.5L, -2.0L},
      {"-3.5", -3.5L, -4.0L},   {"2.4", 2.4L, 2.0L}, {"2.6", 2.6L, 3.0L},
      {"-2.6", -2.6L, -3.0L},   {"0.5", 0.5L, 0.0L}, {"1e30", 1e30L, 1e30L},
      {"-7.49", -7.49L, -7.0L},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundExt(c.x), c.expected);
  }
}

TEST_F(NumberTextTest, IntegerConversions) {
  struct IntCase {
    const char* name;
    const char* text;
    bool rounded;  // StrToIntRounded, else ShortStrToInt
    bool ok;
    std::int32_t value;
  };
  // StrToIntRounded accepts any number in range and rounds halves to even; ShortStrToInt refuses
  // "12.5" because it is not whole.
  const IntCase cases[] = {
      {"rounded half down to even", "2.5", true, true, 2},
      {"rounded half up to even", "3.5", true, true, 4},
      {"rounded negative", "-7.6", true, true, -8},
      {"rounded invalid", "x", true, false, 0},
      {"rounded out of range", "1e12", true, false, 0},
      {"whole", "123", false, true, 123},
      {"negative whole", "-45", false, true, -45},
      {"plus sign", "+7", false, true, 7},
      {"not whole", "12.5", false, false, 0},
      {"empty", "", false, false, 0},
      {"out of range", "99999999999", false, false, 0},
      {"group separator without grouping", "1,234", false, false, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t value = -99;
    const bool ok = c.rounded ? StrToIntRounded(c.text, value)
                              : ShortStrToInt(c.text, value);
    EXPECT_EQ(ok, c.ok);
    // Both routines write 0 on failure over the -99, so only the returned flag tells a failure
    // from a real zero.
    EXPECT_EQ(value, c.value);
  }
  // The table has just refused "1,234"; group separators are accepted only while grouping is on.
  G().FormatInfo.DoThousandsSeparator = true;
  std::int32_t grouped = 0;
  ASSERT_TRUE(ShortStrToInt("1,234", grouped));
  EXPECT_EQ(grouped, 1234);
}

TEST_F(NumberTextTest, SmallTextRoutines) {
  EXPECT_EQ(TrimLeadingSpaces("  a b "), "a b ");
  EXPECT_EQ(TrimShortStr("  a b  ", 255), "a b");
  // Blanks go before the cut: "  abcdef" with 3 gives "abc", while cutting first would leave only
  // "a".
  EXPECT_EQ(TrimShortStr("  abcdef", 3), "abc");
  EXPECT_EQ(DeleteSpaces(" 1 2  3 "), "123");
  EXPECT_EQ(StripEnclosingBrackets("[m/s]"), "m/s");
  EXPECT_EQ(StripEnclosingBrackets("kg"), "kg");
  // An opening bracket is removed even when no closing one follows.
  EXPECT_EQ(StripEnclosingBrackets("["), "");
  EXPECT_EQ(IntToShortStr(123456, 3), "123");
  EXPECT_EQ(IntToUStr(-42), "-42");
  Real parsed = 0;
  EXPECT_TRUE(TryParseNumber("2.5e1", parsed));
  EXPECT_EQ(parsed, 25.0L);
  EXPECT_FALSE(TryParseNumber("2.5x", parsed));
  // A failed TryParseNumber leaves the output alone, so the 25 of the earlier call is still there.
  EXPECT_EQ(parsed, 25.0L);
  // With the point as group mark only points are removed, and the comma stays in the text.
  G().ThousandSeparator = '.';
  EXPECT_EQ(StripThousandSep("1.234.567,5"), "1234567,5");
}

TEST_F(NumberTextTest, SmallNumberRoutines) {
  // The number needs more than 32 bits, so a narrowing on the way would change it.
  EXPECT_EQ(IntToExt(-12345678901LL), -12345678901.0L);
  // Zero counts as positive here and gives 1, not 0.
  EXPECT_EQ(SignOfReal(0.0L), 1);
  EXPECT_EQ(SignOfReal(-0.1L), -1);
  EXPECT_EQ(SignExt(3.0L), 1.0L);
  EXPECT_EQ(SignExt(-3.0L), -1.0L);
  struct PowCase {
    const char* name;
    Real x;
    std::int32_t n;
    Real expected;
  };
  // These powers can all be held exactly in binary, so they are compared without a tolerance.
  const PowCase cases[] = {
      {"positive power", 2.0L, 10, 1024.0L},
      {"negative power", 2.0L, -2, 0.25L},
      {"power zero", 7.0L, 0, 1.0L},
      {"fraction", 0.5L, 3, 0.125L},
      {"negative base", -3.0L, 3, -27.0L},
  };
  for (const PowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IntPow(c.x, c.n), c.expected);
  }
}

TEST_F(NumberTextTest, ValidateExtendedRejectsNaNs) {
  Real good = 5.0L;
  EXPECT_TRUE(ValidateExtended(good));
  EXPECT_EQ(good, 5.0L);
  Real quiet = std::numeric_limits<Real>::quiet_NaN();
  EXPECT_FALSE(ValidateExtended(quiet));
  // A rejected NaN is replaced by 0.999, an ordinary number. That also makes the check possible,
  // as a NaN compares unequal even to itself.
  EXPECT_EQ(quiet, 0.999L);
  Real signalling = std::numeric_limits<Real>::signaling_NaN();
  EXPECT_FALSE(ValidateExtended(signalling));
  EXPECT_EQ(signalling, 0.999L);
}

// A locale with a decimal comma must change neither the text nor the
// values.
TEST_F(NumberTextTest, CLocaleDoesNotChangeResults) {
  const char* saved = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the string that setlocale returns may be overwritten by the calls
  // below.
  const std::string restore = saved ? saved : "C";
  // Several spellings, since the names of installed locales differ between systems.
  const char* comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE",
                                 "fr_FR.UTF-8", "fr_FR.utf8"};
  bool switched = false;
  for (const char* name : comma_locales) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    // Being able to set the locale is not enough: the decimal point now in force decides whether
    // it serves the test.
    switched = std::localeconv()->decimal_point[0] == ',';
    if (switched) break;
  }
  if (!switched) {
    // A locale without a comma may have been set along the way, so the old one is put back before
    // the skip leaves the test.
    std::setlocale(LC_ALL, restore.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // Results are collected while the comma locale is active and checked only after the old one is
  // back, so the checks and later tests run under the usual locale.
  const std::string auto_text = FormatValue(Form(DecStyle::Auto, 0), 12.3456L);
  const std::string fixed_text =
      FormatValue(Form(DecStyle::FixedDecimal, 2), 1234.5L);
  const std::string float_text =
      FormatValue(Form(DecStyle::FloatDecimal, 3), 1234567.0L);
  std::int32_t error_pos = -1;
  const Real parsed = ParseNumberText("12.5", error_pos);
  std::setlocale(LC_ALL, restore.c_str());
  EXPECT_EQ(auto_text, "12.35");
  EXPECT_EQ(fixed_text, "1234.50");
  EXPECT_EQ(float_text, "1.235E+06");
  EXPECT_EQ(parsed, 12.5L);
  EXPECT_EQ(error_pos, 0);
}

}  // namespace
}  // namespace kyv
