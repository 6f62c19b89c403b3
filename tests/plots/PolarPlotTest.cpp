// PolarPlotTest.cpp - polar plots drawn into the display list: the zero
// direction and sense of the angles, the angle labels in degrees and as
// multiples of pi, radius circles and labels, the radius title, clipping
// by the outer circle on screen and in copied pictures, and the scale of
// the radii. Pixels are worked by hand from a circle of radius 200 about
// (300, 250).
#include "plots/render/PolarPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PlotDrawing.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

// Draws small polar plots into a display list and reads back the texts, ellipses, strokes and clip
// changes found there. PolarPlot builds the common plot, a test changes the few fields it is
// about, and Draw returns the picture. Two checks skip the drawing and call PolarToPixel or
// PolarAngleLabel directly. Drawing can also write to the plot, as the radius title shows, so a
// plot drawn twice is not always in its first state.
constexpr RGBColour kBlue{0, 0, 255};
constexpr Real kPi = std::numbers::pi_v<Real>;

// A polar plot in the square (100, 50)-(500, 450): radius 200 about
// (300, 250), radii to 2, in degrees with 12 radial lines and 4 circles;
// radius labels with one decimal.
MultiplePlotRec PolarPlot(int zero_code = 0, bool degrees = true) {
  MultiplePlotRec plot = TestPlot(100, 50, 500, 450);
  // Angles run from 0 to 360 and radii from 0 to 2, so one unit of radius is 100 pixels.
  PlotInfoRec& line = AddLine(plot, 0, 360, 0, 2);
  line.PlotType = PlotTypeInd::PolarPlot;
  // For the angle axis this field picks the unit, 0 for degrees and 1 for radians.
  line.LogLinear[1] = degrees ? 0 : 1;
  line.ZeroLine[1] = zero_code;
  // Slot 0 is not used for an axis; slot 1 counts the radial lines and slot 2 the circles.
  line.MajorTicks = {0, 12, 4};
  line.GridLines = {false, true, true};
  line.PlotDigits[2] = 1;
  line.ColorNo = 1;  // blue
  return plot;
}

// Picks out the texts that end in the degree byte, which leaves out radius labels and angles in
// radians. The emptiness test must come before back(). The strings are copied, so a temporary
// picture may be passed.
std::vector<std::string> AngleLabels(const PlotPicture& pic) {
  std::vector<std::string> labels;
  for (const DisplayItem* t : pic.Texts())
    if (!t->Text.empty() && t->Text.back() == '\xB0')
      labels.push_back(t->Text);
  return labels;
}

// Returns the boxes in drawing order, outer circle first. Circle symbols are ellipses too and
// appear in the list.
std::vector<Rect32> Ellipses(const PlotPicture& pic) {
  std::vector<Rect32> boxes;
  for (const DisplayItem& item : pic.Items())
    if (item.Kind == DisplayItemKind::Ellipse) boxes.push_back(item.Box);
  return boxes;
}

class PolarPlotTest : public CoreTest {};

// Codes 0 and 1 turn counter-clockwise and 2 and 3 clockwise; the even ones start at the right,
// the odd ones at the top. A code outside 0 to 3 is taken as the nearest valid one.
TEST_F(PolarPlotTest, ZeroDirectionAndSense) {
  struct Case {
    const char* name;
    int code;
    bool degrees;
    Real theta;
    Point32 at;
  };
  const Real quarter = kPi / 2;
  const std::vector<Case> cases = {
      {"code 0: 0 at the right", 0, true, 0, {500, 250}},
      {"code 0: 90 at the top", 0, true, 90, {300, 50}},
      {"code 1: 0 at the top", 1, true, 0, {300, 50}},
      {"code 1: 90 at the left", 1, true, 90, {100, 250}},
      {"code 2: 0 at the right", 2, true, 0, {500, 250}},
      {"code 2: 90 at the bottom", 2, true, 90, {300, 450}},
      {"code 3: 0 at the top", 3, true, 0, {300, 50}},
      {"code 3: 90 at the right", 3, true, 90, {500, 250}},
      {"code -1 as 0", -1, true, 90, {300, 50}},
      {"code 7 as 3", 7, true, 90, {500, 250}},
      {"radians, code 1: pi/2 at the left", 1, false, quarter, {100, 250}},
      {"radians, code 2: pi at the left", 2, false, kPi, {100, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MultiplePlotRec plot = PolarPlot(c.code, c.degrees);
    const PlotInfoRec& line = *plot.PlotInfoList.front();
    // The third argument picks the coordinate, 1 for X and 2 for Y. Radius 2 is the outermost, so
    // the points lie on the circle itself.
    EXPECT_EQ(PolarToPixel(plot, line, 1, 2, c.theta), c.at.X);
    EXPECT_EQ(PolarToPixel(plot, line, 2, 2, c.theta), c.at.Y);
  }
}

TEST_F(PolarPlotTest, AngleLabelsInDegrees) {
  struct Case {
    const char* name;
    int code;
    std::vector<int> degrees;
  };
  // Labels are drawn counter-clockwise from the right whatever the code, so only the values
  // change. With code 2, step k reads 360 - 30k: 330, then 300. With code 1 the right is 270, and
  // the fourth label, at the top, is 0.
  const std::vector<Case> cases = {
      {"code 0 counter-clockwise", 0,
       {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
      {"code 2 clockwise", 2,
       {0, 330, 300, 270, 240, 210, 180, 150, 120, 90, 60, 30}},
      {"code 1 from the top", 1,
       {270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = PolarPlot(c.code);
    std::vector<std::string> expected;
    for (int d : c.degrees) expected.push_back(std::to_string(d) + "\xB0");
    EXPECT_EQ(AngleLabels(Draw(plot)), expected);
  }
  // Style 2 hides them.
  MultiplePlotRec hidden = PolarPlot();
  hidden.PlotInfoList.front()->Style[1] = 2;
  EXPECT_TRUE(AngleLabels(Draw(hidden)).empty());
}

TEST_F(PolarPlotTest, AngleLabelsInRadians) {
  struct Case {
    std::int32_t n;
    std::vector<std::string> labels;
  };
  // Step k of n is 2k/n times pi in lowest terms, and a factor of 1 is left out: step 2 of 8 gives
  // "p/2" and step 10 of 12 gives "5p/3".
  const std::vector<Case> cases = {
      {8, {"0", "p/4", "p/2", "3p/4", "p", "5p/4", "3p/2", "7p/4"}},
      {12,
       {"0", "p/6", "p/3", "p/2", "2p/3", "5p/6", "p", "7p/6", "4p/3",
        "3p/2", "5p/3", "11p/6"}},
      {4, {"0", "p/2", "p", "3p/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<std::string> got;
    for (std::int32_t k = 0; k < c.n; ++k)
      got.push_back(PolarAngleLabel(k * 2 * kPi / c.n, c.n, 0, false));
    EXPECT_EQ(got, c.labels);
  }
  // Drawn in the Symbol font, where "p" is pi.
  MultiplePlotRec plot = PolarPlot(0, false);
  plot.PlotInfoList.front()->MajorTicks[1] = 8;
  std::vector<std::string> drawn;
  // Kept in a variable because Texts() hands out pointers to items of the picture, which must
  // outlive the loop.
  const PlotPicture picture = Draw(plot);
  for (const DisplayItem* t : picture.Texts())
    if (t->FontNo == 8) drawn.push_back(t->Text);
  EXPECT_EQ(drawn, cases.front().labels);
}

TEST_F(PolarPlotTest, CirclesAndRadiusLabels) {
  struct Case {
    const char* name;
    std::int32_t circles;
    Real maxv;
    std::vector<Rect32> ellipses;
    std::vector<std::string> labels;
  };
  // The radius is divided evenly, so 4 circles over 2 give steps of 0.5 and boxes that shrink by
  // 50 pixels a side. Circles are drawn from the outside in, labels from the inside out. The outer
  // circle remains even with a count of 0, and a radius of 0 or less removes only the labels.
  const std::vector<Case> cases = {
      {"4 circles",
       4,
       2,
       {{100, 50, 500, 450},
        {150, 100, 450, 400},
        {200, 150, 400, 350},
        {250, 200, 350, 300}},
       {"0.5", "1.0", "1.5", "2.0"}},
      {"one circle: the outer one, one label", 1, 2, {{100, 50, 500, 450}},
       {"2.0"}},
      {"no circles: no labels", 0, 2, {{100, 50, 500, 450}}, {}},
      {"radius 0: no labels", 4, 0,
       {{100, 50, 500, 450},
        {150, 100, 450, 400},
        {200, 150, 400, 350},
        {250, 200, 350, 300}},
       {}},
      {"negative radius: no labels", 1, -1, {{100, 50, 500, 450}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = PolarPlot();
    PlotInfoRec& line = *plot.PlotInfoList.front();
    line.MajorTicks[2] = c.circles;
    line.MaxV[2] = c.maxv;
    const PlotPicture pic = Draw(plot);
    EXPECT_EQ(Ellipses(pic), c.ellipses);
    std::vector<std::string> labels;
    for (const DisplayItem* t : pic.Texts())
      if (t->Text.back() != '\xB0') labels.push_back(t->Text);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(PolarPlotTest, RadiusLabelAngleAtMost89) {
  MultiplePlotRec at120 = PolarPlot();
  at120.PlotWInfo.Angle[2] = 120;
  MultiplePlotRec at89 = PolarPlot();
  at89.PlotWInfo.Angle[2] = 89;
  const PlotPicture a = Draw(at120);
  const PlotPicture b = Draw(at89);
  // The whole display lists are compared, so 120 must behave exactly like 89 and not only in the
  // label's angle.
  EXPECT_EQ(a.Items(), b.Items());
  const DisplayItem* label = a.FindText("1.5");
  ASSERT_NE(label, nullptr);
  // Text angles are in tenths of a degree, so -1 degree is -10.
  EXPECT_EQ(label->Angle, -10);  // turned by 89 - 90 degrees
}

TEST_F(PolarPlotTest, RadiusTitlePlacedOnce) {
  MultiplePlotRec plot = PolarPlot();
  auto title = std::make_unique<PlotTextRec>();
  title->theText = "r [m]";
  title->isPolarLabel = true;
  SetSmallRect(title->theRect, 0, 0, 999, 999);
  plot.PlotTextList.push_back(std::move(title));
  // Taken from the list because the title pointer is empty after the move.
  PlotTextRec& t = *plot.PlotTextList.front();
  (void)Draw(plot);
  // Angle 0: along the radius at h = R / 2 - tw / 2 = 100 - 15, half the
  // middle label's width ("1.0", 18 pixels) below it.
  EXPECT_TRUE(t.PolarMoved);
  // The title is 30 pixels wide, so it starts at 300 + 100 - 15 = 385, and its top is at 250 + 18
  // / 2 = 259.
  EXPECT_EQ(t.theRect.Left, 385);
  EXPECT_EQ(t.theRect.Top, 259);
  EXPECT_EQ(t.Orientation, OrientationType::Horizontal);
  // The user's place is kept.
  t.theRect.Left = 40;
  t.theRect.Top = 60;
  (void)Draw(plot);
  EXPECT_EQ(t.theRect.Left, 40);
  EXPECT_EQ(t.theRect.Top, 60);
  // A first text that is no polar label is left alone.
  MultiplePlotRec other = PolarPlot();
  auto legend = std::make_unique<PlotTextRec>();
  legend->theText = "legend";
  SetSmallRect(legend->theRect, 7, 8, 999, 999);
  other.PlotTextList.push_back(std::move(legend));
  (void)Draw(other);
  EXPECT_FALSE(other.PlotTextList.front()->PolarMoved);
  EXPECT_EQ(other.PlotTextList.front()->theRect.Left, 7);
}

TEST_F(PolarPlotTest, PointBeyondTheOuterCircle) {
  // r = 1 at 0, 3 at 90 (beyond the outer radius 2), 1 at 180.
  const Point32 p1{400, 250};
  // Radius 3 is 300 pixels, so the point lies at 250 - 300 = -50, above the picture's top edge.
  const Point32 p2{300, -50};
  const Point32 p3{200, 250};
  struct Case {
    const char* name;
    bool copying;
    bool first_segment;
    std::vector<Point32> symbols;
  };
  // On screen the strokes run to the far point and the clip cuts them. In a copied picture the
  // segment that ends there and its symbol are left out, while the segment leading back from it is
  // still expected.
  const std::vector<Case> cases = {
      {"screen: the circle clips", false, true, {p1, p2, p3}},
      {"copied picture: dropped", true, false, {p1, p3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = PolarPlot();
    PlotInfoRec& line = *plot.PlotInfoList.front();
    SetPoints(line, {0, 90, 180}, {1, 3, 1});
    line.SymbolNo = 1;
    line.SymbolSize = 8;
    PlotOutputContext out;
    out.CopyingPlot = c.copying;
    // The stroke checks look for blue in both cases, so the copy has to keep its colours.
    out.CopyPlotInColor = true;
    const PlotPicture pic = Draw(plot, out);
    EXPECT_EQ(pic.HasStroke(p1, p2, kBlue), c.first_segment);
    EXPECT_TRUE(pic.HasStroke(p2, p3, kBlue));
    // Symbols are told from grid circles by width: the symbol size is 8, while the smallest circle
    // is 100 pixels wide.
    std::vector<Point32> symbols;
    // A circle symbol's box sits a pixel below its point.
    for (const Rect32& e : Ellipses(pic))
      if (e.Right - e.Left < 20)
        symbols.push_back(
            {(e.Left + e.Right) / 2, (e.Top + e.Bottom) / 2 - 1});
    EXPECT_EQ(symbols, c.symbols);
    // On the screen the curve is drawn inside the circle's clip.
    bool clipped = false;
    // Clipping is a state that lasts from one item to the next, so the list is walked in order. An
    // ellipse clip counts only when it is the outer circle, and a rectangle clip or a clip off
    // ends it.
    for (const DisplayItem& item : pic.Items()) {
      if (item.Kind == DisplayItemKind::ClipEllipse)
        clipped = item.Box == Rect32{100, 50, 500, 450};
      if (item.Kind == DisplayItemKind::ClipOff ||
          item.Kind == DisplayItemKind::ClipRect)
        clipped = false;
      // The curve ends at p3 in both cases, which singles it out from the other polylines.
      if (item.Kind == DisplayItemKind::Polyline &&
          item.Points.back() == p3) {
        EXPECT_EQ(clipped, !c.copying);
      }
    }
  }
}

TEST_F(PolarPlotTest, SquareCircleWithoutFrame) {
  // A rectangle wider than high: the circle follows the width.
  MultiplePlotRec plot = PolarPlot();
  // The stored bottom and the clip rectangle are changed together to 400 wide by 300 high. The
  // circle still gets the bottom 50 + 400 = 450.
  plot.V0 = 350;
  plot.PlotWInfo.PlotClipRect = RectToSmallRect({100, 50, 500, 350});
  const PlotPicture pic = Draw(plot);
  ASSERT_FALSE(Ellipses(pic).empty());
  EXPECT_EQ(Ellipses(pic).front(), (Rect32{100, 50, 500, 450}));
  // A filled frame would show up as a polygon with four corners.
  for (const DisplayItem& item : pic.Items())
    EXPECT_FALSE(item.Kind == DisplayItemKind::Polygon &&
                 item.Points.size() == 4)
        << "no plot rectangle filled";
}

TEST_F(PolarPlotTest, UnitCircleAtHalfTheOuterRadius) {
  MultiplePlotRec plot = PolarPlot();
  std::vector<Real> theta;
  std::vector<Real> r;
  // Steps of 10 with both 0 and 360 included make 37 points. They must come out as one unbroken
  // curve, although the last angle falls on the first.
  for (int d = 0; d <= 360; d += 10) {
    theta.push_back(d);
    r.push_back(1);
  }
  SetPoints(*plot.PlotInfoList.front(), theta, r);
  const std::vector<std::vector<Point32>> curves = Draw(plot).Polylines(kBlue);
  ASSERT_EQ(curves.size(), 1u);
  ASSERT_EQ(curves.front().size(), 37u);
  for (const Point32& p : curves.front()) {
    const double d = std::hypot(p.X - 300.0, p.Y - 250.0);
    // Radius 1 of 2 is half of 200 pixels. Rounding both coordinates to whole pixels can shift a
    // point by about 0.7, hence the tolerance of 1.
    EXPECT_NEAR(d, 100.0, 1.0) << p.X << "," << p.Y;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
