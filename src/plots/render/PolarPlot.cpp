// PolarPlot.cpp - the background, curves and symbols of polar plots.
#include "plots/render/PolarPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {
namespace {

// Draws the round background of a polar plot with its angle and radius labels, then the curves and
// symbols of its lines. DrawPolarBackground and DrawPolarLine do nothing unless the plot's first
// line is polar. Both take the circle from the plot's pixel frame through CircleOf, and the first
// line supplies the angle unit and zero direction for the whole plot. Stored points pass through
// PolarToPixel, while PolarAngleLabel goes the other way, from a screen angle to the label. The
// background paints a filled disc, so it has to be drawn before the lines.
constexpr Real kPi = std::numbers::pi_v<Real>;
// Degrees become radians with this value of pi, as stored plots expect.
constexpr Real kDegreePi = 3.14159265359L;
// Held keeps pixel coordinates within this distance of zero on both sides.
constexpr std::int32_t kPolarPlotPixelLimit = 32600;
// The cell of the fixed system font [screen pixels], by which the labels
// keep their distance from the circle.
constexpr std::int32_t kStdCharWidth = 8;
constexpr std::int32_t kStdLineHeight = 16;
// A larger angle is drawn as 89, so the radius labels are turned by -1 degree or more and the
// title's test for a vertical text is a >= 89.
constexpr int kMaxRadiusLabelAngle = 89;
constexpr char kPolarPlotDegreeSign = '\xB0';  // 1252
// Radian labels use this font, in which the letter p shows as the Greek pi.
constexpr int kSymbolFont = 8;

struct Circle {
  std::int32_t R = 0;
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  Rect32 Box() const { return {cx - R, cy - R, cx + R, cy + R}; }
};

// The radius comes from the width alone: H0 100 and HMax 401 give R = 150, the odd pixel dropped,
// and cx = 250. VMax is the top, so VMax 50 gives cy = 200.
Circle CircleOf(const MultiplePlotRec& plot) {
  Circle c;
  c.R = (plot.HMax - plot.H0) / 2;
  c.cx = plot.H0 + c.R;
  c.cy = plot.VMax + c.R;
  return c;
}

// Needs a list whose first entry is not null; callers check IsPolarPlot first.
const PlotInfoRec& FirstLine(const MultiplePlotRec& plot) {
  return *plot.PlotInfoList.front();
}

bool PolarPlotClipsSegments(const PlotOutputContext& out) {
  return out.ToClip || out.PrintCanvasMode;
}

// These styles are stroked with the pen as it is; the others go through DrawDottedLine, which
// carries the pattern over from segment to segment.
bool PolarPlotPlainStroke(int style) {
  return style == 1 || style == 3 || style == 15 || style == 16;
}

std::int32_t Held(Real v) {
  // A radius far outside the scale ends at the limit instead of running on.
  return std::clamp(PlotRound(v), -kPolarPlotPixelLimit, kPolarPlotPixelLimit);
}

// Screen angle [radians] of stored angle theta.
Real ScreenAngle(Real theta, int zero_code, bool degrees) {
  // Code 1 puts zero at the top, 2 turns the sense round, 3 and above do both. A stored 30 degrees
  // under code 3 becomes 90 - 30 = 60 on the screen.
  const Real quarter = degrees ? 90.0L : kPi / 2.0L;
  Real phi = theta;
  if (zero_code == 1)
    phi = theta + quarter;
  else if (zero_code == 2)
    phi = -theta;
  else if (zero_code >= 3)
    phi = quarter - theta;
  return degrees ? phi * kDegreePi / 180.0L : phi;
}

class PolarBackground {
 public:
  PolarBackground(MultiplePlotRec& plot, PlotCanvas& canvas,
                  PlotOutputContext& out, Rect32& min_max)
      : plot_(plot), w_(plot.PlotWInfo), first_(FirstLine(plot)),
        canvas_(canvas), out_(out), min_max_(min_max), c_(CircleOf(plot)) {}

  void Draw();

 private:
  void AngleLabel(Point32 at, std::int32_t n, Real phi);
  void RadiusLabel(Real value, bool middle);
  void PlaceRadiusTitle(int a, std::int32_t w);

  // Not const, because placing the radius title writes into the plot's first text.
  MultiplePlotRec& plot_;
  const PlotWInfoRec& w_;
  const PlotInfoRec& first_;
  PlotCanvas& canvas_;
  PlotOutputContext& out_;
  Rect32& min_max_;
  Circle c_;
};

void PolarBackground::Draw() {
  SetLineStyle(canvas_, out_, w_.BorderPenThick ? 3 : 1, w_.BorderColorNo);
  // The disc is filled white, so it goes before circles, spokes and labels, which it would cover.
  canvas_.SetBrush({RGBColour{255, 255, 255}, DisplayBrushStyle::Solid});
  canvas_.Ellipse(c_.Box());
  SetLineStyle(canvas_, out_,
               w_.GridLineNo == 1 ? kLineStyleDottedHairline
                                  : kLineStyleSolidHairline,
               w_.GridLineColorNo);
  // Held after SetLineStyle, which may itself change the brush.
  const PlotBrush held = canvas_.Brush();
  const std::int32_t m = first_.MajorTicks[2];
  if (m >= 2 && first_.GridLines[2]) {
    canvas_.SetBrush({RGBColour{255, 255, 255}, DisplayBrushStyle::Hollow});
    // A step below a pixel would draw no circle apart.
    const std::int32_t D = c_.R / m;
    // With R = 150 and five ticks D is 30, and circles follow at 120, 90, 60 and 30. The test on D
    // also lets the loop end, since a step of zero would never bring r down.
    for (std::int32_t r = c_.R - D; D >= 1 && r >= 1; r -= D)
      canvas_.Ellipse({c_.cx - r, c_.cy - r, c_.cx + r, c_.cy + r});
  }
  canvas_.SetBrush(held);
  const std::int32_t n = first_.MajorTicks[1];
  for (std::int32_t k = 0; k < n; ++k) {
    // Spokes are spaced evenly on the screen from the right-hand side, counter-clockwise; the zero
    // direction only changes the labels.
    const Real phi = k * 2.0L * kPi / n;
    const Point32 end{c_.cx + PlotRound(std::cos(phi) * c_.R),
                      c_.cy - PlotRound(c_.R * std::sin(phi))};
    if (first_.GridLines[1]) {
      canvas_.MoveTo({c_.cx, c_.cy});
      canvas_.LineTo(end);
    }
    AngleLabel(end, n, phi);
  }
  // No radius, or no circles, leaves nothing to label.
  const Real maxv = first_.MaxV[2];
  // Written as a negation so that a value that is not a number also stops here. RadiusLabel
  // divides by this maximum.
  if (!(maxv > 0.0L) || m < 1) return;
  const Real step = maxv / m;
  // With five ticks the second label is the middle one; its width helps to place the radius title.
  const std::int32_t middle = std::max(1, m / 2);
  for (std::int32_t i = 1; i <= m; ++i) RadiusLabel(i * step, i == middle);
}

void PolarBackground::AngleLabel(Point32 at, std::int32_t n, Real phi) {
  if (first_.Style[1] == 2) return;
  const bool degrees = first_.LogLinear[1] == 0;
  const std::string text = PolarAngleLabel(phi, n, first_.ZeroLine[1], degrees);
  canvas_.SetFont(MakeTextFont(out_, degrees ? w_.AxisFontNo[1] : kSymbolFont,
                               w_.AxisSizeNo[1] + 2,
                               TextOrientation::Horizontal, 0,
                               w_.AxisColorNo[1], w_.AxisStyleNo[1]));
  const PlotOutputGuard guard(out_);
  SetTextAlignment(out_, 1, 3);
  const std::int32_t w = TextWidthP(canvas_, text);
  const Real s = out_.PlotScale;
  std::int32_t x = at.X;
  // Compared as rounded pixels, so the top and bottom spokes match although their cosine is not
  // exactly zero.
  if (x == c_.cx)
    x -= PlotRound(w / 2.0L);
  else if (x < c_.cx)
    x -= PlotRound(std::fabs(std::cos(phi) * w) * 1.2L);
  else
    x += PlotRound(std::cos(phi) * kStdCharWidth * s);
  // y is the bottom edge of the label. At scale 1 the top label ends 8 - 14 = 6 pixels above the
  // circle, and the bottom one 8 + 14 = 22 below it.
  const std::int32_t y = at.Y + PlotRound(s * kStdLineHeight / 2.0L) -
                         PlotRound(std::sin(phi) * s * 0.9L * kStdLineHeight);
  OutTextxyP(canvas_, out_, x, y, text, false);
  FillPlotMinMax(out_, min_max_, x, y - TextHeightP(canvas_, text));
  FillPlotMinMax(out_, min_max_, x + w, y);
}

void PolarBackground::RadiusLabel(Real value, bool middle) {
  if (first_.Style[2] == 2) return;
  const int a = std::min(w_.Angle[2], kMaxRadiusLabelAngle);
  const Real a_rad = a * kPi / 180.0L;
  const std::string text =
      FormatValue(DecForm{LabelStyle(first_.Style[2]), first_.PlotDigits[2]},
                  value);
  // Turned a quarter back from the radius, so the labels stand across it.
  const int turn = a - 90;
  canvas_.SetFont(MakeTextFont(
      out_, w_.AxisFontNo[2], w_.AxisSizeNo[2],
      turn != 0 ? TextOrientation::Inclined : TextOrientation::Horizontal,
      turn, w_.AxisColorNo[2], w_.AxisStyleNo[2]));
  const std::int32_t w = TextWidthP(canvas_, text);
  // Share of the full radius. With R = 150 a label at half the maximum gets rho = 75 - 1 = 74, and
  // the outermost on a horizontal radius gets 150 - 8 = 142.
  const Real f = value / first_.MaxV[2];
  const std::int32_t rho =
      f == 1.0L && a == 0 ? c_.R - kStdLineHeight / 2
                          : PlotRound(c_.R * f - kStdLineHeight / 8.0L * f);
  const Real s = out_.PlotScale;
  const std::int32_t x =
      c_.cx +
      PlotRound(PlotRound(std::cos(a_rad) *
                          (kStdLineHeight + w_.AxisSizeNo[2] - 12) * s) +
                std::cos(a_rad) * rho);
  const std::int32_t y = c_.cy - PlotRound(std::sin(a_rad) * rho);
  const PlotOutputGuard guard(out_);
  SetTextAlignment(out_, 2, 2);
  OutTextxyP(canvas_, out_, x, y, text, false);
  if (middle) PlaceRadiusTitle(a, w);
}

void PolarBackground::PlaceRadiusTitle(int a, std::int32_t w) {
  if (plot_.PlotTextList.empty() || !plot_.PlotTextList.front()) return;
  PlotTextRec& title = *plot_.PlotTextList.front();
  // The title is placed once. PolarMoved, set below, keeps later drawings from moving it again.
  if (!title.isPolarLabel || title.PolarMoved) return;
  const PlotFont held = canvas_.Font();
  // Borrowed only to measure the title; the font of the labels is put back right after.
  canvas_.SetFont(MakeTextFont(
      out_, w_.AxisFontNo[2], w_.AxisSizeNo[2],
      a != 0 ? TextOrientation::Inclined : TextOrientation::Horizontal, a,
      w_.AxisColorNo[2], w_.AxisStyleNo[2]));
  const std::int32_t tw = TextWidthP(canvas_, title.theText);
  canvas_.SetFont(held);
  const Real a_rad = a * kPi / 180.0L;
  // Distance from the centre at which the title starts so that it is centred on the radius: R =
  // 150 and a title of 50 give 75 - 25 = 50.
  const Real h = c_.R / 2.0L - tw / 2.0L;
  const std::int32_t left =
      c_.cx + PlotRound(std::sin(a_rad) * w / 2.0L + std::cos(a_rad) * h);
  std::int32_t top =
      c_.cy - PlotRound(std::sin(a_rad) * h - std::cos(a_rad) * w / 2.0L);
  // A vertical text is written upward from the bottom of its box, so the top edge has to lie a
  // title's length higher.
  if (a > 88) top -= tw + w / 2;
  // The two 999 mark the box as unmeasured, so the text drawing sizes it and keeps this corner.
  SetSmallRect(title.theRect, left, top, 999, 999);
  title.Orientation = a == 0   ? OrientationType::Horizontal
                      : a < 89 ? OrientationType::Inclined
                               : OrientationType::Vertical;
  title.Angle = a;
  title.PolarMoved = true;
}

// Draws the segments of a polar curve, dropping those that end beyond
// the outer circle where the output has no circle to clip by.
class PolarCurve {
 public:
  PolarCurve(const MultiplePlotRec& plot, const PlotInfoRec& line,
             PlotCanvas& canvas, PlotOutputContext& out)
      : plot_(plot),
        line_(line),
        canvas_(canvas),
        out_(out),
        drop_far_(PolarPlotClipsSegments(out) || out.CopyingPlot) {}

  void Draw();

 private:
  const MultiplePlotRec& plot_;
  const PlotInfoRec& line_;
  PlotCanvas& canvas_;
  PlotOutputContext& out_;
  // True when segments ending beyond the outer circle are left out rather than left to a clip
  // region.
  bool drop_far_;
};

std::size_t PolarPlotPointCount(const PlotInfoRec& line) {
  // The smallest of the three counts, so an index below it is valid in both arrays: NPts 100 with
  // 80 radii gives 80. A negative NPts counts as none.
  return std::min({static_cast<std::size_t>(std::max(line.NPts, 0)),
                   line.XYData[1].size(), line.XYData[2].size()});
}

bool Beyond(const PlotInfoRec& line, Real r) {
  // The sign is ignored, since a negative radius is drawn on the opposite side at the same
  // distance.
  return std::fabs(r) > line.MaxV[2];
}

void PolarCurve::Draw() {
  const int style = line_.LineNo;
  if (style < 1 || style > 16) return;
  if (line_.XYData[1].empty() || line_.XYData[2].empty()) return;
  SetLineStyle(canvas_, out_, style, line_.ColorNo);
  // Kept for the whole curve, so the pattern runs on across its segments instead of starting anew
  // at each point.
  DottedLineState dash;
  bool started = false;
  Point32 last;
  const std::size_t n = PolarPlotPointCount(line_);
  for (std::size_t i = 0; i < n; ++i) {
    const Real theta = line_.XYData[1][i];
    const Real r = line_.XYData[2][i];
    if (theta == kNoValue || r == kNoValue) {
      started = false;  // a missing point breaks the curve
      continue;
    }
    const Point32 p{PolarToPixel(plot_, line_, 1, r, theta),
                    PolarToPixel(plot_, line_, 2, r, theta)};
    const Point32 from = last;
    // Moved on before the test for far points, so after a dropped segment the next one starts at
    // the true point and the curve comes back in from outside.
    last = p;
    if (!started) {
      started = true;
      continue;
    }
    if (drop_far_ && Beyond(line_, r)) continue;
    if (PolarPlotPlainStroke(style)) {
      // The pen is moved only when it is not there already, which keeps connected segments one
      // unbroken stroke.
      if (canvas_.Position() != from) canvas_.MoveTo(from);
      canvas_.LineTo(p);
    } else {
      DrawDottedLine(canvas_, out_, from, p, dash);
    }
  }
}

}  // namespace

bool IsPolarPlot(const MultiplePlotRec& plot) {
  return !plot.PlotInfoList.empty() && plot.PlotInfoList.front() &&
         plot.PlotInfoList.front()->PlotType == PlotTypeInd::PolarPlot;
}

std::int32_t PolarToPixel(const MultiplePlotRec& plot, const PlotInfoRec& line,
                          int coordinate, Real r, Real theta) {
  // Zero direction and unit come from the first line, but the radius is scaled by the maximum of
  // `line` itself, which must not be zero. With R = 150, r = 5 of 10 at screen angle 0 lies 75
  // pixels right of the centre.
  const PlotInfoRec& first = FirstLine(plot);
  const Circle c = CircleOf(plot);
  const Real phi =
      ScreenAngle(theta, first.ZeroLine[1], first.LogLinear[1] == 0);
  const Real maxv = line.MaxV[2];
  if (coordinate == 1)
    return Held(c.cx + static_cast<Real>(
                           PlotRound(std::cos(phi) * c.R * r / maxv)));
  // The radius is negated because pixel rows grow downward.
  return Held(c.cy +
              static_cast<Real>(PlotRound(std::sin(phi) * (-r / maxv) * c.R)));
}

std::string PolarAngleLabel(Real phi, std::int32_t n, int zero_code,
                            bool degrees) {
  Real theta = phi;
  // Undoes ScreenAngle: under code 3 the spoke at 180 degrees gives 90 - 180 = -90, which the wrap
  // below turns into 270.
  if (zero_code < 2)
    theta = zero_code == 1 ? phi - kPi / 2.0L : phi;
  else
    theta = zero_code == 2 ? -phi : kPi / 2.0L - phi;
  // The small margin keeps a zero angle with a rounding error from becoming a full turn.
  if (theta < -0.001L) theta += 2.0L * kPi;
  if (theta > 2.0L * kPi) theta -= 2.0L * kPi;
  if (degrees)
    return FormatNumber(DecForm{DecStyle::FixedDecimal, 0},
                        theta * 180.0L / kPi + 1e-4L) +
           kPolarPlotDegreeSign;
  // Half a turn has `e` steps and the label lies `g` steps from zero. For 12 spokes e = 6: g = 2
  // gives "p/3", g = 4 gives "2p/3", g = 5 gives "5p/6" and g = 9 gives "3p/2".
  const std::int32_t e = n / 2;
  const std::int32_t g = PlotRound(theta * e / kPi);
  // Has to come before the divisions by g below.
  if (g == 0) return "0";
  if (g == e) return "p";
  if (g == 1) return "p/" + std::to_string(e);
  if (std::fabs(theta / kPi - 1.5L) < 0.001L) return "3p/2";
  const std::int32_t l = e / g;
  if (e % g == 0) return "p/" + std::to_string(l);
  // Tries the fraction halved: for g = 4 of 6, m = 3 and o = 2 satisfy 6 x 2 = 3 x 4, so "2p/3"
  // replaces "4p/6".
  const std::int32_t m = e / 2;
  const std::int32_t o = g / 2;
  // e = m / o x g, tested in whole numbers.
  if (o == 0 || m / o != l ||
      static_cast<std::int64_t>(e) * o != static_cast<std::int64_t>(m) * g)
    return std::to_string(g) + "p/" + std::to_string(e);
  return std::to_string(o) + "p/" + std::to_string(m);
}

void DrawPolarBackground(MultiplePlotRec& plot, PlotCanvas& canvas,
                         PlotOutputContext& out, Rect32& PlotMinMax) {
  if (!IsPolarPlot(plot)) return;
  PolarBackground(plot, canvas, out, PlotMinMax).Draw();
}

void DrawPolarLine(MultiplePlotRec& plot, const PlotInfoRec& line,
                   PlotCanvas& canvas, PlotOutputContext& out) {
  if (!IsPolarPlot(plot)) return;
  const Rect32 circle = CircleOf(plot).Box();
  const Rect32 rect = SmallRectToRect(plot.PlotWInfo.PlotClipRect);
  // A copied picture has no circle to clip by: points beyond it are
  // dropped instead.
  if (!out.CopyingPlot)
    canvas.ClipToEllipse(circle);
  else if (!PolarPlotClipsSegments(out))
    canvas.ClipToRect(rect);
  PolarCurve(plot, line, canvas, out).Draw();
  canvas.ClipOff();
  // Besides hiding the symbols, a step of zero or less would keep the loop below from moving
  // forward.
  if (line.SymbolShowEvery <= 0 || line.SymbolNo <= 0) return;
  // The clip was lifted after the curve, so the symbols set their own; in a copied picture far
  // points are skipped one by one instead.
  if (!out.CopyingPlot) canvas.ClipToEllipse(circle);
  const std::size_t n = PolarPlotPointCount(line);
  for (std::size_t i = 0; i < n;
       i += static_cast<std::size_t>(line.SymbolShowEvery)) {
    const Real theta = line.XYData[1][i];
    const Real r = line.XYData[2][i];
    if (theta == kNoValue || r == kNoValue) continue;
    if (out.CopyingPlot && Beyond(line, r)) continue;
    DrawPlotSymbol(canvas, out, PolarToPixel(plot, line, 1, r, theta),
                   PolarToPixel(plot, line, 2, r, theta), line.SymbolNo,
                   line.ColorNo, line.SymbolSize, line.NPts, rect, 0);
  }
  canvas.ClipOff();
}

}  // namespace kyv
