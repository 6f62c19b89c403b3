// PropPlotLabels.cpp - axis titles, line labels and title of property
// plots.
#include "plots/propplot/PropPlotLabels.h"

#include <algorithm>
#include <cmath>

#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropPlotUnits.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

namespace {

// Bound that PropPlotValueToPixel clamps to, so a far-off value still gives a pixel that fits in
// 16 bits.
constexpr std::int32_t kPixelLimit = 32766;
// Placeholder that SetRect stores as right and bottom; only left and top are worked out here.
constexpr std::int16_t kUnmeasured = 999;
constexpr std::size_t kCaptionCapacity = 80;
constexpr std::int32_t kLabelFont = 1;
constexpr std::int32_t kLabelSize = 11;
constexpr std::int32_t kTitleSize = 14;
constexpr std::int32_t kNavy = 12;
// [px] clearances of the texts around the plot rectangle
constexpr std::int32_t kXTitleGap = 15;
constexpr std::int32_t kYTitleGap = 25;
// Pixels kept between a turned y title and the tick numbers.
constexpr std::int32_t kTitleNumberClearance = 12;
// Floor for the left edge of the y title when wide tick numbers would push it off the window.
constexpr std::int32_t kYTitleMinLeft = 5;
constexpr std::int32_t kTitleRise = 20;
constexpr std::int32_t kVerticalShift = 8;
constexpr Real kPi = 3.14159265359L;

// Plot numbers count from 1. The list keeps ownership of the plot, and a number outside it gives
// null, which every caller tests first.
MultiplePlotRec* PlotAt(std::int32_t n) {
  auto& list = PlotFormState().PlotList;
  if (n < 1 || n > static_cast<std::int32_t>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(n - 1)].get();
}

Rect32 ClipOf(const MultiplePlotRec& plot) {
  return SmallRectToRect(plot.PlotWInfo.PlotClipRect);
}

// Stores narrow to 16 bits, so the coordinates passed in must fit that range.
void SetRect(PlotTextRec& t, std::int32_t left, std::int32_t top) {
  t.theRect.Left = static_cast<std::int16_t>(left);
  t.theRect.Top = static_cast<std::int16_t>(top);
  t.theRect.Right = kUnmeasured;
  t.theRect.Bottom = kUnmeasured;
}

// Signed on purpose: the centring sums subtract widths and can go below zero.
std::int32_t Len(const std::string& s) {
  return static_cast<std::int32_t>(s.size());
}

// The unit of a label: " [°C]" reads "°C", " [kPa]" reads " kPa".
std::string LabelUnit(std::int32_t code) {
  // The order matters. Dropping '[' first brings the degree sign next to the blank, so the
  // following test can see it: " [°C]" becomes " °C]", then "°C]", then "°C". The sign is matched
  // as the single byte B0, so the label must be in a one-byte encoding.
  std::string u = SUnits(code).Label;
  if (const auto p = u.find('['); p != std::string::npos) u.erase(p, 1);
  if (u.size() > 1 && u[0] == ' ' && u[1] == '\xB0') u.erase(0, 1);
  if (const auto p = u.find(']'); p != std::string::npos) u.erase(p, 1);
  return u;
}


}  // namespace

// Maps a value linearly, or by its log10 on a logarithmic axis, from the axis limits to the clip
// rectangle. The limits come from the first line, which works because ScalePropPlotAxis copies the
// same limits to every line; scaling must therefore come first.
std::int32_t PropPlotValueToPixel(const MultiplePlotRec& plot,
                                  std::int32_t axis, Real v) {
  if (plot.PlotInfoList.empty()) return kNoPixel;
  const PlotInfoRec& line = *plot.PlotInfoList.front();
  const Rect32 r = ClipOf(plot);
  const auto a = static_cast<std::size_t>(axis);
  const Real origin = axis == 1 ? r.Left : r.Bottom;
  // The y span is negative because pixels grow downwards. With Top 50, Bottom 350 and limits 0 to
  // 10, the value 2.5 gives 350 + round(0.25 * -300) = 275.
  const Real span = axis == 1 ? r.Right - r.Left : r.Top - r.Bottom;
  Real lo = line.MinV[a];
  Real hi = line.MaxV[a];
  if (line.LogLinear[a] == 1) {
    // Written as negated tests so that NaN is refused along with zero and negative numbers.
    if (!(v > 0) || !(lo > 0) || !(hi > 0)) return kNoPixel;
    v = std::log10(v);
    lo = std::log10(lo);
    hi = std::log10(hi);
  }
  if (hi == lo) return kNoPixel;
  const Real p = origin + std::round((v - lo) / (hi - lo) * span);
  // Must precede the cast at the end, since converting NaN or infinity to an integer is undefined.
  if (!std::isfinite(p)) return kNoPixel;
  if (p >= kPixelLimit + 1) return kPixelLimit;
  if (p < -kPixelLimit) return -kPixelLimit;
  return static_cast<std::int32_t>(p);
}

std::string PropPlotAxisName(std::int32_t table_no, std::int32_t axis,
                             bool mollier) {
  const bool x = axis == 1;
  // Takes the y pair first, then the x pair, and joins the chosen letter to its unit label.
  auto named = [&](const char* y_letter, std::int32_t y_code,
                   const char* x_letter, std::int32_t x_code) {
    std::string s(x ? x_letter : y_letter);
    s.append(SUnits(x ? x_code : y_code).Label);
    return s;
  };
  switch (table_no) {
    case -11:
    case -13:
      return named("T", kPropUnitT, "s", kPropUnitS);
    case -21:
    case -23:
      return named("T", kPropUnitT, "v", kPropUnitV);
    case -31:
    case -33:
      return named("P", kPropUnitP, "v", kPropUnitV);
    case -41:
    case -43:
    case -46:
      return named("P", kPropUnitP, "h", kPropUnitH);
    case -61:
    case -63:
      return named("h", kPropUnitH, "s", kPropUnitS);
    case -71:
      return named("T", kPropUnitT, "h", kPropUnitH);
    case -14:
    case -24:
    case -34:
    case -44:
      return "Quality";
    case -51: {
      // True for x on a Mollier chart and for y on the ordinary one; the other axis falls through
      // to the temperature title.
      if (x == mollier) return "Humidity Ratio";
      std::string t(1, 'T');
      t.append(SUnits(kPropUnitT).Label);
      return t;
    }
    default:
      return {};
  }
}

// Needs the axes scaled beforehand, as limits, number style and digits are read from the first
// line.
void PropPlotAxisTitles(std::int32_t plot_no, bool mollier,
                        const ScreenFontMetrics& screen,
                        const PlotTextMetrics& text) {
  MultiplePlotRec* plot = PlotAt(plot_no);
  if (plot == nullptr || plot->PlotInfoList.empty()) return;
  const PlotInfoRec& first = *plot->PlotInfoList.front();
  const FormatInfoRec& f = SettingsState().FormatInfo;
  const Rect32 r = ClipOf(*plot);
  const std::int32_t avg = screen.AvgCharWidth();
  const std::int32_t x_size = Int16GroupAt(f.AxisSizeNo, kSideBottom);
  const std::int32_t y_size = Int16GroupAt(f.AxisSizeNo, kSideLeft);
  const std::string x_name = PropPlotAxisName(first.TableNo, 1, mollier);
  if (PlotTextRec* t =
          NewText(plot_no, x_name, OrientationType::Horizontal, 0, kLabelFont,
                  x_size + 3, 1, 0, false)) {
    t->IsAxisTitle = 1;
    // Centred by an estimated width, average character width times length. With Left 100, Right
    // 500, an average of 7 and 10 characters, the left edge is 300 - 35 = 265.
    SetRect(*t, (r.Left + r.Right + 1) / 2 - avg * Len(x_name) / 2,
            r.Bottom + kXTitleGap + x_size);
  }
  const std::string y_name = PropPlotAxisName(first.TableNo, 2, mollier);
  // The y title clears the tick numbers: the widest of the line's last y
  // and the axis limits (the last y alone left "1000.0" under the title).
  std::int32_t width = 0;
  // Measured as the tick labels are written.
  const DecForm form{LabelStyle(first.Style[2]), first.PlotDigits[2]};
  const auto measure = [&](Real v) {
    width = std::max(width, text.TextWidth(FormatValue(form, v),
                                           Int16GroupAt(f.AxisFontNo,
                                                        kSideLeft),
                                           y_size, 0));
  };
  if (!first.XYData[2].empty()) measure(first.XYData[2].back());
  measure(first.MinV[2]);
  measure(first.MaxV[2]);
  // The turned title stands to the right of its left edge: a tall one
  // keeps a few pixels clear of the numbers too.
  const std::int32_t title_h = text.TextHeight("T", kLabelFont, y_size + 3, 1);
  // A title 11 pixels high needs 23, so the minimum of 25 holds; one 20 high gets 32.
  const std::int32_t gap = std::max(kYTitleGap, title_h + kTitleNumberClearance);
  if (PlotTextRec* t = NewText(plot_no, y_name, OrientationType::Vertical, 0,
                               kLabelFont, y_size + 3, 1, 0, false)) {
    t->IsAxisTitle = 2;
    SetRect(*t, std::max(r.Left - width - gap, kYTitleMinLeft),
            (r.Top + r.Bottom) / 2 - avg * Len(y_name) / 2);
  }
}

// Negative digit counts are read as 0. The blanks at both ends pad the label around value and
// unit.
std::string PropPlotLabelText(std::int32_t unit_code, Real value,
                              std::int32_t digits) {
  std::string s(" ");
  s.append(FormatValue({DecStyle::Auto, std::max(digits, 0)}, value));
  s.append(LabelUnit(unit_code));
  s.append(" ");
  return ShortExponent(s);
}

// Shortens only the first match of each pattern: "1.50E+05" becomes "1.50E5", then "1.5E5". One
// zero goes at most, so "1.00E+05" ends as "1.0E5", and negative exponents keep their form.
std::string ShortExponent(std::string s) {
  // Erased rather than replaced: the same, and no false overlap warning.
  if (const auto p = s.find("E+0"); p != std::string::npos) s.erase(p + 1, 2);
  if (const auto p = s.find("0E"); p != std::string::npos) s.erase(p, 1);
  return s;
}

// Every test that can reject the label runs before NewText, so a refused label leaves no text
// behind in the plot.
void PlacePropPlotLabel(std::int32_t plot_no, const PropPlotLabelRequest& q,
                        const ScreenFontMetrics& screen,
                        const PlotTextMetrics& text) {
  if (q.x == kAnchorNotSet && q.y == kAnchorNotSet) return;
  MultiplePlotRec* plot = PlotAt(plot_no);
  if (plot == nullptr || plot->PlotInfoList.empty()) return;
  const Rect32 r = ClipOf(*plot);
  std::int32_t x = PropPlotValueToPixel(*plot, 1, q.x);
  // Values beyond the axis limits map outside the clip rectangle and are dropped here; a point
  // exactly on the edge stays.
  if (x == kNoPixel || x < r.Left || x > r.Right) return;
  const std::int32_t y = PropPlotValueToPixel(*plot, 2, q.y);
  if (y == kNoPixel || y < r.Top || y > r.Bottom) return;
  OrientationType orient = OrientationType::Horizontal;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  // dir_x doubles as a marker: one special value asks for vertical text, another for horizontal.
  // Otherwise (dir_x, dir_y) is a second point in axis values that gives the slope, and a dir_x at
  // or past the upper x limit leaves the label horizontal.
  if (q.dir_x == kAnchorVertical) {
    orient = OrientationType::Vertical;
    x += kVerticalShift;
  } else if (q.dir_x != kAnchorNotSet &&
             q.dir_x < plot->PlotInfoList.front()->MaxV[1]) {
    x2 = PropPlotValueToPixel(*plot, 1, q.dir_x);
    y2 = PropPlotValueToPixel(*plot, 2, q.dir_y);
    if (x2 == kNoPixel || y2 == kNoPixel) return;
    orient = OrientationType::Inclined;
  }
  const std::string s = PropPlotLabelText(q.unit_code, q.value, q.digits);
  PlotTextRec* t = NewText(plot_no, s, orient, 0, kLabelFont, kLabelSize, 0,
                           q.colour, true);
  if (t == nullptr) return;
  if (q.psychrometric && q.colour == kNavy) t->Opaque = false;
  if (orient == OrientationType::Inclined) {
    // Equal x would divide by zero, hence the fixed -90. Otherwise the signs make a line rising to
    // the right positive despite downward pixels: from (200, 300) to (300, 200) the ratio is -100
    // / -100 = 1, giving 45 degrees. Swapping the two points gives the same angle.
    t->Angle = x == x2 ? -90
                       : static_cast<std::int32_t>(std::round(
                             std::atan(static_cast<Real>(y2 - y) /
                                       static_cast<Real>(x - x2)) *
                             180.0L / kPi));
    // Shifted only now, because the angle needs the unshifted x.
    x -= t->SizeNo / 2;
    SetRect(*t, x - text.TextWidth(" ", kLabelFont, kLabelSize, 0) / 2, y);
    return;
  }
  SetRect(*t, x - screen.AvgCharWidth() * Len(s) / 3,
          y - screen.LineHeight() / 3);
}

// The text in the plot shows the bare name, while the caption adds the chart's prefix: code 1 with
// "Water" gives "T-s: Water". Codes outside 1 to 7 produce an empty caption, which still replaces
// the stored ones.
void PropPlotTitle(std::int32_t plot_no, std::int32_t chart_code,
                   const std::string& name, const ScreenFontMetrics& screen) {
  MultiplePlotRec* plot = PlotAt(plot_no);
  if (plot == nullptr) return;
  const Rect32 r = ClipOf(*plot);
  if (PlotTextRec* t = NewText(plot_no, name, OrientationType::Horizontal, 0,
                               kLabelFont, kTitleSize, 1, 0, false)) {
    SetRect(*t, (r.Left + r.Right + 1) / 2 - screen.AvgCharWidth() * Len(name) / 2,
            r.Top - kTitleRise);
  }
  // Indexed by chart code; slots 0 and 5 only keep the positions aligned, as 5 has its own
  // caption.
  static constexpr const char* kPrefix[] = {"",     "T-s: ", "T-v: ", "P-v: ",
                                            "P-h: ", "",     "h-s: ", "T-h: "};
  std::string caption;
  if (chart_code == 5) {
    caption.assign("Psychrometric Plot");
  } else if (chart_code >= 1 && chart_code <= 7) {
    caption.assign(kPrefix[chart_code]);
    caption.append(name);
  }
  // Cut before storing, so the plot, its window record and the tab hold the same text.
  caption = CutText(caption, kCaptionCapacity);
  PlotFormRec& form = PlotFormState();
  plot->UserCaption = caption;
  plot->PlotWInfo.UserCaption = caption;
  // PlotAt has already ensured plot_no is at least 1, so the subtraction cannot wrap; the tab list
  // may still be shorter than the plot list.
  const auto tab = static_cast<std::size_t>(plot_no - 1);
  if (tab < form.PlotTabs.size()) form.PlotTabs[tab] = caption;
}

}  // namespace kyv
