// PlotSetupModelTest.cpp - the X-Y set-up's axis range proposal over small
// tables: the worked examples of the chooser (best-filling tick counts,
// negative data, a span tiny against its values, one value, no data,
// decades), alternative units, the chosen runs and Y columns, polar and
// overlaid axes, the columns a macro names, and that reading leaves the
// table windows alone.
#include "plots/dialogs/PlotSetupModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AxisScaleFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/dialogs/XYAxisScale.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Limits are sums of a few exact decimals: a few ulps of Real apart.
constexpr Real kLimitTol = 1e-15L;

class PlotSetupModelTest : public AxisScaleTest {
 protected:
  // A model on the first Lookup table proposing X from column 1.
  static PlotSetupModel LookupModel() {
    PlotSetupModel m(PlotFormState());
    m.TN = kLookupKind;
    m.TableID = 1;
    m.ChosenX = 1;
    m.SpinFirst = 1;
    m.SpinLast = 32766;
    return m;
  }
};

TEST_F(PlotSetupModelTest, ProposesLinearAndLogarithmicRanges) {
  struct Case {
    const char* name;
    AxisScaleTest::Column values;
    bool log;
    Real min, max;
    std::int32_t ticks;
    std::int32_t digits;
  };
  // Worked by hand through the rules: the step of the span, outward
  // rounding, the digits of a fifth of the rounded span, then the tick
  // trials of 4..8 positions.
  const Case cases[] = {
      // Five intervals of 2 fill 8.4 / 10 of the axis, the best of the
      // trials (15, 20, 10, 12 and 14 wide).
      {"0.3..8.7 best fill", {0.3L, 4.0L, 8.7L}, false, 0.0L, 10.0L, 5, 1},
      // Three intervals of 2 cover the data exactly (fill 1).
      // The digits come from the outward rounding, -8 to -1.
      {"negative only", {-8.0L, -5.0L, -2.0L}, false, -8.0L, -2.0L, 3, 1},
      // Relative span 4e-6: anchored at 0; 6 intervals of 200 is the best
      // fill of those that reach 1000.004 (5 of 200 falls short).
      // Its step is 0.005, so its digits are those of about 0.001.
      {"tiny span far from 0", {1000.000L, 1000.004L}, false, 0.0L, 1200.0L,
       6, 4},
      // A fifth of the rounded span: 0.2 -> 2 digits, 2 -> 1, 20 -> 0.
      {"digits of span 1", {0.0L, 1.0L}, false, 0.0L, 1.0L, 5, 2},
      {"digits of span 10", {0.0L, 10.0L}, false, 0.0L, 10.0L, 5, 1},
      {"digits of span 100", {0.0L, 100.0L}, false, 0.0L, 100.0L, 5, 0},
      {"log decades", {3.0L, 50.0L}, true, 1.0L, 100.0L, 5, 0},
      {"log down to the floor", {0.0L, 50.0L}, true, 1e-99L, 100.0L, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(kLookupKind, {c.values});
    PlotSetupModel m = LookupModel();
    m.XAxis.StyleBox = "F";
    m.XAxis.Log = c.log;
    m.MinMax(1);
    const Real tol = kLimitTol * std::fabs(c.max);
    EXPECT_NEAR(m.tMinV[1], c.min, c.log ? 1e-114L : tol);
    EXPECT_NEAR(m.tMaxV[1], c.max, tol);
    EXPECT_EQ(m.MajorTicksMacro, c.ticks);
    EXPECT_EQ(m.XAxis.DigitBox, std::to_string(c.digits));
    EXPECT_TRUE(m.XAxis.DigitBoxEnabled);
    EXPECT_NEAR(m.tIntervalV[1], (c.max - c.min) / c.ticks, tol);
  }
}

// The trial of 4 positions over -8..-2 is moved to end at 0; the chooser
// keeps the exact fit of 3 intervals instead.
TEST_F(PlotSetupModelTest, NegativeTrialEndsAtZero) {
  const TickTrial t = TryTickCount(5, -8.0L, -2.0L);
  EXPECT_FALSE(t.noScale);
  EXPECT_EQ(t.tMin, -8.0L);
  EXPECT_EQ(t.tMax, 0.0L);
  EXPECT_EQ(t.tInt, 2.0L);
}

TEST_F(PlotSetupModelTest, ValuesWithoutAScale) {
  struct Case {
    const char* name;
    AxisScaleTest::Column values;
    bool log;
    const char* min_text;  // nullptr: the value's own text
    Real min, max;
  };
  const Case cases[] = {
      {"one value", {2.5L, 2.5L, 2.5L}, false, nullptr, 2.5L, 2.5L},
      {"equal within 1e-6", {2.5L, 2.5000004L}, false, nullptr, 2.5L,
       2.5000004L},
      {"only empty cells", {kNoValue, kNoValue}, false, "No data.", kNoValue,
       -kNoValue},
      {"log without a positive value", {-3.0L, 0.0L}, true, "No data.",
       kNoValue, -kNoValue},
      // An INF cell leaves no step: the range found, 5 intervals.
      {"infinite cell", {5.0L, kInfinity}, false, nullptr, 5.0L, kInfinity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(kLookupKind, {c.values});
    PlotSetupModel m = LookupModel();
    m.XAxis.StyleBox = "E";
    m.XAxis.Log = c.log;
    m.MinMax(1);
    EXPECT_EQ(m.tMinV[1], c.min);
    EXPECT_EQ(m.tMaxV[1], c.max);
    if (c.min_text) {
      EXPECT_EQ(m.XAxis.MinV.Text, c.min_text);
      EXPECT_EQ(m.XAxis.MaxV.Text, "");
      EXPECT_EQ(m.XAxis.Interval.Text, "");
      continue;
    }
    EXPECT_EQ(m.MajorTicksMacro, 5);
    EXPECT_NE(m.XAxis.MinV.Text, "No data.");
  }
}

TEST_F(PlotSetupModelTest, OneValueProposesFourDigitsFloatDecimal) {
  AddTable(kLookupKind, {{7.25L, 7.25L}});
  PlotSetupModel m = LookupModel();
  AxisScale s;
  m.ScaleMinMax(1, -1, s);
  EXPECT_EQ(s.form.Style, DecStyle::FloatDecimal);
  EXPECT_EQ(s.Digits, 4);
  EXPECT_EQ(s.MajorTicks, 5);
  m.XAxis.StyleBox = "F";
  m.MinMax(1);
  EXPECT_EQ(m.tIntervalV[1], 0.0L);
  EXPECT_EQ(m.XAxis.DigitBox, "4");
}

// Two neighbouring values near 3e25: their step of 1e6 is below half
// their spacing, so no step changes a limit; the rounding must still end
// and the proposal still hold the data.
TEST_F(PlotSetupModelTest, HugeValuesWithASmallSpanEnd) {
  const Real hi = std::nextafter(3e25L, 4e25L);
  AddTable(kLookupKind, {{3e25L, hi}});
  PlotSetupModel m = LookupModel();
  m.MinMax(1);
  EXPECT_LE(m.tMinV[1], 3e25L);
  EXPECT_GE(m.tMaxV[1], hi);
}

// F = 1.8 C + 32 (NIST SP 811, B.8): a C column offered in F is scanned in
// F, in the Parametric table through its variable's units and elsewhere
// through the title's.
TEST_F(PlotSetupModelTest, AlternativeUnitsEntryScansConvertedValues) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::int32_t code;
    Real min, max;
  };
  const Case cases[] = {
      {"Parametric in F", kParametricKind, 80001, 32.0L, 212.0L},
      {"Lookup in F", kLookupKind, 80001, 32.0L, 212.0L},
      {"Lookup in C", kLookupKind, 1, 0.0L, 100.0L},
      {"string mark stripped first", kLookupKind, 90001, 0.0L, 100.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = AddTable(c.kind, {{0.0L, 37.0L, 100.0L}}, {"C"});
    t.Links[0]->AltUnits = " F ";
    t.Links[0]->ShowAltUnits = true;
    if (c.kind == kParametricKind) {
      G().MainBlock->Variable[0]->Units = "C";
      G().MainBlock->Variable[0]->AltUnits = "F";
    }
    PlotSetupModel m = LookupModel();
    m.TN = c.kind;
    m.ChosenX = c.code;
    AxisScale s;
    m.FindAxisDataRange(1, -1, s);
    EXPECT_NEAR(s.MinV, c.min, 1e-15L);
    EXPECT_NEAR(s.MaxV, c.max, 1e-15L);
    EXPECT_FALSE(HasErrorOrWarning());
  }
}

TEST_F(PlotSetupModelTest, YRangeCoversEverySelectedColumn) {
  AddTable(kLookupKind, {{0.0L, 1.0L}, {2.0L, 3.0L}, {6.0L, 8.0L}});
  PlotSetupModel m = LookupModel();
  m.ChosenY = {2, 3};
  AxisScale s;
  m.FindAxisDataRange(2, -1, s);
  EXPECT_EQ(s.MinV, 2.0L);
  EXPECT_EQ(s.MaxV, 8.0L);
  m.MinMax(2);
  EXPECT_EQ(m.tMinV[2], 2.0L);
  EXPECT_EQ(m.tMaxV[2], 8.0L);
  EXPECT_EQ(m.MajorTicksMacro, 3);
}

TEST_F(PlotSetupModelTest, RowsFollowFirstAndLastRun) {
  struct Case {
    const char* name;
    std::int32_t first, last;
    Real min, max;
  };
  const Case cases[] = {
      {"runs 2..4", 2, 4, 3.0L, 5.0L},
      {"first below 1 counts as 1", 0, 4, -9.0L, 5.0L},
      {"last beyond the table: every row", 2, 99, 3.0L, 40.0L},
      {"last below first: every row", 3, 2, 4.0L, 40.0L},
  };
  AddTable(kLookupKind, {{-9.0L, 3.0L, 4.0L, 5.0L, 40.0L}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotSetupModel m = LookupModel();
    m.SpinFirst = c.first;
    m.SpinLast = c.last;
    AxisScale s;
    m.FindAxisDataRange(1, -1, s);
    EXPECT_EQ(s.MinV, c.min);
    EXPECT_EQ(s.MaxV, c.max);
  }
}

TEST_F(PlotSetupModelTest, MissingColumnOrTableGivesNoData) {
  AddTable(kLookupKind, {{1.0L, 2.0L}});
  PlotSetupModel m = LookupModel();
  m.ChosenX = 5;
  m.MinMax(1);
  EXPECT_EQ(m.XAxis.MinV.Text, "No data.");
  m.TableID = 3;
  m.ChosenX = 1;
  m.MinMax(1);
  EXPECT_EQ(m.tMinV[1], kNoValue);
}

// Without a table kind the limits passed in are the range found.
TEST_F(PlotSetupModelTest, NoTableKeepsThePreviousLimits) {
  PlotSetupModel m = LookupModel();
  m.TN = -1;
  m.tMinV[1] = 0.3L;
  m.tMaxV[1] = 8.7L;
  m.MinMax(1);
  EXPECT_EQ(m.tMinV[1], 0.0L);
  EXPECT_EQ(m.tMaxV[1], 10.0L);
}

TEST_F(PlotSetupModelTest, PolarAxesShowFixedLimits) {
  AddTable(kLookupKind, {{1.0L, 4.0L}, {3.0L, 7.0L}});
  PlotSetupModel m = LookupModel();
  m.isPolarPlot = true;
  m.ChosenY = {2};
  m.MinMax(1);
  EXPECT_EQ(m.XAxis.MinV.Text, "0");
  EXPECT_EQ(m.XAxis.MaxV.Text, "360");
  m.XAxis.Log = true;  // "rad"
  m.MinMax(1);
  EXPECT_EQ(m.XAxis.MaxV.Text, "2p");
  m.MinMax(2);
  EXPECT_EQ(m.YAxis.MinV.Text, "0");
  EXPECT_EQ(m.tMinV[2], 0.0L);
  EXPECT_EQ(m.tMaxV[2], 7.0L);
}

TEST_F(PlotSetupModelTest, OverlayShowsTheExistingScale) {
  AddTable(kLookupKind, {{1.0L, 4.0L}});
  PlotSetupModel m = LookupModel();
  m.IsOverlay = true;
  m.XScales.ScaleMin[1] = 1.5L;
  m.XScales.ScaleMax[1] = 9.5L;
  m.XScales.ScaleInt[1] = 2.0L;
  m.XScales.ScaleForm[1] = {DecStyle::FixedDecimal, 1};
  m.XScales.LogLinear[1] = true;
  m.tMinV[1] = -3.0L;
  m.MinMax(1);
  EXPECT_EQ(m.XAxis.MinV.Text, "1.5");
  EXPECT_EQ(m.XAxis.MaxV.Text, "9.5");
  EXPECT_EQ(m.XAxis.Interval.Text, "2.0");
  EXPECT_FALSE(m.XAxis.MinV.Enabled);
  EXPECT_FALSE(m.XAxis.MaxV.Enabled);
  EXPECT_FALSE(m.XAxis.Interval.Enabled);
  EXPECT_FALSE(m.XAxis.StyleBoxEnabled);
  EXPECT_FALSE(m.XAxis.DigitBoxEnabled);
  EXPECT_TRUE(m.XAxis.Log);
  EXPECT_FALSE(m.XAxis.LogLinearEnabled);
  EXPECT_EQ(m.tMinV[1], -3.0L);  // nothing proposed
  // The right Y scale shows its own limits, Log or Linear of the left one.
  m.ChosenY = {1};
  m.HasY2Scale = true;
  m.YAxis.ScaleBoxIndex = 1;
  m.YScales.ScaleMin[2] = 10.0L;
  m.YScales.ScaleMax[2] = 500.0L;
  m.YScales.ScaleForm[2] = {DecStyle::FixedDecimal, 0};
  m.YScales.LogLinear[2] = true;
  m.MinMax(2);
  EXPECT_EQ(m.YAxis.MinV.Text, "10");
  EXPECT_EQ(m.YAxis.MaxV.Text, "500");
  EXPECT_FALSE(m.YAxis.Log);
  // A new upper scale is proposed from the data.
  m.XAxis.ScaleBoxIndex = 1;
  m.XAxis.Log = false;
  m.MinMax(1);
  EXPECT_EQ(m.tMinV[1], 1.0L);
}

TEST_F(PlotSetupModelTest, StyleBoxDecidesTheDigitsShown) {
  AddTable(kLookupKind, {{0.0L, 1.0L}});
  PlotSetupModel m = LookupModel();
  m.XAxis.DigitBox = "7";
  m.MinMax(1);
  EXPECT_FALSE(m.XAxis.DigitBoxEnabled);
  EXPECT_EQ(m.XAxis.DigitBox, "7");
  m.XAxis.StyleBox = "F";
  m.MinMax(1);
  EXPECT_TRUE(m.XAxis.DigitBoxEnabled);
  EXPECT_EQ(m.XAxis.MinV.Text, "0.00");
  EXPECT_EQ(m.XAxis.MaxV.Text, "1.00");
  EXPECT_EQ(m.XAxis.Interval.Text, "0.20");
}

TEST_F(PlotSetupModelTest, MacroNamesTheColumn) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::int32_t axis;
    std::int32_t entry;
    std::int32_t col;
  };
  const Case cases[] = {
      {"Parametric variable", kParametricKind, 1, 7, 1},
      {"Parametric none: X first", kParametricKind, 1, 5, 0},
      {"Parametric none: Y second", kParametricKind, 2, 5, 1},
      {"Lookup column number", kLookupKind, 2, 3, 2},
      {"Arrays column number", kArraysKind, 1, 1, 0},
      {"Integral variable", kIntegralKind, 1, 12, 1},
      {"Integral none: last column", kIntegralKind, 1, 99, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = AddTable(c.kind, {{1.0L}, {2.0L}, {3.0L}});
    for (std::size_t i = 0; i < t.Links.size(); ++i) {
      t.Links[i]->VarNo = 11 + static_cast<std::int32_t>(i);
    }
    G().ParametricColumnVars = {4, 7, 9};
    PlotSetupModel m = LookupModel();
    m.TN = c.kind;
    m.aPlotInfo.AxisVar[static_cast<std::size_t>(c.axis)] = c.entry;
    EXPECT_EQ(m.MacroColumn(c.axis), -1);  // no macro runs
    G().MacroRunning = MacroRunKind::FromFile;
    EXPECT_EQ(m.MacroColumn(c.axis), c.col);
  }
  SetUp();
  G().MacroRunning = MacroRunKind::InWindow;
  PlotSetupModel m = LookupModel();
  m.TN = kIntegralKind;
  EXPECT_EQ(m.MacroColumn(1), -1);  // no Integral table
}

TEST_F(PlotSetupModelTest, MacroColumnIsScannedInItsOwnUnits) {
  MultipleTableRec& t = AddTable(kLookupKind, {{1.0L}, {0.0L, 100.0L}},
                                 {"", "C"});
  t.Links[1]->AltUnits = "F";
  G().MacroRunning = MacroRunKind::FromFile;
  PlotSetupModel m = LookupModel();
  m.ChosenX = 80001;  // the list does not count while a macro runs
  m.aPlotInfo.AxisVar[1] = 2;
  m.MinMax(1);
  EXPECT_EQ(m.tMinV[1], 0.0L);
  EXPECT_EQ(m.tMaxV[1], 100.0L);
}

TEST_F(PlotSetupModelTest, ReadingLeavesTheTableWindowAlone) {
  AddTable(kParametricKind, {{1.0L, 2.0L}});
  MultipleTableRec& second =
      AddTable(kParametricKind, {{kNoValue, 0.5L, 9.0L}});
  TableFormRec& form = *TableForms()[kParametricKind];
  form.Selection = {2, 1, 2, 1};
  const std::vector<Real> before = second.Links[0]->Data;
  SetErrorNumber(-455);
  PlotSetupModel m(PlotFormState());
  m.TN = kParametricKind;
  m.TableID = 2;
  m.ChosenX = 1;
  m.ChosenY = {1};
  m.SpinLast = 3;
  m.MinMax(1);
  m.MinMax(2);
  EXPECT_EQ(m.tMaxV[1], 10.0L);  // read from the second table
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(form.Selection.Left, 2);
  EXPECT_EQ(form.Selection.Right, 2);
  EXPECT_EQ(second.Links[0]->Data, before);
  EXPECT_EQ(ErrorNumber(), -455);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
