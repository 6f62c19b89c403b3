// DiagramObjectsTest.cpp - drawing objects recorded on a plot canvas: what
// run-mode bindings change and what they never do, the line-type and fill
// tables, turned outlines, arrow heads, paper, pictures by their bytes and
// the handles; and RotateBitmap against independent pixel permutations.
#include "diagram/DiagramObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/errors/WarningsAdded.h"
#include "core/model/Globals.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramWindow.h"
#include "core/style/RotateBitmap.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotPictures.h"

namespace kyv {
namespace KYV_TEST_UID {

// A shape with the pen and brush in force when it was drawn.
struct Shape {
  DisplayItemKind kind;
  std::vector<Point32> points;
  Rect32 box;
  // Both are copies taken at draw time, so a later pen or brush change does not alter a shape
  // already collected.
  DisplayItem pen;
  DisplayItem brush;
};

// Replays the flat item list as a small state machine. Pen and Brush items just replace the
// current pair, and each listed shape copies the pair in force. A shape drawn before any pen or
// brush carries a default DisplayItem. A Turned item counts as one shape; its Sub list is not
// entered, so the tests that look inside it read the canvas directly.
static std::vector<Shape> Shapes(const std::vector<DisplayItem>& items) {
  std::vector<Shape> out;
  DisplayItem pen;
  DisplayItem brush;
  for (const DisplayItem& i : items) {
    switch (i.Kind) {
      case DisplayItemKind::Pen: pen = i; break;
      case DisplayItemKind::Brush: brush = i; break;
      case DisplayItemKind::Polyline:
      case DisplayItemKind::Polygon:
      case DisplayItemKind::Ellipse:
      case DisplayItemKind::RoundRect:
      case DisplayItemKind::Bezier:
      case DisplayItemKind::Picture:
      case DisplayItemKind::TextAt:
      case DisplayItemKind::Turned:
        out.push_back({i.Kind, i.Points, i.Box, pen, brush});
        break;
      // Kinds not listed above are dropped without a trace, so the shape counts in the tests cover
      // the listed kinds alone. A new drawable kind must be added to the list or it will go
      // uncounted.
      default: break;
    }
  }
  return out;
}

class DiagramObjectsTest : public ProgramTest {
 protected:
  // Adds a variable to the main block and returns the block's count after the add as its number,
  // which relies on a new variable being placed last. The tests put this number in the VarNo
  // fields, where 0 stands for no binding.
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  static DiagramObjectRec Object(PlotObjecttype kind, SmallRect r) {
    DiagramObjectRec o;
    o.ObjectType = kind;
    o.theRect = r;
    // Line type 1 is the plain solid line of width 1, so a test that says nothing about line types
    // still gets exactly one visible outline or stroke.
    o.LineNo = 1;
    return o;
  }
  // Records on a fresh canvas each time, so nothing from an earlier drawing is counted. The object
  // is passed by non-const reference because drawing writes results into it, such as RotatedRect
  // and the picture's width and height, which some tests read afterwards.
  std::vector<Shape> Draw(DiagramObjectRec& o, const ObjectDrawTarget& t) {
    PlotCanvas canvas(metrics_);
    DrawDiagramObject(canvas, t, o, true);
    return Shapes(canvas.TakeItems());
  }
  // Turns run mode on and leaves the rest at its defaults. A default ObjectDrawTarget without this
  // serves as development mode in these tests.
  static ObjectDrawTarget Run() {
    ObjectDrawTarget t;
    t.run_mode = true;
    return t;
  }

  FixedWidthPlotTextMetrics metrics_;
};

// Draws a box of stored width 50 twice per case and compares pen colour and left edge with either
// the bound values or the stored ones. A variable without a value falls back silently, while 1e6
// and NaN fall back too but are also reported as unusable.
TEST_F(DiagramObjectsTest, BindingsApplyInRunModeOnlyAndOnlyWithAUsableValue) {
  const std::int32_t red = Var("red", 255);
  const std::int32_t none = Var("none", kNoValue);
  const std::int32_t left = Var("left", 40);
  const std::int32_t far = Var("far", 1e6L);
  const std::int32_t nan = Var("nan", std::numeric_limits<Real>::quiet_NaN());
  struct Case {
    const char* name;
    bool run;
    std::int32_t colour_var;
    std::int32_t left_var;
    RGBColour colour;
    std::int32_t drawn_left;
    // Variable numbers that the drawing must report. The row with kNoValue expects an empty list:
    // having no value is a normal state and adds no warning.
    std::vector<std::int32_t> unusable;
  };
  const Case cases[] = {
      {"development mode ignores bindings", false, red, left, {0, 0, 255}, 10, {}},
      {"run mode takes the values", true, red, left, {255, 0, 0}, 40, {}},
      {"no value keeps the stored ones", true, none, none, {0, 0, 255}, 10, {}},
      {"a left of 1e6 is stored place", true, 0, far, {0, 0, 255}, 10, {far}},
      {"NaN is stored place", true, 0, nan, {0, 0, 255}, 10, {nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PBox, {10, 20, 60, 50});
    // Colours are stored with red in the low byte and blue in the high one, so 0xFF0000 is drawn
    // as {0, 0, 255} and a bound value of 255 as {255, 0, 0}.
    o.LineColor = 0xFF0000;  // blue
    o.LineColorVarNo = c.colour_var;
    // VarNo[1] binds the left edge; the other tests here use slot 2 for the top and slot 3 for the
    // width.
    o.VarNo[1] = c.left_var;
    ObjectDrawTarget t = Run();
    t.run_mode = c.run;
    // The warning count is not reset between cases, so each case compares the growth since this
    // point rather than the total.
    const std::uint64_t warned = WarningsAdded();
    const auto shapes = Draw(o, t);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].pen.Colour, c.colour);
    EXPECT_EQ(shapes[0].box.Left, c.drawn_left);
    // A bound left moves the box and keeps its stored width: left 40 gives right 90, and the
    // stored left 10 gives 60.
    EXPECT_EQ(shapes[0].box.Right, c.drawn_left + 50);
    EXPECT_EQ(o.theRect.Left, 10) << "a bound place is never stored";
    // Each unusable variable is named once, however often it is drawn.
    Draw(o, t);
    // Taking the list must also empty it: the NaN case expects its own variable alone, without the
    // one reported by the 1e6 case before it.
    EXPECT_EQ(TakeUnusableObjectBindings(), c.unusable);
    // Two drawings with one unusable variable must add one warning, not two.
    EXPECT_EQ(WarningsAdded(), warned + c.unusable.size());
  }
}

// The value is rounded first and then compared with 1. So 1.4 becomes 1 and hides the object,
// while 1.5 becomes 2 and leaves it visible.
TEST_F(DiagramObjectsTest, HideFollowsTheRoundedValue) {
  struct Case {
    Real value;
    bool hidden;
  };
  for (const Case c : {Case{1.4L, true}, Case{1.5L, false}, Case{1.0L, true},
                       Case{0.0L, false}}) {
    SCOPED_TRACE(static_cast<double>(c.value));
    DiagramObjectRec o;
    o.HideVarNo = Var("h", c.value);
    EXPECT_EQ(ObjectHidden(o, true), c.hidden);
    // Outside run mode the same binding has no effect, so an object hidden at run time can still
    // be seen and edited.
    EXPECT_FALSE(ObjectHidden(o, false));
  }
}

// Draws a line or box for each line type and counts what arrives. A line's dash pattern is made of
// many short strokes with a solid pen, whereas a box leaves the pattern to the pen style. A type
// outside the table draws no stroke of a line, though its arrow head remains.
TEST_F(DiagramObjectsTest, LineTypesFollowTheirTable) {
  const std::int32_t v95 = Var("lt", 9.5L);  // rounds to 10: no row
  struct Case {
    const char* name;
    PlotObjecttype kind;
    std::int32_t stored;
    std::int32_t bound_var;
    // Style and width are compared once per stroke found, so in the two rows that expect no
    // strokes these columns are not checked.
    DisplayPenStyle style;
    int width;
    int segments;  // strokes of a line (-1: a pattern of short solid
                   // strokes), outlines of a box
  };
  const Case cases[] = {
      {"normal line", PlotObjecttype::PLine, 1, 0, DisplayPenStyle::Solid, 1, 1},
      {"thick line", PlotObjecttype::PLine, 2, 0, DisplayPenStyle::Solid, 2, 1},
      {"dashed line", PlotObjecttype::PLine, 4, 0, DisplayPenStyle::Solid, 1, -1},
      {"thick dash-dot", PlotObjecttype::PLine, 8, 0, DisplayPenStyle::Solid, 2, -1},
      {"type 0 draws no segment", PlotObjecttype::PLine, 0, 0, DisplayPenStyle::Solid, 1, 0},
      {"bound 9.5 -> 10", PlotObjecttype::PLine, 1, v95, DisplayPenStyle::Solid, 1, 0},
      {"box of type 4 has no outline", PlotObjecttype::PBox, 4, 0, DisplayPenStyle::None, 1, 1},
      {"dotted box", PlotObjecttype::PBox, 3, 0, DisplayPenStyle::Dot, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(c.kind, {10, 10, 110, 60});
    o.LineNo = c.stored;
    o.LineVarNo = c.bound_var;
    // Every object gets a filled head at one end, the boxes included. The head count below then
    // shows that a line keeps its head even when its type draws no segment, and that a box ignores
    // the setting.
    o.ArrowHead = ArrowHeadType::Filled;
    o.SingleArrow = true;
    o.Curvature = 2;
    const auto shapes = Draw(o, Run());
    int strokes = 0;
    int heads = 0;
    for (const Shape& s : shapes) {
      // A line's strokes arrive as polylines and a box's outline as one RoundRect, so one counter
      // serves both. A box whose pen style is None still records its RoundRect and counts as 1.
      if (s.kind == DisplayItemKind::Polyline ||
          s.kind == DisplayItemKind::RoundRect) {
        ++strokes;
        EXPECT_EQ(s.pen.PenStyle, c.style);
        EXPECT_EQ(s.pen.PenWidth, c.width);
      }
      if (s.kind == DisplayItemKind::Polygon) ++heads;
    }
    if (c.segments >= 0) {
      EXPECT_EQ(strokes, c.segments);
    } else {
      // The exact number of strokes depends on how the pattern divides the length, so the test
      // asks just for more than a few.
      EXPECT_GT(strokes, 2) << "a pattern drawn as short strokes";
    }
    EXPECT_EQ(heads, c.kind == PlotObjecttype::PLine ? 1 : 0);
  }
}

// Draws an ellipse and checks the brush and pen recorded with it. Bound fill styles of 8 and -1
// both end as solid. Printing without colour turns the outline black and a solid fill white, but a
// hatch keeps its own colour.
TEST_F(DiagramObjectsTest, FillStylesAndPaperWithoutColour) {
  const std::int32_t eight = Var("f8", 8);
  const std::int32_t minus = Var("fm", -1);
  struct Case {
    const char* name;
    std::int32_t stored;
    std::int32_t bound;
    bool print_grey;
    DisplayBrushStyle style;
    RGBColour brush;
    RGBColour pen;
  };
  const RGBColour green{0, 255, 0};
  const RGBColour red{255, 0, 0};
  const Case cases[] = {
      {"bound 8 is solid", 2, eight, false, DisplayBrushStyle::Solid, green, red},
      {"bound -1 is solid", 2, minus, false, DisplayBrushStyle::Solid, green, red},
      {"none fills white", 0, 0, false, DisplayBrushStyle::Hollow, {255, 255, 255}, red},
      {"cross", 4, 0, false, DisplayBrushStyle::Cross, green, red},
      {"paper: solid white, lines black", 1, 0, true, DisplayBrushStyle::Solid,
       {255, 255, 255}, {0, 0, 0}},
      {"paper keeps hatches' colour", 4, 0, true, DisplayBrushStyle::Cross, green,
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PCircle, {0, 0, 40, 20});
    o.LineColor = 0x0000FF;
    o.FillColor = 0x00FF00;
    o.FillStyleNo = c.stored;
    o.FillStyleVarNo = c.bound;
    // Run mode is needed for the two bound rows, since bindings are ignored in development mode;
    // the rows with 0 use the stored style.
    ObjectDrawTarget t = Run();
    t.printing = c.print_grey;
    // Colour is taken away only together with printing, so the rows that are not printed keep the
    // stored green and red.
    t.print_color = !c.print_grey;
    const auto shapes = Draw(o, t);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, DisplayItemKind::Ellipse);
    EXPECT_EQ(shapes[0].brush.BrushStyle, c.style);
    EXPECT_EQ(shapes[0].brush.Colour, c.brush);
    EXPECT_EQ(shapes[0].pen.Colour, c.pen);
  }
}

// A simple head is an ellipse centred on the line's end point. The far end (100, 10) comes first
// and the start (10, 10) follows when both ends have heads; the vectors are compared in that
// order.
TEST_F(DiagramObjectsTest, SimpleArrowHeadsAreDots) {
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single);
    DiagramObjectRec o = Object(PlotObjecttype::PLine, {10, 10, 100, 10});
    o.ArrowHead = ArrowHeadType::Simple;
    o.SingleArrow = single;
    o.Curvature = 2;
    // Centres are taken from the middle of each box, so the test does not depend on the size of
    // the dots.
    std::vector<Point32> centres;
    for (const Shape& s : Draw(o, ObjectDrawTarget{}))
      if (s.kind == DisplayItemKind::Ellipse)
        centres.push_back({(s.box.Left + s.box.Right) / 2,
                           (s.box.Top + s.box.Bottom) / 2});
    std::vector<Point32> want{{100, 10}};
    if (!single) want.push_back({10, 10});
    EXPECT_EQ(centres, want);
  }
}

// Checks the turned outline, the corners written back to the object and the number of handles for
// the same rectangle at several angles.
TEST_F(DiagramObjectsTest, TurnedShapesKeepTheirCentre) {
  // A 100 x 40 rectangle at (100, 100): centre (150, 120). Turned 30
  // degrees anticlockwise on a y-down screen, a corner (x, y) goes to
  // (cx + c dx + s dy, cy - s dx + c dy), c = cos 30 = 0.8660254,
  // s = 0.5 (by hand):
  //   (100, 100): dx -50, dy -20 -> (150 - 43.30 - 10, 120 + 25 - 17.32)
  //             = (96.70, 127.68) -> (97, 128)
  //   (100, 140): dx -50, dy  20 -> (116.70, 162.32) -> (117, 162)
  //   (200, 140): dx  50, dy  20 -> (203.30, 112.32) -> (203, 112)
  //   (200, 100): dx  50, dy -20 -> (183.30, 77.68)  -> (183, 78)
  struct Case {
    std::int32_t angle;
    // Corners run top left, bottom left, bottom right, top right of the unturned rectangle. At 90
    // degrees c = 0 and s = 1, so the first corner (100, 100), with dx -50 and dy -20, goes to
    // (150 - 20, 120 + 50) = (130, 170).
    std::array<Point32, 4> corners;
  };
  const Case cases[] = {
      {0, {{{100, 100}, {100, 140}, {200, 140}, {200, 100}}}},
      {30, {{{97, 128}, {117, 162}, {203, 112}, {183, 78}}}},
      {360, {{{100, 100}, {100, 140}, {200, 140}, {200, 100}}}},
      {-360, {{{100, 100}, {100, 140}, {200, 140}, {200, 100}}}},
      {90, {{{130, 170}, {170, 170}, {170, 70}, {130, 70}}}},
      {270, {{{170, 70}, {130, 70}, {130, 170}, {170, 170}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    DiagramObjectRec o = Object(PlotObjecttype::PBox, {100, 100, 200, 140});
    o.Angle = c.angle;
    // Selecting the object makes development mode draw its handles. They come after the shape
    // itself, so shapes[0] is the object and the rest are handles.
    o.Selected = true;
    const auto shapes = Draw(o, ObjectDrawTarget{});
    ASSERT_FALSE(shapes.empty());
    const Shape& drawn = shapes[0];
    // The choice depends on the stored angle being exactly 0, not on the resulting position. At
    // 360 and -360 the corners are unchanged, yet the box is still recorded as a turned item and
    // has four handles.
    if (c.angle == 0) {
      EXPECT_EQ(drawn.kind, DisplayItemKind::RoundRect);
    } else {
      ASSERT_EQ(drawn.kind, DisplayItemKind::Turned);
      // The item keeps the unturned rectangle as its box and carries the turned outline separately
      // in its points.
      EXPECT_EQ(drawn.box, (Rect32{100, 100, 200, 140}));
      EXPECT_EQ(drawn.points,
                std::vector<Point32>(c.corners.begin(), c.corners.end()));
    }
    // RotatedRect is filled by the drawing at angle 0 as well, where it holds the plain corners.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(o.RotatedRect[i].X, c.corners[i].X) << i;
      EXPECT_EQ(o.RotatedRect[i].Y, c.corners[i].Y) << i;
    }
    // Handles: eight on the plain rectangle, four at the turned corners.
    const auto handles = static_cast<int>(shapes.size()) - 1;
    EXPECT_EQ(handles, c.angle == 0 ? 8 : 4);
  }
}

// Covers the smooth curve in both modes first, then reuses the same object unsmoothed to check
// that bound places shift the drawing but not the stored points.
TEST_F(DiagramObjectsTest, PolylinesSmoothShiftedAndKept) {
  DiagramObjectRec o = Object(PlotObjecttype::PPolyLine, {0, 0, 0, 0});
  o.SingleArrow = true;
  o.Smooth = true;
  o.Pts = {{10, 10}, {20, 30}, {30, 10}, {40, 30}, {50, 10}};
  o.NPts = 5;
  const auto smooth = Draw(o, Run());
  ASSERT_EQ(smooth.size(), 1u);
  EXPECT_EQ(smooth[0].kind, DisplayItemKind::Bezier);
  // Five stored points yield a curve of four, which is one cubic segment: cubic Beziers joined end
  // to end take 3n + 1 points, and the next size up would need seven.
  EXPECT_EQ(smooth[0].points.size(), 4u);
  // Development mode adds the dotted control polygon through all five.
  const auto dev = Draw(o, ObjectDrawTarget{});
  // The curve stays first and the control polygon follows it as a separate dotted shape.
  ASSERT_EQ(dev.size(), 2u);
  EXPECT_EQ(dev[1].pen.PenStyle, DisplayPenStyle::Dot);
  EXPECT_EQ(dev[1].points.size(), 5u);

  o.Smooth = false;
  // The bound left and top replace the polyline's place. Its first point is also its leftmost and
  // topmost, so the expected first point is simply the bound pair: (10, 10) moves to (100, 200).
  struct Case {
    const char* name;
    Real left;
    Real top;
    Point32 first;
  };
  const Case cases[] = {
      {"bound left and top move the drawing", 100, 200, {100, 200}},
      {"a left without value keeps the points", kNoValue, kNoValue, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.VarNo[1] = Var("pl", c.left);
    o.VarNo[2] = Var("pt", c.top);
    const auto shapes = Draw(o, Run());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].points.front(), c.first);
    // The second case depends on this too: it expects (10, 10) from the same object after the
    // first case has drawn it shifted.
    EXPECT_EQ(o.Pts[0].X, 10) << "the stored points never keep a shift";
  }
}

// Checks the edge at which a box counts as outside the window, a bound width, and how both
// bindings behave on paper.
TEST_F(DiagramObjectsTest, PlacesSizesAndPaper) {
  const std::int32_t x = Var("x", -50);
  const std::int32_t x2 = Var("x2", -49);
  const std::int32_t w = Var("w", 30);
  struct Case {
    const char* name;
    std::int32_t left_var;
    std::int32_t width_var;
    bool printing;
    bool drawn;
    // The stored box is 50 wide. A left of -50 puts its right edge at 0, outside the window, while
    // -49 leaves it at 1 and the box is drawn. On paper the bound left of -49 is ignored, the
    // bound width becomes 30 * 2 = 60, so right is 10 + 60 = 70, and the bottom stays at 30.
    Rect32 box;
  };
  const Case cases[] = {
      {"x = -W is not drawn", x, 0, false, false, {}},
      {"x = -W + 1 is drawn", x2, 0, false, true, {-49, 10, 1, 30}},
      {"width from its variable", 0, w, false, true, {10, 10, 40, 30}},
      {"paper: the size scaled, the place left to the page", x2, w, true, true,
       {10, 10, 70, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PBox, {10, 10, 60, 30});
    o.VarNo[1] = c.left_var;
    o.VarNo[3] = c.width_var;
    // Selected in every case, so that an empty result also shows that no handles are left behind
    // for a box outside the window.
    o.Selected = true;
    ObjectDrawTarget t = Run();
    t.printing = c.printing;
    t.scale = c.printing ? 2.0L : 1.0L;
    const auto shapes = Draw(o, t);
    if (!c.drawn) {
      EXPECT_TRUE(shapes.empty()) << "nor its handles";
      continue;
    }
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].box, c.box);
  }
}

using Bytes = std::vector<std::uint8_t>;

// One sample picture and whether drawing accepts it. The table is shared by the drawing, saving
// and turning tests.
struct PictureCase {
  const char* name;
  Bytes bytes;
  bool picture;  // drawn as itself, else the placeholder
};

// Signatures: PNG's header and end chunks, JPEG's SOI..EOI, SVG's root
// element, EMF's header record (type 1, " EMF" at byte 40), a placeable
// WMF's key 9AC6CDD7.
static std::vector<PictureCase> PictureCases() {
  Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
            'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0,
            0x90, 0x77, 0x53, 0xDE, 0, 0, 0, 0, 'I', 'E', 'N', 'D',
            0xAE, 0x42, 0x60, 0x82};
  // Drops the last eight bytes, the end chunk's name and checksum. The signature and header
  // survive, so this sample shows that a good start alone is not enough.
  Bytes cut(png.begin(), png.end() - 8);
  Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
  const std::string svg_text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  Bytes svg(svg_text.begin(), svg_text.end());
  // 44 bytes reach just past the signature at bytes 40 to 43; everything else but the record type
  // stays zero.
  Bytes emf(44, 0);
  emf[0] = 1;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  // The key is stored low byte first, hence D7 CD C6 9A for 9AC6CDD7.
  Bytes wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes random{0x13, 0x37, 0x42, 0x99, 0x01, 0x02};
  // The order matters: the turning test picks its PNG as entry 0 and its EMF as entry 3, and the
  // saving test compares objects with these entries by index.
  return {{"PNG", png, true},      {"JPEG", jpeg, true},
          {"SVG", svg, true},      {"EMF", emf, false},
          {"WMF", wmf, false},     {"cut PNG", cut, false},
          {"random bytes", random, false}};
}

// A picture accepted by its bytes becomes one Picture item filling the rectangle. Otherwise a
// placeholder is drawn, an outline followed by a text. EMF and WMF get the placeholder despite
// their valid signatures.
TEST_F(DiagramObjectsTest, PicturesByTheirBytes) {
  for (const PictureCase& c : PictureCases()) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PMeta, {20, 30, 120, 90});
    o.aMeta = c.bytes;
    const auto shapes = Draw(o, ObjectDrawTarget{});
    ASSERT_FALSE(shapes.empty());
    if (c.picture) {
      ASSERT_EQ(shapes.size(), 1u);
      EXPECT_EQ(shapes[0].kind, DisplayItemKind::Picture);
      EXPECT_EQ(shapes[0].box, (Rect32{20, 30, 120, 90}));
    } else {
      ASSERT_EQ(shapes.size(), 2u);
      EXPECT_EQ(shapes[0].kind, DisplayItemKind::Polygon);
      EXPECT_EQ(shapes[0].points.front(), (Point32{20, 30}));
      EXPECT_EQ(shapes[1].kind, DisplayItemKind::TextAt);
    }
    EXPECT_EQ(o.aMeta, c.bytes) << "the bytes stay as stored";
    // The test does not set these fields, so they show that drawing stored the rectangle's size,
    // 120 - 20 by 90 - 30, for pictures and placeholders alike.
    EXPECT_EQ(o.aMetaWidth, 100);
    EXPECT_EQ(o.aMetaHeight, 60);
  }
}

// Puts every sample into the document, then saves, reads back and draws it three times. The bytes
// must survive each round, including those that can be shown just as a placeholder.
TEST_F(DiagramObjectsTest, PicturesOfEveryKindSaveAgainByteIdentical) {
  for (const PictureCase& c : PictureCases()) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PMeta;
    o->theRect = {20, 30, 120, 90};
    o->aMeta = c.bytes;
    // The size is a separate field beside the bytes and is set by hand here, because the object is
    // built without a reader.
    o->aMetaSize = static_cast<std::int32_t>(c.bytes.size());
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  }
  // Drawing between the rounds is part of the test: anything it wrote into a stored field could
  // show up as a difference in the next file.
  const auto draw_all = [this] {
    for (auto& o : DiagramFormState().ObjectList.Objects)
      Draw(*o, ObjectDrawTarget{});
  };
  const auto bytes_of = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A new document's first save lacks settings a read supplies, so the
  // round trip is compared from the first read on.
  draw_all();
  std::vector<std::string> saved;
  for (const char* name : {"first.KYV", "second.KYV", "third.KYV"}) {
    const std::string file = (temp_.path() / name).string();
    ASSERT_TRUE(SaveCheckedDocument(file, false));
    saved.push_back(bytes_of(file));
    // The document is replaced before reading, so the objects checked below come from the file and
    // not from the previous round.
    NewDocument();
    ASSERT_TRUE(ReadaFile(file));
    const auto& objects = DiagramFormState().ObjectList.Objects;
    ASSERT_EQ(objects.size(), PictureCases().size());
    for (std::size_t i = 0; i < objects.size(); ++i)
      EXPECT_EQ(objects[i]->aMeta, PictureCases()[i].bytes) << i;
    draw_all();
  }
  // The first file is left out of the comparison for the reason given above. Comparing inside
  // EXPECT_TRUE keeps whole binary files out of a failure message.
  EXPECT_TRUE(saved[1] == saved[2]) << "saved again, byte for byte";
}

// A selected line has a filled handle at each end, in the line's own colour, or in green when it
// belongs to a group. On paper there is none, although the object stays selected.
TEST_F(DiagramObjectsTest, HandlesOfASelectedLineAndAGroupMember) {
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  struct Case {
    const char* name;
    bool grouped;
    bool printing;
    RGBColour colour;
    int handles;
  };
  const Case cases[] = {{"own colour", false, false, {0, 0, 255}, 2},
                        {"green in a group", true, false, {0, 128, 0}, 2},
                        {"none on paper", false, true, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PLine, {10, 20, 90, 80});
    o.LineColor = 0xFF0000;
    o.Selected = true;
    o.InGroup = c.grouped ? &group : nullptr;
    ObjectDrawTarget t;
    t.printing = c.printing;
    const auto shapes = Draw(o, t);
    std::vector<Point32> centres;
    for (const Shape& s : shapes) {
      // The line is given no arrow head, so the polygons found here are its handles.
      if (s.kind != DisplayItemKind::Polygon) continue;
      EXPECT_EQ(s.brush.Colour, c.colour);
      EXPECT_EQ(s.brush.BrushStyle, DisplayBrushStyle::Solid);
      // Points 0 and 2 are opposite corners of a handle, so their midpoint is its centre whatever
      // its size.
      centres.push_back({(s.points[0].X + s.points[2].X) / 2,
                         (s.points[0].Y + s.points[2].Y) / 2});
    }
    ASSERT_EQ(static_cast<int>(centres.size()), c.handles);
    if (c.handles == 2) {
      EXPECT_EQ(centres[0], (Point32{10, 20}));
      EXPECT_EQ(centres[1], (Point32{90, 80}));
    }
  }
}

// 3 x 2 pixels, each its own colour: pixel (x, y) has red 10 x + y + 1.
static RgbImage Numbered() {
  RgbImage img(3, 2);
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x) {
      std::uint8_t* p = img.At(x, y);
      // Red is 1, 11, 21 in the top row and 2, 12, 22 in the bottom one, so red alone identifies a
      // pixel. Blue holds the column from 1 to 3, which also exposes swapped channels.
      p[0] = static_cast<std::uint8_t>(10 * x + y + 1);
      p[1] = 0;
      p[2] = static_cast<std::uint8_t>(x + 1);
    }
  return img;
}

// Compares every result pixel with the source pixel it must come from. The expected positions are
// written out separately for each angle, so they do not share any arithmetic with RotateBitmap.
TEST(RotateBitmapTest, QuarterTurnsArePixelPermutations) {
  const RgbImage src = Numbered();
  // Where result pixel (x, y) comes from, for a turn anticlockwise on a
  // y-down screen of a W x H image (by hand: the top-right pixel of the
  // source ends at the top left after 90 degrees).
  struct Case {
    Real angle;
    std::int32_t w, h;
    // A plain function pointer is enough because the lambdas capture nothing; the 3 x 2 source
    // size is written into their formulas. For 90 degrees, result pixel (0, 0) comes from (2, 0),
    // whose red is 21.
    Point32 (*from)(std::int32_t x, std::int32_t y);
  };
  const Case cases[] = {
      {90, 2, 3, [](std::int32_t x, std::int32_t y) { return Point32{2 - y, x}; }},
      {180, 3, 2,
       [](std::int32_t x, std::int32_t y) { return Point32{2 - x, 1 - y}; }},
      {270, 2, 3, [](std::int32_t x, std::int32_t y) { return Point32{y, 1 - x}; }},
      {-90, 2, 3, [](std::int32_t x, std::int32_t y) { return Point32{y, 1 - x}; }},
      {360, 3, 2, [](std::int32_t x, std::int32_t y) { return Point32{x, y}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.angle));
    const RgbImage out = RotateBitmap(src, c.angle);
    ASSERT_EQ(out.Width, c.w);
    ASSERT_EQ(out.Height, c.h);
    for (std::int32_t y = 0; y < c.h; ++y)
      for (std::int32_t x = 0; x < c.w; ++x) {
        const Point32 s = c.from(x, y);
        EXPECT_EQ(out.At(x, y)[0], src.At(s.X, s.Y)[0]) << x << "," << y;
        EXPECT_EQ(out.At(x, y)[2], src.At(s.X, s.Y)[2]) << x << "," << y;
      }
  }
  EXPECT_EQ(src.At(0, 0)[0], 1) << "the source is untouched";
}

TEST(RotateBitmapTest, ResultSizeAtThirtyDegreesAndWhiteCorners) {
  // 100 x 50 at 30 degrees: round(100 cos 30 + 50 sin 30) =
  // round(86.603 + 25) = 112 wide, round(100 sin 30 + 50 cos 30) =
  // round(50 + 43.301) = 93 high.
  RgbImage src(100, 50);
  // An all-black source makes the two cases distinct: 0 can come from the picture, 255 only from
  // the background around it.
  std::fill(src.Pixels.begin(), src.Pixels.end(), 0);
  const RgbImage out = RotateBitmap(src, 30);
  EXPECT_EQ(out.Width, 112);
  EXPECT_EQ(out.Height, 93);
  EXPECT_EQ(out.At(0, 0)[0], 255) << "where no source pixel lands";
  // (56, 46) is half of 112 x 93, rounded down, and lies well inside the turned picture.
  EXPECT_EQ(out.At(56, 46)[0], 0) << "the centre";
}

// The turned or mirrored item of a drawing, and the kinds drawn in it.
static const DisplayItem* TurnedItem(const std::vector<DisplayItem>& items) {
  // Returns a pointer to the first match inside the caller's vector, so the canvas must stay alive
  // while the item is examined. Null means that the drawing used no turned item.
  for (const DisplayItem& i : items)
    if (i.Kind == DisplayItemKind::Turned) return &i;
  return nullptr;
}

// Lists the kinds in the order they were drawn, leaving out the items that merely set state. It
// looks one level deep.
static std::vector<DisplayItemKind> DrawnKinds(const DisplayItem& turned) {
  std::vector<DisplayItemKind> kinds;
  for (const DisplayItem& i : turned.Sub)
    if (i.Kind != DisplayItemKind::Pen && i.Kind != DisplayItemKind::Brush &&
        i.Kind != DisplayItemKind::RasterOp)
      kinds.push_back(i.Kind);
  return kinds;
}

// Records a picture with each mix of turning, mirroring and transparency, and checks the wrapping
// item as well as what is drawn inside it. Mirroring wins over an angle. For a plot's picture a
// vertical flip alone does nothing, while both flips together still apply.
TEST_F(DiagramObjectsTest, PicturesTurnedAndMirrored) {
  const PictureCase png = PictureCases()[0];
  const PictureCase emf = PictureCases()[3];
  using K = DisplayItemKind;
  struct Case {
    const char* name;
    // Refers to one of the two copies above, which live as long as the test.
    const PictureCase& bytes;
    std::int32_t angle;
    bool flip_h, flip_v;
    std::int32_t plot_window;
    bool transparent;
    bool turned_item;  // else the picture is drawn plain
    // The item's angle is in tenths of a degree: 30 becomes 300 and 90 becomes 900. In the
    // mirrored row with angle 30 it stays 0.
    int item_angle;
    bool fx, fy;
    TurnedKey key;
    // A turned picture has a background polygon before its own items, so a turned placeholder
    // shows two polygons and its text. A mirrored one has no such background.
    std::vector<K> drawn;
  };
  const Case cases[] = {
      {"plain", png, 0, false, false, 0, false, false, 0, false, false,
       TurnedKey::None, {}},
      {"left to right", png, 0, true, false, 0, false, true, 0, true, false,
       TurnedKey::None, {K::Picture}},
      {"top to bottom", png, 0, false, true, 0, false, true, 0, false, true,
       TurnedKey::None, {K::Picture}},
      {"top to bottom of a plot's picture", png, 0, false, true, 2, false,
       false, 0, false, false, TurnedKey::None, {}},
      {"both, a plot's picture: a half turn", png, 0, true, true, 2, false,
       true, 0, true, true, TurnedKey::None, {K::Picture}},
      {"mirrored is not turned", png, 30, true, false, 0, false, true, 0,
       true, false, TurnedKey::None, {K::Picture}},
      {"turned on the brush", png, 30, false, false, 0, false, true, 300,
       false, false, TurnedKey::None, {K::Polygon, K::Picture}},
      {"turned and transparent", png, 30, false, false, 0, true, true, 300,
       false, false, TurnedKey::BottomLeft, {K::Polygon, K::Picture}},
      {"transparent, not turned", png, 0, false, false, 0, true, true, 0,
       false, false, TurnedKey::BottomLeft, {K::Picture}},
      {"placeholder turned with its label", emf, 90, false, false, 0, false,
       true, 900, false, false, TurnedKey::None,
       {K::Polygon, K::Polygon, K::TextAt}},
      {"placeholder mirrored", emf, 0, true, true, 0, false, true, 0, true,
       true, TurnedKey::None, {K::Polygon, K::TextAt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramObjectRec o = Object(PlotObjecttype::PMeta, {20, 30, 120, 90});
    o.aMeta = c.bytes.bytes;
    o.Angle = c.angle;
    o.FlipHoriz = c.flip_h;
    o.FlipVert = c.flip_v;
    o.DiagPlotWindowNo = c.plot_window;
    o.isTransparent = c.transparent;
    // The canvas is kept here instead of calling Draw, because the checks need the item's angle,
    // flips, key and Sub list, which Shape does not carry.
    PlotCanvas canvas(metrics_);
    DrawDiagramObject(canvas, ObjectDrawTarget{}, o, false);
    const DisplayItem* turned = TurnedItem(canvas.Items());
    ASSERT_EQ(turned != nullptr, c.turned_item);
    EXPECT_EQ(o.aMeta, c.bytes.bytes) << "the bytes stay as stored";
    // Rows that expect a plain drawing end here; their remaining columns are not compared.
    if (!turned) continue;
    EXPECT_EQ(turned->Box, (Rect32{20, 30, 120, 90}));
    EXPECT_EQ(turned->Angle, c.item_angle);
    EXPECT_EQ(turned->FlipX, c.fx);
    EXPECT_EQ(turned->FlipY, c.fy);
    EXPECT_EQ(turned->Key, c.key);
    EXPECT_TRUE(turned->Points.empty()) << "no outline: files map the picture";
    EXPECT_EQ(DrawnKinds(*turned), c.drawn);
    for (const DisplayItem& i : turned->Sub) {
      if (i.Kind == K::Picture) {
        EXPECT_EQ(i.Box, (Rect32{0, 0, 100, 60})) << "at the image's origin";
      }
    }
  }
}

// Complements the outline test above: here the items inside the turned drawing are checked,
// together with the angle, the colour key and the size of the outline.
TEST_F(DiagramObjectsTest, TurnedShapesAreDrawnPlainAndTurnedAsPixels) {
  // A 100 x 40 rounded rectangle (corners 12 wide) and an ellipse at 30
  // degrees: drawn unturned over (0, 0, 100, 40), turned by 30 degrees,
  // the white they are drawn on left out; the rectangle keeps its rounding.
  struct Case {
    PlotObjecttype kind;
    std::int32_t curvature;
    std::int32_t angle;
    DisplayItemKind drawn;
    // With curvature 12 each of the four corners contributes 7 points, 28 in all; square corners
    // give 4. The ellipse's outline has 72 points.
    std::size_t outline_points;
    // Tenths of a degree brought into one positive turn: -30 becomes 3600 - 300 = 3300, and 360
    // becomes 0 but still produces a turned item.
    int item_angle;
  };
  const Case cases[] = {
      {PlotObjecttype::PBox, 12, 30, DisplayItemKind::RoundRect, 4 * 7, 300},
      {PlotObjecttype::PBox, 0, -30, DisplayItemKind::RoundRect, 4, 3300},
      {PlotObjecttype::PBox, 0, 360, DisplayItemKind::RoundRect, 4, 0},
      {PlotObjecttype::PCircle, 0, 30, DisplayItemKind::Ellipse, 72, 300},
  };
  for (const Case& c : cases) {
    // Packs kind and angle into one number, so that a failure names both.
    SCOPED_TRACE(static_cast<int>(c.kind) * 1000 + c.angle);
    DiagramObjectRec o = Object(c.kind, {100, 100, 200, 140});
    o.Curvature = c.curvature;
    o.Angle = c.angle;
    o.FillStyleNo = 1;
    o.FillColor = 0x0000FF;
    PlotCanvas canvas(metrics_);
    DrawDiagramObject(canvas, ObjectDrawTarget{}, o, false);
    const DisplayItem* turned = TurnedItem(canvas.Items());
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Angle, c.item_angle);
    EXPECT_EQ(turned->Key, TurnedKey::White);
    EXPECT_EQ(turned->Points.size(), c.outline_points);
    ASSERT_EQ(DrawnKinds(*turned), std::vector<DisplayItemKind>{c.drawn});
    for (const DisplayItem& i : turned->Sub) {
      // Every brush inside the turned drawing must be the red fill; a white brush for the
      // background would fail here.
      if (i.Kind == DisplayItemKind::Brush) {
        EXPECT_EQ(i.Colour, (RGBColour{255, 0, 0})) << "the fill's brush";
      }
      if (i.Kind != c.drawn) continue;
      EXPECT_EQ(i.Box, (Rect32{0, 0, 100, 40}));
      // The corner size is meaningful for the rounded rectangle only; the ellipse row skips it.
      if (c.drawn == DisplayItemKind::RoundRect) {
        EXPECT_EQ(i.Corner, (Point32{c.curvature, c.curvature}));
      }
    }
  }
}

TEST(RotateBitmapTest, MirrorsArePixelPermutations) {
  const RgbImage src = Numbered();
  struct Case {
    bool lr, tb;
    Point32 (*from)(std::int32_t x, std::int32_t y);
  };
  const Case cases[] = {
      {true, false, [](std::int32_t x, std::int32_t y) { return Point32{2 - x, y}; }},
      {false, true, [](std::int32_t x, std::int32_t y) { return Point32{x, 1 - y}; }},
      {true, true,
       [](std::int32_t x, std::int32_t y) { return Point32{2 - x, 1 - y}; }},
      {false, false, [](std::int32_t x, std::int32_t y) { return Point32{x, y}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lr * 2 + c.tb);
    // MirrorBitmap changes its argument in place, so each case works on a copy and the source
    // stays available for comparison.
    RgbImage out = src;
    MirrorBitmap(out, c.lr, c.tb);
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 3; ++x) {
        const Point32 s = c.from(x, y);
        EXPECT_EQ(out.At(x, y)[0], src.At(s.X, s.Y)[0]) << x << "," << y;
      }
  }
  // Both mirrors are the half turn.
  RgbImage both = src;
  MirrorBitmap(both, true, true);
  // Compares the complete pixel data, so the channels that the loop above leaves out are covered
  // here.
  EXPECT_EQ(both.Pixels, RotateBitmap(src, 180).Pixels);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
