// RegressionPlot.cpp - the predicted-versus-actual plot of a linear
// regression.
#include "plots/dialogs/RegressionPlot.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotTextMetrics.h"
#include "tables/LinearRegression.h"

namespace kyv {

namespace {

// Relative slack of the empty-interval tests and of whole tick counts.
constexpr Real kTrimSlack = 1e-12L;
constexpr Real kWholeSlack = 1e-6L;
constexpr std::int32_t kPlainTicks = 5;
constexpr std::int32_t kRegressionPlotNameChars = 30;
// Look of the two lines.
constexpr std::int32_t kDataSymbol = 8;
constexpr std::int32_t kDataSymbolSize = 7;  // [px]
constexpr std::int32_t kCorrelationColour = 2;
constexpr std::uint8_t kAutoStyle = 3;
constexpr std::int32_t kPlotDigits = 3;
constexpr Real kRegressionPlotNoConstValue = -999.0L;
constexpr std::int32_t kTitleGap = 5;        // [px] below the plot
constexpr std::int32_t kYTitleGap = 25;      // [px] left of the labels
constexpr std::int16_t kUnmeasured = 999;

}  // namespace

// Counts are tried from 9 down, so the finest whole division wins. Limits 2 to 9 with step 1 give
// x = 7, raised to 70; 9 and 8 leave a remainder, 7 divides it, and 7 is returned. A span of 11
// steps is divided by none of them and gives 5.
std::int32_t ChooseTickCount(Real lo, Real hi, Real step) {
  Real x = (hi - lo) / step;
  // Written as a negation so that a NaN is caught too. A zero or negative x would never reach 10,
  // and the loop below would not end.
  if (!(x > 0) || !std::isfinite(x)) return kPlainTicks;
  while (x < 10) x *= 10;
  for (std::int32_t n = 9; n >= 3; --n)
    if (std::fabs(std::round(x / n) * n - x) < kWholeSlack) return n;
  return kPlainTicks;
}

// Called once an end interval has been cut off. A count that falls below 5 is doubled, which
// halves each interval: 10 becomes 9, but 5 becomes 4 and then 8.
static void DropInterval(std::int32_t& n) {
  --n;
  if (n < kPlainTicks) n *= 2;
}

// For data 1.2 to 3.1 on limits 1 to 4 with n = 6, the first pass cuts hi to 3.5 (n = 5), the
// second doubles n to 10 and cuts hi to 3.25 (n = 9), and the third finds data in both end
// intervals and returns.
void TrimTickRange(Real data_lo, Real data_hi, Real& lo, Real& hi,
                   std::int32_t& n) {
  for (int pass = 0; pass < kMaxTrimPasses; ++pass) {
    bool changed = false;
    // Five intervals are split into ten so that finer slices can be cut. The flag forces another
    // pass even when neither end is cut in this one.
    if (n == kPlainTicks) {
      n = 2 * kPlainTicks;
      changed = true;
    }
    const Real top = lo + (hi - lo) * (n - 1) / n;
    if (data_hi <= top * (1 + kTrimSlack)) {
      hi = top;
      DropInterval(n);
      changed = true;
    }
    // Uses the hi and n left by the cut above, so both ends can lose an interval in one pass.
    const Real bottom = lo + (hi - lo) / n;
    if (data_lo >= bottom * (1 - kTrimSlack)) {
      lo = bottom;
      DropInterval(n);
      changed = true;
    }
    if (!changed) return;
  }
}

RegressionAxes ScaleRegressionAxes(Real lo, Real hi) {
  RegressionAxes axes{lo, hi, kPlainTicks};
  const Real r = hi - lo;
  // These ranges come back unrounded. A fit without rows ends here too, because FillDataLine then
  // leaves lo above hi.
  if (lo == kNoValue || std::fabs(r) < kFlatRange || !std::isfinite(r) ||
      r <= 0)
    return axes;
  // trunc rounds toward zero, so a range of 1 or more gets a power of ten no larger than itself
  // and skips both divisions. Below 1 the power can be too coarse: a range of 0.03 starts at 0.1,
  // a fifth (0.02) is not above the range, a half (0.05) is, and s becomes 0.05.
  Real s = std::pow(10.0L, std::trunc(std::log10(r)));
  if (s / 5 > r)
    s /= 5;
  else if (s / 2 > r)
    s /= 2;
  // trunc moves a negative lo up, -2.5 to -2 at step 1, so the loop takes it down to -3.
  Real lo2 = std::trunc(lo / s) * s;
  while (lo2 > lo) lo2 -= s;
  // At step 1 the added 0.99 lifts 8.7 to 9 but leaves 7.005 at 7, which the loop then raises to
  // 8.
  Real hi2 = std::trunc((hi + 0.99L * s) / s) * s;
  while (hi2 < hi) hi2 += s;
  std::int32_t n = ChooseTickCount(lo2, hi2, s);
  TrimTickRange(lo, hi, lo2, hi2, n);
  // Trimming moved the limits, so the n it left is dropped and chosen afresh. Limits 1 to 3.25 at
  // step 1 scale to 22.5, which no count divides, so the result is 5.
  n = ChooseTickCount(lo2, hi2, s);
  return {lo2, hi2, n};
}

static void SetDataLine(PlotInfoRec& line, const LinearRegression& fit) {
  // Both end rows are included, so rows 3 to 7 make 5 points. FillDataLine sizes its arrays by
  // this count.
  line.NPts = fit.LastPt - fit.FirstPt + 1;
  line.FirstRun = fit.FirstPt;
  line.LastRun = fit.LastPt;
  line.TableNo = kRegressionDataLine;
  line.PlotType = PlotTypeInd::Symbols;
  line.LineNo = 0;
  line.SymbolNo = kDataSymbol;
  line.SymbolSize = kDataSymbolSize;
  line.SymbolShowEvery = 1;
  line.ColorNo = 0;
  const std::string name = fit.DependentName();
  line.AxisName[1] = name.substr(0, kRegressionPlotNameChars);
  // The cut comes after the suffix is added, so a name of more than 18 characters loses part of
  // the suffix.
  line.AxisName[2] =
      (name + " (predicted)").substr(0, kRegressionPlotNameChars);
  line.PlotNo = 1;
  line.XScale = 1;
  line.YScale = 1;
  line.ConstValue = kRegressionPlotNoConstValue;
  line.ContourColorVarNo = -1;
  line.IdenticalUpperandLowerUncertainty = true;
  for (int axis = 1; axis <= 2; ++axis) {
    line.GridLines[axis] = true;
    line.MinorTicks[axis] = 1;
    line.Style[axis] = kAutoStyle;
    line.PlotDigits[axis] = kPlotDigits;
  }
}

// The fit's rows: actual values across, fitted values up; the axes made
// equal and scaled. False with the error set when memory runs out.
static bool FillDataLine(PlotInfoRec& line, LinearRegression& fit) {
  try {
    for (int axis = 1; axis <= 2; ++axis)
      line.XYData[axis].assign(static_cast<std::size_t>(line.NPts), 0.0L);
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
    return false;
  }
  Real lo = 1e3999L, hi = -1e3999L;
  for (std::int32_t i = 0; i < line.NPts; ++i) {
    const std::int32_t k = fit.FirstPt + i;
    const Real actual = fit.Value(0, k);
    const Real fitted = fit.YPredicted(k);
    // Tested before the row is stored. An error ends the fill part way, and DoRegressionPlot then
    // removes the whole plot.
    if (HasError()) return false;
    line.XYData[1][static_cast<std::size_t>(i)] = actual;
    line.XYData[2][static_cast<std::size_t>(i)] = fitted;
    lo = std::min({lo, actual, fitted});
    hi = std::max({hi, actual, fitted});
  }
  // One range over actual and fitted values serves both axes, which puts equal values on the
  // diagonal.
  const RegressionAxes axes = ScaleRegressionAxes(lo, hi);
  for (int axis = 1; axis <= 2; ++axis) {
    line.MinV[axis] = axes.Lo;
    line.MaxV[axis] = axes.Hi;
    line.MajorTicks[axis] = axes.Ticks;
    line.Interval[axis] = (axes.Hi - axes.Lo) / axes.Ticks;
  }
  return true;
}

// Needs the limits set by FillDataLine. The line starts as a copy of the data line, so it keeps
// the same scales, limits and tick settings, and only what differs is overwritten.
static void AddCorrelationLine(MultiplePlotRec& plot) {
  const PlotInfoRec& data = *plot.PlotInfoList.front();
  auto line = std::make_unique<PlotInfoRec>(data);
  line->NPts = 2;
  line->FirstRun = 1;
  line->LastRun = 2;
  line->TableNo = kCorrelationLine;
  line->PlotType = PlotTypeInd::Lines;
  line->LineNo = 1;
  line->SymbolNo = 0;
  line->ColorNo = kCorrelationColour;
  line->AxisName[1] = "Line of perfect correlation";
  line->AxisName[2].clear();
  // Both axes get the same two numbers, so the line runs from corner to corner.
  for (int axis = 1; axis <= 2; ++axis)
    line->XYData[axis] = {data.MinV[1], data.MaxV[2]};
  plot.PlotInfoList.push_back(std::move(line));
}

// Positions follow from the clip rectangle and the data line's limits, so the data line must be
// filled first. A title for which NewText returns null is skipped and the other is still tried.
static void AddAxisTitles(std::int32_t plot_no, const MultiplePlotRec& plot,
                          const LinearRegression& fit,
                          const PlotTextMetrics& metrics,
                          std::int32_t line_height) {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  const SmallRect& r = plot.PlotWInfo.PlotClipRect;
  const PlotInfoRec& data = *plot.PlotInfoList.front();
  // The settings keep each side's font and size as 16-bit entries.
  const int font = Int16GroupAt(f.AxisFontNo, kSideBottom);
  const int size = Int16GroupAt(f.AxisSizeNo, kSideBottom);
  auto width = [&](const std::string& s) {
    return metrics.TextWidth(s, font, size, 0);
  };
  const std::string title = fit.DependentName() + " " + fit.DependentUnitsText();
  if (PlotTextRec* x = NewText(plot_no, title, OrientationType::Horizontal, 0,
                               font, size * 5 / 4, 1, 0, false)) {
    x->theRect.Top = static_cast<std::int16_t>(line_height * 6 / 5 + r.Bottom +
                                               kTitleGap);
    x->theRect.Left =
        static_cast<std::int16_t>((r.Left + r.Right + 1) / 2 - width(title) / 2);
    x->theRect.Right = x->theRect.Bottom = kUnmeasured;
    x->IsAxisTitle = 1;
  }
  const std::string y_title = title + " (predicted)";
  // Axis 1 can stand in for the vertical axis because both axes were given the same style, digits
  // and limits.
  const DecForm label{LabelStyle(data.Style[1]), data.PlotDigits[1]};
  // Either limit may have the longer label, as with -10 and 5, so the wider one sets the distance.
  const int w = std::max(width(FormatValue(label, data.MaxV[1])),
                         width(FormatValue(label, data.MinV[1])));
  if (PlotTextRec* y = NewText(plot_no, y_title, OrientationType::Vertical, 0,
                               Int16GroupAt(f.AxisFontNo, kSideLeft),
                               Int16GroupAt(f.AxisSizeNo, kSideLeft) * 5 / 4,
                               1, 0,
                               false)) {
    y->theRect.Left = static_cast<std::int16_t>(r.Left - w - kYTitleGap);
    // The text runs vertically, so half its length is taken off the vertical centre.
    y->theRect.Top = static_cast<std::int16_t>((r.Top + r.Bottom) / 2 -
                                               width(y_title) / 2);
    y->theRect.Right = y->theRect.Bottom = kUnmeasured;
    y->IsAxisTitle = 2;
  }
}

bool DoRegressionPlot(LinearRegression& fit, const PlotTextMetrics& metrics,
                      std::int32_t screen_line_height) {
  PlotFormRec& form = PlotFormState();
  if (fit.LastPlot > 0 &&
      static_cast<std::int32_t>(form.PlotList.size()) == fit.LastPlot)
    DisposePlot(form, fit.LastPlot);
  MultiplePlotRec* plot = AppendNewPlot(form);
  if (plot == nullptr) return false;
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  fit.LastPlot = count;
  // TabIndex counts from 0, while LastPlot counts from 1.
  form.TabIndex = count - 1;
  plot->PlotInfoList.clear();
  plot->PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  PlotInfoRec& line = *plot->PlotInfoList.front();
  SetDataLine(line, fit);
  if (!FillDataLine(line, fit)) {
    // No tab with a line of unfilled values stays behind.
    const std::string number = std::to_string(ErrorNumber());
    DeletePlotTab(form, count - 1);
    DeleteLastPlot(form);
    // A value of -1 fails the LastPlot > 0 test, so the next call does not try to dispose of the
    // plot removed here.
    fit.LastPlot = -1;
    SetError(kMsgOutOfMemoryNumber, number);
    return false;
  }
  AddCorrelationLine(*plot);
  PlotTabControlChange(form);
  AddAxisTitles(count, *plot, fit, metrics, screen_line_height);
  form.Visible = true;
  StoreShownPlot(form, count);
  return true;
}

}  // namespace kyv
