// ColumnFormatTest.cpp - the table column format dialog's engine side: the
// statistics of a column, the example caption, the style and digit boxes,
// what shows for each table kind, and what OK returns.
#include "tables/ColumnFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "platform/SourceData.h"
#include "tables/TableForm.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// The certified digits of the reference data sets are met to 12 places;
// a one-pass sum of squares misses them by 1e-4 and more.
constexpr Real kCertifiedTolerance = 1e-12L;

// Adds a lookup window with one table of five rows and the columns A and B to what TableTest
// prepares. The tests either go through such tables or hand a column or a set of dialog fields
// straight to the functions, without any dialog on screen.
class ColumnFormatTest : public TableTest {
 protected:
  static constexpr std::int32_t kRows = 5;

  void SetUp() override {
    TableTest::SetUp();
    lookup_ = MakeWindow(kLookupKind, "Lookup 1");
    AddTable(kLookupKind, "Lookup 1", kRows, {"A", "B"});
  }

  // Fills column `col` of the lookup table; kNoValue leaves a cell empty.
  static void Fill(std::int32_t col, const std::vector<Real>& values) {
    // Tables and columns count from 1 here, Data from 0. Cells beyond the end of values keep what
    // an earlier call left there, so a test that fills the column repeatedly has to list all five
    // rows. More values than Data has elements would write past its end.
    TDataLink& link = Link(kLookupKind, 1, col);
    for (std::size_t i = 0; i < values.size(); ++i) link.Data[i] = values[i];
  }

  // Borrowed pointer to the window made in SetUp; tests use it to switch the display of
  // uncertainties.
  TableFormRec* lookup_ = nullptr;
};

// A column of `n` values built by the rule of a reference data set.
static TDataLink LinkOf(const std::vector<Real>& values) {
  TDataLink link;
  link.Data = values;
  link.Data.push_back(kNoValue);  // the sum element
  return link;
}

TEST_F(ColumnFormatTest, StatisticsTexts) {
  constexpr Real E = kNoValue;
  const DecForm fixed3{DecStyle::FixedDecimal, 3};
  struct Case {
    const char* name;
    std::vector<Real> values;
    DecForm form;
    ColumnStatisticsTexts expected;
  };
  // Empty cells do not count as zero: 1, 2 and 3 with two gaps average 6 / 3 = 2, not 6 / 5. The
  // deviation divides by n - 1, so it is the root of (1 + 0 + 1) / 2 = 1. With a single value the
  // deviation, minimum and maximum stay blank, and with none every text does.
  const Case cases[] = {
      {"three values and two empty cells", {1, E, 2, E, 3}, fixed3,
       {"6.000", "2.000", "1.000", "1.000", "3.000"}},
      {"one value: sum and average only", {E, 2.5L, E, E, E}, fixed3,
       {"2.500", "2.500", "", "", ""}},
      {"no value: nothing", {E, E, E, E, E}, fixed3, {}},
      {"time style shows three fixed decimals", {1, E, 2, E, 3},
       {DecStyle::TimeForm, 1}, {"6.000", "2.000", "1.000", "1.000", "3.000"}},
      // Mean 1.7, deviations -2.9 and 2.9: sqrt(16.82) = 4.101.
      {"the column's own digits", {-1.2L, 4.6L, E, E, E},
       {DecStyle::FixedDecimal, 1}, {"3.4", "1.7", "4.1", "-1.2", "4.6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case lists five values, so nothing from the case before remains in the column.
    Fill(1, c.values);
    const ColumnStatisticsTexts t = ColumnStatisticsTextsOf(kLookupKind, 1,
                                                            c.form);
    EXPECT_EQ(t.Sum, c.expected.Sum);
    EXPECT_EQ(t.Average, c.expected.Average);
    EXPECT_EQ(t.StdDev, c.expected.StdDev);
    EXPECT_EQ(t.Minimum, c.expected.Minimum);
    EXPECT_EQ(t.Maximum, c.expected.Maximum);
  }
}

TEST_F(ColumnFormatTest, NoStatisticsWithoutANumberColumn) {
  const DecForm fixed3{DecStyle::FixedDecimal, 3};
  Fill(1, {1, 2, 3});
  // The string column gets a number in every run, so that its blank texts can only come from its
  // being a string column and not from empty cells.
  for (std::int32_t row = 1; row <= kRuns; ++row)
    Link(kParametricKind, 1, 3).Data[static_cast<std::size_t>(row - 1)] = 1;
  struct Case {
    const char* name;
    std::int32_t tn;
    std::int32_t col;
  };
  // Each case fails for a different reason: the column type, a column number past A and B, a kind
  // whose window was not made, and a kind number of 0. None may raise an error or give a text.
  const Case cases[] = {
      {"string column", kParametricKind, 3},
      {"no such column", kLookupKind, 3},
      {"no window of the kind", kArraysKind, 1},
      {"no kind", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColumnStatisticsTexts t = ColumnStatisticsTextsOf(c.tn, c.col,
                                                            fixed3);
    EXPECT_EQ(t.Sum, "");
    EXPECT_EQ(t.Average, "");
    EXPECT_EQ(t.StdDev, "");
  }
}

TEST_F(ColumnFormatTest, SumShowsTheCombinedUncertainty) {
  const DecForm fixed3{DecStyle::FixedDecimal, 3};
  Fill(1, {1, 2, 3});
  TDataLink& link = Link(kLookupKind, 1, 1);
  // The uncertainty shows when the window has it switched on and the column has a position for it.
  // The empty uncertainty of the second row adds nothing to the root.
  link.UncertaintyPos = 0;
  link.UncertData.assign(link.Data.size(), kNoValue);
  link.UncertData[0] = 0.3L;
  link.UncertData[2] = 0.4L;  // root of 0.09 + 0.16
  lookup_->ShowUncertainty = true;
  // The text holds the plus-minus sign as the single byte B1. The space after it also ends the hex
  // escape; a digit standing there directly would be read as part of it.
  EXPECT_EQ(ColumnStatisticsTextsOf(kLookupKind, 1, fixed3).Sum,
            "6.000 \xB1 0.500");

  lookup_->ShowUncertainty = false;
  EXPECT_EQ(ColumnStatisticsTextsOf(kLookupKind, 1, fixed3).Sum, "6.000");
  // Switched on again, so that the missing position alone must remove the uncertainty in the last
  // check.
  lookup_->ShowUncertainty = true;
  link.UncertaintyPos = kNoUncertaintyPos;
  EXPECT_EQ(ColumnStatisticsTextsOf(kLookupKind, 1, fixed3).Sum, "6.000");
}

// NIST StRD univariate summary statistics, data sets NumAcc3 and NumAcc4:
// 1001 values, the first x0 + 0.2, then x0 + 0.1 and x0 + 0.3 alternating;
// certified mean x0 + 0.2, sample standard deviation 0.1. The third case
// is three values near 1e10 one apart (mean 1e10 + 2, deviation 1).
TEST_F(ColumnFormatTest, StandardDeviationKeepsItsDigitsFarFromZero) {
  struct Case {
    const char* name;
    std::vector<Real> values;
    Real mean;
    Real std_dev;
  };
  // Builds one value at the mean, then 500 pairs lying 0.1 below and 0.1 above it. The squared
  // deviations add up to 1000 * 0.01 = 10, and 10 / (1001 - 1) = 0.01 has the root 0.1, whatever
  // x0 is. A larger x0 only leaves fewer digits for the differences.
  const auto numacc = [](Real x0) {
    std::vector<Real> v{x0 + 0.2L};
    for (int i = 0; i < 1000; ++i) v.push_back(x0 + (i % 2 == 0 ? 0.1L : 0.3L));
    return v;
  };
  const Case cases[] = {
      {"NumAcc3", numacc(1000000.0L), 1000000.2L, 0.1L},
      {"NumAcc4", numacc(10000000.0L), 10000000.2L, 0.1L},
      {"near 1e10", {1e10L + 1, 1e10L + 2, 1e10L + 3}, 1e10L + 2, 1.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataLink link = LinkOf(c.values);
    // Counts the values alone. Data is one longer because of the element LinkOf appends, which
    // must not enter the statistics.
    const auto n = static_cast<std::int32_t>(c.values.size());
    const ColumnStatistics s = ColumnStatisticsOf(link, n, false);
    EXPECT_EQ(s.Count, n);
    // The tolerance is scaled by the expected value, which makes it relative: for a deviation of
    // 0.1 it allows an error of 1e-13.
    EXPECT_NEAR(s.Average, c.mean, c.mean * kCertifiedTolerance);
    EXPECT_NEAR(s.StdDev, c.std_dev, c.std_dev * kCertifiedTolerance);
  }
}

TEST_F(ColumnFormatTest, ExampleCaption) {
  struct Case {
    const char* name;
    DecForm form;
    Real v;
    const char* expected;
  };
  // Without a value the caption shows a fixed number in the chosen format, so the user still sees
  // its effect. The string style has no number to show, and the caption drops the colon too, even
  // though a value is given.
  const Case cases[] = {
      {"no value shows the stand-in", {DecStyle::FixedDecimal, 2}, kNoValue,
       "Format: 987.65"},
      {"the first cell's value", {DecStyle::FixedDecimal, 3}, 1.5L,
       "Format: 1.500"},
      {"string style", {DecStyle::StrVar, 0}, 1.5L, "Format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColumnExampleCaption(c.form, c.v), c.expected);
  }
}

TEST_F(ColumnFormatTest, StyleAndDigitBoxes) {
  struct Case {
    DecStyle style;
    bool digits;
  };
  // Automatic format and strings are the two styles without a digit box.
  const Case cases[] = {
      {DecStyle::Auto, false},        {DecStyle::SigFigs, true},
      {DecStyle::FixedDecimal, true}, {DecStyle::FloatDecimal, true},
      {DecStyle::EngDecimal, true},   {DecStyle::TimeForm, true},
      {DecStyle::StrVar, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_EQ(StyleUsesDigits(c.style), c.digits);
  }

  DecForm form{DecStyle::FixedDecimal, 4};
  // The result tells whether the digit box is to be shown for the style now in the form. A change
  // to the time style also resets the digits, here from 4 to 1, since the time style uses them to
  // choose between two items.
  EXPECT_TRUE(ChooseColumnStyle(form, DecStyle::TimeForm, kParametricKind));
  EXPECT_EQ(form, (DecForm{DecStyle::TimeForm, 1}));
  EXPECT_EQ(ColumnDigitItems(form.Style),
            (std::vector<std::string>{"M", "S"}));
  // 7 is beyond the two time items. Asking for the index limits it to the last item and also
  // writes the corrected digits, 2, back into the form.
  form.Digits = 7;
  EXPECT_EQ(ColumnDigitIndex(form), 1);
  EXPECT_EQ(form.Digits, 2);
  // Time items are one off from their digits, item 0 meaning 1, whereas for significant figures
  // item 4 means 4. The index must therefore go through this function rather than be used as the
  // digits.
  EXPECT_EQ(ColumnDigitsOfItem(DecStyle::TimeForm, 0), 1);
  EXPECT_EQ(ColumnDigitItems(DecStyle::SigFigs).size(), 10u);
  EXPECT_EQ(ColumnDigitsOfItem(DecStyle::SigFigs, 4), 4);

  EXPECT_FALSE(ChooseColumnStyle(form, DecStyle::Auto, kParametricKind));
  EXPECT_EQ(form.Style, DecStyle::Auto);
  // "String" changes only a lookup column.
  form = {DecStyle::FixedDecimal, 4};
  // The refused choice leaves the form as it was. The result is still true, because the style that
  // stays, fixed decimals, uses digits.
  EXPECT_TRUE(ChooseColumnStyle(form, DecStyle::StrVar, kArraysKind));
  EXPECT_EQ(form, (DecForm{DecStyle::FixedDecimal, 4}));
  EXPECT_FALSE(ChooseColumnStyle(form, DecStyle::StrVar, kLookupKind));
  EXPECT_EQ(form.Style, DecStyle::StrVar);
  EXPECT_TRUE(StyleBoxEnabled(kLookupKind, DecStyle::StrVar));
  EXPECT_FALSE(StyleBoxEnabled(kParametricKind, DecStyle::StrVar));
}

TEST_F(ColumnFormatTest, WhatEachTableKindShows) {
  struct Case {
    std::int32_t tn;
    DecStyle style;
    const char* caption;
    bool title, del, string;
  };
  // The title can be edited for lookup tables alone, and deleting is offered for parametric and
  // lookup columns. The string style is on offer for a lookup column of any style, but for
  // parametric and arrays columns only if they already have it; an integral column does not get it
  // even then.
  const Case cases[] = {
      {kParametricKind, DecStyle::FixedDecimal,
       "Format Parametric Table Column 3", false, true, false},
      {kParametricKind, DecStyle::StrVar, "Format Parametric Table Column 3",
       false, true, true},
      {kLookupKind, DecStyle::FixedDecimal, "Format Lookup Table Column 3",
       true, true, true},
      {kArraysKind, DecStyle::StrVar, "Format Arrays Table Column 3", false,
       false, true},
      {kArraysKind, DecStyle::Auto, "Format Arrays Table Column 3", false,
       false, false},
      {kIntegralKind, DecStyle::StrVar, "Format Integral Table Column 3",
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ColumnFormatFields f;
    f.TN = c.tn;
    f.ColNo = 3;
    f.SelRect = {3, 1, 3, 1};
    f.Form = {c.style, 2};
    EXPECT_EQ(ColumnFormatCaption(f), c.caption);
    const ColumnFormatLayout l = ColumnFormatLayoutOf(f);
    EXPECT_EQ(l.TitleEditable, c.title);
    EXPECT_EQ(l.DeleteShown, c.del);
    EXPECT_EQ(l.OffersString, c.string);
    EXPECT_TRUE(l.HeaderAndPosition);
  }

  ColumnFormatFields f;
  f.TN = kParametricKind;
  f.ColNo = 2;
  // The first and third numbers are the first and last selected column, as the caption "2 to 3"
  // shows. Header and position belong to a single column, so they disappear for a wider selection.
  f.SelRect = {2, 1, 3, 4};
  EXPECT_EQ(ColumnFormatCaption(f), "Format Columns 2 to 3");
  const ColumnFormatLayout many = ColumnFormatLayoutOf(f);
  EXPECT_FALSE(many.HeaderAndPosition);
  EXPECT_FALSE(many.DeleteShown);
  // The highest position is the number of columns in the table, not in the selection.
  EXPECT_EQ(many.MaxPosition, kColumns);
}

TEST_F(ColumnFormatTest, AlternateUnitsHideInComplexModeAndWithUncertainties) {
  ColumnFormatFields f;
  f.TN = kParametricKind;
  f.ColNo = 1;
  // First the normal state, so that each false below is due to the one flag just set.
  EXPECT_TRUE(ColumnFormatLayoutOf(f).AltUnitsShown);
  ASSERT_NE(G().MainBlock, nullptr);
  G().MainBlock->doComplex = true;
  EXPECT_FALSE(ColumnFormatLayoutOf(f).AltUnitsShown);
  // Taken back before the uncertainty is switched on, otherwise complex mode alone would keep the
  // units hidden.
  G().MainBlock->doComplex = false;
  parametric_->ShowUncertainty = true;
  EXPECT_FALSE(ColumnFormatLayoutOf(f).AltUnitsShown);
}

// Adds the units table, which the OK step needs to decide whether alternate units convert to the
// column's own.
class ColumnFormatOkTest : public ColumnFormatTest {
 protected:
  void SetUp() override {
    ColumnFormatTest::SetUp();
    LoadUnitsFile(SourceDataFolder());
    // A fatal failure in SetUp keeps the test body from running, so a units file that does not
    // load is reported here and not as refused units.
    ASSERT_EQ(G().ErrorNo, 0);
  }

  // The fields as the dialog would open with them. Title, width, position and format differ from
  // what the tests choose, which makes a changed or an untouched field recognisable.
  static ColumnFormatFields Opened(std::int32_t tn) {
    ColumnFormatFields f;
    f.TN = tn;
    f.ColNo = 1;
    f.ColWidth = 80;
    f.TitleStr = "Old";
    f.UnitStr = "m";
    f.Form = {DecStyle::FixedDecimal, 2};
    return f;
  }
};

TEST_F(ColumnFormatOkTest, ReturnsTheChoices) {
  struct Case {
    const char* name;
    std::int32_t tn;
    const char* alt;
    bool show_alt;
    std::int32_t width;
    std::int32_t expected_width;
    bool expected_show;
  };
  // The limit for widening lies between 91 and 92: a column of 91 grows to 130, one of 92 stays.
  // Widening happens only if alternate units are given and shown. The blanks around "ft" are cut
  // off, and an empty unit overrides the ticked box.
  const Case cases[] = {
      {"narrow column widened for alternate units", kLookupKind, " ft ", true,
       80, 130, true},
      {"91 is still narrow", kParametricKind, "ft", true, 91, 130, true},
      {"wide column kept", kParametricKind, "ft", true, 92, 92, true},
      {"alternate units not shown", kParametricKind, "ft", false, 80, 80,
       false},
      {"no alternate units: box ignored", kParametricKind, "", true, 80, 80,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnFormatFields f = Opened(c.tn);
    // Set to true in every case, so the false expected at the end must come from this call.
    G().DocumentSaved = true;
    ColumnFormatChoices ch;
    ch.Title = "  Speed ";
    ch.Units = "m";
    ch.AltUnits = c.alt;
    ch.ShowAltUnits = c.show_alt;
    ch.Form = {DecStyle::SigFigs, 4};
    ch.Position = 3;
    ch.Width = c.width;
    ch.BackColorIndex = 6;
    ASSERT_EQ(ApplyColumnFormat(f, ch), ColumnFormatOutcome::Applied);
    EXPECT_EQ(f.ColWidth, c.expected_width);
    EXPECT_EQ(f.ShowAltUnits, c.expected_show);
    // An empty string has the terminating zero as its first character. The units are stored even
    // when their box is not ticked, as in the fourth case; only ShowAltUnits stays false.
    EXPECT_EQ(f.AltUnitStr, *c.alt == 0 ? "" : "ft");
    EXPECT_EQ(f.ColNo, 3);
    EXPECT_EQ(f.BackColorIndex, 6);
    EXPECT_EQ(f.Form, (DecForm{DecStyle::SigFigs, 4}));
    // Other tables keep their title, since it can be edited for lookup columns alone.
    EXPECT_EQ(f.TitleStr, c.tn == kLookupKind ? "Speed" : "Old");
    EXPECT_FALSE(G().DocumentSaved);
  }
}

TEST_F(ColumnFormatOkTest, RefusesAlternateUnitsThatDoNotConvert) {
  ColumnFormatFields f = Opened(kParametricKind);
  // A full copy of the fields, because a refusal must leave them as they were, including the
  // choices that are valid by themselves.
  const ColumnFormatFields before = f;
  ColumnFormatChoices ch;
  ch.Units = "m";
  // Metres measure length and seconds time, so no conversion exists between them.
  ch.AltUnits = "s";
  ch.ShowAltUnits = true;
  ch.Form = {DecStyle::SigFigs, 4};
  ch.Position = 2;
  ch.Width = 60;
  G().DocumentSaved = true;
  // The counter is compared with its earlier value, so beeps from the setup do not matter.
  const int beeps = services().beeps;
  EXPECT_EQ(ApplyColumnFormat(f, ch), ColumnFormatOutcome::UnitsRefused);
  EXPECT_EQ(services().beeps, beeps + 1);
  // The refusal is reported by the outcome and a beep; the failed conversion must not leave an
  // error behind for the next calculation. Nothing was changed, so the document also still counts
  // as saved.
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().DocumentSaved);
  EXPECT_EQ(f.AltUnitStr, before.AltUnitStr);
  EXPECT_EQ(f.Form, before.Form);
  EXPECT_EQ(f.ColNo, before.ColNo);
  EXPECT_EQ(f.ColWidth, before.ColWidth);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
