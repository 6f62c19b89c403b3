// ContourSetupOkTest.cpp - OK of the X-Y-Z set-up over small tables: 2-D
// blocks and their spread over the axes, the thinning, missing cells and
// columns, the 3-D legend, the level limits, refused fields, the recorded
// statement, and plots left as they were after every failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AxisScaleFixture.h"
#include "FixedWidthFontMetrics.h"
#include "core/model/CalculationArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "files/PlotRecords.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/model/PlotList.h"
#include "plots/model/XYZRecords.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// Every plot's stored form and the tabs.
static std::vector<Bytes> EncodedPlots() {
  std::vector<Bytes> out;
  // The order is fixed: a plot's window record, then its lines, then its texts, with the tabs
  // after the last plot. Comparing two results with == therefore shows a changed, added, removed
  // or moved record.
  for (const auto& p : PlotFormState().PlotList) {
    out.push_back(EncodePlotWInfoRec(p->PlotWInfo));
    for (const auto& l : p->PlotInfoList) out.push_back(EncodePlotInfoRec(*l));
    for (const auto& t : p->PlotTextList) out.push_back(EncodePlotTextRec(*t));
  }
  // Tab captions go in as plain bytes, so a renamed or extra tab also makes two snapshots differ.
  for (const std::string& tab : PlotFormState().PlotTabs)
    out.emplace_back(tab.begin(), tab.end());
  return out;
}

// Fixture for the OK button. Tables, plots, settings and macro state are global, so tests that
// loop over cases call SetUp() again inside the loop. Without that, plots and message boxes from
// one case would be counted in the next.
class ContourOkTest : public AxisScaleTest {
 protected:
  void SetUp() override {
    AxisScaleTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    // Plots() has to start from 0, as the tests compare it with absolute counts.
    DisposeAllPlots(PlotFormState());
    // A successful OK writes these choices and the next dialog may start from them, so they go
    // back to their defaults.
    SettingsState().XYZChoices = XYZPlotChoices{};
  }
  // The macro state is global and suppresses the missing-data question. If a test left it set,
  // later tests would not see the boxes they expect.
  void TearDown() override { G().MacroRunning = MacroRunKind::None; }

  // n x n samples of z = f(x, y) over lo..hi each way as three columns;
  // a fourth column holds 10 x.
  static MultipleTableRec& Samples(std::int32_t kind, int n, Real lo, Real hi,
                                   const std::function<Real(Real, Real)>& f) {
    // Rows run with x in the outer loop, so the sample (i, j) is row i * n + j + 1, and n = 8
    // gives 64 rows. n must be at least 2, because the step divides by n - 1. x and y are pushed
    // before z and c, which read them through back().
    Column x, y, z, c;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        x.push_back(lo + (hi - lo) * i / (n - 1));
        y.push_back(lo + (hi - lo) * j / (n - 1));
        z.push_back(f(x.back(), y.back()));
        c.push_back(10 * x.back());
      }
    MultipleTableRec& t = AddTable(kind, {x, y, z, c});
    t.Name = "Table 1";
    // The name is put on the table and on its form alike. The expected messages and the recorded
    // statement quote "Table 1".
    TableForms()[static_cast<std::size_t>(kind)]->TableName() = "Table 1";
    return t;
  }
  // z = x + y runs from -0.1 to 1.1 here. Levels 0 to 1 thus cross the data, while levels 10 to 20
  // miss it entirely, which the failure tests use to get a plot without a line.
  static MultipleTableRec& Sum(std::int32_t kind = kLookupKind) {
    return Samples(kind, 8, -0.05L, 0.55L, [](Real x, Real y) { return x + y; });
  }

  // The mode must be set before FormActivate. The row range is set after it, so that whatever
  // range activation proposes is replaced by the whole table, from row 1 to the maximum of the
  // last spin.
  static TContourSetup Opened(ContourSetupMode mode = ContourSetupMode::NewPlot) {
    TContourSetup m(PlotFormState());
    m.SetMode(mode);
    m.FormActivate();
    m.SpinFirst.Value = 1;
    m.SpinLast.Value = m.SpinLast.Max;
    return m;
  }
  // Sets the texts alone and does not call EditChange, so a test that needs a limit to count as
  // typed has to call that itself.
  static void Levels(TContourSetup& m, const char* min, const char* max,
                     const char* interval) {
    m.MinZV.Text = min;
    m.MaxZV.Text = max;
    m.IntervalVZ.Text = interval;
  }
  // Both radio buttons are set by hand before the click handler runs. The four block fields are
  // written after the handler, and Block2DChange comes last so that it sees all of them together.
  static void AsBlock(TContourSetup& m, const char* first_col,
                      const char* last_col, const char* first_row,
                      const char* last_row) {
    m.TableRB.Checked = true;
    m.ColumnsRB.Checked = false;
    m.TableRBClick(false);
    m.FirstCol2D.Text = first_col;
    m.LastCol2D.Text = last_col;
    m.FirstRow2D.Text = first_row;
    m.LastRow2D.Text = last_row;
    m.Block2DChange();
  }

  // The context lives just for this call. The progress callback is moved into it, and an empty one
  // is the default.
  bool Ok(TContourSetup& m, GridProgress progress = {}) {
    const ContourOkContext ctx{metrics_, std::move(progress)};
    return m.OKBtnClick(ctx);
  }
  std::size_t Plots() const { return PlotFormState().PlotList.size(); }
  // Needs at least one plot, since back() on an empty list is undefined. Call it after a
  // successful OK.
  const MultiplePlotRec& LastPlot() const {
    return *PlotFormState().PlotList.back();
  }
  // Questions and error messages are both in this list, in the order they were shown.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : services().boxes) out.push_back(b.text);
    return out;
  }

  FixedWidthFontMetrics metrics_{8, 16};
};

TEST_F(ContourOkTest, SpreadsABlockEvenlyOverTheAxisLimits) {
  struct Case {
    Real min, max;
    bool log;
    std::int32_t first, last;
    std::vector<Real> expected;
  };
  // On a linear axis the position is the share of the way from first to last: k = 3 in 2..6 is
  // 1/4, giving 0.25 on 0..1. On a logarithmic axis the ratios are equal, so the middle of three
  // positions on 1..100 is 10, not 50.5.
  const Case cases[] = {
      {0, 1, false, 2, 6, {0, 0.25L, 0.5L, 0.75L, 1}},
      {1, 100, true, 1, 3, {1, 10, 100}},
      {-2, 2, false, 3, 4, {-2, 2}},
  };
  for (const Case& c : cases) {
    for (std::int32_t k = c.first; k <= c.last; ++k) {
      const Real want = c.expected[static_cast<std::size_t>(k - c.first)];
      // The tolerance is relative, with a small absolute part added because the relative part
      // vanishes where the expected value is 0.
      EXPECT_NEAR(static_cast<double>(
                      SpreadOverAxis(c.min, c.max, c.log, k, c.first, c.last)),
                  static_cast<double>(want), 1e-12 * std::fabs(double(want)) + 1e-15)
          << k;
    }
  }
}

TEST_F(ContourOkTest, ABlockNeedsTwentyCells) {
  struct Case {
    const char* last_row;
    bool built;
  };
  // Columns 2 to 5 are four columns. With rows 1 to 5 that makes 20 cells, just enough; with rows
  // 1 to 4 it makes 16 and is refused.
  for (const Case c : {Case{"5", true}, Case{"4", false}}) {
    SCOPED_TRACE(c.last_row);
    SetUp();
    // 6 columns x 5 rows of z = column + row.
    std::vector<Column> columns(6);
    for (std::size_t j = 0; j < 6; ++j)
      for (int r = 0; r < 5; ++r) columns[j].push_back(Real(j) + r);
    AddTable(kLookupKind, columns);
    TContourSetup m = Opened();
    AsBlock(m, "2", "5", "1", c.last_row);
    Levels(m, "1", "9", "1");
    EXPECT_EQ(Ok(m), c.built);
    EXPECT_EQ(Plots(), c.built ? 1U : 0U);
    if (c.built) {
      EXPECT_EQ(LastPlot().PlotInfoList.front()->PlotType, PlotTypeInd::ContourPlot);
      continue;
    }
    // A refusal keeps the dialog open, sets the error state and shows the same text in a single
    // box.
    EXPECT_EQ(m.ModalResult, kResultNone);
    EXPECT_EQ(ErrorNumber(), 100);
    EXPECT_EQ(ErrorState().ErrorText,
              "There is not enough data to prepare the contour plot.");
    ASSERT_EQ(BoxTexts().size(), 1U);
    EXPECT_EQ(BoxTexts()[0], ErrorState().ErrorText);
  }
}

TEST_F(ContourOkTest, ThinsToOneSamplePerCellInCellOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const ThinLimits limits;  // 0..1 both ways
  struct Case {
    std::size_t n;
    bool thinned;
  };
  // A grid of 57 has 3,249 cells. These cases pin the switch: 3,243 samples are thinned, while
  // 3,242 are left untouched.
  for (const Case c : {Case{3500, true}, Case{57 * 57 - 6, true},
                       Case{57 * 57 - 7, false}}) {
    SCOPED_TRACE(c.n);
    XYZSamples s;
    for (std::size_t k = 0; k < c.n; ++k) {
      s.X.push_back(unit(random));
      s.Y.push_back(unit(random));
      // Z holds the sample's original index. After thinning it tells which input sample was kept,
      // so the last loop can check that no earlier input sample fell in the same cell.
      s.Z.push_back(Real(k));
    }
    // Thinning works in place, so the input is copied first for comparison.
    const XYZSamples held = s;
    const std::size_t kept = ThinXYZSamples(s, 57, limits);
    ASSERT_EQ(kept, s.size());
    if (!c.thinned) {
      EXPECT_EQ(s.Z, held.Z);
      continue;
    }
    EXPECT_LT(kept, c.n);
    EXPECT_LE(kept, 57U * 57U);
    long previous = -1;
    for (std::size_t k = 0; k < kept; ++k) {
      // Cells are numbered with X as the major index. For example x = 0.5, y = 0.25 gives 28 * 57
      // + 14 = 1610. Strictly rising numbers prove both the order and that no cell occurs twice.
      const long cell = long(s.X[k] * 57) * 57 + long(s.Y[k] * 57);
      EXPECT_GT(cell, previous) << "one sample per cell, in cell order";
      previous = cell;
      // The first sample of its cell is kept.
      for (std::size_t e = 0; e < std::size_t(s.Z[k]); ++e)
        ASSERT_FALSE(long(held.X[e] * 57) * 57 + long(held.Y[e] * 57) == cell);
    }
  }
}

TEST_F(ContourOkTest, ThinningKeepsTheUpperLimitsAndDropsWhatIsOutside) {
  // A 50 x 50 block spread over 0..1 thinned on a grid of 50: each sample
  // has a cell of its own, the last column and row on the upper limits
  // too.
  XYZSamples s;
  // Position i lies at i / 49, and times 50 this truncates to i up to 48. Position 49 is exactly
  // 1.0 and would give cell 50, one past the end, so it has to count in the last cell, 49, or the
  // upper column and row would be lost.
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) {
      s.X.push_back(SpreadOverAxis(0, 1, false, i, 0, 49));
      s.Y.push_back(SpreadOverAxis(0, 1, false, j, 0, 49));
      s.Z.push_back(0);
    }
  // This sample makes 2,501 in all. The 2,500 expected below means that it alone was dropped.
  s.X.push_back(1.5L);  // outside
  s.Y.push_back(0.5L);
  s.Z.push_back(0);
  ThinXYZSamples(s, 50, ThinLimits{});
  EXPECT_EQ(s.size(), 2500U);
  EXPECT_EQ(s.X.back(), 1.0L);
  EXPECT_EQ(s.Y.back(), 1.0L);
  for (const Real x : s.X) EXPECT_LE(x, 1.0L);
}

TEST_F(ContourOkTest, FewerThanTwentyThinnedSamplesMakeNoPlot) {
  // 3,300 rows on ten points.
  Column x, y, z;
  // The raw count is far above twenty, but there are just ten distinct points, so at most ten
  // samples survive thinning. The test shows that the minimum is applied to the thinned samples,
  // not to the table rows.
  for (int k = 0; k < 3300; ++k) {
    x.push_back(0.05L + 0.1L * (k % 10));
    y.push_back(0.5L);
    z.push_back(k % 7);
  }
  AddTable(kLookupKind, {x, y, z});
  TContourSetup m = Opened();
  // The limits are typed because Y is 0.5 in all rows, so the column by itself spans no range.
  m.XAxis.MinV.Text = m.YAxis.MinV.Text = "0";
  m.XAxis.MaxV.Text = m.YAxis.MaxV.Text = "1";
  EXPECT_FALSE(Ok(m));
  EXPECT_EQ(ErrorNumber(), 100);
  EXPECT_EQ(Plots(), 0U);
  // The refusal also leaves no gathered samples behind in the dialog.
  EXPECT_TRUE(m.Samples.X.empty());
}

TEST_F(ContourOkTest, AnEmptyCellAsksOnceUnlessAMacroRuns) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    bool macro;
    bool built;
    std::size_t boxes;
  };
  // Two cells are empty, so one box after Yes proves that the answer also covers the second gap.
  // No produces a second box holding just the column name. A macro drops the samples without a
  // question and still plots.
  const Case cases[] = {
      {"Yes drops the sample and asks no more", {kResultYes}, false, true, 1},
      {"No names the column and stops", {kResultNo}, false, false, 2},
      {"a macro never asks", {}, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = Sum(kParametricKind);
    // Data is indexed from 0 while messages count rows from 1, so index 6 is reported as row 7.
    t.Links[2]->Data[6] = kNoValue;  // Z of run 7
    t.Links[2]->Data[8] = kNoValue;  // and of run 9
    G().MacroRunning = c.macro ? MacroRunKind::FromFile : MacroRunKind::None;
    services().answers.assign(c.answers.begin(), c.answers.end());
    TContourSetup m = Opened();
    EXPECT_EQ(Ok(m), c.built);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes > 0) {
      EXPECT_EQ(boxes[0],
                "Missing data in row 7 for V3.  Continue plotting all "
                "remaining data? ");
    }
    if (c.boxes > 1) {
      EXPECT_EQ(boxes[1], "V3");
    }
    EXPECT_EQ(Plots(), c.built ? 1U : 0U);
    // Only a Yes turns the warnings off; after No, or when a macro runs and nothing is asked, the
    // flag stays on.
    EXPECT_EQ(m.doPlotDataWarnings, c.answers.empty() || c.answers[0] != kResultYes);
  }
}

TEST_F(ContourOkTest, AMissingColumnIsNamed) {
  struct Case {
    std::int32_t kind;
    const char* text;
  };
  // The wording depends on the kind of table: a Parametric column is named by its variable, a
  // Lookup column by its position.
  const Case cases[] = {
      {kParametricKind,
       "The column named V3 in the Parametric Table named Table 1 was not "
       "found."},
      {kLookupKind,
       "The column named AxisVar=3 in the Lookup Table named Table 1 was not "
       "found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    MultipleTableRec& t = Sum(c.kind);
    TContourSetup m = Opened();
    // The Z column goes while the dialog is open.
    t.Links.erase(t.Links.begin() + 2);
    for (std::size_t k = 0; k < t.Links.size(); ++k)
      t.Links[k]->Column = static_cast<std::int32_t>(k + 1);
    // Erasing Z leaves x, y and the 10 x column, which has moved up to third place. Cutting to two
    // columns removes it too, so that nothing stands where Z was.
    t.Links.resize(2);
    EXPECT_FALSE(Ok(m));
    EXPECT_EQ(ErrorNumber(), 82);
    ASSERT_EQ(BoxTexts().size(), 1U);
    EXPECT_EQ(BoxTexts()[0], c.text);
    EXPECT_EQ(Plots(), 0U);
  }
}

TEST_F(ContourOkTest, ASurfaceNamesItsAxesInALegend) {
  struct Case {
    std::int32_t colour_item;  // -1 none chosen
    std::size_t texts;
  };
  // Without a colour variable the legend has three texts, one per axis. Item 3, counted from 0, is
  // the fourth column, and choosing it adds a "color: " text.
  for (const Case c : {Case{-1, 3}, Case{3, 4}}) {
    SCOPED_TRACE(c.colour_item);
    SetUp();
    Samples(kParametricKind, 8, 0, 100, [](Real x, Real y) { return x * y; });
    // The unit is set so that the x-axis text must end in "[C]".
    G().MainBlock->Variable[0]->Units = "C";
    TContourSetup m = Opened();
    m.PlotKindClick(ContourKind::Surface);
    m.LegendBox.Checked = true;
    if (c.colour_item >= 0) {
      // The group's caption toggles between the colour and the Z choice.
      m.ToggleColourVariable(true);
      m.ChooseItem(3, c.colour_item, false);
      m.ToggleColourVariable(true);
    }
    // Typed limits make the numbers in the legend texts exact. The Z range ends at 10000 because x
    // * y peaks at 100 * 100.
    m.XAxis.MinV.Text = "0";
    m.XAxis.MaxV.Text = "100";
    Levels(m, "0", "10000", "1000");
    ASSERT_TRUE(Ok(m));
    const auto& texts = LastPlot().PlotTextList;
    ASSERT_EQ(texts.size(), c.texts);
    EXPECT_EQ(texts[0]->theText, "x-axis: 0 < V1 < 100  [C]");
    EXPECT_EQ(texts[0]->theRect.Left, 10);
    EXPECT_EQ(texts[0]->theRect.Top, 25);
    // rfind with position 0 tests for a prefix, so the rest of the text is left open.
    EXPECT_EQ(texts[1]->theText.rfind("y-axis: ", 0), 0U);
    EXPECT_EQ(texts[2]->theText.rfind("z-axis: 0 < V3 < 10000", 0), 0U);
    EXPECT_LT(texts[0]->theRect.Top, texts[1]->theRect.Top);
    EXPECT_LT(texts[1]->theRect.Top, texts[2]->theRect.Top);
    if (c.texts == 4) {
      EXPECT_EQ(texts[3]->theText.rfind("color: ", 0), 0U);
    }
    EXPECT_EQ(LastPlot().PlotInfoList.front()->PlotType, PlotTypeInd::Plot3D);
  }
}

TEST_F(ContourOkTest, LevelLimitsByKind) {
  struct Case {
    const char* name;
    ContourKind kind;
    const char* interval;
    bool macro;
    bool built;
    std::size_t lines;  // isometric lines built
    const char* box;
  };
  // Levels count both ends: 0 to 1 by 0.1 gives 11, by 0.01 gives 101. Too many isometric levels
  // widen the interval to 1/49, about 0.02041, which gives 50. The user is told and the plot
  // refused, while a macro goes on with 50 lines. Bands and surfaces accept these counts and build
  // a single line.
  const Case cases[] = {
      {"11 isometric lines", ContourKind::Lines, "0.1", false, true, 11, nullptr},
      {"101 isometric levels widened", ContourKind::Lines, "0.01", false, false, 0,
       "The interval is too small.  For the specified range, the lower limit "
       "for the interval is 0.02041."},
      {"a macro widens silently", ContourKind::Lines, "0.01", true, true, 50,
       nullptr},
      {"101 band levels", ContourKind::Bands, "0.01", false, true, 1, nullptr},
      {"1,000 surface levels", ContourKind::Surface, "0.001", false, true, 1,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Sum();
    G().MacroRunning = c.macro ? MacroRunKind::FromFile : MacroRunKind::None;
    TContourSetup m = Opened();
    m.PlotKindClick(c.kind);
    Levels(m, "0", "1", c.interval);
    EXPECT_EQ(Ok(m), c.built);
    EXPECT_EQ(Plots(), c.built ? 1U : 0U);
    if (c.built) {
      EXPECT_EQ(LastPlot().PlotInfoList.size(), c.lines);
    }
    if (c.macro) {
      // The widened interval is written back to the dialog's value, not just used for the plot.
      EXPECT_EQ(m.IntervalContourV, 1.0L / 49);
    }
    if (c.box) {
      ASSERT_EQ(BoxTexts().size(), 1U);
      EXPECT_EQ(BoxTexts()[0], c.box);
    } else {
      EXPECT_TRUE(BoxTexts().empty());
    }
  }
}

TEST_F(ContourOkTest, RefusesFieldsWithoutRaising) {
  struct Case {
    const char* name;
    std::function<void(TContourSetup&)> change;
    ContourField field;
    // Compared as a prefix, so a case may leave out the end of a message, such as a computed
    // minimum.
    const char* says;  // the one message box names the field and why
  };
  const Case cases[] = {
      {"maximum = minimum",
       [](TContourSetup& m) { m.XAxis.MaxV.Text = "0"; m.XAxis.MinV.Text = "0"; },
       ContourField::MaxXV,
       "The X-axis maximum must be greater than the minimum, 0."},
      {"Y maximum below minimum",
       [](TContourSetup& m) { m.YAxis.MaxV.Text = "-5"; }, ContourField::MaxYV,
       "The Y-axis maximum must be greater than the minimum"},
      {"log X from 0",
       [](TContourSetup& m) {
         m.XAxis.Log = true;
         m.XAxis.MinV.Text = "0";
       },
       ContourField::MinXV,
       "The X-axis minimum must be above 0 on a logarithmic axis."},
      {"Z maximum = minimum", [](TContourSetup& m) { Levels(m, "1", "1", "0.1"); },
       ContourField::MaxZV,
       "The highest contour value must be greater than the minimum, 1."},
      {"interval 0", [](TContourSetup& m) { Levels(m, "0", "1", "0"); },
       ContourField::IntervalVZ, "The contour interval must be a number above 0."},
      {"first column = last",
       [](TContourSetup& m) { AsBlock(m, "3", "3", "1", "8"); },
       ContourField::LastCol2D,
       "The last column must come after the first, 3."},
      {"a column that is not whole",
       [](TContourSetup& m) { AsBlock(m, "1.5", "3", "1", "8"); },
       ContourField::FirstCol2D,
       "The first column must be a number or the name of a variable."},
      {"a first row past the table",
       [](TContourSetup& m) { m.SpinFirst.Value = 999; }, ContourField::SpinFirst,
       "The first row must be a row from 1 to 64."},
      {"last row before the first",
       [](TContourSetup& m) {
         m.SpinFirst.Value = 5;
         m.SpinLast.Value = 3;
       },
       ContourField::SpinLast, "The last row must come after the first, 5."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Sum();
    // An existing plot gives the snapshot something to hold, so damage to it by a refused OK would
    // show.
    AppendNewPlot(PlotFormState());
    const std::vector<Bytes> before = EncodedPlots();
    TContourSetup m = Opened();
    c.change(m);
    // Boxes raised while the case changed the fields are discarded; the single box counted below
    // must come from OK.
    services().boxes.clear();
    EXPECT_FALSE(Ok(m));
    EXPECT_EQ(m.RejectedField, c.field);
    EXPECT_EQ(m.ModalResult, kResultNone);
    EXPECT_EQ(EncodedPlots(), before);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].find(c.says), 0u) << BoxTexts()[0];
  }
}

// A Parametric table whose Solve Table range was never set (0 .. 0): the
// rows cover the whole table, and OK with what the dialog proposes plots.
TEST_F(ContourOkTest, RowsCoverTheWholeTableByDefault) {
  Samples(kParametricKind, 10, 0.0L, 1.0L,
          [](Real x, Real y) { return x * y; });
  TableFormRec& form = *TableForms()[kParametricKind];
  form.FirstTableRun = form.LastTableRun = 0;
  // Opened() is not used here because it overwrites the row spins, and the proposed values are
  // what this test checks.
  TContourSetup m(PlotFormState());
  m.SetMode(ContourSetupMode::NewPlot);
  m.FormActivate();
  EXPECT_EQ(m.TN, kParametricKind);
  EXPECT_EQ(m.SpinFirst.Value, 1);
  EXPECT_EQ(m.SpinLast.Value, 100);
  EXPECT_TRUE(Ok(m)) << ::testing::PrintToString(BoxTexts());
}

TEST_F(ContourOkTest, RecordsTheStatement) {
  struct Case {
    const char* name;
    std::function<void(TContourSetup&)> change;
    std::string expected;
  };
  const std::string head =
      "NEWCONTOURPLOT  TABLE='Table 1'  X=x  Y=y  Z=z  TYPE=";
  // A limit enters the statement once it is marked as changed, so the first case has no ZMAX. For
  // 3-D points the value after TYPE= stays empty.
  const Case cases[] = {
      {"isometric", [](TContourSetup&) {},
       head + "Isometric  LEGEND=YES  RESOLUTION=15"},
      {"Z maximum typed",
       [](TContourSetup& m) {
         m.MaxZV.Text = "2";
         // Marks the Z maximum as typed, which is what brings ZMAX=2 into the statement.
         m.EditChange(3, 1);
       },
       head + "Isometric  LEGEND=YES  RESOLUTION=15  ZMAX=2"},
      {"3-D points",
       [](TContourSetup& m) {
         m.PlotKindClick(ContourKind::Points);
         m.LegendBox.Checked = false;
       },
       head + "  LEGEND=NO  RESOLUTION=15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = Sum();
    t.Links[0]->Title = "x";
    t.Links[1]->Title = "y";
    t.Links[2]->Title = "z";
    std::vector<std::string> recorded;
    WindowLinks().MacroMemoAdd = [&](const std::string& s) {
      recorded.push_back(s);
    };
    TContourSetup m = Opened();
    m.LegendBox.Checked = true;
    c.change(m);
    EXPECT_TRUE(Ok(m));
    // The callback holds a reference to this iteration's vector, so it must be removed before the
    // vector goes out of scope.
    WindowLinks().MacroMemoAdd = nullptr;
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0], c.expected);
  }
  // Every limit typed, with long texts: one line of 255 characters.
  TContourSetup m = Opened();
  // Six texts of 30 characters already take 180, and with the leading part and the keywords the
  // line would pass 255. The expected size shows that it is cut there.
  for (SetupEdit* e : {&m.XAxis.MinV, &m.XAxis.MaxV, &m.XAxis.Interval,
                       &m.YAxis.MinV, &m.YAxis.MaxV, &m.YAxis.Interval})
    e->Text = std::string(30, '1');
  // The flags are filled by hand because the texts were assigned without EditChange.
  m.MinChanged.fill(true);
  m.MaxChanged.fill(true);
  m.IntChanged.fill(true);
  EXPECT_EQ(ContourMacroStatement(m, "Table 1").size(), 255U);
}

TEST_F(ContourOkTest, FailuresLeaveEveryPlotAsItWas) {
  struct Case {
    const char* name;
    ContourSetupMode mode;
    std::function<void(TContourSetup&)> change;
    GridProgress progress;
  };
  // The causes differ: a progress callback that returns true aborts at 10 percent, levels 10 to 20
  // lie above the data's top of 1.1, and a block of 4 x 4 has 16 cells, below the twenty needed.
  const Case cases[] = {
      {"a new plot aborted", ContourSetupMode::NewPlot, [](TContourSetup&) {},
       [](std::int32_t percent) { return percent >= 10; }},
      {"a new plot without a line", ContourSetupMode::NewPlot,
       [](TContourSetup& m) { Levels(m, "10", "20", "1"); }, {}},
      {"an overlay without a line", ContourSetupMode::Overlay,
       [](TContourSetup& m) { Levels(m, "10", "20", "1"); }, {}},
      {"a new plot short of data", ContourSetupMode::NewPlot,
       [](TContourSetup& m) { AsBlock(m, "1", "4", "1", "4"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Sum();
    {
      // One good plot is built first, so the overlay has a target and the snapshot has content.
      // The remembered choices are copied after it, because this success writes them.
      TContourSetup first = Opened();
      first.PlotKindClick(ContourKind::Bands);
      ASSERT_TRUE(Ok(first));
    }
    const XYZPlotChoices choices = SettingsState().XYZChoices;
    const std::int32_t run_first = CalculationState().TableRunFirst;
    const std::vector<Bytes> before = EncodedPlots();
    TContourSetup m = Opened(c.mode);
    // X and Y are swapped and the resolution changed so that the dialog differs from the
    // remembered choices. Had a failed OK stored them, the checks below would notice.
    m.XColumnList.ItemIndex = 1;
    m.YColumnList.ItemIndex = 0;
    m.ResolutionInd.Value = 40;
    c.change(m);
    EXPECT_FALSE(Ok(m, c.progress));
    EXPECT_EQ(EncodedPlots(), before);
    EXPECT_EQ(SettingsState().XYZChoices.ContourXIndex, choices.ContourXIndex);
    EXPECT_EQ(SettingsState().XYZChoices.ContourResolution,
              choices.ContourResolution);
    EXPECT_EQ(CalculationState().TableRunFirst, run_first);
    EXPECT_EQ(PlotFormState().CurrentPlot, 1);
  }
}

TEST_F(ContourOkTest, SuccessWritesTheRememberedChoices) {
  MultipleTableRec& t = Sum(kParametricKind);
  (void)t;
  // Starts at a value other than the row chosen below, so the 2 expected later must have been
  // written by OK.
  CalculationState().TableRunFirst = 3;
  TContourSetup m = Opened();
  m.PlotKindClick(ContourKind::Bands);
  m.ResolutionInd.Value = 20;
  m.SpinFirst.Value = 2;
  ASSERT_TRUE(Ok(m));
  const XYZPlotChoices& c = SettingsState().XYZChoices;
  EXPECT_EQ(c.ContourResolution, 20);
  EXPECT_EQ(c.ContourTableKind, kParametricKind);
  // The index counts from 0, so 2 is the third column.
  EXPECT_EQ(c.ContourZIndex, 2);
  // The rows chosen are the range the dialogs offer next.
  EXPECT_EQ(CalculationState().TableRunFirst, 2);
  const PlotInfoRec& line = *LastPlot().PlotInfoList.front();
  // The band line carries its set-up inside its own Y array, at fixed entries, so it travels with
  // the line.
  EXPECT_EQ(XYZEntry(line, XYZArray::Y, kBandSetupMark), 999.0L);
  EXPECT_EQ(XYZEntry(line, XYZArray::Y, kBandSetupChoices + 3), 2.0L);
  EXPECT_EQ(PlotFormState().PlotTabs.back(), "Plot 1");

  // A Lookup table leaves the Parametric range alone.
  Sum(kLookupKind);
  TContourSetup lookup = Opened();
  // The list is searched by table kind, and the change handler is then called by hand. The first
  // row is set after it, so the handler cannot replace the value.
  lookup.WhichTableBox.ItemIndex = lookup.WhichTableBox.IndexOfCode(kLookupKind);
  lookup.WhichTableBoxChange(false);
  // A row other than 2, so that writing it to the Parametric range would be seen.
  lookup.SpinFirst.Value = 5;
  ASSERT_TRUE(Ok(lookup));
  EXPECT_EQ(CalculationState().TableRunFirst, 2);
}

TEST_F(ContourOkTest, IsometricLinesLieOnTheirLevels) {
  Sum();
  TContourSetup m = Opened();
  // The axis limits equal the range of the samples, so none of them falls outside.
  for (SetupAxisControls* a : {&m.XAxis, &m.YAxis}) {
    a->MinV.Text = "-0.05";
    a->MaxV.Text = "0.55";
  }
  // 0.1 to 0.9 by 0.2 gives the levels 0.1, 0.3, 0.5, 0.7 and 0.9, hence five lines.
  Levels(m, "0.1", "0.9", "0.2");
  m.LegendBox.Checked = true;
  ASSERT_TRUE(Ok(m));
  const MultiplePlotRec& plot = LastPlot();
  ASSERT_EQ(plot.PlotInfoList.size(), 5U);
  for (std::size_t k = 0; k < 5; ++k) {
    const PlotInfoRec& line = *plot.PlotInfoList[k];
    EXPECT_EQ(line.PlotNo, static_cast<std::int32_t>(k + 1));
    // As z = x + y, the two coordinates of a point on a contour must add up to its level. Lines
    // are stored from the lowest level up, so line k belongs to 0.1 + 0.2 * k.
    const Real level = 0.1L + 0.2L * static_cast<Real>(k);
    for (std::int32_t p = 0; p < line.NPts; ++p)
      EXPECT_NEAR(double(line.XYData[1][p] + line.XYData[2][p]), double(level),
                  1e-2);
  }
  // The axis titles and a label per line.
  EXPECT_EQ(plot.PlotTextList.size(), 2U + 5U);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
