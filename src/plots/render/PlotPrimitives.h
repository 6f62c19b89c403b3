// PlotPrimitives.h - the small drawing services every plot painter shares:
// the rounding of pixel quantities (PlotMaths.h), the numbered line styles
// and plot symbols, the dashed line that keeps its pattern across the
// segments of a polyline, plot fonts, text measured and written with the
// alignment of the output context, and the running extent of what is drawn.
#pragma once

#include <string_view>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotMaths.h"

namespace kyv {

class PlotCanvas;
struct PlotFont;
struct PlotOutputContext;

// Line styles: 0 and 9..14 keep the pen's dash style, 1 solid, 2 dotted,
// 3 solid thick, 4 dashed, 5 dotted thick, 6 dashed thick, 7 dash-dot,
// 8 dash-dot thick, 15 solid hairline, 16 dotted hairline.
inline constexpr int kLineStyleSolidHairline = 15;
inline constexpr int kLineStyleDottedHairline = 16;

// The pen of line style `Style` in colour number `ColorNo` under the
// monochrome rule: base width max(1, trunc(scale) - 1), thick width
// max(2, trunc(2 scale) - 1); the dashed, dotted and dash-dot styles and 16
// also make the brush white, which fills the gaps of a styled pen.
void SetLineStyle(PlotCanvas& canvas, const PlotOutputContext& out, int Style,
                  int ColorNo);

// Plot symbols: 0 none, 1..7 open circle, square, triangle up, horizontal
// bow tie, triangle down, vertical bow tie, diamond; 8..14 the same filled
// (8, 9, 10, 12, 14 on a white halo); 15 a diagonal cross; 16..21 bars
// (solid, diagonal cross-hatch, backward diagonal, forward diagonal,
// cross-hatch, hollow); 99 a red dot. Larger numbers wrap by 21.
inline constexpr int kPlotSymbolMarker = 99;
inline constexpr int kLastPlotSymbol = 21;

// One symbol of full size `Size` [screen pixels] centred on (X, Y).
// Bars: `BarCount` > 0 centres a bar on X from Y down to `BarBase`
// (clamped into `BarRect`), Size 18 making neighbouring bars touch and
// Size <= 0 giving a half-width of |Size| pixels; `BarCount` <= 0 fills
// `BarRect` less a pixel at top and bottom (lists and legends).
void DrawPlotSymbol(PlotCanvas& canvas, const PlotOutputContext& out,
                    std::int32_t X, std::int32_t Y, int Symbol, int ColorNo,
                    int Size, int BarCount, const Rect32& BarRect,
                    std::int32_t BarBase);

// Where a dashed polyline's pattern stands between its segments; a
// polyline starts from the default.
struct DottedLineState {
  Real Finish = 0.0L;     // length still owed to the dash or gap [pixels]
  bool isSolid = false;   // inside a dash
  bool LastDash = false;  // dash-dot: the long dash comes next
};

// The segment P1 to P2 in the dash pattern of the pen's style (dotted 5
// and 3, dash-dot 12, 4, 4, 4, any other 12 and 4, times the scale, each
// at least a pixel), drawn as solid strokes from where `state` left the
// pattern.
void DrawDottedLine(PlotCanvas& canvas, const PlotOutputContext& out,
                    Point32 P1, Point32 P2, DottedLineState& state);

// The canvas back to a 1-pixel black solid pen in copy mode and a white
// brush.
void PenNormal(PlotCanvas& canvas);

// Orientation of a plot font.
enum class TextOrientation { Horizontal, Vertical, Inclined };

// A font of font number `FontNo` and size number `SizeNo` (an em height in
// screen pixels) for the target: Round(scale x size), or
// Trunc(0.98 x scale x size) on paper and at scales above 1; turned by
// `AngleDeg` when inclined; style bits dropped for the Symbol font.
PlotFont MakeTextFont(const PlotOutputContext& out, int FontNo, int SizeNo,
                      TextOrientation orientation, int AngleDeg, int ColorNo,
                      int Style);

// Width and height of `Text` in the canvas's font; 0 for an empty text.
std::int16_t TextWidthP(const PlotCanvas& canvas, std::string_view Text);
std::int16_t TextHeightP(const PlotCanvas& canvas, std::string_view Text);

// `Text` at (X, Y) moved by the output's alignment: centre by
// (width + 4) div 2, right by width + 4, middle by height div 2, bottom by
// the height.
void OutTextxyP(PlotCanvas& canvas, const PlotOutputContext& out,
                std::int32_t X, std::int32_t Y, std::string_view Text,
                bool isOpaque);

// Widens `PlotMinMax` to the point, except on paper and in bitmaps.
void FillPlotMinMax(const PlotOutputContext& out, Rect32& PlotMinMax,
                    std::int32_t X, std::int32_t Y);

}  // namespace kyv
