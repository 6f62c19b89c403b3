// PlotSetupOkTest.cpp - OK of the plot set-up dialog's model over small
// tables: lines built per Y entry with their numbers, stepped styles and
// the recorded statements, the Y-axis label query, the run range, the
// field refusals, limits that name variables, polar axes, minor ticks,
// string labels with their spacing dialog, array-index labels, bar plots
// and what a finished plot keeps.
#include "plots/dialogs/PlotSetupOk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AxisScaleFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/StringTable.h"
#include "plots/dialogs/SkipStrLabel.h"
#include "plots/model/PlotList.h"
#include "plots/render/PlotText.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// A screen font of 8 px characters and 16 px lines.
class EightPixelFont : public ScreenFontMetrics {
 public:
  // Eight letters come to 64 px at this width, which is where the title position worked out in
  // YAxisLabelAnswers comes from.
  int AvgCharWidth() const override { return 8; }
  int LineHeight() const override { return 16; }
};

// Shared base of the dialog tests. Open builds a model, SelectY picks entries, and Ok presses the
// button with a context made from the fixture's fonts and a scripted spacing dialog. Statements
// sent to the macro hook collect in recorded_. Tests that loop over cases call SetUp again to
// start each case afresh. That call does not empty recorded_, skip_dialogs_ or skip_answer_, so a
// test must clear or set those itself.
class PlotSetupOkTest : public AxisScaleTest {
 protected:
  // A table of `kind` made current, its window sized to it.
  static MultipleTableRec& CurrentTable(std::int32_t kind,
                                        const std::vector<Column>& columns) {
    // The window's row and column counts are kept apart from the table, one entry per kind, so
    // they are copied from the new table here. AddTable alone is enough where a second table of a
    // kind should not touch them.
    MultipleTableRec& t = AddTable(kind, columns);
    G().TableNR[static_cast<std::size_t>(kind)] = t.NR;
    G().TableNC[static_cast<std::size_t>(kind)] = t.NC;
    return t;
  }

  void SetUp() override {
    AxisScaleTest::SetUp();
    G().FormatInfo.Sounds[0] = 1;  // the error sound beeps
    // The hook captures this fixture by address and is stored outside it, so TearDown has to clear
    // it. Left set, it would call into a destroyed fixture when the next statement is recorded.
    WindowLinks().MacroMemoAdd = [this](const std::string& s) {
      recorded_.push_back(s);
    };
  }
  void TearDown() override { WindowLinks().MacroMemoAdd = nullptr; }

  // A Parametric table "Table 1" of T = 1..10, P = 2 T, Q = 3 T + 1 and
  // R = T^2 over variables named so.
  static MultipleTableRec& PTQRTable() {
    // The variables exist before the table is filled, and the columns follow the same order. T is
    // therefore list entry 0, and P, Q and R are entries 1, 2 and 3, the numbers the tests pass to
    // SelectY. T equals its row number, so an X value also tells which run it came from.
    for (const char* name : {"T", "P", "Q", "R"}) AddVariable(name);
    AxisScaleTest::Column t, p, q, r;
    for (int i = 1; i <= 10; ++i) {
      t.push_back(i);
      p.push_back(2 * i);
      q.push_back(3 * i + 1);
      r.push_back(i * i);
    }
    MultipleTableRec& table = CurrentTable(kParametricKind, {t, p, q, r});
    table.Name = "Table 1";
    return table;
  }

  // The mode is set before FormActivate, so the form is activated already knowing which kind of
  // plot it is for. Tests change fields only on the returned model, after activation has filled
  // them in.
  static PlotSetupModel Open(PlotSetupMode mode) {
    PlotSetupModel m(PlotFormState());
    m.SetMode(mode);
    m.FormActivate();
    return m;
  }

  // Selects the Y entries `rows` of the list.
  static void SelectY(PlotSetupModel& m, std::initializer_list<int> rows) {
    // Inside the loop this is the model's own SelectY, not the helper. Each call adds to the
    // selection, so {1, 2, 3} leaves three entries chosen and OK builds three lines.
    for (const int row : rows) m.SelectY(row, true, false);
  }

  bool Ok(PlotSetupModel& m) {
    // The callback plays the user of the spacing dialog. It stores a copy of the dialog before
    // touching it, so skip_dialogs_ shows the proposal as the user would first see it. A negative
    // skip_answer_ returns false, which is Cancel. Otherwise the answer goes into SkipEdit, and
    // OkClick must follow, because only that carries SkipEdit over into Skip.
    const PlotSetupOkContext ctx{font_, text_, [this](SkipStrLabelModel& d) {
                                   skip_dialogs_.push_back(d);
                                   if (skip_answer_ < 0) return false;
                                   d.SkipEdit = skip_answer_;
                                   d.OkClick();
                                   return true;
                                 }};
    return m.OKBtnClick(ctx);
  }

  // Counts from 0, whereas CurrentPlot counts from 1. A missing plot makes at() throw, so a test
  // that reads Plot() after a refused OK also relies on an empty plot being in the list.
  static MultiplePlotRec& Plot(std::size_t i = 0) {
    return *PlotFormState().PlotList.at(i);
  }

  // Returns the first text whose IsAxisTitle equals kind, or null if there is none; the tests pass
  // 2 for the Y axis. The plot still owns the text, so the pointer is good only while the plot
  // keeps it.
  static const PlotTextRec* TitleOf(const MultiplePlotRec& plot, int kind) {
    for (const auto& t : plot.PlotTextList)
      if (t->IsAxisTitle == kind) return t.get();
    return nullptr;
  }

  EightPixelFont font_;
  FixedWidthPlotTextMetrics text_;
  std::vector<std::string> recorded_;
  std::vector<SkipStrLabelModel> skip_dialogs_;
  std::int32_t skip_answer_ = -1;  // -1: the spacing dialog is cancelled
};

// One OK with three Y entries has to build three lines, number them, step their styles and record
// one statement for each, while asking for the axis label just once.
TEST_F(PlotSetupOkTest, ThreeYColumnsMakeThreeRecordedLines) {
  PTQRTable();
  PlotSetupModel m = Open(PlotSetupMode::XY);
  SelectY(m, {1, 2, 3});
  // Both style lists show their "Auto" entry, chosen.
  ASSERT_EQ(m.SymbolBox.ChosenCode(), kAutoSymbolCode);
  ASSERT_EQ(m.ColorBox.ChosenCode(), kAutoColorCode);
  ASSERT_TRUE(Ok(m));
  EXPECT_EQ(m.ModalResult, kResultOk);

  const MultiplePlotRec& plot = Plot();
  ASSERT_EQ(plot.PlotInfoList.size(), 3u);
  struct Expect {
    const char* y;
    std::int32_t symbol, colour;
  };
  const Expect lines[] = {{"P", 1, 0}, {"Q", 2, 1}, {"R", 3, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i].y);
    const PlotInfoRec& l = *plot.PlotInfoList[i];
    EXPECT_EQ(l.PlotNo, static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(l.AxisName[1], "T");
    EXPECT_EQ(l.AxisName[2], lines[i].y);
    EXPECT_EQ(l.SymbolNo, lines[i].symbol);
    EXPECT_EQ(l.ColorNo, lines[i].colour);
    EXPECT_EQ(l.NPts, 10);
  }
  // One label query over the three names; its proposal became the title.
  ASSERT_EQ(services().text_queries.size(), 1u);
  // No text answer is queued, so the query returns its own default. That default joins the chosen
  // names with a comma and two spaces.
  EXPECT_EQ(services().text_queries[0].caption, "Enter the Y-Axis label");
  EXPECT_EQ(services().text_queries[0].prompt, "");
  EXPECT_EQ(services().text_queries[0].default_text, "P,  Q,  R");
  ASSERT_NE(TitleOf(plot, 2), nullptr);
  EXPECT_EQ(TitleOf(plot, 2)->theText, "P,  Q,  R");

  // Only the first line opens the plot; the other two are overlays on it under the same plot name.
  // Colour 0 is written as a number, while 1 and 2 are written as the names Blue and Red.
  const std::vector<std::string> expected = {
      "NewPlot Name='Plot 1' Table='Table 1'  X=T  Y=P  Rows=1..10  Line=1  "
      "Symbol=1  Color=0",
      "OverlayPlot Name='Plot 1' Table='Table 1'  X=T  Y=Q  Rows=1..10  "
      "Line=1  Symbol=2  Color=Blue",
      "OverlayPlot Name='Plot 1' Table='Table 1'  X=T  Y=R  Rows=1..10  "
      "Line=1  Symbol=3  Color=Red",
  };
  EXPECT_EQ(recorded_, expected);
  EXPECT_FALSE(DocumentState().DocumentSaved);
  EXPECT_TRUE(PlotFormState().Visible);
  EXPECT_EQ(PlotFormState().CurrentPlot, 1);
}

// An overlay put on the second entry of the scale box must be stored with YScale 2, and its
// statement must end in RIGHT so that the recorded macro keeps the side.
TEST_F(PlotSetupOkTest, OverlayOnTheRightScaleIsRecordedSo) {
  PTQRTable();
  PlotSetupModel first = Open(PlotSetupMode::XY);
  SelectY(first, {1});
  ASSERT_TRUE(Ok(first));
  // Drops the NewPlot statement of the first line, so that recorded_[0] below is the overlay's
  // own.
  recorded_.clear();
  PlotSetupModel m = Open(PlotSetupMode::Overlay);
  ASSERT_TRUE(m.YAxis.ScaleBoxVisible);
  m.YAxis.ScaleBoxIndex = 1;
  // Writing ScaleBoxIndex only sets a field. The change handler has to be called after it, as the
  // form would do when the user picks an entry.
  m.YScaleBoxChange(false);
  SelectY(m, {3});
  ASSERT_TRUE(Ok(m));
  ASSERT_EQ(recorded_.size(), 1u);
  // rfind with position 0 is a prefix test. The style part between this prefix and the RIGHT
  // ending is left open, as it is not the point here.
  EXPECT_EQ(recorded_[0].rfind("OverlayPlot Name='Plot 1' Table='Table 1'  X=T"
                               "  Y=R  Rows=1..10",
                               0),
            0u)
      << recorded_[0];
  EXPECT_TRUE(recorded_[0].ends_with("  RIGHT")) << recorded_[0];
  ASSERT_EQ(Plot().PlotInfoList.size(), 2u);
  EXPECT_EQ(Plot().PlotInfoList[1]->YScale, 2);
  EXPECT_EQ(Plot().PlotInfoList[1]->PlotNo, 2);
}

// A legend starts beyond its line sample, which crossed the frame at the
// old 30 pixels, and moves to the upper right when its curve runs through
// it at the upper left.
TEST_F(PlotSetupOkTest, LegendsClearTheFrameAndTheCurve) {
  for (const char* name : {"T", "P", "F"}) AddVariable(name);
  AxisScaleTest::Column t, p, f;
  // P climbs from 2 to 20 and leaves the upper left corner free. F runs 93, 80, 70 and so on down
  // to 0, so its first point lies where an upper left legend would be.
  for (int i = 1; i <= 10; ++i) {
    t.push_back(i);
    p.push_back(2 * i);
    // 93 at the upper left, where the legend of a 0..100 axis stands.
    f.push_back(i == 1 ? 93 : 100 - 10 * i);
  }
  CurrentTable(kParametricKind, {t, p, f}).Name = "Table 1";
  // A fixed frame, 500 px wide and 400 px high, makes the legend positions independent of the
  // format settings the fixture starts with.
  FormatInfoRec& format = G().FormatInfo;
  format.PlotLeft = 100;
  format.PlotWidth = 500;
  format.PlotTop = 50;
  format.PlotHeight = 400;
  struct Case {
    const char* name;
    int y_row;
    bool right;
  };
  const Case cases[] = {{"rising", 1, false}, {"falling", 2, true}};
  // Both cases run after a single SetUp, so each OK adds a plot and the second case has to read
  // plot 1 instead of plot 0.
  std::size_t plot_no = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {c.y_row});
    m.LegendBox.Checked = true;
    ASSERT_TRUE(Ok(m));
    const MultiplePlotRec& plot = Plot(plot_no++);
    const PlotTextRec* legend = nullptr;
    for (const auto& text : plot.PlotTextList)
      if (text->LegendPlotNo == 1) legend = text.get();
    ASSERT_NE(legend, nullptr);
    EXPECT_GE(legend->theRect.Left, plot.H0 + kLegendSampleLength);
    // The middle of the frame separates the two outcomes: the legend of the rising curve must
    // start in the left half, that of the falling one in the right half.
    EXPECT_EQ(legend->theRect.Left > (plot.H0 + plot.HMax) / 2, c.right)
        << legend->theRect.Left << " " << legend->theRect.Top << " "
        << static_cast<double>(plot.PlotInfoList[0]->MaxV[2]);
  }
}

TEST_F(PlotSetupOkTest, SteppedStylesWrap) {
  PTQRTable();
  // A plot of 14 lines: the next line is number 15.
  PlotSetupModel first = Open(PlotSetupMode::XY);
  SelectY(first, {1});
  ASSERT_TRUE(Ok(first));
  // A reference, not a copy: the later overlay appends to this same list, which is why its size is
  // 17 after the second OK.
  auto& lines = Plot().PlotInfoList;
  while (lines.size() < 14)
    lines.push_back(std::make_unique<PlotInfoRec>(*lines.front()));
  PlotSetupModel m = Open(PlotSetupMode::Overlay);
  EXPECT_EQ(m.StartPlotNo, 15);
  SelectY(m, {1, 2, 3});
  // Auto is chosen outright, so the result does not depend on the style an overlay opens with.
  // ItemIndex is a list position, hence the lookup by code.
  m.SymbolBox.ItemIndex = m.SymbolBox.IndexOfCode(kAutoSymbolCode);
  m.ColorBox.ItemIndex = m.ColorBox.IndexOfCode(kAutoColorCode);
  ASSERT_TRUE(Ok(m));
  ASSERT_EQ(lines.size(), 17u);
  const std::int32_t symbols[] = {15, 1, 2};
  const std::int32_t colours[] = {14, 15, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[14 + i]->SymbolNo, symbols[i]) << i;
    EXPECT_EQ(lines[14 + i]->ColorNo, colours[i]) << i;
  }
}

// The major tick count is the axis span over the interval, so 28 / 7 gives 4; the disabled 12 over
// a span of 10 still gives 1. The minor count is one less than the divisor in the worked
// quotients: 10 / 5 = 2 gives 4, and 12 / 6 = 2 gives 5.
TEST_F(PlotSetupOkTest, IntervalsAndMinorTicks) {
  struct Case {
    const char* name;
    const char* min;
    const char* max;
    const char* interval;
    bool enabled;
    bool accepted;
    // Read only for accepted cases. A refused case leaves the loop early, after its own checks
    // that the model still holds 5 ticks and an interval of 0.
    std::int32_t major, minor;
  };
  const Case cases[] = {
      // 10 / 5 = 2.
      {"interval equal to the span", "0", "10", "10", true, true, 1, 4},
      {"interval wider than the span", "0", "10", "12", true, false, 5, 0},
      // 12 / 6 = 2.
      {"wider while disabled", "0", "10", "12", false, true, 1, 5},
      {"not above 0", "0", "10", "0", true, false, 5, 0},
      {"not a number", "0", "10", "2x", true, false, 5, 0},
      // 2.5 / 5 = 0.5 is the first one-digit quotient: 4 minor ticks.
      {"2.5 on 4 ticks", "0", "10", "2.5", true, true, 4, 4},
      // 7 / 7 = 1.
      {"7 on 4 ticks", "0", "28", "7", true, true, 4, 6},
      {"8 ticks have no minor ones", "0", "20", "2.5", true, true, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once. Running it again gives every case an empty list of
    // message boxes and a plot without lines, which the counts below rely on.
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {1});
    m.XAxis.MinV.Text = c.min;
    m.XAxis.MaxV.Text = c.max;
    m.XAxis.Interval.Text = c.interval;
    m.XAxis.Interval.Enabled = c.enabled;
    EXPECT_EQ(Ok(m), c.accepted);
    EXPECT_EQ(services().boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(m.RejectedField, SetupField::IntervalVX);
      EXPECT_EQ(m.ModalResult, kResultNone);
      EXPECT_EQ(services().boxes[0].text,
                "The X-axis interval must be a number above 0 and no larger "
                "than the axis range, 0 to 10.");
      // A refused interval must not reach the model's line record, or the next OK would start from
      // half-applied values.
      EXPECT_EQ(m.aPlotInfo.MajorTicks[1], 5);
      EXPECT_EQ(m.aPlotInfo.Interval[1], 0.0L);
      EXPECT_TRUE(Plot().PlotInfoList.empty());
      continue;
    }
    const PlotInfoRec& l = *Plot().PlotInfoList.at(0);
    EXPECT_EQ(l.MajorTicks[1], c.major);
    EXPECT_EQ(l.MinorTicks[1], c.minor);
  }
  // Direct calls with the interval first and the major tick count second. The same 2.5 gives 4
  // minor ticks on 4 major ones but 1 on 8, so the count depends on both arguments.
  EXPECT_EQ(MinorTicksOf(2.5L, 4), 4);
  EXPECT_EQ(MinorTicksOf(7.0L, 4), 6);
  EXPECT_EQ(MinorTicksOf(2.5L, 8), 1);
  EXPECT_EQ(MinorTicksOf(0.03L, 5), 5);  // 0.03 / 6 = 0.005
  EXPECT_EQ(MinorTicksOf(0.7L, 2), 6);   // 0.7 / 7 = 0.1
}

// Each case spoils one thing in a dialog that would otherwise pass. OK must then return false,
// name the field in RejectedField, show exactly one message, and leave the plot and the recorded
// statements untouched.
TEST_F(PlotSetupOkTest, RefusedFieldsKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::function<void(PlotSetupModel&)> change;
    SetupField field;
    const char* says;  // the one message box names the field and why
  };
  const Case cases[] = {
      {"Y maximum equal to the minimum",
       [](PlotSetupModel& m) {
         m.YAxis.MinV.Text = "5";
         m.YAxis.MaxV.Text = "5";
       },
       SetupField::MaxYV,
       "The Y-axis maximum must be greater than the minimum, 5."},
      {"Y maximum below the minimum",
       [](PlotSetupModel& m) {
         m.YAxis.MinV.Text = "5";
         m.YAxis.MaxV.Text = "4";
       },
       SetupField::MaxYV,
       "The Y-axis maximum must be greater than the minimum, 5."},
      {"log Y minimum of 0",
       [](PlotSetupModel& m) {
         m.YAxis.Log = true;
         // The cases write Log directly, without a change handler, so the interval field is hidden
         // by hand to match a logarithmic axis.
         m.YAxis.Interval.Visible = false;
         m.YAxis.MinV.Text = "0";
       },
       SetupField::MinYV,
       "The Y-axis minimum must be above 0 on a logarithmic axis."},
      {"log X minimum of 0",
       [](PlotSetupModel& m) {
         m.XAxis.Log = true;
         m.XAxis.Interval.Visible = false;
         m.XAxis.MinV.Text = "0";
       },
       SetupField::MinXV,
       "The X-axis minimum must be above 0 on a logarithmic axis."},
      // Without an interval check the drawing divided by the empty range.
      {"log X maximum equal to the minimum",
       [](PlotSetupModel& m) {
         m.XAxis.Log = true;
         m.XAxis.Interval.Visible = false;
         m.XAxis.MinV.Text = "10";
         m.XAxis.MaxV.Text = "10";
       },
       SetupField::MaxXV,
       "The X-axis maximum must be greater than the minimum, 10."},
      {"X minimum not a number",
       [](PlotSetupModel& m) { m.XAxis.MinV.Text = "1..2"; },
       SetupField::MinXV,
       "The X-axis minimum must be a number or the name of a variable."},
      {"first run beyond the table",
       [](PlotSetupModel& m) {
         // Both ends go to 11, one past the 10 rows. With the last run left at 10 it would also
         // lie before the first, and the case would no longer test one fault alone.
         m.SpinFirst = 11;
         m.SpinLast = 11;
       },
       SetupField::SpinFirst,
       "The First Run must be a row from 1 to 10."},
      {"first run below 1", [](PlotSetupModel& m) { m.SpinFirst = 0; },
       SetupField::SpinFirst,
       "The First Run must be a row from 1 to 10."},
      {"last run before the first",
       [](PlotSetupModel& m) {
         // A first run of 5 is valid in itself, so the last run is the one refused, and the range
         // in its message starts at 5 instead of 1.
         m.SpinFirst = 5;
         m.SpinLast = 4;
       },
       SetupField::SpinLast,
       "The Last Run must be a row from 5 to 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {1});
    // Applied after Open and SelectY, so that neither can overwrite the spoiled values before OK
    // reads them.
    c.change(m);
    EXPECT_FALSE(Ok(m));
    EXPECT_EQ(m.ModalResult, kResultNone);
    EXPECT_EQ(m.RejectedField, c.field);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.says);
    EXPECT_TRUE(Plot().PlotInfoList.empty());
    EXPECT_TRUE(recorded_.empty());
  }
}

// The limit applies to the runs asked for, not to the rows present. 1..32767 is refused although
// the table has 10 rows, while 1..32766 passes and is cut to 10 points. Runs 3..7 give 7 - 3 + 1 =
// 5 points.
TEST_F(PlotSetupOkTest, RunRangeOfOneLine) {
  struct Case {
    const char* name;
    std::int32_t first, last;
    bool built;
    std::int32_t points;
  };
  const Case cases[] = {
      // 32,767 runs: 452, as its text says; a line that long is not read
      // back.
      {"32767 runs", 1, 32767, false, 0},
      // 32,766 runs pass, cut to the table's 10 rows.
      {"32766 runs", 1, 32766, true, 10},
      {"runs 3..7", 3, 7, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {1});
    m.SpinFirst = c.first;
    m.SpinLast = c.last;
    EXPECT_EQ(Ok(m), c.built);
    if (!c.built) {
      ASSERT_EQ(services().boxes.size(), 1u);
      EXPECT_EQ(services().boxes[0].text,
                "A maximum of 32766 points can be plotted for any single plot "
                "line.  Use multiple plot overlays if it necessary to plot "
                "more than 32766 points.");
      EXPECT_TRUE(Plot().PlotInfoList.empty());
      continue;
    }
    const PlotInfoRec& l = *Plot().PlotInfoList.at(0);
    EXPECT_EQ(l.NPts, c.points);
    EXPECT_EQ(l.FirstRun, c.first);
    // T equals its row number, so the first X value shows that the data begins at the chosen run
    // and not at row 1.
    EXPECT_EQ(l.XYData[1].front(), c.first);
  }
}

// A limit may be an unknown name. Yes creates the variable and links it to the limit; No creates
// nothing, and the name is then refused like any other text that is not a number.
TEST_F(PlotSetupOkTest, LimitNamingAVariable) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {1});
    m.XAxis.MinV.Text = "0";
    // The blanks around the name must be dropped: the question and the lookup below both use plain
    // Tmax.
    m.XAxis.MaxV.Text = " Tmax ";
    // The new variable has no usable value yet, so the axis gets a maximum of 0.01. An interval of
    // 0.005 fits into 0 to 0.01; one above 0.01 would be refused.
    m.XAxis.Interval.Text = "0.005";
    services().answers.push_back(yes ? kResultYes : kResultNo);
    EXPECT_EQ(Ok(m), yes);
    // Declined, the name is refused as a limit, and the next box says so.
    ASSERT_EQ(services().boxes.size(), yes ? 1u : 2u);
    EXPECT_EQ(services().boxes[0].text,
              "Variable Tmax does not exist.  Do you want to allocate variable "
              "Tmax to be the maximum for this scale?  (If so, be sure to set "
              "Tmax to a value in the Equations window.)");
    // GetVarNo returns 0 for an unknown name, and 0 in MinMaxVarNo likewise means that no variable
    // is linked to that limit.
    const std::int32_t n = GetVarNo("Tmax");
    if (!yes) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(m.RejectedField, SetupField::MaxXV);
      EXPECT_EQ(services().boxes[1].text,
                "The X-axis maximum must be a number or the name of a "
                "variable.");
      EXPECT_EQ(Plot().PlotWInfo.MinMaxVarNo[5], 0);
      continue;
    }
    ASSERT_GT(n, 0);
    EXPECT_EQ(VariableAt(*G().MainBlock, n)->Value, -9999.0L);
    EXPECT_EQ(Plot().PlotWInfo.MinMaxVarNo[5], n);  // the lower X maximum
    EXPECT_EQ(Plot().PlotInfoList.at(0)->MaxV[1], 0.01L);
  }
}

// A name that already exists is taken without a question. The axis gets its present value, 3.5,
// and the plot also keeps the variable's number.
TEST_F(PlotSetupOkTest, ExistingVariableGivesItsValueWithoutAsking) {
  PTQRTable();
  AddVariable("Ymin");
  const std::int32_t n = GetVarNo("Ymin");
  VariableAt(*G().MainBlock, n)->Value = 3.5L;
  PlotSetupModel m = Open(PlotSetupMode::XY);
  SelectY(m, {1});
  m.YAxis.MinV.Text = "Ymin";
  m.YAxis.MaxV.Text = "30";
  m.YAxis.Interval.Text = "5";
  ASSERT_TRUE(Ok(m));
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(Plot().PlotWInfo.MinMaxVarNo[7], n);  // the left Y minimum
  EXPECT_EQ(Plot().PlotInfoList.at(0)->MinV[2], 3.5L);
}

// On a polar plot the X axis is the angle. The Log flag selects radians, the range is a full turn
// whatever was typed, so the 1000 is ignored, and the 8 segments become the major ticks.
TEST_F(PlotSetupOkTest, PolarAngleAxis) {
  for (const bool radians : {false, true}) {
    SCOPED_TRACE(radians ? "radians" : "degrees");
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::Polar);
    SelectY(m, {1});
    m.XAxis.Log = radians;
    m.XAxis.MaxV.Text = "1000";
    m.SpinSegments.Value = 8;
    ASSERT_TRUE(Ok(m));
    const PlotInfoRec& l = *Plot().PlotInfoList.at(0);
    EXPECT_EQ(l.MinV[1], 0.0L);
    EXPECT_EQ(l.MaxV[1], radians ? 6.28L : 360.0L);
    EXPECT_EQ(l.MajorTicks[1], 8);
    EXPECT_EQ(l.Interval[1], -999.0L);
    EXPECT_EQ(l.PlotType, PlotTypeInd::PolarPlot);
  }
}

// Adds a table whose X column holds strings, so that OK has to place text labels along the axis
// and may open the spacing dialog when they do not fit.
class PlotSetupLabelsTest : public PlotSetupOkTest {
 protected:
  // A Lookup table of 10 rows: X strings (row 6 empty) and Y = 10 * row.
  // Labels of `chars` characters.
  static void LabelTable(std::size_t chars) {
    AxisScaleTest::Column labels, y;
    for (int i = 1; i <= 10; ++i) {
      // The text is the row number after an L, padded with dashes, such as L1-- or L10- for 4
      // characters. resize also cuts, so chars must be at least 3 or the 10 would lose a digit
      // that LabelledRows needs.
      std::string s = "L" + std::to_string(i);
      s.resize(chars, '-');
      // A column holds numbers only, so the string is stored elsewhere and the cell gets the value
      // that StoreStringValue returns for it. Row 6 stays empty to show that a gap gets no label.
      labels.push_back(i == 6 ? kNoValue : StoreStringValue(s));
      y.push_back(10 * i);
    }
    MultipleTableRec& t = CurrentTable(kLookupKind, {labels, y});
    t.Links[0]->isStrVar = true;
    t.Links[0]->LForm.Style = DecStyle::StrVar;
    t.Name = "Lookup 1";
    // A plot 500 px wide, so that the spacing can be worked by hand.
    SettingsState().FormatInfo.PlotWidth = 500;
  }

  PlotSetupModel OpenLabels() {
    PlotSetupModel m = Open(PlotSetupMode::XY);
    m.SizeVX.Value = 12;  // 6 px a character
    m.WhichTableBox.ItemIndex = m.WhichTableBox.IndexOfCode(kLookupKind);
    // The handler has to run before any column is chosen, because the X and Y entries belong to
    // the table selected here. Entry 0 is then the string column and entry 1 the numbers.
    m.WhichTableBoxChange(false);
    m.ChooseX(0, false);
    SelectY(m, {1});
    return m;
  }

  // Rows (1-based) that carry a label, by their texts.
  static std::vector<int> LabelledRows(const MultiplePlotRec& plot) {
    std::vector<int> rows;
    for (const auto& t : plot.PlotTextList) {
      // Axis titles are not run labels. Texts shorter than two characters are passed over because
      // stoi throws when no digits follow the first letter. It stops at the first dash, so L10-
      // reads as 10.
      if (t->IsAxisTitle != 0 || t->theText.size() < 2) continue;
      rows.push_back(std::stoi(t->theText.substr(1)));
    }
    return rows;
  }
};

// With a skip of n, every (n + 1)th run is labelled, and the X axis gets n + 1 as major ticks and
// interval and n as minor ticks. The skip of 2 therefore gives 3, 3 and 2. It is also below the 3
// that would be proposed, so the user's number is taken as typed.
TEST_F(PlotSetupLabelsTest, RowsThatGetALabel) {
  struct Case {
    const char* name;
    std::size_t chars;
    std::int32_t skip_answer;
    std::vector<int> rows;
  };
  const Case cases[] = {
      // 4 characters: (4 * 6 * 9 / 10 + 8) * 10 = 290 px fit in 500.
      {"skip 0: every non-empty cell", 4, -1, {1, 2, 3, 4, 5, 7, 8, 9, 10}},
      // Long labels collide; the user skips 2: the 3rd, 6th and 9th rows,
      // the empty 6th counting without a label.
      {"skip 2", 30, 2, {3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LabelTable(c.chars);
    PlotSetupModel m = OpenLabels();
    ASSERT_TRUE(m.AxisLabelsBoxX.Visible);
    // The short labels fit and the dialog should not open. Were it to open, the -1 would cancel it
    // and the OK below would fail.
    skip_answer_ = c.skip_answer;
    ASSERT_TRUE(Ok(m));
    EXPECT_EQ(LabelledRows(Plot()), c.rows);
    const PlotInfoRec& l = *Plot().PlotInfoList.at(0);
    const std::int32_t skip = c.skip_answer < 0 ? 0 : c.skip_answer;
    EXPECT_EQ(l.MajorTicks[1], skip + 1);
    EXPECT_EQ(l.Interval[1], skip + 1);
    EXPECT_EQ(l.MinorTicks[1], skip);
  }
}

// Labelling every third run would still need about 567 px of the 500, while every fourth needs
// 425, so the proposal is to skip 3. Cancelling the dialog must cancel the whole OK and leave no
// labels behind.
TEST_F(PlotSetupLabelsTest, CollidingLabelsAskHowManyToSkip) {
  // 30 characters: (30 * 6 * 9 / 10 + 8) * 10 runs = 1700 px over 500.
  LabelTable(30);
  PlotSetupModel m = OpenLabels();
  skip_answer_ = -1;
  EXPECT_FALSE(Ok(m));
  EXPECT_EQ(m.ModalResult, kResultNone);
  ASSERT_EQ(skip_dialogs_.size(), 1u);
  const SkipStrLabelModel& d = skip_dialogs_[0];
  EXPECT_EQ(d.Skip, 3);
  EXPECT_EQ(d.ProposalText,
            "String labels will collide unless you skip at least 3 between "
            "each one");
  EXPECT_TRUE(d.LabelAngleVisible);  // horizontal labels
  // The edit field starts at the proposal, so accepting the dialog unchanged skips 3.
  EXPECT_EQ(d.SkipEdit, 3);
  EXPECT_EQ(d.Caption, "String Label Setup");
  EXPECT_TRUE(LabelledRows(Plot()).empty());
}

TEST_F(PlotSetupLabelsTest, SkipDialogModel) {
  // The arguments are the proposed skip and the label direction. With 1 the labels are already
  // vertical, so the hint about changing their angle is hidden.
  SkipStrLabelModel vertical(3, 1);
  vertical.FormActivate();
  EXPECT_EQ(vertical.ProposalText,
            "String labels will collide unless you skip at least 3 between "
            "each one");
  EXPECT_FALSE(vertical.LabelAngleVisible);
  vertical.SkipEdit = 5;  // Cancel reads nothing back
  EXPECT_EQ(vertical.Skip, 3);
  vertical.OkClick();
  EXPECT_EQ(vertical.Skip, 5);
}

// A label stands at its run, as its point does, also when the first run is
// not the table's first row.
TEST_F(PlotSetupLabelsTest, LabelsSitAtTheirRuns) {
  LabelTable(4);
  PlotSetupModel m = OpenLabels();
  m.SpinFirst = 3;
  ASSERT_TRUE(Ok(m));
  const MultiplePlotRec& plot = Plot();
  const PlotInfoRec& l = *plot.PlotInfoList.at(0);
  // A string column has no numeric X, so each point stands at its run number; the first is 3
  // because the range starts there.
  ASSERT_EQ(l.XYData[1].front(), 3.0L);
  for (const auto& t : plot.PlotTextList) {
    if (t->IsAxisTitle != 0) continue;
    const int row = std::stoi(t->theText.substr(1));
    const std::int32_t point = AxisPosition(plot, l, 1, row);
    const std::int32_t w = LabelWidth(text_, t->theText, 0, m.SizeVX.Value, 0);
    // Halving the width in whole pixels can lose half a pixel, hence the tolerance of 1. V0 is the
    // lower end of the Y axis, and 16 / 5 is 3 in whole numbers, so the labels start 3 px below
    // it.
    EXPECT_LE(std::abs(t->theRect.Left + w / 2 - point), 1) << t->theText;
    EXPECT_EQ(t->theRect.Top, plot.V0 + 16 / 5);
    EXPECT_EQ(t->Orientation, OrientationType::Horizontal);
  }
}

TEST_F(PlotSetupOkTest, ArrayIndexLabels) {
  AxisScaleTest::Column x = {1.0L, 2.0L, 3.0L, 4.0L};
  AxisScaleTest::Column y = {10.0L, 40.0L, 90.0L, 160.0L};
  CurrentTable(kArraysKind, {x, y});
  // Set before the dialog opens. The label texts must follow this first index, while PointNo still
  // counts the points from 1.
  TableForms()[kArraysKind]->ArraysFirstIndex = 0;
  PlotSetupModel m = Open(PlotSetupMode::XY);
  ASSERT_EQ(m.TN, kArraysKind);
  SelectY(m, {1});
  ASSERT_TRUE(m.LabelPointCB.Enabled);
  m.LabelPointCB.Checked = true;
  ASSERT_TRUE(Ok(m));
  const MultiplePlotRec& plot = Plot();
  const PlotInfoRec& l = *plot.PlotInfoList.at(0);
  ASSERT_EQ(l.NPts, 4);
  std::int32_t k = 0;
  for (const auto& t : plot.PlotTextList) {
    // Point labels carry -1 here; titles and legends have 0 or more and are skipped. The final
    // count of 4 makes sure the loop did not pass by skipping everything.
    if (t->LegendPlotNo >= 0) continue;
    ++k;
    SCOPED_TRACE(k);
    EXPECT_EQ(t->theText, std::to_string(k - 1));  // indices from 0
    EXPECT_EQ(t->LegendPlotNo, -1);
    EXPECT_EQ(t->PointNo, k);
    // 6 px right of and 10 px above the point on the plot's linear axes.
    const Real fx = (x[static_cast<std::size_t>(k - 1)] - l.MinV[1]) /
                    (l.MaxV[1] - l.MinV[1]);
    const Real fy = (y[static_cast<std::size_t>(k - 1)] - l.MinV[2]) /
                    (l.MaxV[2] - l.MinV[2]);
    // Halves go to the even neighbour.
    EXPECT_EQ(t->theRect.Left,
              plot.H0 + std::nearbyint(fx * (plot.HMax - plot.H0)) + 6);
    EXPECT_EQ(t->theRect.Top,
              plot.V0 + std::nearbyint(fy * (plot.VMax - plot.V0)) - 10);
  }
  EXPECT_EQ(k, 4);
}

TEST_F(PlotSetupOkTest, FinishedPlotKeepsItsSettings) {
  PTQRTable();
  PlotSetupModel m = Open(PlotSetupMode::Bar);
  SelectY(m, {1, 2});
  m.SidebySideCB.Checked = false;
  m.TitleEdit.Text = "Pressures";
  m.DescriptionEdit.Text = "P and Q against T";
  m.doPrintCB.Checked = true;
  // Set to true first, so that the false checked at the end can only come from this OK.
  DocumentState().DocumentSaved = true;
  ASSERT_TRUE(Ok(m));
  const MultiplePlotRec& plot = Plot();
  ASSERT_EQ(plot.PlotInfoList.size(), 2u);
  for (const auto& l : plot.PlotInfoList) EXPECT_EQ(l->SymbolSize, 15);
  EXPECT_EQ(plot.PlotInfoList[0]->SymbolNo, kFirstBarSymbol + 1);
  EXPECT_EQ(plot.UserCaption, "Pressures");
  // The typed title has to reach two places, the plot's own caption and the tab of the plot
  // window.
  EXPECT_EQ(PlotFormState().PlotTabs.at(0), "Pressures");
  EXPECT_EQ(plot.PlotWInfo.Description, "P and Q against T");
  EXPECT_TRUE(plot.PlotWInfo.PrintDescription);
  EXPECT_FALSE(plot.PlotWInfo.SidebySideBars);
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

// A new bar plot's side-by-side choice is its own: the plot shown while
// it was made keeps its setting.
TEST_F(PlotSetupOkTest, NewBarPlotLeavesTheShownPlotsBarsAlone) {
  PTQRTable();
  PlotSetupModel xy = Open(PlotSetupMode::XY);
  SelectY(xy, {1});
  ASSERT_TRUE(Ok(xy));
  // Makes sure the XY plot is the one shown while the bar dialog is open; otherwise the test could
  // not tell a setting written to the wrong plot.
  ASSERT_EQ(PlotFormState().CurrentPlot, 1);
  PlotSetupModel bars = Open(PlotSetupMode::Bar);
  SelectY(bars, {1, 2});
  bars.SidebySideCB.Checked = true;
  ASSERT_TRUE(Ok(bars));
  ASSERT_EQ(PlotFormState().PlotList.size(), 2u);
  EXPECT_FALSE(Plot(0).PlotWInfo.SidebySideBars);
  EXPECT_TRUE(Plot(1).PlotWInfo.SidebySideBars);
}

// The label is asked for while the lines are being built, after the first has already made a
// title. Cancel must therefore put IsOverlay back to false, so that a second OK starts as a new
// plot; after a full run with two lines it stays true.
TEST_F(PlotSetupOkTest, YAxisLabelAnswers) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    bool closes;
    const char* title_start;
  };
  const Case cases[] = {
      {"typed", std::string("Pressure"), true, "Pressure"},
      // Cancel keeps the dialog open and the title the first line made.
      {"cancelled", std::nullopt, false, "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PTQRTable();
    PlotSetupModel m = Open(PlotSetupMode::XY);
    SelectY(m, {1, 2});
    // An empty optional stands for Cancel, which is different from accepting an empty text.
    services().text_answers.push_back(c.answer);
    EXPECT_EQ(Ok(m), c.closes);
    EXPECT_EQ(m.IsOverlay, c.closes);  // restored after Cancel
    const PlotTextRec* title = TitleOf(Plot(), 2);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->theText.rfind(c.title_start, 0), 0u) << title->theText;
    if (!c.closes) continue;
    EXPECT_EQ(title->theText, "Pressure");
    // Centred on the plot: 8 px a character.
    const Rect32 r = SmallRectToRect(Plot().PlotWInfo.PlotClipRect);
    // The title runs along the axis, so its length is vertical: 8 letters of 8 px make 64, and it
    // starts 32 px above the middle of the clip rectangle.
    EXPECT_EQ(title->theRect.Top, (r.Top + r.Bottom) / 2 - 8 * 8 / 2);
  }
}

// An overlay on the lower scale of a plot that also has an upper one takes
// the lower scale's limits.
TEST_F(PlotSetupOkTest, OverlayTakesTheLimitsOfItsSide) {
  PTQRTable();
  PlotSetupModel first = Open(PlotSetupMode::XY);
  SelectY(first, {1});
  first.XAxis.MinV.Text = "0";
  first.XAxis.MaxV.Text = "20";
  first.XAxis.Interval.Text = "5";
  ASSERT_TRUE(Ok(first));
  PlotSetupModel upper = Open(PlotSetupMode::Overlay);
  upper.XAxis.ScaleBoxIndex = 1;
  upper.XScaleBoxChange(false);
  SelectY(upper, {2});
  upper.XAxis.MinV.Text = "100";
  upper.XAxis.MaxV.Text = "200";
  upper.XAxis.Interval.Text = "50";
  ASSERT_TRUE(Ok(upper));
  ASSERT_EQ(Plot().PlotInfoList.at(1)->XScale, 2);
  PlotSetupModel lower = Open(PlotSetupMode::Overlay);
  lower.XAxis.ScaleBoxIndex = 0;  // the last line was on the upper one
  lower.XScaleBoxChange(false);
  SelectY(lower, {3});
  ASSERT_TRUE(Ok(lower));
  const PlotInfoRec& l = *Plot().PlotInfoList.at(2);
  EXPECT_EQ(l.XScale, 1);
  EXPECT_EQ(l.MinV[1], 0.0L);
  EXPECT_EQ(l.MaxV[1], 20.0L);
}

// An OK that can build no line keeps the dialog open.
TEST_F(PlotSetupOkTest, GoneIntegralTableKeepsTheDialogOpen) {
  // With two tables of the kind, the dialog shows the box that picks one by name. The tables are
  // changed only after it has opened.
  AxisScaleTest::Column x = {1.0L, 2.0L};
  AxisScaleTest::Column y = {3.0L, 4.0L};
  CurrentTable(kIntegralKind, {x, y}).Name = "Integral 1";
  AddTable(kIntegralKind, {x, y}).Name = "Integral 2";
  PlotSetupModel m = Open(PlotSetupMode::XY);
  ASSERT_EQ(m.TN, kIntegralKind);
  ASSERT_TRUE(m.TableIDBox.Visible);
  SelectY(m, {1});
  // One table is removed and the other renamed, so neither name the dialog could have chosen
  // exists any more. OK then finds no data, and must return false instead of closing over a plot
  // without lines.
  G().TableLists[kIntegralKind].pop_back();
  G().TableLists[kIntegralKind].front()->Name = "Renamed";
  EXPECT_FALSE(Ok(m));
  EXPECT_EQ(m.ModalResult, kResultNone);
  EXPECT_TRUE(Plot().PlotInfoList.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
