// XYZAxisScaleTest.cpp - the X-Y-Z set-up's axis range chooser over small
// tables: the worked examples (an unrounded Z range, tick counts by
// divisors, trimmed end intervals), one value, decades, the data a column,
// a 2-D block or a whole table gives, and the cases that keep the limits.
#include "plots/dialogs/XYZAxisScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "AxisScaleFixture.h"
#include "core/model/TableRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Limits are sums of a few exact decimals: a few ulps of Real apart.
constexpr Real kLimitTol = 1e-15L;

class XYZAxisScaleTest : public AxisScaleTest {
 protected:
  static XYZRangeSource ColumnSource(std::int32_t col) {
    XYZRangeSource src;
    src.TN = kLookupKind;
    src.TableID = 1;
    src.Col = col;
    return src;
  }
};

TEST_F(XYZAxisScaleTest, ProposesTheWorkedExamples) {
  struct Case {
    const char* name;
    std::int32_t axis;
    AxisScaleTest::Column values;
    bool log;
    Real min, max;
    std::int32_t ticks;
    std::int32_t digits;
    Real interval;
  };
  // Worked by hand: step, outward rounding, divisors of the rounded range
  // in steps scaled into [10, 100), then the end intervals of ten.
  const Case cases[] = {
      // Z keeps its data range; the interval proposes ten levels.
      {"Z unrounded", kZAxis, {0.13L, 4.0L, 7.9L}, false, 0.13L, 7.9L, 5, 1,
       0.777L},
      // 0 to 8 in 80 tenths: 8 divides.
      {"X 0..7.3", 1, {0.0L, 7.3L}, false, 0.0L, 8.0L, 8, 1, 1.0L},
      // Ten intervals are tested and none is empty: back to 5.
      {"X 0.05..0.95", 1, {0.05L, 0.95L}, false, 0.0L, 1.0L, 5, 2, 0.2L},
      // The top one of ten (0.9 to 1) is empty and goes.
      {"Y 0.05..0.85", 2, {0.05L, 0.85L}, false, 0.0L, 0.9L, 9, 2, 0.1L},
      {"equal X", 1, {4.5L, 4.5L}, false, 4.5L, 4.5L, 5, 4, 0.0L},
      {"equal Z", kZAxis, {4.5L, 4.5L}, false, 4.5L, 4.5L, 5, 4, 0.0L},
      {"log X", 1, {3.0L, 50.0L}, true, 1.0L, 100.0L, 5, 0, 99.0L / 5},
      {"colour axis never logarithmic", kColourAxis, {3.0L, 50.0L}, true,
       3.0L, 50.0L, 5, 0, 4.7L},
      // Regression: a relative test (0.999999 dataMax) dropped the top
      // interval 100000.9..100001 and left the maximum outside the axis.
      {"top interval holding the maximum stays", 1, {100000.0L, 100001.0L},
       false, 100000.0L, 100001.0L, 5, 2, 0.2L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(kLookupKind, {c.values});
    AxisScale s;
    s.MajorTicks = -1;
    ContourScaleMinMax(c.axis, ColumnSource(0), c.log, s);
    const Real tol = kLimitTol * std::fabs(c.max);
    EXPECT_NEAR(s.MinV, c.min, tol);
    EXPECT_NEAR(s.MaxV, c.max, tol);
    EXPECT_EQ(s.MajorTicks, c.ticks);
    EXPECT_EQ(s.Digits, c.digits);
    EXPECT_NEAR(ContourProposedInterval(c.axis, s), c.interval, tol);
  }
}

TEST_F(XYZAxisScaleTest, OneValueKeepsTheChosenStyle) {
  AddTable(kLookupKind, {{5e-9L, 5e-9L}, {2.0L, 2.0L}});
  AxisScale s;
  ContourScaleMinMax(1, ColumnSource(0), false, s);
  EXPECT_EQ(s.form.Style, DecStyle::FloatDecimal);  // ChooseDecForm's
  s = AxisScale{};
  ContourScaleMinMax(1, ColumnSource(1), false, s);
  EXPECT_EQ(s.form.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(s.Digits, 4);
}

TEST_F(XYZAxisScaleTest, LogarithmicAxisWithoutAPositiveMinimum) {
  struct Case {
    const char* name;
    AxisScaleTest::Column values;
    Real min, max;
  };
  const Case cases[] = {
      {"minimum 0: down to the floor", {0.0L, 50.0L}, 1e-99L, 100.0L},
      {"nothing above 0: no data", {-5.0L, 0.0L}, kNoValue, -kNoValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(kLookupKind, {c.values});
    AxisScale s;
    ContourScaleMinMax(2, ColumnSource(0), true, s);
    EXPECT_EQ(s.MaxV, c.max);
    if (c.min == kNoValue) {
      EXPECT_EQ(s.MinV, kNoValue);
      continue;
    }
    EXPECT_NEAR(s.MinV, c.min, c.min * 1e-15L);
  }
}

TEST_F(XYZAxisScaleTest, FindsTheRangeOfColumnBlockOrTable) {
  // Rows 1..4 of four columns; the extremes lie outside rows 2..3 and
  // columns 2..3.
  AddTable(kLookupKind, {{-50.0L, 1.0L, 2.0L, 90.0L},
                         {-40.0L, 3.0L, 4.0L, 80.0L},
                         {-30.0L, 5.0L, kNoValue, 70.0L},
                         {-20.0L, 7.0L, 8.0L, 60.0L}});
  struct Case {
    const char* name;
    std::int32_t col;
    std::int32_t first_row, last_row, first_col, last_col;
    Real min, max;
  };
  const Case cases[] = {
      {"column 2", 1, 1, 1, 1, 1, -40.0L, 80.0L},
      {"missing column", 7, 1, 1, 1, 1, kNoValue, -kNoValue},
      {"block rows 2..3, columns 2..3", kTwoDBlockColumn, 2, 3, 2, 3, 3.0L,
       5.0L},
      {"block beyond the table", kTwoDBlockColumn, 3, 9, 3, 9, 8.0L, 70.0L},
      {"first column not below the last", kTwoDBlockColumn, 2, 3, 3, 3, 1.0L,
       5.0L},
      {"first row not below the last", kTwoDBlockColumn, 3, 3, 2, 3, -40.0L,
       5.0L},
      {"no column chosen: every column", -1, 0, 0, 0, 0, -50.0L, 90.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XYZRangeSource src = ColumnSource(c.col);
    src.FirstRow2D = c.first_row;
    src.LastRow2D = c.last_row;
    src.FirstCol2D = c.first_col;
    src.LastCol2D = c.last_col;
    AxisScale s;
    FindXYZAxisRange(src, s);
    EXPECT_EQ(s.MinV, c.min);
    EXPECT_EQ(s.MaxV, c.max);
  }
}

TEST_F(XYZAxisScaleTest, FormatOfTheRangeFound) {
  MultipleTableRec& t = AddTable(kLookupKind, {{1.0L, 250.0L}, {2.0L, 3.0L}});
  t.Links[0]->LForm = {DecStyle::EngDecimal, 2};
  t.Links[1]->LForm = {DecStyle::Auto, 5};
  AxisScale s;
  FindXYZAxisRange(ColumnSource(0), s);
  EXPECT_EQ(s.form.Style, DecStyle::EngDecimal);
  EXPECT_EQ(s.form.Digits, 2);
  FindXYZAxisRange(ColumnSource(1), s);
  EXPECT_EQ(s.form.Style, DecStyle::FixedDecimal);  // Auto chosen for 3
  FindXYZAxisRange(ColumnSource(6), s);
  EXPECT_EQ(s.form.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(s.form.Digits, 3);
}

TEST_F(XYZAxisScaleTest, LimitsPassedInStay) {
  AddTable(kLookupKind, {{1.0L, 2.0L}});
  struct Case {
    const char* name;
    std::int32_t tn;
    bool y2;
    bool keep;
  };
  const Case cases[] = {
      {"no table", 0, false, false},
      {"right Y scale", kLookupKind, true, false},
      {"update while activating", kLookupKind, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XYZRangeSource src = ColumnSource(0);
    src.TN = c.tn;
    src.HasY2Scale = c.y2;
    src.KeepLimits = c.keep;
    AxisScale s;
    s.MinV = -7.0L;
    s.MaxV = 33.0L;
    FindXYZAxisRange(src, s);
    EXPECT_EQ(s.MinV, -7.0L);
    EXPECT_EQ(s.MaxV, 33.0L);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
