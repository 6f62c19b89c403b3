// DisplayPlot.cpp - the drawing pass of an X-Y plot: limits, scales,
// ticks, labels, multipliers, grid lines, frame and zero lines; the curve
// steps are PlotCurves.cpp's, the objects PlotObjects.cpp's and the
// texts PlotText.cpp's.
#include "plots/render/DisplayPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotMaths.h"
#include "plots/render/ContourPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotCurves.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PlotText.h"
#include "plots/render/PolarPlot.h"

namespace kyv {
namespace {

// Draws a whole plot in one pass over its lines. DisplayPlot builds a PlotPass, whose Run lays the
// background and the objects behind, then for each line takes over bound limits and draws scales,
// curve, symbols and frame, and last the remaining objects and the texts. NextAxisTick walks along
// an axis, each call starting from the value of the one before, and the scale passes turn its
// ticks into labels, strokes and grid lines. What earlier lines have drawn is held in the pass, so
// that a shared scale appears once. The last two functions make new plot texts.
constexpr std::int32_t kPixelLimit = 32600;
constexpr int kMaxTicks = 1001;
constexpr std::size_t kMaxLabel = 255;
constexpr std::size_t kMaxText = 255;

// Sides number the four scales and index the per-axis arrays: 0 upper x, 1 lower x, 2 left y, 3
// right y.
int XSide(const PlotInfoRec& line) { return line.XScale == 2 ? 0 : 1; }
int YSide(const PlotInfoRec& line) { return line.YScale == 2 ? 3 : 2; }
int SideOf(const PlotInfoRec& line, int axis) {
  return axis == 1 ? XSide(line) : YSide(line);
}

Real PowerOf10(Real n) { return std::exp(n * std::log(10.0L)); }

bool HidesLabels(int style) { return style == 2 || style == 4; }

// "-0.00" and the like lose the minus sign.
void DropNegativeZero(std::string& s) {
  if (s.empty() || s[0] != '-') return;
  if (s.find_first_of("123456789", 1) == std::string::npos) s.erase(0, 1);
}

// Shortened exponent marks of a plain label: "E+05" as "E5", "E-05" as
// "E-5".
std::string DisplayPlotShortExponent(std::string s) {
  // Does nothing when no digit follows the mark, so a lone "E+0" keeps its 0 and only loses the
  // plus below.
  const auto shorten = [&s](std::string_view mark, std::size_t keep) {
    const std::size_t at = s.find(mark);
    if (at != std::string::npos && at + mark.size() < s.size())
      s.erase(at + keep, mark.size() - keep);
  };
  shorten("E+0", 1);
  shorten("E-0", 2);
  const std::size_t plus = s.find("E+");
  if (plus != std::string::npos) s.erase(plus + 1, 1);
  return s;
}

// "1", "1.0", "-1.000": a mantissa of one.
bool IsUnitMantissa(std::string_view m) {
  if (m.starts_with('-')) m.remove_prefix(1);
  if (!m.starts_with('1')) return false;
  m.remove_prefix(1);
  if (m.empty()) return true;
  if (m.front() != '.') return false;
  return m.find_first_not_of('0', 1) == std::string_view::npos;
}

}  // namespace

// Styles 2 and 4, whose labels are hidden, have no form of their own and fall to the default.
DecStyle LabelStyle(int style) {
  switch (style) {
    case 1: return DecStyle::FixedDecimal;
    case 3: return DecStyle::Auto;
    case 5: return DecStyle::SigFigs;
    case 6: return DecStyle::EngDecimal;
    case 7: return DecStyle::TimeForm;
    default: return DecStyle::FloatDecimal;
  }
}

// The origin is the pixel of MinV, and the span leads from there to MaxV, with its sign. Pixels
// grow downwards, so the y span is negative unless reversed. With H0 = 100 and HMax = 500, x gives
// 100 and 400, or reversed 500 and -400.
void AxisOriginSpan(const MultiplePlotRec& plot, const PlotInfoRec& line,
                    int axis, std::int32_t& origin, std::int32_t& span) {
  const bool reversed = plot.PlotWInfo.ReverseScale[SideOf(line, axis)];
  if (axis == 1) {
    origin = reversed ? plot.HMax : plot.H0;
    span = plot.HMax - plot.H0;
  } else {
    origin = reversed ? plot.VMax : plot.V0;
    span = plot.VMax - plot.V0;
  }
  if (reversed) span = -span;
}

bool AxisToPixelChecked(const MultiplePlotRec& plot, const PlotInfoRec& line,
                        int axis, Real value, std::int32_t& pixel) {
  std::int32_t origin = 0;
  std::int32_t span = 0;
  AxisOriginSpan(plot, line, axis, origin, span);
  const Real lo = line.MinV[axis];
  const Real hi = line.MaxV[axis];
  Real r = 0.0L;
  // Logarithmic axes are linear in the logarithm: from 1 to 1000 over 300 pixels, the value 10
  // lies 100 pixels from the origin.
  if (line.LogLinear[axis] == 1) {
    const Real llo = Log10Safe(lo);
    r = (Log10Safe(value) - llo) / (Log10Safe(hi) - llo) * span;
  } else {
    // Equal limits give infinity or no number here, which the test below catches.
    r = (value - lo) / (hi - lo) * span;
  }
  // The rounding works in single precision; beyond 2^31 it fails.
  if (!std::isfinite(r) || std::fabs(r) >= 2147483520.0L) {
    pixel = kPixelLimit;
    return false;
  }
  // Summed in 64 bits, since a large offset added to the origin could overflow 32; only then is it
  // brought to the limit.
  const std::int64_t p = static_cast<std::int64_t>(origin) + PlotRound(r);
  pixel = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      p, -kPixelLimit, kPixelLimit));
  return true;
}

std::int32_t AxisToPixel(const MultiplePlotRec& plot, const PlotInfoRec& line,
                         int axis, Real value) {
  // A value that cannot be placed comes back as the pixel limit, and the caller is not told.
  std::int32_t pixel = 0;
  (void)AxisToPixelChecked(plot, line, axis, value, pixel);
  return pixel;
}

bool ShowableOnAxis(const PlotInfoRec& line, int axis, Real value) {
  return line.LogLinear[axis] != 1 || value > 0.0L;
}

std::int32_t UnshowablePoints(const PlotInfoRec& line) {
  const std::size_t n = std::min(
      {static_cast<std::size_t>(std::max(0, line.NPts)),
       line.XYData[1].size(), line.XYData[2].size()});
  std::int32_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Real x = line.XYData[1][i];
    const Real y = line.XYData[2][i];
    // A point with a missing value is left out of the count; one that fails on both axes counts
    // once.
    if (x == kNoValue || y == kNoValue) continue;
    if (!ShowableOnAxis(line, 1, x) || !ShowableOnAxis(line, 2, y)) ++count;
  }
  return count;
}

bool TellPointsOffLogAxes(const MultiplePlotRec& plot) {
  constexpr int kWarningOkBox = 4;
  std::int32_t count = 0;
  for (const auto& line : plot.PlotInfoList)
    if (line) count += UnshowablePoints(*line);
  if (count == 0) return false;
  ShowMessageDlg(
      MessageWithArgs(kMsgPointsOffLogAxis, std::to_string(count)),
      kWarningOkBox, /*sound=*/true);
  return true;
}

static std::string TickLabel(const MultiplePlotRec& plot,
                             const PlotInfoRec& line, int axis, Real value) {
  DecForm form{LabelStyle(line.Style[axis]), line.PlotDigits[axis]};
  // Adding up steps can leave a rest such as 1e-17 where 0 is meant. It is made a true 0, unless
  // the interval is so small that such a value may be real.
  if (std::fabs(value) < 1e-15L && form.Style == DecStyle::Auto) {
    if (std::fabs(line.Interval[axis]) <= 1e-6L)
      form.Style = DecStyle::FloatDecimal;
    else
      value = 0.0L;
  }
  // Labels are divided by the power that DrawAxisMultiplier writes beside the axis: with by = 3,
  // 25000 is written as 25.
  const std::int32_t by = plot.PlotWInfo.ScaleAxisBy[SideOf(line, axis)];
  if (by != 0) value /= PowerOf10(by);
  std::string s = FormatValue(form, value);
  if (s.size() > kMaxLabel) s.resize(kMaxLabel);
  DropNegativeZero(s);
  return s;
}

// Forms tick k from the value of the tick before, so ticks must be asked for in order from k = 1.
// HasValue false means that no tick can be formed; Done marks the last one, which is still to be
// drawn.
AxisTick NextAxisTick(const MultiplePlotRec& plot, PlotInfoRec& line,
                      int axis, int k, Real previous, std::int32_t NDecades) {
  AxisTick t;
  const Real lo = line.MinV[axis];
  const Real hi = line.MaxV[axis];
  t.Value = lo;
  if (line.LogLinear[axis] != 1) {
    t.Labelled = true;
    // An interval of 0 becomes a fifth of the range and is stored in the line, where it stays
    // after drawing.
    if (line.Interval[axis] == 0.0L) line.Interval[axis] = (hi - lo) / 5.0L;
    const Real step = line.Interval[axis];
    if (k > 1) {
      t.Value = previous + step;
    } else {
      if (step == 0.0L) {
        BeepThrottled();
        t.HasValue = false;
        t.Labelled = false;
        return t;
      }
      // When the interval does not divide the range, ticks move to multiples of it: 1.5 to 10 by 2
      // starts at 2. From 0.5 it starts at 0, off the axis, and the scale passes leave such a tick
      // undrawn.
      const Real n = std::fabs((hi - lo) / step);
      if (std::fabs(n - PlotRound(n)) >= 1e-4L)
        t.Value = PlotRound(lo / step) * step;
    }
    // A tick past the end by more than a thousandth of a step loses its label. Further down it is
    // moved to the limit itself: 0 to 10 by 3 ends in an unlabelled tick at 10, after 9.
    if (t.Value - hi > 0.001L * step) {
      t.Done = true;
      t.Labelled = false;
    }
  } else {
    int count = 1;
    if (k > 1) {
      // Splits the last value into a mantissa from 1 to 10 and an exponent. Truncation goes
      // towards 0, so 0.05 first gives -1 and 0.5 and is corrected to -2 and 5.
      std::int32_t e = PlotTrunc(Log10Safe(previous));
      Real m = previous / PowerOf10(e);
      if (m < 1.0L) {
        --e;
        m *= 10.0L;
      }
      // Powers worked out by exp and log can fall just short of 10; such a mantissa counts as 1 of
      // the next decade.
      if (m >= 9.9999999L) {
        ++e;
        m /= 10.0L;
      }
      int c = 0;
      count = 0;
      bool found = false;
      // Looks for the next whole mantissa. With Ticksat239 set it stops at the first, 20 leading
      // to 30; without it the mantissa is pushed on to 10, so the next tick is the next decade.
      // The factor 1.001 keeps an inexact 2 from being found again.
      while (!found && c < 10) {
        ++c;
        ++count;
        if (c > 1.001L * m) {
          m = c;
          found = line.Ticksat239[axis];
        }
      }
      t.Value = PowerOf10(e) * m;
      // Keeps the walk moving if the product came out as the same value.
      if (t.Value == previous) t.Value *= 10.0L;
    }
    // count is the new mantissa, so decades are labelled; on an axis of one decade 2 and 5 are
    // labelled too.
    t.Labelled = count == 1 || count == 10 ||
                 (NDecades == 1 && (count == 2 || count == 5));
    if (k == 1) t.Labelled = true;
  }
  if (t.Value >= hi) {
    t.Value = hi;
    t.Done = true;
    // The last tick of a logarithmic axis is labelled.
    if (line.LogLinear[axis] == 1) t.Labelled = true;
  }
  if (HidesLabels(line.Style[axis])) t.Labelled = false;
  t.Pixel = AxisToPixel(plot, line, axis, t.Value);
  if (t.Labelled) t.Label = TickLabel(plot, line, axis, t.Value);
  return t;
}

void ApplyBoundLimits(const MultiplePlotRec& plot, PlotInfoRec& line) {
  const Globals& g = G();
  if (!g.MainBlock) return;
  // Entries come in threes of minimum, maximum and interval: from 1 for the upper x scale, 4 for
  // the lower x, 7 for the left y and 10 for the right y.
  const auto bind = [&](int first_entry, int axis) {
    Real* targets[3] = {&line.MinV[axis], &line.MaxV[axis],
                        &line.Interval[axis]};
    for (int j = 0; j < 3; ++j) {
      const std::int32_t var_no = plot.PlotWInfo.MinMaxVarNo[first_entry + j];
      if (var_no < 1) continue;
      const VariableRec* v = VariableAt(*g.MainBlock, var_no);
      if (!v || v->InUse == 0) continue;
      // A variable without a value leaves the line's own setting; a set one overwrites it in the
      // line, where it stays after this drawing.
      if (v->Value == kInputNotSet || v->Value == kNotSet ||
          v->Value == kNoValue)
        continue;
      *targets[j] = v->Value;
    }
  };
  bind(line.XScale == 2 ? 1 : 4, 1);
  bind(line.YScale == 2 ? 10 : 7, 2);
}

namespace {

// About what a plot records: a symbol is one item, the curve, scales
// and labels of a line some hundreds at most, and a text some dozen.
std::size_t ExpectedItems(const MultiplePlotRec& plot) {
  constexpr std::size_t kPerLine = 256;
  std::size_t n = kPerLine + plot.PlotTextList.size() * kItemsPerPlotText;
  for (const auto& line : plot.PlotInfoList) {
    if (!line) continue;
    n += kPerLine;
    if (line->SymbolNo > 0 && line->SymbolShowEvery > 0 && line->NPts > 0)
      n += static_cast<std::size_t>(line->NPts / line->SymbolShowEvery) + 1;
  }
  return n;
}

// One drawing pass over the lines of a plot.
class PlotPass {
 public:
  PlotPass(MultiplePlotRec& plot, PlotCanvas& canvas, PlotOutputContext& out,
           PlotDrawWindow& window)
      : plot_(plot), w_(plot.PlotWInfo), canvas_(canvas), out_(out),
        window_(window) {}

  DisplayPlotResult Run();

 private:
  // Made afresh for each line. The -1000 values mean that no label is there yet, and prev_major
  // holds the pixel of the last major tick, from which minor ticks are spaced.
  struct LineState {
    std::int32_t tick_len = 0;
    int grid_style = kLineStyleSolidHairline;
    std::int32_t ndecades[3] = {0, 0, 0};
    std::int32_t prev_major[3] = {0, 0, 0};
    std::int32_t last_x_end = -1000;
    std::int32_t last_y_label = -1000;
    bool only_left_y = true;
  };

  void DrawXYPlotLine(PlotLineDraw& d);
  void XScalePass(PlotInfoRec& line, LineState& s);
  void YScalePass(PlotInfoRec& line, LineState& s);
  bool DrawTickLabel(const PlotInfoRec& line, int side, std::int32_t x,
                     std::int32_t y, const std::string& label,
                     std::int32_t& last_end);
  void DrawAxisMultiplier(const PlotInfoRec& line, int side);
  void GridLine(bool vertical, std::int32_t at);
  void MinorTicks(const PlotInfoRec& line, const LineState& s, int axis,
                  std::int32_t a, std::int32_t b);
  void Stroke(Point32 from, Point32 to) {
    canvas_.MoveTo(from);
    canvas_.LineTo(to);
  }
  void SolidPen(int colour_no) { SetLineStyle(canvas_, out_, 1, colour_no); }
  void MakeSideFont(int side, int angle);
  bool X2ScaleExists() const;
  void DrawFrameAndZeroLines(const PlotInfoRec& line);

  MultiplePlotRec& plot_;
  PlotWInfoRec& w_;
  PlotCanvas& canvas_;
  PlotOutputContext& out_;
  PlotDrawWindow& window_;
  bool processed_x2_ = false;
  bool processed_y2_ = false;
  bool has_y_grid_ = false;
  // Colour number of the last tick label; the pen returns to it after curves, grid lines and
  // frame.
  int global_colour_ = 0;
  Rect32 plot_min_max_;
  // Height by which the plot should move down to make room for a multiplier; 0 for none.
  std::int32_t move_down_ = 0;
};

bool PlotPass::X2ScaleExists() const {
  for (const auto& line : plot_.PlotInfoList)
    if (line && line->XScale == 2) return true;
  return false;
}

void PlotPass::MakeSideFont(int side, int angle) {
  canvas_.SetFont(MakeTextFont(
      out_, w_.AxisFontNo[side], w_.AxisSizeNo[side],
      angle != 0 ? TextOrientation::Inclined : TextOrientation::Horizontal,
      angle, w_.AxisColorNo[side], w_.AxisStyleNo[side]));
}

DisplayPlotResult PlotPass::Run() {
  // Read before SmoothCurvePoints is given the screen value further down, as PrepareSmoothing
  // needs the count that was set on entry.
  const std::int32_t buckets = out_.SmoothCurvePoints + 1;
  DisplayPlotResult result;
  const Rect32 clip = SmallRectToRect(w_.PlotClipRect);
  result.PlotMinMax = clip;
  if (plot_.PlotInfoList.empty()) return result;
  canvas_.Reserve(ExpectedItems(plot_));
  PenNormal(canvas_);
  plot_min_max_ = clip;
  const bool polar = IsPolarPlot(plot_);
  if (polar) {
    DrawPolarBackground(plot_, canvas_, out_, plot_min_max_);
  } else {
    canvas_.SetPen({RGBColour{255, 255, 255}, 1, DisplayPenStyle::Solid});
    canvas_.SetBrush({RGBColour{255, 255, 255}, DisplayBrushStyle::Solid});
    const std::array<Point32, 4> area{Point32{clip.Left, clip.Top},
                                      Point32{clip.Right, clip.Top},
                                      Point32{clip.Right, clip.Bottom},
                                      Point32{clip.Left, clip.Bottom}};
    canvas_.Polygon(area);
  }
  PenNormal(canvas_);
  out_.SmoothCurvePoints = kSmoothCurvePointsScreen;
  // Objects are drawn in two rounds, this one under the curves and the other over them, parted by
  // the flag.
  DrawPlotObjects(plot_, canvas_, out_, /*PMetaTransparent=*/true,
                  plot_min_max_);
  bool any_y2 = false;
  bool any_x2 = false;
  for (const auto& line : plot_.PlotInfoList) {
    if (!line) continue;
    // Gathered here but passed to the processed flags only after the line is drawn, so that the
    // first line on an upper or right scale still sees it as undrawn.
    any_y2 = any_y2 || line->YScale == 2;
    any_x2 = any_x2 || line->XScale == 2;
    ApplyBoundLimits(plot_, *line);
    if (polar) DrawPolarLine(plot_, *line, canvas_, out_);
    if (!polar) {
      PlotLineDraw d{plot_, *line, canvas_, out_, window_, {}};
      if (line->DoSpline == 1 || line->DoSpline >= 241)
        PrepareSmoothing(d, buckets);
      DrawXYPlotLine(d);
    }
    processed_y2_ = any_y2;
    processed_x2_ = any_x2;
  }
  FillPlotMinMax(out_, plot_min_max_, plot_.H0 - 25, plot_.VMax - 25);
  FillPlotMinMax(out_, plot_min_max_, plot_.HMax + 25, plot_.V0 + 25);
  DrawPlotObjects(plot_, canvas_, out_, /*PMetaTransparent=*/false,
                  plot_min_max_);
  DrawPlotTexts(plot_, canvas_, out_, plot_min_max_);
  result.PlotMinMax = plot_min_max_;
  result.MoveDown = move_down_;
  return result;
}

void PlotPass::DrawXYPlotLine(PlotLineDraw& d) {
  PlotInfoRec& line = d.line;
  LineState s;
  s.tick_len = PlotRound(out_.PlotScale * w_.MajorTickSize);
  s.grid_style = w_.GridLineNo == 1 ? kLineStyleDottedHairline
                                    : kLineStyleSolidHairline;
  // The first line is not looked at. Any other with a YScale other than 1 ends the copying of left
  // ticks onto the right edge.
  for (const auto& other : plot_.PlotInfoList)
    if (other && other.get() != plot_.PlotInfoList.front().get() &&
        other->YScale != 1)
      s.only_left_y = false;
  // With both x limits at 0 nothing of the line is drawn, scales and frame included.
  if (line.MinV[1] == 0.0L && line.MaxV[1] == 0.0L) return;
  for (int axis = 1; axis <= 2; ++axis)
    if (line.LogLinear[axis] == 1)
      s.ndecades[axis] = PlotRound(Log10Safe(line.MaxV[axis]) -
                                   Log10Safe(line.MinV[axis]));
  if (line.PlotNo == 1 || (line.XScale == 2 && !processed_x2_))
    XScalePass(line, s);
  // Unlike the x pass this runs for each line, as it also lays out side-by-side bars; it decides
  // itself which strokes and labels to draw.
  YScalePass(line, s);
  DrawPlotCurve(d);
  DrawXYZCurve(d, plot_min_max_);
  DrawErrorBars(d);
  SolidPen(global_colour_);
  if (line.SymbolNo > 0) DrawLineSymbols(d);
  DrawFrameAndZeroLines(line);
}

void PlotPass::DrawFrameAndZeroLines(const PlotInfoRec& line) {
  SetLineStyle(canvas_, out_, w_.BorderPenThick ? 3 : 1, w_.BorderColorNo);
  canvas_.MoveTo({plot_.H0, plot_.V0});
  canvas_.LineTo({plot_.HMax, plot_.V0});
  canvas_.LineTo({plot_.HMax, plot_.VMax});
  canvas_.MoveTo({plot_.H0, plot_.V0});
  canvas_.LineTo({plot_.H0, plot_.VMax});
  canvas_.LineTo({plot_.HMax, plot_.VMax});
  SolidPen(global_colour_);
  if (line.ZeroLine[1] != 0) {
    const std::int32_t px = AxisToPixel(plot_, line, 1, 0.0L);
    if (px >= plot_.H0 && px <= plot_.HMax)
      Stroke({px, AxisToPixel(plot_, line, 2, line.MinV[2])},
             {px, AxisToPixel(plot_, line, 2, line.MaxV[2])});
  }
  if (line.ZeroLine[2] != 0) {
    const std::int32_t py = AxisToPixel(plot_, line, 2, 0.0L);
    if (py >= plot_.VMax && py <= plot_.V0)
      Stroke({AxisToPixel(plot_, line, 1, line.MinV[1]), py},
             {AxisToPixel(plot_, line, 1, line.MaxV[1]), py});
  }
}

void PlotPass::XScalePass(PlotInfoRec& line, LineState& s) {
  const bool lower = line.PlotNo == 1;
  const int side = lower ? 1 : 0;
  DrawAxisMultiplier(line, side);
  MakeSideFont(side, 0);
  SetTextAlignment(out_, 1, 3);
  // Labels stand off by a share of the text height: 15 pixels give a gap of 18, hence 20 below the
  // lower axis and 5 above the upper one.
  std::int32_t gap = PlotRound(1.2L * TextHeightP(canvas_, "TEST"));
  // A negative tick size makes ticks point outwards, so labels give way by half a tick.
  if (w_.MajorTickSize < 0)
    gap += std::abs(PlotRound(out_.PlotScale * w_.MajorTickSize / 2.0L));
  s.last_x_end = -1000;
  s.prev_major[1] = plot_.H0;
  const bool x2_exists = X2ScaleExists();
  Real previous = 0.0L;
  // The bound ends the walk when the interval is tiny: 0 to 10 by 0.001 would take 10001 ticks.
  for (int k = 1; k <= kMaxTicks; ++k) {
    ClearError();
    const AxisTick t = NextAxisTick(plot_, line, 1, k, previous, s.ndecades[1]);
    if (!t.HasValue) break;
    previous = t.Value;
    const std::int32_t px = t.Pixel;
    if (k == 1) s.prev_major[1] = px;
    if (t.Labelled && px >= plot_.H0 && px <= plot_.HMax) {
      if (lower)
        DrawTickLabel(line, 1, px, plot_.V0 + (8 * gap) / 7, t.Label,
                      s.last_x_end);
      else
        DrawTickLabel(line, 0, px,
                      plot_.VMax + PlotRound(out_.PlotScale * w_.ShiftAxis[0]) -
                          (2 * gap) / 7,
                      t.Label, s.last_x_end);
    }
    // Grid lines already mark the tick, so strokes are drawn with them only when they point
    // outwards.
    if ((!line.GridLines[1] || w_.MajorTickSize < 0) && px >= plot_.H0 &&
        px <= plot_.HMax) {
      SolidPen(w_.BorderColorNo);
      if (lower) {
        Stroke({px, plot_.V0}, {px, plot_.V0 - s.tick_len});
        // The lower ticks are repeated on the upper edge unless some line has a scale of its own
        // there.
        if (!x2_exists) Stroke({px, plot_.VMax}, {px, plot_.VMax + s.tick_len});
      } else {
        Stroke({px, plot_.VMax}, {px, plot_.VMax + s.tick_len});
      }
    }
    if (line.GridLines[1]) GridLine(true, px);
    MinorTicks(line, s, 1, s.prev_major[1], px);
    s.prev_major[1] = px;
    if (t.Done) break;
  }
}

void PlotPass::YScalePass(PlotInfoRec& line, LineState& s) {
  const bool first = line.PlotNo == 1;
  const bool right_new = line.YScale == 2 && !processed_y2_;
  std::int32_t left_x = plot_.H0 - PlotRound(out_.PlotScale);
  std::int32_t right_x = plot_.HMax + PlotRound(3.0L * out_.PlotScale);
  if (w_.MajorTickSize < 0) {
    const std::int32_t out_len = PlotRound(out_.PlotScale * w_.MajorTickSize);
    // out_len is negative here, so both label columns move away from the plot: by 6 pixels each
    // for a size of -6 at scale 1.
    left_x += out_len;
    right_x -= out_len;
  }
  if (first) DrawAxisMultiplier(line, 2);
  if (right_new) DrawAxisMultiplier(line, 3);
  LayoutSideBySideBars(plot_, out_, window_);
  s.tick_len = PlotRound(out_.PlotScale * w_.MajorTickSize);
  s.last_y_label = -1000;
  Real previous = 0.0L;
  for (int k = 1; k <= kMaxTicks; ++k) {
    const AxisTick t = NextAxisTick(plot_, line, 2, k, previous, s.ndecades[2]);
    if (!t.HasValue) break;
    previous = t.Value;
    const std::int32_t py = t.Pixel;
    if (k == 1) s.prev_major[2] = py;
    if (t.Labelled && py >= plot_.VMax && py <= plot_.V0) {
      // A label within 10 scaled pixels of the last one written is dropped, while its tick is
      // still drawn.
      const bool near = std::abs(py - s.last_y_label) <= 10 * out_.PlotScale;
      std::int32_t unused = 0;
      if (line.YScale != 2 && first && !near) {
        MakeSideFont(2, 0);
        SetTextAlignment(out_, 1, 2);
        s.last_y_label = py;
        DrawTickLabel(line, 2, left_x, PlotRound(py - out_.PlotScale), t.Label,
                      unused);
      } else if (right_new && !near) {
        MakeSideFont(3, 0);
        SetTextAlignment(out_, 1, 2);
        s.last_y_label = py;
        DrawTickLabel(line, 3,
                      right_x + PlotRound(out_.PlotScale * w_.ShiftAxis[3]),
                      PlotRound(py - out_.PlotScale), t.Label, unused);
      }
    }
    if (py <= plot_.V0 && py >= plot_.VMax) {
      SolidPen(w_.BorderColorNo);
      if (first && (!line.GridLines[2] || w_.MajorTickSize < 0))
        Stroke({plot_.H0, py}, {plot_.H0 + s.tick_len, py});
      // The right edge gets ticks of its own scale, or copies of the left ones while no other line
      // uses another scale; grid lines of this or an earlier line replace them.
      if ((right_new || s.only_left_y) && !line.GridLines[2] && !has_y_grid_)
        Stroke({plot_.HMax, py}, {plot_.HMax - s.tick_len, py});
      if ((first || right_new) && line.GridLines[2]) GridLine(false, py);
    }
    MinorTicks(line, s, 2, s.prev_major[2], py);
    s.prev_major[2] = py;
    if (t.Done) break;
  }
  // Set after the loop and not cleared during the pass: later lines then draw no right ticks over
  // the grid.
  if (line.GridLines[2]) has_y_grid_ = true;
}

void PlotPass::GridLine(bool vertical, std::int32_t at) {
  if (vertical ? (at <= plot_.H0 || at >= plot_.HMax)
               : (at <= plot_.VMax || at >= plot_.V0))
    return;
  const int style = w_.GridLineNo == 1 ? kLineStyleDottedHairline
                                       : kLineStyleSolidHairline;
  SetLineStyle(canvas_, out_, style, w_.GridLineColorNo);
  // A light grid line never hides darker drawing under it.
  canvas_.SetMaskMode(true);
  if (vertical)
    Stroke({at, plot_.VMax}, {at, plot_.V0 - 1});
  else
    Stroke({plot_.HMax - 1, at}, {plot_.H0 + 1, at});
  canvas_.SetMaskMode(false);
  SolidPen(global_colour_);
}

void PlotPass::MinorTicks(const PlotInfoRec& line, const LineState& s,
                          int axis, std::int32_t a, std::int32_t b) {
  const std::int32_t n = line.MinorTicks[axis];
  if (n == 0 || line.LogLinear[axis] == 1) return;
  // The sign picks the form: 4 puts four ticks between two major ones, -4 four grid lines.
  const std::int32_t count = std::abs(n);
  const std::int32_t len = PlotRound(out_.PlotScale * w_.MinorTickSize);
  for (std::int32_t i = 1; i <= count; ++i) {
    // Even steps in whole pixels, ends left out: from 100 to 150 with a count of 4 come 110, 120,
    // 130 and 140.
    const std::int32_t u = a + (i * (b - a)) / (count + 1);
    SolidPen(w_.BorderColorNo);
    if (axis == 1) {
      if (u < plot_.H0 || u > plot_.HMax) continue;
      if (n < 0) {
        GridLine(true, u);
        continue;
      }
      const bool inside = u > plot_.H0 && u < plot_.HMax;
      if (line.PlotNo == 1) {
        if (inside) Stroke({u, plot_.V0}, {u, plot_.V0 - len});
        if (inside && !X2ScaleExists())
          Stroke({u, plot_.VMax}, {u, plot_.VMax + len});
      } else if (line.XScale == 2 && !processed_x2_) {
        Stroke({u, plot_.VMax}, {u, plot_.VMax + len});
      }
    } else {
      if (u <= plot_.VMax || u >= plot_.V0) continue;
      if (line.YScale != 2) {
        // The left scale's minor ticks belong to the first line, so others leave at once.
        if (line.PlotNo != 1) return;
        if (n < 0) {
          GridLine(false, u);
          continue;
        }
        Stroke({plot_.H0, u}, {plot_.H0 + len, u});
        if (s.only_left_y) Stroke({plot_.HMax, u}, {plot_.HMax - len, u});
      } else {
        // An earlier line has drawn this scale, or a y grid takes the place of its ticks.
        if (processed_y2_ || has_y_grid_) return;
        if (n < 0) {
          GridLine(false, u);
          continue;
        }
        Stroke({plot_.HMax, u}, {plot_.HMax - len, u});
      }
    }
  }
}

// Writes a tick's label, returning false when it would crowd the one before. last_end carries the
// end of the last x label from call to call; on a reversed axis, where labels run leftwards, that
// is the left end.
bool PlotPass::DrawTickLabel(const PlotInfoRec& line, int side,
                             std::int32_t x, std::int32_t y,
                             const std::string& label,
                             std::int32_t& last_end) {
  const int angle = w_.Angle[side];
  MakeSideFont(side, angle);
  global_colour_ = w_.AxisColorNo[side];
  const bool x_side = side <= 1;
  const bool reversed = w_.ReverseScale[side];
  const std::size_t e_at = label.find('E');
  // Inclined labels keep the plain form, as the pieces of the power form are set side by side on
  // level text.
  if (e_at == std::string::npos || angle != 0) {
    const std::string text = DisplayPlotShortExponent(label);
    const std::int32_t w = TextWidthP(canvas_, text);
    const std::int32_t line_h = TextHeightP(canvas_, "Wg");
    const Real a = angle * 3.14159265358979323846L / 180.0L;
    if (x_side && angle == 0) {
      SetTextAlignment(out_, 2, 3);
      // Centred: a label keeps a blank's width from the one before it.
      const std::int32_t gap = TextWidthP(canvas_, " ");
      // With last_end = 120 and a blank of 5, a label 40 wide fits at x = 150, where it starts at
      // 130, but not at 140.
      if (last_end > 0 && (reversed ? x + w / 2 > last_end - gap
                                    : x - w / 2 < last_end + gap))
        return false;
      OutTextxyP(canvas_, out_, x, y, text, false);
      last_end = reversed ? x - w / 2 : x + w - w / 2;
      return true;
    }
    if (x_side) {
      SetTextAlignment(out_, 1, 3);
      if (angle <= 0) {
        x += line_h / 2;
      } else {
        x -= PlotRound((std::cos(a) * w + line_h * out_.PlotScale) * 1.01L) / 2;
        // Text rising to the right starts lower by its height, so that it ends at the axis: at 90
        // degrees, a width of 30 moves the start down by 30.
        y += PlotRound(std::sin(a) * w);
      }
    } else if (side == 2 && angle == 0) {
      SetTextAlignment(out_, 3, 2);
      x += 3 - 3 * PlotRound(out_.PlotScale);
    } else if (side == 2) {
      SetTextAlignment(out_, 1, 2);
      if (angle <= 0) {
        x += 3 * PlotRound(out_.PlotScale) - PlotRound(std::cos(a) * w * 1.01L) -
             3;
        y -= PlotRound(line_h / 2.0L * out_.PlotScale);
      } else {
        // Moved left by the full horizontal reach, so the text ends beside the axis instead of
        // running into the plot.
        x -= PlotRound(std::sin(a) * line_h * out_.PlotScale +
                       std::cos(a) * w * 1.01L);
        y += PlotRound(std::sin(a) * w);
      }
    } else if (angle == 0) {
      SetTextAlignment(out_, 1, 2);
    } else {
      SetTextAlignment(out_, 1, 3);
      if (angle <= 0) {
        x += PlotRound(line_h / 2.0L * out_.PlotScale);
        y += PlotRound(line_h / 2.0L * out_.PlotScale);
      } else {
        y += PlotRound(std::sin(a) * w + line_h / 2.0L * out_.PlotScale);
      }
    }
    OutTextxyP(canvas_, out_, x, y, text, false);
    last_end = reversed && x_side ? x - w : x + w;
    return true;
  }
  // Power form: mantissa, "x", "10" and a raised exponent.
  const bool log_axis = line.LogLinear[x_side ? 1 : 2] == 1;
  // "2.5E+03" becomes 2.5, x, 10 and a raised 3; on a logarithmic axis "1.000E+05" becomes 10 and
  // a raised 5.
  std::string mantissa = label.substr(0, e_at);
  std::string exponent = label.substr(e_at + 1);
  // A power of ten on a logarithmic axis is written as one, "1.000"
  // as much as "1"; any other mantissa keeps its times sign.
  if (log_axis && IsUnitMantissa(mantissa))
    mantissa.resize(mantissa.starts_with('-') ? 1 : 0);
  const bool times = !mantissa.empty() && mantissa != "-";
  // "+05" becomes "5", "-05" becomes "-5" and "+12" becomes "12"; "+0" leaves nothing and is made
  // "0" below.
  if (exponent.starts_with("+0"))
    exponent.erase(0, 2);
  else if (exponent.starts_with("-0"))
    exponent.erase(1, 1);  // "-0" + digits: drop the zero
  else if (exponent.starts_with("+"))
    exponent.erase(0, 1);
  if (exponent.empty()) exponent.push_back('0');
  const PlotFont normal = canvas_.Font();
  const int size = w_.AxisSizeNo[side];
  const int small_size = size < 16 ? size - 2 : (2 * size) / 3;
  PlotFont small = MakeTextFont(out_, w_.AxisFontNo[side], small_size,
                                TextOrientation::Horizontal, 0,
                                w_.AxisColorNo[side], w_.AxisStyleNo[side]);
  // Measured while the normal font is set, exponent and times sign too, so the total errs on the
  // wide side.
  const std::int32_t h10 = TextHeightP(canvas_, "10");
  const std::int32_t w10 = TextWidthP(canvas_, "10");
  const std::int32_t wm = TextWidthP(canvas_, mantissa);
  const std::int32_t wx = times ? TextWidthP(canvas_, "x") : 0;
  const std::int32_t we = TextWidthP(canvas_, exponent);
  // A power of 0 adds nothing. The mantissa has no exponent mark, so the call ends in the plain
  // form above; x must still be unshifted here, as that form places the text itself.
  if (exponent == "0" && !mantissa.empty() && !log_axis) {
    // Only the mantissa.
    return DrawTickLabel(line, side, x, y, mantissa, last_end);
  }
  const std::int32_t total = wm + w10 + we + wx;
  if (x_side) {
    x -= total / 2;
    SetTextAlignment(out_, 1, 3);
    // The gap asked for is half the label's own width: after an end at 100, one 40 wide must start
    // at 120 or later.
    if (last_end > 0 && (reversed ? last_end - (x + total) < total / 2
                                  : x - last_end < total / 2))
      return false;
  } else if (side == 2) {
    x -= total;
    SetTextAlignment(out_, 1, 2);
  } else {
    SetTextAlignment(out_, 1, 2);
  }
  std::int32_t pen = x;
  const auto write = [&](const std::string& text, const PlotFont& font,
                         std::int32_t dy) {
    canvas_.SetFont(font);
    OutTextxyP(canvas_, out_, pen, y + dy, text, false);
    pen += TextWidthP(canvas_, text);
  };
  if (!mantissa.empty()) write(mantissa, normal, 0);
  if (times) write("x", small, -h10 / 10);
  write("10", normal, 0);
  // With h10 = 16 and a scale of 1 the exponent is raised by 5 pixels.
  write(exponent, small, PlotRound(out_.PlotScale) - (3 * h10) / 8);
  canvas_.SetFont(normal);
  last_end = reversed && x_side ? x : pen;
  return true;
}

void PlotPass::DrawAxisMultiplier(const PlotInfoRec& line, int side) {
  const std::int32_t n = w_.ScaleAxisBy[side];
  const int axis = side <= 1 ? 1 : 2;
  if (n == 0 || line.Style[axis] == 2) return;
  const PlotFont held = canvas_.Font();
  const PlotFont normal = MakeTextFont(
      out_, w_.AxisFontNo[side], w_.AxisSizeNo[side],
      TextOrientation::Horizontal, 0, w_.AxisColorNo[side],
      w_.AxisStyleNo[side]);
  canvas_.SetFont(normal);
  const std::int32_t h10 = TextHeightP(canvas_, "10");
  const std::int32_t lead = TextWidthP(canvas_, "x 10^");
  Point32 at;
  switch (side) {
    case 1: at = {plot_.HMax - lead, plot_.V0 + PlotRound(1.5L * h10)}; break;
    case 2: at = {plot_.H0 - lead, plot_.VMax - PlotRound(1.7L * h10)}; break;
    case 3: at = {plot_.HMax + 5, plot_.VMax - PlotRound(1.7L * h10)}; break;
    default:  // mirrors the lower scale's place above the rectangle
      at = {plot_.HMax - lead, plot_.VMax - PlotRound(2.5L * h10)};
      break;
  }
  // Too close to the top edge, the multiplier asks for room once, by the height of its text; Run
  // hands the figure to the caller. Copies and pictures ask for none.
  if (at.Y < 20 && !out_.CopyingPlot && !out_.MakingPlotPicture &&
      move_down_ == 0)
    move_down_ = h10;
  const std::int32_t size = w_.AxisSizeNo[side];
  const PlotFont small = MakeTextFont(
      out_, w_.AxisFontNo[side], size < 16 ? size - 2 : (2 * size) / 3,
      TextOrientation::Horizontal, 0, w_.AxisColorNo[side],
      w_.AxisStyleNo[side]);
  const PlotOutputGuard guard(out_);
  SetTextAlignment(out_, 1, 1);
  const std::string power = std::to_string(n);
  OutTextxyP(canvas_, out_, at.X, at.Y, "x 10", false);
  // Measured before the small font is set, as "x 10" is written in the normal one.
  const std::int32_t x = at.X + TextWidthP(canvas_, "x 10");
  canvas_.SetFont(small);
  OutTextxyP(canvas_, out_, x, at.Y - (3 * h10) / 8 + h10 / 4, power, false);
  const std::int32_t right = x + TextWidthP(canvas_, power);
  FillPlotMinMax(out_, plot_min_max_, at.X, at.Y);
  FillPlotMinMax(out_, plot_min_max_, right, at.Y + h10);
  canvas_.SetFont(held);
}

}  // namespace

DisplayPlotResult DisplayPlot(MultiplePlotRec& plot, PlotCanvas& canvas,
                              PlotOutputContext& out, PlotDrawWindow& window) {
  const PlotOutputGuard guard(out);
  PlotPass pass(plot, canvas, out, window);
  return pass.Run();
}

std::unique_ptr<PlotTextRec> NewPlotText(std::string_view S,
                                         OrientationType Orient,
                                         std::int32_t Symbol,
                                         std::int32_t Font, std::int32_t Size,
                                         std::int32_t Style,
                                         std::int32_t Color, bool isOpaque) {
  auto t = std::make_unique<PlotTextRec>();
  const PlotFormRec& form = PlotFormState();
  if (form.CurrentPlot <= 0) {
    SetSmallRect(t->theRect, 25, 50, 999, 999);
  } else {
    // Placed near the middle of the plot's top edge: H0 = 100 and HMax = 500 give 275.
    const PlotWorkingCopy& shown = form.Shown;
    SetSmallRect(t->theRect, (shown.H0 + shown.HMax) / 2 - 25,
                 shown.VMax + 15, 999, 999);
  }
  t->myCopyRect = t->theRect;
  t->theText = std::string(S.substr(0, std::min(S.size(), kMaxText)));
  t->theText80 = t->theText.substr(0, std::min<std::size_t>(80, t->theText.size()));
  t->Orientation = Orient;
  t->LegendPlotNo = Symbol;
  t->FontNo = Font;
  t->SizeNo = Size;
  t->StyleNo = Style;
  t->ColorNo = Color;
  t->Opaque = isOpaque;
  t->ShowVarName = true;
  t->ShowVarUnits = true;
  return t;
}

PlotTextRec* NewText(std::int32_t aPlotWindowNo, std::string_view S,
                     OrientationType Orient, std::int32_t Symbol,
                     std::int32_t Font, std::int32_t Size, std::int32_t Style,
                     std::int32_t Color, bool isOpaque) {
  // This number asks for no list at all, unlike 0 or other negatives, which mean the current plot.
  constexpr std::int32_t kNoList = -999;
  if (aPlotWindowNo == kNoList) return nullptr;
  PlotFormRec& form = PlotFormState();
  const std::int32_t n = aPlotWindowNo > 0 ? aPlotWindowNo : form.CurrentPlot;
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size()) ||
      !form.PlotList[n - 1])
    return nullptr;
  auto& list = form.PlotList[n - 1]->PlotTextList;
  list.push_back(
      NewPlotText(S, Orient, Symbol, Font, Size, Style, Color, isOpaque));
  // The list owns the text; the pointer holds as long as the entry does, also when the list grows.
  return list.back().get();
}

}  // namespace kyv
