// HotWireTest.cpp - plots that follow their tables: lines re-read or
// rebuilt from a Parametric table built here, automatically scaled axes
// (flat, signed, logarithmic and shared data; a seeded sweep of ranges),
// row numbers and alternative units as values, point labels and integral
// texts, nothing while a document is read; and the column values shown in
// alternative units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "ParametricTableFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/edit/HotWire.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kRows = 10;
constexpr std::int32_t kX = 1;  // main-block variables and their columns
constexpr std::int32_t kY = 2;
// Unit conversions and integrals in Real: well inside 1e-12 relative.
constexpr Real kTolerance = 1e-12L;

class HotWireTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    AddVariable("X");
    AddVariable("Y");
    VariableAt(*G().MainBlock, kX)->Units = "K";
    VariableAt(*G().MainBlock, kX)->AltUnits = "C";
    MakeParametricTestTable(kRows, 2);
    plot_ = AppendNewPlot(PlotFormState());
    ASSERT_NE(plot_, nullptr);
    plot_->H0 = 100;
    plot_->HMax = 500;
    plot_->VMax = 100;
    plot_->V0 = 400;
  }

  static MultipleTableRec& Table() {
    return *G().TableLists[kParametricKind][0];
  }
  static Real& Cell(std::int32_t column, std::int32_t row) {
    return Table().Links[static_cast<std::size_t>(column - 1)]
        ->Data[static_cast<std::size_t>(row - 1)];
  }
  // Rows `first`..`last` of X and Y hold x = 10 r, y = r^2.
  static void FillRows(std::int32_t first, std::int32_t last) {
    for (std::int32_t r = first; r <= last; ++r) {
      Cell(kX, r) = 10.0L * r;
      Cell(kY, r) = static_cast<Real>(r) * r;
    }
  }

  // A line of Y over X from the table, holding `points` stale values.
  PlotInfoRec& AddLine(std::int32_t points, std::int32_t first,
                       std::int32_t last) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kParametricKind;
    line->MTRDataPtr = PlotTableRef{kParametricKind, 1};
    line->AxisVar = {0, kX, kY};
    line->PlotNo = static_cast<std::int32_t>(plot_->PlotInfoList.size()) + 1;
    line->XScale = 1;
    line->YScale = 1;
    line->FirstRun = first;
    line->LastRun = last;
    line->NPts = points;
    line->HotWire = true;
    line->Style = {0, 3, 3};
    line->MinV = {0, -1.0L, -1.0L};
    line->MaxV = {0, 1.0L, 1.0L};
    line->XYData[1].assign(static_cast<std::size_t>(points), -7.0L);
    line->XYData[2].assign(static_cast<std::size_t>(points), -7.0L);
    plot_->PlotInfoList.push_back(std::move(line));
    return *plot_->PlotInfoList.back();
  }

  HotWireResult Check(bool force = false) {
    HotWireCall call;
    call.ForceRedraw = force;
    return CheckHotWire(*plot_, call);
  }

  MultiplePlotRec* plot_ = nullptr;
};

std::vector<Real> Expected(std::int32_t first, std::int32_t last, bool x) {
  std::vector<Real> v;
  for (std::int32_t r = first; r <= last; ++r)
    v.push_back(x ? 10.0L * r : static_cast<Real>(r) * r);
  return v;
}

// The refresh of one hot-wired line by its row range and the rows filled.
TEST_F(HotWireTest, RefreshFollowsTheTableRows) {
  struct Case {
    const char* name;
    bool all_rows;
    std::int32_t points, first, last;  // the line before
    std::int32_t filled;               // rows 1..filled hold values
    std::int32_t want_points, want_last;
    bool refreshed;  // the values are the table's rows 1..want_points
  };
  const Case cases[] = {
      {"rows 6-10 filled later: rebuilt", true, 5, 1, 5, 10, 10, 10, true},
      {"without all rows: 5 points stay 5", false, 5, 1, 10, 10, 5, 10, true},
      {"rebuild under two rows keeps the line", true, 5, 1, 5, 1, 5, 5, false},
      {"last run beyond the rows: untouched", false, 5, 1, 12, 10, 5, 12,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FillRows(1, c.filled);
    plot_->PlotWInfo.AutoAxisScaling[kSideBottom] = true;
    PlotInfoRec& line = AddLine(c.points, c.first, c.last);
    line.PlotAllRowsinTable = c.all_rows;
    const HotWireResult r = Check();
    EXPECT_EQ(line.NPts, c.want_points);
    EXPECT_EQ(line.LastRun, c.want_last);
    EXPECT_EQ(r.Repaint, c.refreshed);
    if (c.refreshed) {
      EXPECT_EQ(line.XYData[1], Expected(1, c.want_points, true));
      EXPECT_EQ(line.XYData[2], Expected(1, c.want_points, false));
    } else {
      EXPECT_EQ(line.XYData[1],
                std::vector<Real>(static_cast<std::size_t>(c.points), -7.0L));
      // Not counted for scaling either.
      EXPECT_EQ(line.MinV[1], -1.0L);
      EXPECT_EQ(line.MaxV[1], 1.0L);
    }
  }
}

// A table solved again is emptied of its results first and filled run by
// run: its hot line shows the runs filled so far and ends with them all.
TEST_F(HotWireTest, LineFollowsATableFilledAgainRunByRun) {
  FillRows(1, kRows);
  PlotInfoRec& line = AddLine(kRows, 1, kRows);
  ASSERT_TRUE(Check().Repaint);
  for (std::int32_t r = 1; r <= kRows; ++r) Cell(kY, r) = kNoValue;
  for (std::int32_t filled = 1; filled <= kRows; ++filled) {
    SCOPED_TRACE(filled);
    Cell(kY, filled) = static_cast<Real>(filled) * filled;
    (void)Check();
    EXPECT_EQ(line.NPts, filled == 1 ? kRows : filled);  // one point: kept
  }
  EXPECT_EQ(line.XYData[1], Expected(1, kRows, true));
  EXPECT_EQ(line.XYData[2], Expected(1, kRows, false));
}

// A rebuild that gives a line more points than its uncertainties held
// grows them: from the table's uncertainties where the line shows them.
TEST_F(HotWireTest, RebuildGrowsUncertainties) {
  FillRows(1, kRows);
  TDataLink& y = *Table().Links[kY - 1];
  y.UncertData.assign(kRows + 1, 0.5L);
  y.UncertaintyPos = 0;
  VariableAt(*G().MainBlock, kY)->UncertaintyPos = 0;
  VariableAt(*G().MainBlock, kY)->Uncertainty = 0.5L;
  TableForms()[kParametricKind]->ShowUncertainty = true;
  PlotInfoRec& line = AddLine(5, 1, 5);
  line.PlotAllRowsinTable = true;
  line.DoUncertainty[2] = true;
  line.Uncertainty[2].assign(5, 0.25L);
  line.DoUncertainty[1] = true;
  line.ErrorBarButtonNo[1] = 1;  // a constant error bar
  line.Uncertainty[1].assign(5, 2.0L);
  (void)Check();
  ASSERT_EQ(line.NPts, kRows);
  std::vector<Real> want_y(5, 0.25L);
  want_y.resize(kRows, 0.5L);
  EXPECT_EQ(line.Uncertainty[2], want_y);
  std::vector<Real> want_x(5, 2.0L);
  want_x.resize(kRows, 0.0L);
  EXPECT_EQ(line.Uncertainty[1], want_x);
}

// Values of a row: its number where the axis shows row numbers, the
// column's alternative units where asked (300 K is 26.85 C).
TEST_F(HotWireTest, RowNumbersAndAlternativeUnitsAsValues) {
  Cell(kX, 1) = 300.0L;
  Cell(kY, 1) = 1.0L;
  Cell(kX, 2) = 350.0L;
  Cell(kY, 2) = 2.0L;
  PlotInfoRec& alt = AddLine(2, 1, 2);
  alt.doAltUnits[1] = true;
  PlotInfoRec& rows = AddLine(2, 1, 2);
  rows.Style[1] = 4;
  (void)Check();
  ASSERT_EQ(alt.XYData[1].size(), 2u);
  EXPECT_NEAR(alt.XYData[1][0], 26.85L, kTolerance);
  EXPECT_NEAR(alt.XYData[1][1], 76.85L, kTolerance);
  EXPECT_EQ(rows.XYData[1], (std::vector<Real>{1.0L, 2.0L}));
  EXPECT_EQ(rows.XYData[2], (std::vector<Real>{1.0L, 2.0L}));
}

// Automatic scaling of the bottom axis over data built for each case.
TEST_F(HotWireTest, AutomaticScalingEnclosesTheData) {
  struct Case {
    const char* name;
    std::vector<Real> x;
    bool log;
    Real min_low, min_high;  // where the lower limit must lie
    Real max_low, max_high;
    std::int32_t ticks;  // 0: any
  };
  const Case cases[] = {
      {"all 5 widened to 4.5 .. 5.5 first", {5, 5, 5}, false, 4.0L, 4.5L,
       5.5L, 6.0L, 0},
      {"all 0 widened to -0.1 .. 0.1 first", {0, 0, 0}, false, -0.2L, -0.1L,
       0.1L, 0.2L, 0},
      {"all -5 widened to -5.5 .. -4.5 first", {-5, -5, -5}, false, -6.0L,
       -5.5L, -4.5L, -4.0L, 0},
      {"log 0.3 .. 70 in decades", {0.3L, 2, 70}, true, 0.1L, 0.1L, 100.0L,
       100.0L, 5},
      {"log over the positive data only", {-3, 0, 0.3L, 70}, true, 0.1L, 0.1L,
       100.0L, 100.0L, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plot_->PlotWInfo.AutoAxisScaling[kSideBottom] = true;
    const auto n = static_cast<std::int32_t>(c.x.size());
    for (std::int32_t r = 1; r <= n; ++r) {
      Cell(kX, r) = c.x[static_cast<std::size_t>(r - 1)];
      Cell(kY, r) = r;
    }
    PlotInfoRec& line = AddLine(n, 1, n);
    line.LogLinear[1] = c.log ? 1 : 0;
    const HotWireResult r = Check();
    EXPECT_TRUE(r.Rescaled);
    EXPECT_GE(line.MinV[1], c.min_low);
    EXPECT_LE(line.MinV[1], c.min_high);
    EXPECT_GE(line.MaxV[1], c.max_low);
    EXPECT_LE(line.MaxV[1], c.max_high);
    if (c.ticks != 0) {
      EXPECT_EQ(line.MajorTicks[1], c.ticks);
    }
    if (c.log) {
      EXPECT_EQ(line.Style[1], 0);
    } else {
      EXPECT_EQ(line.Style[1], 3);
      EXPECT_NEAR(line.Interval[1],
                  (line.MaxV[1] - line.MinV[1]) / line.MajorTicks[1],
                  kTolerance);
    }
  }
}

// A logarithmic axis with no point above 0 keeps its limits.
TEST_F(HotWireTest, LogarithmicAxisWithoutPositiveDataKeepsItsLimits) {
  plot_->PlotWInfo.AutoAxisScaling[kSideBottom] = true;
  Cell(kX, 1) = -2.0L;
  Cell(kX, 2) = 0.0L;
  Cell(kY, 1) = 1.0L;
  Cell(kY, 2) = 2.0L;
  PlotInfoRec& line = AddLine(2, 1, 2);
  line.LogLinear[1] = 1;
  line.MinV[1] = 1.0L;
  line.MaxV[1] = 1000.0L;
  EXPECT_FALSE(Check().Rescaled);
  EXPECT_EQ(line.MinV[1], 1.0L);
  EXPECT_EQ(line.MaxV[1], 1000.0L);
}

// Two table lines on the upper X axis end with the same limits, which
// enclose the points of both.
TEST_F(HotWireTest, LinesOnTheUpperAxisShareLimits) {
  plot_->PlotWInfo.AutoAxisScaling[kSideTop] = true;
  FillRows(1, kRows);  // x = 10 .. 100
  PlotInfoRec& low = AddLine(3, 1, 3);     // x 10 .. 30
  PlotInfoRec& high = AddLine(3, 8, 10);   // x 80 .. 100
  low.XScale = 2;
  high.XScale = 2;
  (void)Check();
  EXPECT_EQ(low.MinV[1], high.MinV[1]);
  EXPECT_EQ(low.MaxV[1], high.MaxV[1]);
  EXPECT_EQ(low.MajorTicks[1], high.MajorTicks[1]);
  EXPECT_LE(low.MinV[1], 10.0L);
  EXPECT_GE(low.MaxV[1], 100.0L);
  EXPECT_LT(low.MaxV[1] - low.MinV[1], 2 * 90.0L);
}

// For seeded random data ranges of spans 1e-6 to 1e6 and offsets of both
// signs the limits enclose every point, the minimum below the maximum and
// the interval positive.
TEST_F(HotWireTest, ScaledLimitsEncloseRandomRanges) {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> exponent(-6.0, 6.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  plot_->PlotWInfo.AutoAxisScaling[kSideBottom] = true;
  PlotInfoRec& line = AddLine(kRows, 1, kRows);
  for (int k = 0; k < 200; ++k) {
    const Real span = std::pow(10.0L, static_cast<Real>(exponent(random)));
    const Real offset = std::pow(10.0L, static_cast<Real>(exponent(random))) *
                        (unit(random) < 0.5 ? -1 : 1);
    for (std::int32_t r = 1; r <= kRows; ++r) {
      Cell(kX, r) = offset + span * static_cast<Real>(unit(random));
      Cell(kY, r) = r;
    }
    (void)Check();
    SCOPED_TRACE("span " + std::to_string(static_cast<double>(span)) +
                 " offset " + std::to_string(static_cast<double>(offset)));
    ASSERT_LT(line.MinV[1], line.MaxV[1]);
    ASSERT_GT(line.Interval[1], 0.0L);
    for (std::int32_t r = 1; r <= kRows; ++r) {
      ASSERT_LE(line.MinV[1], Cell(kX, r));
      ASSERT_GE(line.MaxV[1], Cell(kX, r));
    }
  }
}

// Texts tied to a line: a label follows its point, an integral text takes
// the new value between its name and its units. y = x^2 on 0 .. 10 in
// steps of 1: the integral is 1000 / 3, which Simpson's rule gets exactly.
TEST_F(HotWireTest, PointLabelsAndIntegralTexts) {
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->MinV = {0, 0.0L, 0.0L};
  line->MaxV = {0, 10.0L, 100.0L};
  for (int i = 0; i <= 10; ++i) {
    line->XYData[1].push_back(i);
    line->XYData[2].push_back(i * i);
  }
  line->NPts = 11;
  plot_->PlotInfoList.push_back(std::move(line));
  const auto text = [this](const std::string& s) -> PlotTextRec& {
    plot_->PlotTextList.push_back(std::make_unique<PlotTextRec>());
    PlotTextRec& t = *plot_->PlotTextList.back();
    t.theText = s;
    t.theRect = SmallRect{5, 5, 50, 20};
    return t;
  };
  PlotTextRec& label = text("(2, 4)");
  label.PointNo = 3;
  label.LegendPlotNo = -1;
  label.PointOffsetX = 3;
  label.PointOffsetY = -2;
  PlotTextRec& beyond = text("beyond");
  beyond.PointNo = 12;
  beyond.LegendPlotNo = -1;
  PlotTextRec& named = text("A=1.2 [m2]");
  named.VarNo = -1;
  PlotTextRec& bare = text("1.2 [m2]");
  bare.VarNo = -1;
  PlotTextRec& plain = text("no units=");
  plain.VarNo = -1;

  // No hot line and no scaled axis: the texts are still brought up to
  // date. Point (2, 4): x 100 + 2/10 * 400, y 400 - 4/100 * 300.
  const HotWireResult r = Check();
  EXPECT_TRUE(r.Repaint);
  EXPECT_EQ(label.theRect, (SmallRect{180 + 6 + 3, 388 - 10 - 2, 999, 999}));
  EXPECT_EQ(beyond.theRect, (SmallRect{5, 5, 50, 20}));
  EXPECT_EQ(named.theText, "A= 333.3 [m2]");
  EXPECT_EQ(bare.theText, "333.3 [m2]");
  EXPECT_EQ(plain.theText, "no units= 333.3");
  // In place already: nothing moves, nothing to repaint.
  EXPECT_FALSE(Check().Repaint);
  EXPECT_TRUE(Check(/*force=*/true).Repaint);
}

// While a document is read a call changes nothing and asks for no
// repaint, even when forced.
TEST_F(HotWireTest, NothingWhileADocumentIsRead) {
  FillRows(1, kRows);
  plot_->PlotWInfo.AutoAxisScaling[kSideBottom] = true;
  PlotInfoRec& line = AddLine(5, 1, 5);
  plot_->PlotTextList.push_back(std::make_unique<PlotTextRec>());
  PlotTextRec& t = *plot_->PlotTextList.back();
  t.theText = "A=1.2 [m2]";
  t.VarNo = -1;
  DocumentState().ReadingDocument = true;
  const HotWireResult r = Check(/*force=*/true);
  EXPECT_FALSE(r.Repaint);
  EXPECT_FALSE(r.Rescaled);
  EXPECT_EQ(line.XYData[1], std::vector<Real>(5, -7.0L));
  EXPECT_EQ(t.theText, "A=1.2 [m2]");
}

// A line whose table went is bound again to a table of the same name, or
// passed over without one.
TEST_F(HotWireTest, LineFindsItsTableAgainByName) {
  FillRows(1, kRows);
  PlotInfoRec& line = AddLine(3, 1, 3);
  (void)Check();  // bound: the name is known now
  EXPECT_EQ(line.MTRDataPtr.Name, "Table 1");
  // The table moves to position 2 behind a new one, and the line lost
  // track of it.
  auto other = std::make_unique<MultipleTableRec>();
  other->Name = "Other";
  auto& list = G().TableLists[kParametricKind];
  list.insert(list.begin(), std::move(other));
  line.MTRDataPtr.ID = 0;
  line.XYData[1].assign(3, -7.0L);
  (void)Check();
  EXPECT_EQ(line.MTRDataPtr, (PlotTableRef{kParametricKind, 2}));
  EXPECT_EQ(line.PlotTableID, 2);
  EXPECT_EQ(line.XYData[1], Expected(1, 3, true));
  // Renamed away: no binding, the line as it was.
  list[1]->Name = "Renamed";
  line.MTRDataPtr.ID = 0;
  line.XYData[1].assign(3, -7.0L);
  (void)Check();
  EXPECT_EQ(line.MTRDataPtr, PlotTableRef{});
  EXPECT_EQ(line.XYData[1], std::vector<Real>(3, -7.0L));
}

// A value in a column's alternative units, by table kind.
TEST_F(HotWireTest, ConvertToAltUnitsByKind) {
  TDataLink& parametric = *Table().Links[kX - 1];  // X: K shown in C
  TDataLink lookup;
  lookup.Title = "T\r[K]";
  lookup.AltUnits = " C ";
  TDataLink no_alt;
  no_alt.Title = "T\r[K]";
  struct Case {
    const char* name;
    std::int32_t kind;
    const TDataLink* link;
    Real want;
  };
  const Case cases[] = {
      {"parametric from Units to AltUnits", kParametricKind, &parametric,
       26.85L},
      {"lookup from the title's units", kLookupKind, &lookup, 26.85L},
      {"integral from the title's units", kIntegralKind, &lookup, 26.85L},
      {"lookup column without alternative units", kLookupKind, &no_alt,
       300.0L},
      {"kind 7 unchanged", 7, &lookup, 300.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ConvertToAltUnits(c.kind, *c.link, 300.0L), c.want,
                kTolerance);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
