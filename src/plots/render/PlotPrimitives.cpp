// PlotPrimitives.cpp - line styles, plot symbols, dashed lines, plot fonts
// and text output.
#include "plots/render/PlotPrimitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/style/Colours.h"
#include "core/style/FontNumbers.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

// Draws the basic parts of a plot on a canvas: styled lines, symbols, bars and text, all sized by
// the output context's scale. Colour numbers go through the monochrome rule before they become
// pen, brush or font colours. The routines work through the canvas's current state, so a pen or
// font must be set before the line or text that uses it. Dashed lines are made here from solid
// strokes, and a state passed from segment to segment lets the pattern run on round the corners of
// a polyline.
static constexpr RGBColour kPlotPrimitivesWhite{255, 255, 255};
static constexpr RGBColour kPlotPrimitivesBlack{0, 0, 0};
static constexpr int kMarkerHalfSize = 4;
static constexpr int kMarkerColorNo = 2;  // red

// Pen width of a style's base or thick line at the output's scale.
static int BaseWidth(Real scale) { return std::max(1, PlotTrunc(scale) - 1); }
// Twice the scale less one, but at least 2, so a thick line stays wider than a base line: scale 1
// gives 2 against 1, scale 6 gives 11 against 5.
static int ThickWidth(Real scale) {
  return std::max(2, PlotTrunc(2.0L * scale) - 1);
}

enum class SymbolShape {
  None,
  Circle,
  Square,
  TriangleUp,
  BowTieH,
  TriangleDown,
  BowTieV,
  Diamond,
  Cross,
  Bar
};

// Symbols 8 to 14 repeat the outlines of 1 to 7, so 9 becomes index 2, a square; DrawPlotSymbol
// tells the two groups apart by their fill. Zero and negative numbers have no shape.
static SymbolShape ShapeOf(int symbol) {
  static constexpr std::array<SymbolShape, 8> kOpen{
      SymbolShape::None,     SymbolShape::Circle,  SymbolShape::Square,
      SymbolShape::TriangleUp, SymbolShape::BowTieH, SymbolShape::TriangleDown,
      SymbolShape::BowTieV,  SymbolShape::Diamond};
  if (symbol >= 1 && symbol <= 7) return kOpen[static_cast<size_t>(symbol)];
  if (symbol >= 8 && symbol <= 14) return kOpen[static_cast<size_t>(symbol - 7)];
  if (symbol == 15) return SymbolShape::Cross;
  if (symbol >= 16 && symbol <= kLastPlotSymbol) return SymbolShape::Bar;
  return SymbolShape::None;
}

// The closed outline of a polygon symbol of half-size s (y grows down).
static std::array<Point32, 5> SymbolVertices(SymbolShape shape,
                                             std::int32_t x, std::int32_t y,
                                             std::int32_t s) {
  switch (shape) {
    // Each outline has five points, so a triangle, closed after four, repeats its first corner to
    // fill the array.
    case SymbolShape::TriangleUp:
      return {{{x, y - s}, {x - s, y + s}, {x + s, y + s}, {x, y - s},
               {x, y - s}}};
    case SymbolShape::TriangleDown:
      return {{{x, y + s}, {x - s, y - s}, {x + s, y - s}, {x, y + s},
               {x, y + s}}};
    case SymbolShape::Diamond:
      return {{{x, y + s}, {x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}}};
    // The outline crosses itself at the centre: two diagonals joined by the left and right sides
    // here, by the top and bottom sides in BowTieV. The order of the points makes the shape.
    case SymbolShape::BowTieH:
      return {{{x - s, y + s}, {x + s, y - s}, {x + s, y + s}, {x - s, y - s},
               {x - s, y + s}}};
    case SymbolShape::BowTieV:
      return {{{x - s, y - s}, {x + s, y + s}, {x - s, y + s}, {x + s, y - s},
               {x - s, y - s}}};
    case SymbolShape::Square:
    case SymbolShape::None:
    case SymbolShape::Circle:
    case SymbolShape::Cross:
    case SymbolShape::Bar:
      break;
  }
  return {{{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s},
           {x - s, y - s}}};
}

static void DrawShape(PlotCanvas& canvas, SymbolShape shape, std::int32_t x,
                      std::int32_t y, std::int32_t s) {
  if (shape == SymbolShape::Circle) {
    canvas.Ellipse({x - s, y + 1 - s, x + s, y + 1 + s});
    return;
  }
  const auto vertices = SymbolVertices(shape, x, y, s);
  canvas.Polygon(vertices);
}

static DisplayBrushStyle BarBrush(int symbol) {
  static constexpr std::array<DisplayBrushStyle, 6> kBars{
      DisplayBrushStyle::Solid,     DisplayBrushStyle::DiagCross,
      DisplayBrushStyle::BDiagonal, DisplayBrushStyle::FDiagonal,
      DisplayBrushStyle::Cross,     DisplayBrushStyle::Hollow};
  // The index is the symbol number less 16, so callers must pass only numbers that ShapeOf calls a
  // Bar.
  return kBars[static_cast<size_t>(symbol - 16)];
}

static void DrawBar(PlotCanvas& canvas, std::int32_t x, std::int32_t y, int symbol,
                    RGBColour colour, int size, int bar_count,
                    const Rect32& bar_rect, std::int32_t bar_base) {
  const DisplayBrushStyle saved = canvas.Brush().Style;
  PlotPen pen = canvas.Pen();
  pen.Colour = colour;
  canvas.SetPen(pen);
  canvas.SetBrush({colour, BarBrush(symbol)});
  canvas.SetMaskMode(false);
  if (bar_count > 0) {
    // Half the bar's width. A positive size is a share of the slot each bar has, 18 filling it:
    // size 9, a 400 pixel wide rectangle and 10 bars give 9 / 18 * 400 / 20 = 10, a bar 20 wide in
    // a slot of 40. A negative size is the half width itself in pixels.
    const std::int32_t w =
        size > 0 ? PlotRound(static_cast<Real>(size) / 18.0L *
                             static_cast<Real>(bar_rect.Right - bar_rect.Left) /
                             (2.0L * bar_count))
                 : std::abs(size);
    // A base outside the plot is moved to its nearest edge. The min and max are needed because
    // std::clamp requires its low bound not to exceed the high one, whichever way up the rectangle
    // is.
    const std::int32_t b =
        std::clamp(bar_base, std::min(bar_rect.Top, bar_rect.Bottom),
                   std::max(bar_rect.Top, bar_rect.Bottom));
    const std::array<Point32, 4> corners{
        {{x - w, y}, {x + w, y}, {x + w, b}, {x - w, b}}};
    canvas.Polygon(corners);
  } else {
    // Without a bar count the point, size and base play no part: the pattern fills the given
    // rectangle, one pixel in at top and bottom.
    const std::array<Point32, 4> corners{
        {{bar_rect.Left, bar_rect.Top + 1},
         {bar_rect.Right, bar_rect.Top + 1},
         {bar_rect.Right, bar_rect.Bottom - 1},
         {bar_rect.Left, bar_rect.Bottom - 1}}};
    canvas.Polygon(corners);
  }
  canvas.SetBrush({canvas.Brush().Colour, saved});
}

// Dash and gap lengths of a pen style at a scale, each at least a pixel:
// at tiny scales rnd() gives 0 and the pattern would never move on.
static std::int32_t PatternLength(Real screen_px, Real scale) {
  return std::max<std::int32_t>(1, PlotRound(screen_px * scale));
}

}  // namespace kyv

void kyv::SetLineStyle(PlotCanvas& canvas, const PlotOutputContext& out,
                       int Style, int ColorNo) {
  // The monochrome rule comes first, so the hairline test for black below sees the colour really
  // drawn.
  const RGBColour colour = ColorNoToColor(MonochromeColorNo(out, ColorNo));
  const Real scale = out.PlotScale;
  PlotPen pen = canvas.Pen();
  pen.Colour = colour;
  int width = BaseWidth(scale);
  switch (Style) {
    case 1: pen.Style = DisplayPenStyle::Solid; break;
    case 2: pen.Style = DisplayPenStyle::Dot; break;
    case 3: pen.Style = DisplayPenStyle::Solid; width = ThickWidth(scale); break;
    case 4: pen.Style = DisplayPenStyle::Dash; break;
    case 5: pen.Style = DisplayPenStyle::Dot; width = ThickWidth(scale); break;
    case 6: pen.Style = DisplayPenStyle::Dash; width = ThickWidth(scale); break;
    case 7: pen.Style = DisplayPenStyle::DashDot; break;
    case 8:
      pen.Style = DisplayPenStyle::DashDot;
      width = ThickWidth(scale);
      break;
    case kLineStyleSolidHairline:
      pen.Style = DisplayPenStyle::Solid;
      // A coloured hairline on colour paper is made twice as wide as a black one: at scale 6 it is
      // 4 pixels against 2. At scale 1 both come to 0.
      width = (out.PrintColor && colour != kPlotPrimitivesBlack)
                  ? PlotTrunc(scale / 1.5L)
                  : PlotTrunc(scale / 3.0L);
      break;
    case kLineStyleDottedHairline:
      pen.Style = DisplayPenStyle::Dot;
      width = PlotTrunc(scale / 1.5L);
      break;
    default: break;  // 0, 9..14 and others keep the dash style
  }
  switch (Style) {
    case 2: case 4: case 5: case 6: case 7: case 8:
    case kLineStyleDottedHairline:
      // Only the brush colour changes to white; its pattern is kept.
      canvas.SetBrush({kPlotPrimitivesWhite, canvas.Brush().Style});
      break;
    default: break;
  }
  pen.Width = std::max(0, width);
  canvas.SetPen(pen);
}

void kyv::DrawPlotSymbol(PlotCanvas& canvas, const PlotOutputContext& out,
                         std::int32_t X, std::int32_t Y, int Symbol,
                         int ColorNo, int Size, int BarCount,
                         const Rect32& BarRect, std::int32_t BarBase) {
  // Size / 2 is a whole-number division done before scaling: size 7 gives 3, and at scale 2 a
  // half-size of 6.
  std::int32_t s = PlotRound(static_cast<Real>(Size / 2) * out.PlotScale);
  int symbol = Symbol;
  // Numbers past the last symbol start again from 1, so a high number still gets a symbol. The
  // marker's number is exempt and must not be folded.
  while (symbol > kLastPlotSymbol && symbol != kPlotSymbolMarker)
    symbol -= kLastPlotSymbol;
  int colour_no = MonochromeColorNo(out, ColorNo);
  if (symbol == kPlotSymbolMarker) {
    s = kMarkerHalfSize;
    colour_no = kMarkerColorNo;
  }
  // The marker's red passes through the monochrome rule here, so it turns black on output without
  // colour. Applying the rule twice to other colours changes nothing, as 0 stays 0.
  SetLineStyle(canvas, out, 1, colour_no);
  const RGBColour colour = canvas.Pen().Colour;  // monochrome rule applied
  if (symbol == kPlotSymbolMarker) {
    canvas.SetBrush({colour, DisplayBrushStyle::Solid});
    DrawShape(canvas, SymbolShape::Circle, X, Y, s);
    return;
  }
  const SymbolShape shape = ShapeOf(symbol);
  switch (shape) {
    case SymbolShape::None: return;
    case SymbolShape::Cross:
      canvas.MoveTo({X - s, Y - s});
      canvas.LineTo({X + s + 1, Y + s + 1});
      canvas.MoveTo({X + s, Y - s});
      canvas.LineTo({X - s - 1, Y + s + 1});
      return;
    case SymbolShape::Bar:
      DrawBar(canvas, X, Y, symbol, colour, Size, BarCount, BarRect,
              BarBase);
      return;
    default: break;
  }
  // Open symbols are filled with white, which hides the curve behind them.
  if (symbol <= 7) {
    canvas.SetBrush({kPlotPrimitivesWhite, DisplayBrushStyle::Solid});
    DrawShape(canvas, shape, X, Y, s);
    return;
  }
  // Filled symbols first get a white copy, larger by one screen pixel on each side, that sets them
  // off from lines beneath. It must be drawn before the coloured one. The two bow ties, 11 and 13,
  // go without.
  if (symbol != 11 && symbol != 13) {
    PlotPen halo = canvas.Pen();
    halo.Colour = kPlotPrimitivesWhite;
    const PlotPen pen = canvas.Pen();
    canvas.SetPen(halo);
    canvas.SetBrush({kPlotPrimitivesWhite, DisplayBrushStyle::Solid});
    DrawShape(canvas, shape, X, Y, s + PlotRound(out.PlotScale));
    canvas.SetPen(pen);
  }
  canvas.SetBrush({colour, DisplayBrushStyle::Solid});
  DrawShape(canvas, shape, X, Y, s);
}

// Gives the next drawing a known start whatever pen, mask mode or brush was left behind. The pen
// is 1 pixel wide at every scale.
void kyv::PenNormal(PlotCanvas& canvas) {
  canvas.SetPen({kPlotPrimitivesBlack, 1, DisplayPenStyle::Solid});
  canvas.SetMaskMode(false);
  canvas.SetBrush({kPlotPrimitivesWhite, DisplayBrushStyle::Solid});
}

kyv::PlotFont kyv::MakeTextFont(const PlotOutputContext& out, int FontNo,
                                int SizeNo, TextOrientation orientation,
                                int AngleDeg, int ColorNo, int Style) {
  PlotFont font;
  font.FontNo = FontNo;
  const Real size = out.PlotScale * static_cast<Real>(SizeNo);
  // Paper and enlarged output take 98 percent of the scaled size, cut to whole pixels: size 12 at
  // scale 6 gives 70.56, so 70. On the screen the size is only rounded.
  font.PixelSize = (out.IsPrinting || out.PlotScale > 1.0L)
                       ? PlotTrunc(size * 0.98L)
                       : PlotRound(size);
  switch (orientation) {
    case TextOrientation::Horizontal: font.Angle = 0; break;
    // Angles are held in tenths of a degree, so 900 is upright and an inclined 30 degrees becomes
    // 300.
    case TextOrientation::Vertical: font.Angle = 900; break;
    case TextOrientation::Inclined: font.Angle = AngleDeg * 10; break;
  }
  font.Style = FontNo == kSymbolFontNo ? 0 : Style;
  font.Colour = ColorNoToColor(MonochromeColorNo(out, ColorNo));
  return font;
}

// Limits a measure to the 16-bit range instead of letting it wrap: 40000 becomes 32767, not a
// negative width.
static std::int16_t Held16(int v) {
  return static_cast<std::int16_t>(
      std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                      std::numeric_limits<std::int16_t>::max()));
}

// Measures with the canvas's current font, so the font must be set before the text is measured or
// aligned.
std::int16_t kyv::TextWidthP(const PlotCanvas& canvas, std::string_view Text) {
  if (Text.empty()) return 0;
  const PlotFont& f = canvas.Font();
  return Held16(
      canvas.Metrics().TextWidth(Text, f.FontNo, f.PixelSize, f.Style));
}

std::int16_t kyv::TextHeightP(const PlotCanvas& canvas,
                              std::string_view Text) {
  if (Text.empty()) return 0;
  const PlotFont& f = canvas.Font();
  return Held16(
      canvas.Metrics().TextHeight(Text, f.FontNo, f.PixelSize, f.Style));
}

void kyv::OutTextxyP(PlotCanvas& canvas, const PlotOutputContext& out,
                     std::int32_t X, std::int32_t Y, std::string_view Text,
                     bool isOpaque) {
  // The 4 extra pixels count in the alignment too: text 40 wide is taken as 44, so centring moves
  // it left by 22 and right alignment by 44.
  const std::int32_t w = TextWidthP(canvas, Text) + 4;
  const std::int32_t h = TextHeightP(canvas, Text);
  std::int32_t x = X;
  std::int32_t y = Y;
  if (out.TextAlignH == 2) x -= w / 2;
  if (out.TextAlignH == 3) x -= w;
  if (out.TextAlignV == 2) y -= h / 2;
  if (out.TextAlignV == 3) y -= h;
  canvas.TextOut({x, y}, Text, isOpaque);
}

void kyv::FillPlotMinMax(const PlotOutputContext& out, Rect32& PlotMinMax,
                         std::int32_t X, std::int32_t Y) {
  // The extent only ever grows, so the caller must start it off. Points on paper or in a bitmap
  // leave it as it is.
  if (out.IsPrinting || out.doingBitMap) return;
  PlotMinMax.Left = std::min(PlotMinMax.Left, X);
  PlotMinMax.Right = std::max(PlotMinMax.Right, X);
  PlotMinMax.Top = std::min(PlotMinMax.Top, Y);
  PlotMinMax.Bottom = std::max(PlotMinMax.Bottom, Y);
}

namespace kyv {

// A segment being dashed: its direction and the pattern's lengths.
struct DashWalk {
  Real cos_t = 1.0L;
  Real sin_t = 0.0L;
  // Each coordinate is rounded on its own, so the point lies on the pixel grid nearest to the true
  // line.
  Point32 Along(Point32 from, Real length) const {
    return {from.X + PlotRound(length * cos_t),
            from.Y + PlotRound(length * sin_t)};
  }
};

static Real Distance(Point32 a, Point32 b) {
  return std::hypot(static_cast<Real>(b.X - a.X), static_cast<Real>(b.Y - a.Y));
}

// Restores the canvas pen's dash style when the drawing returns.
class PenStyleGuard {
 public:
  explicit PenStyleGuard(PlotCanvas& canvas)
      : canvas_(canvas), saved_(canvas.Pen().Style) {}
  // Reads the pen afresh and changes only its style, so a colour or width set meanwhile survives.
  ~PenStyleGuard() {
    PlotPen pen = canvas_.Pen();
    pen.Style = saved_;
    canvas_.SetPen(pen);
  }
  PenStyleGuard(const PenStyleGuard&) = delete;
  PenStyleGuard& operator=(const PenStyleGuard&) = delete;

 private:
  PlotCanvas& canvas_;
  DisplayPenStyle saved_;
};

}  // namespace kyv

void kyv::DrawDottedLine(PlotCanvas& canvas, const PlotOutputContext& out,
                         Point32 P1, Point32 P2, DottedLineState& state) {
  Real L = Distance(P1, P2);
  // A segment without length has no direction to divide by. It returns with the state untouched,
  // so the pattern goes on in the next segment.
  if (!(L > 0.0L)) return;
  // The style must be read before the pen turns solid, since it selects the pattern. The guard is
  // also made first, or it would save the solid style.
  const DisplayPenStyle style = canvas.Pen().Style;
  PenStyleGuard restore(canvas);
  PlotPen solid = canvas.Pen();
  solid.Style = DisplayPenStyle::Solid;
  canvas.SetPen(solid);

  const Real scale = out.PlotScale;
  const bool dotted = style == DisplayPenStyle::Dot;
  const bool dash_dot = style == DisplayPenStyle::DashDot;
  std::int32_t D = PatternLength(dotted ? 5.0L : 12.0L, scale);
  const std::int32_t G = PatternLength(dotted ? 3.0L : 4.0L, scale);
  const std::int32_t P = D + G;
  // cos and sin of the segment's direction, without the angle itself.
  const DashWalk walk{static_cast<Real>(P2.X - P1.X) / L,
                      static_cast<Real>(P2.Y - P1.Y) / L};

  constexpr Real kOwed = 1e-6L;  // below this nothing is owed [pixels]
  // Finish is the length still owed from the segment before, of a dash if isSolid is set, else of
  // a gap. It is used up before a new pattern starts.
  if (state.Finish > kOwed) {
    const Point32 Q = walk.Along(P1, state.Finish);
    if (!state.isSolid) {
      canvas.MoveTo(Q);
      // The whole segment lies in the gap: 8 pixels owed on a segment of 5 draw nothing and leave
      // 3 for the next.
      if (state.Finish > L) {
        state.Finish -= L;
        return;
      }
      P1 = Q;
      L = Distance(Q, P2);
    } else {
      canvas.MoveTo(P1);
      if (state.Finish > L) {
        canvas.LineTo(P2);
        state.Finish -= L;
        return;
      }
      canvas.LineTo(Q);
      L = Distance(Q, P2);
      // The gap after the finished dash runs past the end. With 5 owed on a segment of 7 and a gap
      // of 4, 2 pixels remain, so 2 of the gap are carried on.
      if (G > L) {
        state.Finish = G - L;
        state.isSolid = false;
        return;
      }
      P1 = walk.Along(Q, G);
      L = Distance(P1, P2);
    }
  }

  state.Finish = 0.0L;
  state.isSolid = false;
  const std::int32_t long_dash = PatternLength(12.0L, scale);
  Real a = 0.0L;  // length of the segment used up
  for (std::int32_t i = 0;; ++i) {
    // Offsets are worked out from the segment's start, not from the last drawn point, so rounding
    // errors do not add up along the line.
    Real offset = static_cast<Real>(P) * i;
    if (dash_dot) {
      // LastDash set means that a long dash comes now, clear a short one. It lives in the state,
      // so the alternation also carries on across segments.
      D = state.LastDash ? long_dash : PatternLength(4.0L, scale);
      state.LastDash = !state.LastDash;
      // Dash, gap, dot and gap take 12 + 4 + 4 + 4 = 24 pixels at scale 1, twice the long dash, so
      // each pair starts at a multiple of 24. The flag has already flipped here: set means that
      // this second stroke is the dot, at 12 + 4 = 16; clear means a dash after a dot, at 4 + 4 =
      // 8.
      offset = static_cast<Real>(long_dash) * (i - i % 2);
      if (i % 2 == 1)
        offset += PatternLength(state.LastDash ? 16.0L : 8.0L, scale);
    }
    canvas.MoveTo(walk.Along(P1, offset));
    // The dash does not fit, so it is cut at P2 and its rest is owed. On a segment of 20 with
    // dashes of 12 and gaps of 4, the second starts at 16 and leaves 16 + 12 - 20 = 8.
    if (D > L - a) {
      state.Finish = a + D - L;
      state.isSolid = true;
      canvas.LineTo(P2);
      return;
    }
    // Starts from the position the MoveTo above has just set, so nothing may move the canvas in
    // between.
    canvas.LineTo(walk.Along(canvas.Position(), D));
    a += D;
    if (G > L - a) {
      state.Finish = a + G - L;
      state.isSolid = false;
      return;
    }
    // Dash and gap are at least a pixel each, so the used length grows on every pass and the loop
    // ends.
    a += G;
  }
}
