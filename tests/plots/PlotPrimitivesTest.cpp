// PlotPrimitivesTest.cpp - the plot drawing primitives on the recording
// canvas: pen widths and styles of the line styles at several scales, the
// plot symbols' shapes, halos, fills and bars, the monochrome rule, dashed
// lines carried across segments, plot fonts and aligned text. Expected
// values are worked by hand from the symbol and style tables.
#include "plots/render/PlotPrimitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "core/style/Colours.h"
#include "core/style/FontNumbers.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the plot drawing primitives by drawing onto a canvas that records display items. Shapes
// replays such a list and pairs each outline with the pen and brush then in force, which makes
// colours, halos and dash strokes comparable. The fixture's output context carries the scale, the
// printing and copying flags and the text alignment; it is shared by the draws of a test and keeps
// its values until they are changed, so it has to be set before drawing. Each Symbol call works on
// a fresh canvas, so pens and brushes do not carry over between symbols.
constexpr RGBColour kWhite{255, 255, 255};
constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kRed{255, 0, 0};
constexpr RGBColour kBlue{0, 0, 255};

// A shape of the list with the pen and brush in force where it stands.
struct DrawnShape {
  DisplayItemKind Kind;
  std::vector<Point32> Points;
  Rect32 Box;
  PlotPen Pen;
  PlotBrush Brush;
};

// Pen and brush items change the current tools and shapes take a copy, so a shape is paired with
// the last pen and brush before it. A shape ahead of such items gets the default-constructed ones,
// and text and other kinds are skipped.
std::vector<DrawnShape> Shapes(const std::vector<DisplayItem>& items) {
  std::vector<DrawnShape> shapes;
  PlotPen pen;
  PlotBrush brush;
  for (const DisplayItem& item : items) {
    switch (item.Kind) {
      case DisplayItemKind::Pen:
        pen = {item.Colour, item.PenWidth, item.PenStyle};
        break;
      case DisplayItemKind::Brush:
        brush = {item.Colour, item.BrushStyle};
        break;
      case DisplayItemKind::Polyline:
      case DisplayItemKind::Polygon:
      case DisplayItemKind::Ellipse:
        shapes.push_back({item.Kind, item.Points, item.Box, pen, brush});
        break;
      default: break;
    }
  }
  return shapes;
}

std::string Describe(const std::vector<Point32>& points) {
  std::string s;
  for (const Point32& p : points)
    s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  return s;
}

class PlotPrimitivesTest : public ::testing::Test {
 protected:
  // The centre is fixed at (100, 100), which the expected coordinates of the symbol tests build
  // on. Scale and colour flags come from out_ as the test last set it; the bar arguments can be
  // left out for point symbols.
  std::vector<DrawnShape> Symbol(int symbol, int colour_no, int size,
                                 int bar_count = 0, Rect32 bar_rect = {},
                                 int bar_base = 0) {
    PlotCanvas canvas(metrics_);
    DrawPlotSymbol(canvas, out_, 100, 100, symbol, colour_no, size,
                   bar_count, bar_rect, bar_base);
    return Shapes(canvas.Items());
  }

  FixedWidthPlotTextMetrics metrics_;
  PlotOutputContext out_;
};

TEST_F(PlotPrimitivesTest, PenWidthsFollowTheScale) {
  struct Case {
    Real scale;
    int base;
    int thick;
  };
  // base max(1, trunc(s) - 1), thick max(2, trunc(2 s) - 1), by hand.
  const Case cases[] = {{1.0L, 1, 2}, {1.5L, 1, 2}, {3.0L, 2, 5},
                        {6.25L, 5, 11}};
  // At 6.25 the base width is 6 - 1 = 5 and the thick one 12 - 1 = 11. At 1.5 the base would be 1
  // - 1 = 0 and the minimum lifts it to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.scale));
    out_.PlotScale = c.scale;
    PlotCanvas canvas(metrics_);
    for (int style : {1, 2, 4, 7}) {
      SetLineStyle(canvas, out_, style, 1);
      EXPECT_EQ(canvas.Pen().Width, c.base) << "style " << style;
    }
    // The heavy counterparts of the styles above: 3 is solid like 1, 5 dotted like 2, 6 dashed
    // like 4 and 8 dash-dotted like 7.
    for (int style : {3, 5, 6, 8}) {
      SetLineStyle(canvas, out_, style, 1);
      EXPECT_EQ(canvas.Pen().Width, c.thick) << "style " << style;
    }
  }
}

TEST_F(PlotPrimitivesTest, HairlinesByPrintColourAndPenColour) {
  struct Case {
    const char* name;
    Real scale;
    bool print_color;
    int colour_no;
    int style;
    int width;
  };
  // Scale 6 gives 6 / 1.5 = 4 or 6 / 3 = 2. At scale 1 either quotient falls below one and width 0
  // is expected, the cosmetic pen that stays one device pixel wide.
  const Case cases[] = {
      {"solid, colour on paper in colour: scale / 1.5", 6.0L, true, 2, 15, 4},
      {"solid, black pen: scale / 3", 6.0L, true, 0, 15, 2},
      {"solid, colour off: scale / 3", 6.0L, false, 2, 15, 2},
      {"solid at scale 1: cosmetic", 1.0L, true, 2, 15, 0},
      {"dotted: scale / 1.5 whatever the colour", 6.0L, false, 0, 16, 4},
      {"dotted at scale 1: cosmetic", 1.0L, false, 2, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.PlotScale = c.scale;
    out_.PrintColor = c.print_color;
    PlotCanvas canvas(metrics_);
    SetLineStyle(canvas, out_, c.style, c.colour_no);
    EXPECT_EQ(canvas.Pen().Width, c.width);
  }
}

TEST_F(PlotPrimitivesTest, StylesSetDashesAndWhiteBrushes) {
  struct Case {
    int style;
    DisplayPenStyle pen;
    bool white_brush;
  };
  const Case cases[] = {
      {1, DisplayPenStyle::Solid, false},   {2, DisplayPenStyle::Dot, true},
      {3, DisplayPenStyle::Solid, false},   {4, DisplayPenStyle::Dash, true},
      {5, DisplayPenStyle::Dot, true},      {6, DisplayPenStyle::Dash, true},
      {7, DisplayPenStyle::DashDot, true},  {8, DisplayPenStyle::DashDot, true},
      {15, DisplayPenStyle::Solid, false},  {16, DisplayPenStyle::Dot, true},
      // unchanged: keeps the dash-dot the pen had
      {0, DisplayPenStyle::DashDot, false}, {12, DisplayPenStyle::DashDot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PlotCanvas canvas(metrics_);
    // Starting from dash-dot and a blue cross brush shows what SetLineStyle leaves alone: styles 0
    // and 12 keep the dashes, the brush keeps its pattern throughout, and only its colour turns
    // white for the broken line styles.
    canvas.SetPen({kBlack, 1, DisplayPenStyle::DashDot});
    canvas.SetBrush({kBlue, DisplayBrushStyle::Cross});
    SetLineStyle(canvas, out_, c.style, 2);
    EXPECT_EQ(canvas.Pen().Style, c.pen);
    EXPECT_EQ(canvas.Pen().Colour, kRed);
    EXPECT_EQ(canvas.Brush().Colour, c.white_brush ? kWhite : kBlue);
    EXPECT_EQ(canvas.Brush().Style, DisplayBrushStyle::Cross);
  }
}

TEST_F(PlotPrimitivesTest, MonochromeRuleTurnsColoursBlack) {
  struct Case {
    const char* name;
    bool printing, print_color, copying, copy_in_color;
    RGBColour expected;
  };
  // In the black rows the flag of the other output is set, so printing is seen to ignore
  // CopyPlotInColor and copying to ignore PrintColor.
  const Case cases[] = {
      {"screen", false, false, false, false, kRed},
      {"paper without colour", true, false, false, true, kBlack},
      {"paper in colour", true, true, false, false, kRed},
      {"copy without colour", false, true, true, false, kBlack},
      {"copy in colour", false, false, true, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.IsPrinting = c.printing;
    out_.PrintColor = c.print_color;
    out_.CopyingPlot = c.copying;
    out_.CopyPlotInColor = c.copy_in_color;
    PlotCanvas canvas(metrics_);
    SetLineStyle(canvas, out_, 1, 2);
    EXPECT_EQ(canvas.Pen().Colour, c.expected);
    const auto bar = Symbol(16, 2, 10, 0, {80, 80, 120, 120});
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].Brush.Colour, c.expected) << "bar";
    // Symbol 9 draws its white halo first, so the body in the symbol's colour is at index 1.
    const auto dot = Symbol(9, 2, 10);
    ASSERT_EQ(dot.size(), 2u);
    EXPECT_EQ(dot[1].Brush.Colour, c.expected) << "filled square";
  }
}

TEST_F(PlotPrimitivesTest, SymbolVertexLists) {
  struct Case {
    // Each outline has five vertices; the triangles 3 and 5 repeat their first corner to fill the
    // list, and 4 and 6 cross themselves to form two triangles.
    int symbol;
    std::vector<Point32> vertices;
  };
  // At (100, 100), size 10: s = 5; y grows downward.
  const Case cases[] = {
      {2, {{95, 95}, {105, 95}, {105, 105}, {95, 105}, {95, 95}}},
      {3, {{100, 95}, {95, 105}, {105, 105}, {100, 95}, {100, 95}}},
      {4, {{95, 105}, {105, 95}, {105, 105}, {95, 95}, {95, 105}}},
      {5, {{100, 105}, {95, 95}, {105, 95}, {100, 105}, {100, 105}}},
      {6, {{95, 95}, {105, 105}, {95, 105}, {105, 95}, {95, 95}}},
      {7, {{100, 105}, {95, 100}, {100, 95}, {105, 100}, {100, 105}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const auto shapes = Symbol(c.symbol, 1, 10);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].Kind, DisplayItemKind::Polygon);
    EXPECT_EQ(shapes[0].Points, c.vertices)
        << Describe(shapes[0].Points);
    EXPECT_EQ(shapes[0].Pen.Colour, kBlue);
    EXPECT_EQ(shapes[0].Brush.Colour, kWhite);
    // The filled twin (symbol + 7) has the same outline.
    const auto filled = Symbol(c.symbol + 7, 1, 10);
    EXPECT_EQ(filled.back().Points, c.vertices);
    EXPECT_EQ(filled.back().Brush.Colour, kBlue);
  }
}

TEST_F(PlotPrimitivesTest, HaloFirstForSomeFilledSymbols) {
  out_.PlotScale = 2.0L;  // s = rnd(5 x 2) = 10, halo s + rnd(2) = 12
  for (int symbol = 8; symbol <= 14; ++symbol) {
    SCOPED_TRACE(symbol);
    // Symbols 11 and 13 are the filled twins of the self-crossing outlines 4 and 6. They come
    // without a halo and yield a single shape.
    const bool halo = symbol != 11 && symbol != 13;
    const auto shapes = Symbol(symbol, 2, 10);
    ASSERT_EQ(shapes.size(), halo ? 2u : 1u);
    if (halo) {
      EXPECT_EQ(shapes[0].Pen.Colour, kWhite);
      EXPECT_EQ(shapes[0].Brush.Colour, kWhite);
    }
    const DrawnShape& body = shapes.back();
    EXPECT_EQ(body.Pen.Colour, kRed);
    EXPECT_EQ(body.Brush.Colour, kRed);
    EXPECT_EQ(body.Brush.Style, DisplayBrushStyle::Solid);
    if (symbol == 8) {
      // Circles sit one pixel below the centre: the middle of this box is (100, 101), with 12 to
      // each side for the halo and 10 for the body.
      EXPECT_EQ(shapes[0].Box, (Rect32{88, 89, 112, 113}));
      EXPECT_EQ(body.Box, (Rect32{90, 91, 110, 111}));
    } else if (symbol == 9) {
      EXPECT_EQ(shapes[0].Points.front(), (Point32{88, 88}));
      EXPECT_EQ(body.Points.front(), (Point32{90, 90}));
    }
  }
}

TEST_F(PlotPrimitivesTest, CrossStrokesAndCircles) {
  const auto cross = Symbol(15, 3, 10);
  ASSERT_EQ(cross.size(), 2u);
  // The far ends are 106 and not 105 because a stroke leaves its last pixel unpainted; the visible
  // arm still runs from 95 to 105.
  EXPECT_EQ(cross[0].Points, (std::vector<Point32>{{95, 95}, {106, 106}}));
  EXPECT_EQ(cross[1].Points, (std::vector<Point32>{{105, 95}, {94, 106}}));
  EXPECT_EQ(cross[0].Pen.Colour, ColorNoToColor(3));
  // 22 and 43 wrap to 1: an open circle centred one pixel low.
  for (int symbol : {1, 22, 43}) {
    SCOPED_TRACE(symbol);
    const auto circle = Symbol(symbol, 1, 10);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].Kind, DisplayItemKind::Ellipse);
    EXPECT_EQ(circle[0].Box, (Rect32{95, 96, 105, 106}));
    EXPECT_EQ(circle[0].Brush.Colour, kWhite);
  }
}

TEST_F(PlotPrimitivesTest, MarkerIsARedDotWhateverColourAndSize) {
  for (int size : {1, 10, 40}) {
    SCOPED_TRACE(size);
    // Size 40 is paired with scale 3, so neither factor may reach the box, which stays 4 px to
    // each side of (100, 101).
    out_.PlotScale = size == 40 ? 3.0L : 1.0L;
    const auto dot = Symbol(kPlotSymbolMarker, 3, size);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].Kind, DisplayItemKind::Ellipse);
    EXPECT_EQ(dot[0].Box, (Rect32{96, 97, 104, 105}));
    EXPECT_EQ(dot[0].Pen.Colour, kRed);
    EXPECT_EQ(dot[0].Brush.Colour, kRed);
  }
}

TEST_F(PlotPrimitivesTest, SymbolZeroOnlySetsThePen) {
  PlotCanvas canvas(metrics_);
  canvas.SetPen({kBlack, 4, DisplayPenStyle::Dash});
  DrawPlotSymbol(canvas, out_, 100, 100, 0, 2, 10, 0, {}, 0);
  EXPECT_TRUE(canvas.Items().empty());
  EXPECT_EQ(canvas.Pen(), (PlotPen{kRed, 1, DisplayPenStyle::Solid}));
}

TEST_F(PlotPrimitivesTest, HalfSizeTruncatesTowardZero) {
  struct Case {
    int size;
    int s;
  };
  // 1 / 2 gives 0, so the whole square collapses onto the centre, and 7 / 2 gives 3. For -3 the
  // half is -1 rather than -2, and the first corner then lies at (101, 101), right of and below
  // the third at (99, 99).
  const Case cases[] = {{1, 0}, {-3, -1}, {7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const auto square = Symbol(2, 1, c.size);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0].Points.front(),
              (Point32{100 - c.s, 100 - c.s}));
    EXPECT_EQ(square[0].Points[2], (Point32{100 + c.s, 100 + c.s}));
  }
}

// Painted extent of a shape, right and bottom exclusive as on a device
// context: an ellipse's box and a stroke's end point lie just outside.
Rect32 PaintedExtent(const DrawnShape& shape) {
  if (shape.Kind == DisplayItemKind::Ellipse) return shape.Box;
  // Starts inside out, with the edges far beyond the drawing on the wrong sides, so the first
  // point sets all four.
  Rect32 r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  // The last point of a stroke is not painted and is left out. For a stroke of two points only its
  // start is then measured.
  const std::size_t n = shape.Kind == DisplayItemKind::Polyline
                            ? shape.Points.size() - 1
                            : shape.Points.size();
  for (std::size_t i = 0; i < n; ++i) {
    r.Left = std::min(r.Left, shape.Points[i].X);
    r.Top = std::min(r.Top, shape.Points[i].Y);
    r.Right = std::max(r.Right, shape.Points[i].X + 1);
    r.Bottom = std::max(r.Bottom, shape.Points[i].Y + 1);
  }
  return r;
}

TEST_F(PlotPrimitivesTest, SymbolsOfSize12StayInTheirBox) {
  const Rect32 box{94, 94, 107, 107};  // 13 x 13 round (100, 100)
  // A bar paints its right edge column, so a rectangle ending at 106 reaches up to 107, the box's
  // exclusive limit. Passing the box itself would overshoot it by a pixel.
  const Rect32 list_item{94, 94, 106, 106};  // bars fill it
  for (int symbol = 1; symbol <= kLastPlotSymbol; ++symbol) {
    SCOPED_TRACE(symbol);
    const auto shapes = Symbol(symbol, 4, 12, 0, list_item);
    ASSERT_FALSE(shapes.empty());
    // The halo of 8, 9, 10, 12, 14 lies a pixel round the symbol, white
    // on the plot's white; what shows in the colour stays in the box.
    for (const DrawnShape& shape : shapes) {
      if (shape.Pen.Colour == kWhite) continue;
      const Rect32 e = PaintedExtent(shape);
      EXPECT_GE(e.Left, box.Left);
      EXPECT_GE(e.Top, box.Top);
      EXPECT_LE(e.Right, box.Right);
      EXPECT_LE(e.Bottom, box.Bottom);
      // PaintedExtent saw only the start of a two-point stroke, so the far end is checked here.
      // For symbol 15 half of 12 is 6, and the second stroke ends at (93, 107), exactly on both
      // limits.
      if (shape.Kind == DisplayItemKind::Polyline) {
        // A stroke's end pixel is not painted: it may lie one beyond.
        const Point32 end = shape.Points.back();
        EXPECT_TRUE(end.X >= box.Left - 1 && end.X <= box.Right &&
                    end.Y >= box.Top - 1 && end.Y <= box.Bottom)
            << Describe(shape.Points);
      }
      EXPECT_EQ(shape.Pen.Colour, ColorNoToColor(4));
    }
    const DrawnShape& last = shapes.back();
    if (symbol <= 7) {
      EXPECT_EQ(last.Brush.Colour, kWhite);
    } else if (symbol <= 14) {
      EXPECT_EQ(last.Brush.Colour, ColorNoToColor(4));
    }
  }
}

TEST_F(PlotPrimitivesTest, Bars) {
  const Rect32 plot{50, 20, 250, 180};
  struct Case {
    const char* name;
    int size, count, base;
    std::vector<Point32> corners;
  };
  // Corners run clockwise from the top left; with a count they go from y 100 down to the base. A
  // negative size is a half-width in pixels, while a positive one takes its share of the plot's
  // 200 px width. The third row asks for base 400 and is held at the plot's bottom, 180.
  const Case cases[] = {
      {"size -4: half-width 4 whatever the plot's width", -4, 10, 150,
       {{96, 100}, {104, 100}, {104, 150}, {96, 150}}},
      // 18 / 18 x 200 / (2 x 10) = 10: neighbours 20 apart touch.
      {"size 18 fills the share of each point", 18, 10, 150,
       {{90, 100}, {110, 100}, {110, 150}, {90, 150}}},
      {"a base below the plot ends at its bottom", -4, 10, 400,
       {{96, 100}, {104, 100}, {104, 180}, {96, 180}}},
      {"count 0: the rectangle less a pixel at top and bottom", 10, 0, 0,
       {{50, 21}, {250, 21}, {250, 179}, {50, 179}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bar = Symbol(17, 5, c.size, c.count, plot, c.base);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].Points, c.corners) << Describe(bar[0].Points);
    EXPECT_EQ(bar[0].Brush.Style, DisplayBrushStyle::DiagCross);
    EXPECT_EQ(bar[0].Brush.Colour, ColorNoToColor(5));
  }
  // The brush's pattern comes back after the bar.
  PlotCanvas canvas(metrics_);
  canvas.SetBrush({kBlue, DisplayBrushStyle::Vertical});
  DrawPlotSymbol(canvas, out_, 100, 100, 21, 1, 10, 0, plot, 0);
  EXPECT_EQ(canvas.Brush().Style, DisplayBrushStyle::Vertical);
}

// Dashes drawn along a horizontal line as [from, to) spans, strokes that
// meet joined.
std::vector<std::pair<int, int>> DashSpans(const std::vector<DisplayItem>& items) {
  std::vector<std::pair<int, int>> spans;
  for (const DrawnShape& s : Shapes(items)) {
    const int from = s.Points.front().X;
    const int to = s.Points.back().X;
    // A dash that crosses a segment border is recorded as several strokes; joining them makes the
    // spans independent of how the line was cut.
    if (!spans.empty() && spans.back().second == from)
      spans.back().second = to;
    else
      spans.emplace_back(from, to);
  }
  return spans;
}

TEST_F(PlotPrimitivesTest, DottedLinePatterns) {
  using Spans = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    DisplayPenStyle style;
    Real scale;
    int length;
    Spans spans;
    // What is left of the dash or gap in progress where the line ends, with solid telling which of
    // the two it is.
    Real finish;
    bool solid;
  };
  // Dotted over 20 px: the third dash starts at 16 and would end at 21, so 1 px of it is left.
  // Dashed over 30 px: the gap runs from 28 to 32, so 2 px of gap are left. Pattern lengths grow
  // with the scale, 12/4 becoming 24/8 at scale 2.
  const Case cases[] = {
      {"dotted 5/3", DisplayPenStyle::Dot, 1.0L, 20,
       {{0, 5}, {8, 13}, {16, 20}}, 1.0L, true},
      {"dotted at scale 2", DisplayPenStyle::Dot, 2.0L, 40,
       {{0, 10}, {16, 26}, {32, 40}}, 2.0L, true},
      {"dashed 12/4", DisplayPenStyle::Dash, 1.0L, 30,
       {{0, 12}, {16, 28}}, 2.0L, false},
      {"dashed at scale 2", DisplayPenStyle::Dash, 2.0L, 70,
       {{0, 24}, {32, 56}, {64, 70}}, 18.0L, true},
      // A polyline starts on the short dash: 4, gap 4, 12, gap 4.
      {"dash-dot 12, 4, 4, 4", DisplayPenStyle::DashDot, 1.0L, 40,
       {{0, 4}, {8, 20}, {24, 28}, {32, 40}}, 4.0L, true},
      {"dash-dot at scale 2", DisplayPenStyle::DashDot, 2.0L, 60,
       {{0, 8}, {16, 40}, {48, 56}}, 4.0L, false},
      {"solid pens dash as 12/4", DisplayPenStyle::Solid, 1.0L, 14,
       {{0, 12}}, 2.0L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.PlotScale = c.scale;
    PlotCanvas canvas(metrics_);
    canvas.SetPen({kBlue, 1, c.style});
    DottedLineState state;
    DrawDottedLine(canvas, out_, {0, 0}, {c.length, 0}, state);
    EXPECT_EQ(DashSpans(canvas.Items()), c.spans);
    EXPECT_NEAR(static_cast<double>(state.Finish),
                static_cast<double>(c.finish), 1e-9);
    EXPECT_EQ(state.isSolid, c.solid);
    // Dashes are solid strokes; the pen's style comes back.
    for (const DrawnShape& s : Shapes(canvas.Items()))
      EXPECT_EQ(s.Pen.Style, DisplayPenStyle::Solid);
    EXPECT_EQ(canvas.Pen().Style, c.style);
  }
}

TEST_F(PlotPrimitivesTest, DashCarriesAcrossShortSegments) {
  PlotCanvas canvas(metrics_);
  canvas.SetPen({kBlue, 1, DisplayPenStyle::Dash});
  DottedLineState state;
  // Ten segments of 3 px, each shorter than a dash or gap: the spans and the remaining state must
  // match the single 30 px line of the pattern test.
  for (int x = 0; x < 30; x += 3)
    DrawDottedLine(canvas, out_, {x, 0}, {x + 3, 0}, state);
  EXPECT_EQ(DashSpans(canvas.Items()),
            (std::vector<std::pair<int, int>>{{0, 12}, {16, 28}}));
  EXPECT_NEAR(static_cast<double>(state.Finish), 2.0, 1e-9);
  EXPECT_FALSE(state.isSolid);

  // A zero-length segment changes nothing.
  const DottedLineState before = state;
  const std::size_t items = canvas.Items().size();
  DrawDottedLine(canvas, out_, {30, 0}, {30, 0}, state);
  EXPECT_EQ(state.Finish, before.Finish);
  EXPECT_EQ(state.isSolid, before.isSolid);
  EXPECT_EQ(state.LastDash, before.LastDash);
  EXPECT_EQ(canvas.Items().size(), items);
}

TEST_F(PlotPrimitivesTest, DashesAtTinyScalesAreAPixelAtLeast) {
  // rnd(5 x 0.05) is 0: a pattern of zero lengths would never end.
  out_.PlotScale = 0.05L;
  // Dash and gap, 0.25 and 0.15 px by calculation, are each raised to 1 px, which gives a dash on
  // every second pixel.
  PlotCanvas canvas(metrics_);
  canvas.SetPen({kBlue, 1, DisplayPenStyle::Dot});
  DottedLineState state;
  DrawDottedLine(canvas, out_, {0, 0}, {6, 0}, state);
  EXPECT_EQ(DashSpans(canvas.Items()),
            (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {4, 5}}));
}

TEST_F(PlotPrimitivesTest, PlotFontSizes) {
  struct Case {
    const char* name;
    Real scale;
    bool printing;
    int font_no, size, style;
    int px, expected_style;
  };
  // Below scale 1 the size is rounded: 0.75 x 10 = 7.5 gives 8. With the 98 per cent, 1.5 x 10 x
  // 0.98 = 14.7 gives 14 and 3 x 10 x 0.98 = 29.4 gives 29, both cut off.
  const Case cases[] = {
      {"screen", 1.0L, false, 0, 12, kStyleBold, 12, kStyleBold},
      {"screen below scale 1 rounds", 0.75L, false, 0, 10, 0, 8, 0},
      {"scale above 1 takes 98 per cent", 1.5L, false, 0, 10, 0, 14, 0},
      {"paper takes 98 per cent", 3.0L, true, 2, 10, kStyleItalic, 29,
       kStyleItalic},
      {"the Symbol font drops the style", 1.0L, false, 8, 12,
       kStyleBold | kStyleUnderline, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.PlotScale = c.scale;
    out_.IsPrinting = c.printing;
    out_.PrintColor = true;
    const PlotFont f = MakeTextFont(out_, c.font_no, c.size,
                                    TextOrientation::Inclined, 30, 2, c.style);
    EXPECT_EQ(f.PixelSize, c.px);
    EXPECT_EQ(f.Style, c.expected_style);
    // Angles are in tenths of a degree: 30 degrees become 300. Vertical text gives 900 and ignores
    // the angle passed.
    EXPECT_EQ(f.Angle, 300);
    EXPECT_EQ(f.Colour, kRed);
  }
  EXPECT_EQ(MakeTextFont(out_, 0, 10, TextOrientation::Vertical, 30, 1, 0)
                .Angle,
            900);
}

TEST_F(PlotPrimitivesTest, TextAlignment) {
  struct Case {
    int h, v;
    Point32 at;
  };
  // "ABCD" at 20 px: width 4 x 10 = 40 (+ 4), height 20 + 5 = 25.
  const Case cases[] = {{1, 1, {200, 100}}, {2, 1, {178, 100}},
                        {3, 1, {156, 100}}, {1, 2, {200, 88}},
                        {2, 3, {178, 75}}};
  // Horizontally 1 starts at x, 2 moves left by half of 44 to 178 and 3 by all of it to 156.
  // Vertically 2 moves up by 25 / 2 = 12 to 88 and 3 by 25 to 75.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + "/" + std::to_string(c.v));
    PlotCanvas canvas(metrics_);
    canvas.SetFont({0, 20, 0, 0, kBlue});
    SetTextAlignment(out_, c.h, c.v);
    OutTextxyP(canvas, out_, 200, 100, "ABCD", true);
    ASSERT_FALSE(canvas.Items().empty());
    const DisplayItem& text = canvas.Items().back();
    EXPECT_EQ(text.Kind, DisplayItemKind::TextAt);
    EXPECT_EQ((Point32{text.Box.Left, text.Box.Top}), c.at);
    EXPECT_EQ(text.Text, "ABCD");
    EXPECT_EQ(text.FontPx, 20);
    EXPECT_EQ(text.Colour, kBlue);
    EXPECT_TRUE(text.Opaque);
  }
  PlotCanvas canvas(metrics_);
  canvas.SetFont({0, 20, 0, 0, kBlue});
  EXPECT_EQ(TextWidthP(canvas, ""), 0);
  EXPECT_EQ(TextHeightP(canvas, ""), 0);
  // The measured width is the bare 2 x 10, without the 4 px that alignment adds.
  EXPECT_EQ(TextWidthP(canvas, "AB"), 20);
}

TEST_F(PlotPrimitivesTest, ExtentGrowsOnTheScreenOnly) {
  // A rectangle shrunk to one point, so that each of the two new coordinates moves a single edge:
  // 50 the left, 300 the bottom.
  Rect32 r{100, 100, 100, 100};
  FillPlotMinMax(out_, r, 50, 300);
  EXPECT_EQ(r, (Rect32{50, 100, 100, 300}));
  out_.IsPrinting = true;
  FillPlotMinMax(out_, r, 0, 0);
  // Cleared again so that the bitmap flag is tested by itself.
  out_.IsPrinting = false;
  out_.doingBitMap = true;
  FillPlotMinMax(out_, r, 0, 0);
  EXPECT_EQ(r, (Rect32{50, 100, 100, 300}));
}

TEST_F(PlotPrimitivesTest, OutputGuardRestoresTheContext) {
  out_.PlotScale = 1.0L;
  {
    // The inner block ends the guard's life, and its destructor puts the changed fields back, the
    // text alignment included.
    PlotOutputGuard guard(out_);
    out_.PlotScale = 4.0L;
    out_.IsPrinting = true;
    SetTextAlignment(out_, 3, 3);
  }
  EXPECT_EQ(out_.PlotScale, 1.0L);
  EXPECT_FALSE(out_.IsPrinting);
  EXPECT_EQ(out_.TextAlignH, 1);
  EXPECT_EQ(out_.TextAlignV, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
