// DisplayPlotTest.cpp - X-Y plots drawn into the display list with fixed
// text metrics: tick values and labels of linear and logarithmic axes,
// label forms, multipliers, skipped labels, second scales, limits bound to
// variables, the pixel mapping, the frame and plot area, and new plot
// texts. Expected pixels are worked by hand from the rectangle and limits.
#include "plots/render/DisplayPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "PlotDrawing.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "plots/model/PlotList.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

// Ticks of one axis: every value, and the labels of the labelled ones.
struct TickRun {
  std::vector<Real> values;
  std::vector<std::string> labels;
};

TickRun RunTicks(MultiplePlotRec& plot, PlotInfoRec& line, int axis) {
  TickRun run;
  std::int32_t decades = 0;
  if (line.LogLinear[axis] == 1)
    decades = static_cast<std::int32_t>(
        std::lround(std::log10(line.MaxV[axis] / line.MinV[axis])));
  Real previous = 0.0L;
  for (int k = 1; k <= 1001; ++k) {
    const AxisTick t = NextAxisTick(plot, line, axis, k, previous, decades);
    if (!t.HasValue) break;
    run.values.push_back(t.Value);
    if (t.Labelled) run.labels.push_back(t.Label);
    previous = t.Value;
    if (t.Done) break;
  }
  return run;
}

struct TickCase {
  const char* name;
  Real lo, hi, interval;
  bool log, t239;
  std::vector<Real> values;
  std::vector<std::string> labels;
};

class DisplayPlotTest : public CoreTest {};

TEST_F(DisplayPlotTest, TickValuesAndLabels) {
  const std::vector<TickCase> cases = {
      {"interval 0 is a fifth", 0, 10, 0, false, false,
       {0, 2, 4, 6, 8, 10}, {"0", "2", "4", "6", "8", "10"}},
      {"9.8 intervals start at a whole step", 0.5L, 10.3L, 1, false, false,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.3L},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"log decades", 1, 1000, 0, true, false, {1, 10, 100, 1000},
       {"1", "10", "100", "1000"}},
      {"log with 2..9", 1, 1000, 0, true, true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100,
        200, 300, 400, 500, 600, 700, 800, 900, 1000},
       {"1", "10", "100", "1000"}},
      {"one decade labels 1 2 5 10", 1, 10, 0, true, true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {"1", "2", "5", "10"}},
      {"log ends labelled", 3, 300, 0, true, false, {3, 10, 100, 300},
       {"3", "10", "100", "300"}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 1, 0, 1);
    line.MinV[1] = c.lo;
    line.MaxV[1] = c.hi;
    line.Interval[1] = c.interval;
    line.LogLinear[1] = c.log ? 1 : 0;
    line.Ticksat239[1] = c.t239;
    const TickRun run = RunTicks(plot, line, 1);
    ASSERT_EQ(run.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_NEAR(static_cast<double>(run.values[i]),
                  static_cast<double>(c.values[i]),
                  1e-9 * static_cast<double>(c.values[i]) + 1e-12)
          << i;
    EXPECT_EQ(run.labels, c.labels);
  }
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 10, 0, 1);
  (void)RunTicks(plot, line, 1);
  EXPECT_EQ(line.Interval[1], 2.0L);  // the default interval is stored
}

// The first tick of 0.5 .. 10.3 lies left of the rectangle: no label, no
// tick, but the minor ticks of its interval inside the rectangle are drawn.
TEST_F(DisplayPlotTest, FirstTickOutsideTheRectangle) {
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0.5L, 10.3L, 0, 1);
  line.Interval[1] = 1;
  line.MinorTicks[1] = 1;
  const PlotPicture pic = Draw(plot);
  const std::vector<std::string> x_labels = LabelsBelow(pic, plot.V0);
  EXPECT_EQ(x_labels.front(), "1");
  // Tick 0 at 100 + Round(-0.5 / 9.8 x 500) = 74, tick 1 at 126; the
  // minor tick halfway, 100, is on the edge: none; with 3 minor ticks
  // 87 is outside and 100, 113 inside (100 only as a grid point).
  const std::int32_t px1 = 100 + static_cast<std::int32_t>(std::lround(0.5 / 9.8 * 500));
  EXPECT_TRUE(pic.HasStroke({px1, plot.V0}, {px1, plot.V0 - 5}));
  EXPECT_FALSE(pic.HasStroke({74, plot.V0}, {74, plot.V0 - 5}));
  line.MinorTicks[1] = 3;
  const PlotPicture three = Draw(plot);
  EXPECT_TRUE(three.HasStroke({113, plot.V0}, {113, plot.V0 - 3}));
  EXPECT_FALSE(three.HasStroke({87, plot.V0}, {87, plot.V0 - 3}));
}

// Label texts as written: a negative zero loses its sign; powers of ten in
// the power form, with "x" only on a linear axis; a scaled side writes its
// multiplier.
TEST_F(DisplayPlotTest, LabelForms) {
  {
    SCOPED_TRACE("negative zero");
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, -0.001L, 0.999L, 0, 1);
    line.Interval[1] = 0.2L;
    line.Style[1] = 1;  // fixed
    line.PlotDigits[1] = 2;
    const std::vector<std::string> labels = LabelsBelow(Draw(plot), plot.V0);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "0.00");
  }
  {
    SCOPED_TRACE("power form on a linear axis");
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 3e5L, 0, 1);
    line.Interval[1] = 1.5e5L;
    line.Style[1] = 0;  // exponential
    line.PlotDigits[1] = 1;
    const PlotPicture pic = Draw(plot);
    const std::vector<const DisplayItem*> run = pic.TextRun("1.5", 4);
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[1]->Text, "x");
    EXPECT_EQ(run[2]->Text, "10");
    EXPECT_EQ(run[3]->Text, "5");
    EXPECT_LT(run[1]->FontPx, run[2]->FontPx);  // the small font
    EXPECT_LT(run[3]->Box.Top, run[2]->Box.Top);  // raised
    EXPECT_EQ(run[1]->Box.Left, run[0]->Box.Left + 3 * 6);  // after "1.5"
  }
  {
    SCOPED_TRACE("power form on a log axis");
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 1, 1000, 0, 1);
    line.LogLinear[1] = 1;
    line.Style[1] = 0;
    line.PlotDigits[1] = 0;
    const PlotPicture pic = Draw(plot);
    const std::vector<std::string> labels = LabelsBelow(pic, plot.V0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "x"), 0);
    const std::vector<const DisplayItem*> run = pic.TextRun("10", 2, "3");
    ASSERT_EQ(run.size(), 2u);
    EXPECT_LT(run[1]->Box.Top, run[0]->Box.Top);
  }
  {
    SCOPED_TRACE("scaled side");
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 5000, 0, 1);
    line.Interval[1] = 2500;
    line.Style[1] = 1;
    line.PlotDigits[1] = 1;
    plot.PlotWInfo.ScaleAxisBy[1] = 3;
    const PlotPicture pic = Draw(plot);
    const std::vector<std::string> labels = LabelsBelow(pic, plot.V0);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "2.5"), labels.end());
    const std::vector<const DisplayItem*> run = pic.TextRun("x 10", 2, "3");
    ASSERT_EQ(run.size(), 2u);
    EXPECT_LT(run[1]->Box.Top, run[0]->Box.Top);
    EXPECT_LT(run[1]->FontPx, run[0]->FontPx);
    EXPECT_GT(run[0]->Box.Top, plot.V0);  // below the lower scale
  }
}

// A reversed lower scale has its minimum at the right; no two labels'
// measured boxes overlap or touch (a blank, 6 pixels, between them),
// reversed or not, on the screen and in a picture copy. Labels 15 pixels
// apart and up to 18 wide ran together.
TEST_F(DisplayPlotTest, XLabelsKeepApart) {
  constexpr std::int32_t kBlank = 6;
  struct Case {
    const char* name;
    Real hi, interval;
    bool reversed, to_clip;
  };
  const Case cases[] = {{"forward", 1000, 10, false, false},
                        {"reversed", 1000, 10, true, false},
                        {"15 pixels apart", 990, 30, false, false},
                        {"picture copy", 990, 30, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, c.hi, 0, 1);
    line.Interval[1] = c.interval;
    plot.PlotWInfo.ReverseScale[1] = c.reversed;
    PlotOutputContext out;
    out.ToClip = c.to_clip;
    const PlotPicture pic = Draw(plot, out);
    const std::vector<Rect32> boxes = pic.TextBoxesBelow(plot.V0);
    ASSERT_GT(boxes.size(), 3u);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_TRUE(boxes[i].Right + kBlank <= boxes[j].Left ||
                    boxes[j].Right + kBlank <= boxes[i].Left)
            << i << " " << j;
    if (c.interval != 10) continue;
    // The first label, "0", is drawn at its end of the axis.
    const DisplayItem* zero = pic.FindText("0");
    ASSERT_NE(zero, nullptr);
    const std::int32_t centre = (zero->Box.Left + zero->Box.Right + 4) / 2;
    EXPECT_NEAR(centre, c.reversed ? plot.HMax : plot.H0, 3);
  }
}

// A logarithmic axis over five decades in the power form: every decade is
// labelled "10" with its raised exponent, a mantissa of "1.000" dropped as
// "1" is (1e7 read "1.000" "10" "7"); an end that is no power of ten keeps
// its mantissa and its times sign (it read "310^8").
TEST_F(DisplayPlotTest, LogAxisPowerLabels) {
  struct Case {
    Real hi;
    int digits;
    const char* last_decade;
  };
  for (const Case& c : {Case{1e8L, 3, "8"}, Case{3e8L, 0, "8"}}) {
    SCOPED_TRACE(c.digits);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 1e3L, c.hi, 0, 1);
    line.LogLinear[1] = 1;
    line.Style[1] = 0;  // exponential
    line.PlotDigits[1] = c.digits;
    const PlotPicture pic = Draw(plot);
    for (const char* exponent : {"3", "4", "5", "6", "7", "8"}) {
      SCOPED_TRACE(exponent);
      const std::vector<const DisplayItem*> run =
          pic.TextRun("10", 2, exponent);
      ASSERT_EQ(run.size(), 2u);
      EXPECT_GT(run[0]->Box.Top, plot.V0);  // a label of the lower scale
    }
    const std::vector<std::string> labels = LabelsBelow(pic, plot.V0);
    for (const std::string& label : labels)
      EXPECT_TRUE(label.front() != '1' || label == "10") << label;
    if (c.hi != 3e8L) continue;
    const std::vector<const DisplayItem*> end = pic.TextRun("3", 4, "x");
    ASSERT_EQ(end.size(), 4u);
    EXPECT_EQ(end[2]->Text, "10");
    EXPECT_EQ(end[3]->Text, "8");
    EXPECT_GT(end[0]->Box.Top, plot.V0);
  }
}

// Y labels closer than 10 pixels to the last one drawn are skipped; the
// right scale of a second line is labelled once, a third line on it adds
// nothing.
TEST_F(DisplayPlotTest, YLabelsSkippedAndRightScaleOnce) {
  {
    MultiplePlotRec plot = TestPlot();  // 400 pixels high
    PlotInfoRec& line = AddLine(plot, 0, 10, 0, 100);
    line.Interval[2] = 1;  // 4 pixels a tick
    const std::vector<std::string> labels = LabelsLeftOf(Draw(plot), plot.H0);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0], "0");
    EXPECT_EQ(labels[1], "3");
    EXPECT_EQ(labels[2], "6");
  }
  for (const int lines : {2, 3}) {
    SCOPED_TRACE(lines);
    MultiplePlotRec plot = TestPlot();
    AddLine(plot, 0, 10, 0, 10);
    for (int n = 2; n <= lines; ++n) {
      PlotInfoRec& right = AddLine(plot, 0, 10, 0, 100);
      right.PlotNo = n;
      right.YScale = 2;
    }
    const PlotPicture pic = Draw(plot);
    const std::vector<std::string> labels = LabelsRightOf(pic, plot.HMax);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
    EXPECT_EQ(pic.CountStrokes({plot.HMax, 290}, {plot.HMax - 5, 290}), 1);
  }
}

// Equal limits leave the axis without ticks and beep once however many
// lines have them.
TEST_F(DisplayPlotTest, EqualLimitsBeepOnce) {
  MultiplePlotRec plot = TestPlot();
  AddLine(plot, 5, 5, 5, 5);
  PlotInfoRec& second = AddLine(plot, 5, 5, 5, 5);
  second.PlotNo = 2;
  const PlotPicture pic = Draw(plot);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_TRUE(pic.Texts().empty());
}

// Limits bound to variables: a variable with a value replaces the stored
// limit, one without (-9999) leaves it.
TEST_F(DisplayPlotTest, BoundLimits) {
  BlockRec& main = *G().MainBlock;
  for (const Real value : {20.0L, kInputNotSet}) {
    auto v = std::make_unique<VariableRec>();
    v->Name = "top";
    v->InUse = 1;
    v->Value = value;
    main.Variable.push_back(std::move(v));
  }
  main.NVars = static_cast<std::int32_t>(main.Variable.size());
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 10, 0, 10);
  plot.PlotWInfo.MinMaxVarNo[5] = 1;  // lower X maximum: 20
  plot.PlotWInfo.MinMaxVarNo[8] = 2;  // left Y maximum: no value
  ApplyBoundLimits(plot, line);
  EXPECT_EQ(line.MaxV[1], 20.0L);
  EXPECT_EQ(line.MaxV[2], 10.0L);
}

// Values that cannot be mapped give 32600; pixels are held within
// +-32600; reversed scales start at the other edge.
TEST_F(DisplayPlotTest, AxisToPixel) {
  struct Case {
    const char* name;
    Real lo, hi, value;
    bool log, reversed;
    int axis;
    std::int32_t want;
  };
  const std::vector<Case> cases = {
      {"middle", 0, 10, 5, false, false, 1, 350},
      {"reversed", 0, 10, 2, false, true, 1, 500},
      {"y grows upward", 0, 10, 2.5L, false, false, 2, 350},
      {"log half", 1, 100, 10, true, false, 1, 350},
      {"log of zero is 1e-9", 1, 100, 0, true, false, 1, -2150},
      {"equal limits", 3, 3, 3, false, false, 1, 32600},
      {"far out is held", 0, 1, 1e6L, false, false, 1, 32600},
      {"far below is held", 0, 1, -1e6L, false, false, 1, -32600},
      {"rounding overflows", 0, 1, 1e30L, false, false, 1, 32600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, c.lo, c.hi, c.lo, c.hi);
    line.LogLinear[c.axis] = c.log ? 1 : 0;
    plot.PlotWInfo.ReverseScale[c.axis == 1 ? 1 : 2] = c.reversed;
    EXPECT_EQ(AxisToPixel(plot, line, c.axis, c.value), c.want);
  }
}

// The whole plot of an 800 x 600 window: the white plot area, the black
// frame on the rectangle's edges, ticks of a 0..10 axis at whole tenths
// of the span and of a log 1..100 axis at 0, 1/2 and all of it, and the
// curve's polyline in its colour at the points' pixels.
TEST_F(DisplayPlotTest, WholePlot) {
  MultiplePlotRec plot = TestPlot(80, 40, 720, 520);
  PlotInfoRec& line = AddLine(plot, 0, 10, 1, 100);
  line.LogLinear[2] = 1;
  line.LineNo = 1;
  line.ColorNo = 2;  // red
  line.NPts = 3;
  line.XYData[1] = {0, 5, 10};
  line.XYData[2] = {1, 10, 100};
  const PlotPicture pic = Draw(plot);
  EXPECT_TRUE(pic.HasFill({80, 40, 720, 520}, {255, 255, 255}));
  EXPECT_TRUE(pic.HasStroke({80, 520}, {720, 520}, RGBColour{0, 0, 0}));
  EXPECT_TRUE(pic.HasStroke({720, 520}, {720, 40}, RGBColour{0, 0, 0}));
  EXPECT_TRUE(pic.HasStroke({80, 520}, {80, 40}, RGBColour{0, 0, 0}));
  EXPECT_TRUE(pic.HasStroke({80, 40}, {720, 40}, RGBColour{0, 0, 0}));
  for (int k = 0; k <= 10; k += 2) {
    const std::int32_t px = 80 + static_cast<std::int32_t>(std::lround(k / 10.0 * 640));
    EXPECT_TRUE(pic.HasStroke({px, 520}, {px, 515})) << k;
  }
  for (const std::int32_t py : {520, 280, 40})
    EXPECT_TRUE(pic.HasStroke({80, py}, {85, py})) << py;
  EXPECT_TRUE(pic.HasPolyline({{80, 520}, {400, 280}, {720, 40}},
                              {255, 0, 0}));
}

// NewText: in no list, in the shown plot's list or in another plot's;
// placed centred under the top of the shown plot's frame.
TEST_F(DisplayPlotTest, NewText) {
  for (int n = 0; n < 3; ++n) ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
  PlotFormRec& form = PlotFormState();
  form.TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  form.Shown.H0 = 100;
  form.Shown.HMax = 500;
  form.Shown.VMax = 70;
  const auto count = [&form](int n) {
    return form.PlotList[n - 1]->PlotTextList.size();
  };
  const std::unique_ptr<PlotTextRec> loose =
      NewPlotText("loose", OrientationType::Horizontal, 0, 1, 12, 0, 0, false);
  EXPECT_EQ(NewText(-999, "x", OrientationType::Horizontal, 0, 1, 12, 0, 0,
                    false),
            nullptr);
  EXPECT_EQ(count(1) + count(2) + count(3), 0u);
  PlotTextRec* t = NewText(2, "two", OrientationType::Vertical, 3, 1, 14, 1,
                           2, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(count(2), 1u);
  EXPECT_EQ(count(1), 0u);
  EXPECT_EQ(form.PlotList[1]->PlotTextList[0].get(), t);
  EXPECT_EQ(t->theText, "two");
  EXPECT_EQ(t->LegendPlotNo, 3);
  EXPECT_TRUE(t->ShowVarName && t->ShowVarUnits && t->Opaque);
  EXPECT_EQ(t->theRect.Left, 275);
  EXPECT_EQ(t->theRect.Top, 85);
  EXPECT_EQ(t->theRect.Right, 999);
  EXPECT_EQ(t->myCopyRect, t->theRect);
  ASSERT_NE(NewText(0, "shown", OrientationType::Horizontal, 0, 1, 12, 0, 0,
                    false),
            nullptr);
  EXPECT_EQ(count(1), 1u);
  EXPECT_EQ(NewText(4, "none", OrientationType::Horizontal, 0, 1, 12, 0, 0,
                    false),
            nullptr);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
