// PropPlotAxisScale.cpp - the axis scaling of property plots.
#include "plots/propplot/PropPlotAxisScale.h"

#include <algorithm>
#include <cmath>

#include "core/model/Globals.h"
#include "plots/model/AxisScaleRules.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

// Starting extremes of the data scan.
static constexpr Real kScanStart = 1e60L;
// Relative slack of the decade tests, so that data on a decade keep it.
static constexpr Real kDecadeSlack = 1e-9L;
// A minimum this many times its decade or more is raised to five times
// it; a maximum above this fraction over its decade takes five times it.
static constexpr Real kFiveDecadeMin = 5.001L;
static constexpr Real kDecadeMaxSlack = 1.001L;
// Added before truncating |log10 x| so that a value a hair above a decade
// takes the decade above.
static constexpr Real kDecadePush = 0.99L;
// Style codes of a line's tick numbers.
static constexpr std::uint8_t kFloatStyle = 0;
static constexpr std::uint8_t kFixedStyle = 1;

static std::size_t Index(std::int32_t axis) {
  return static_cast<std::size_t>(axis);
}

// -1 for v < 1, else 1.
static std::int32_t SignAboveOne(Real v) { return v < 1.0L ? -1 : 1; }

static std::int32_t StartExponent(Real l) {
  return SignAboveOne(l) * TruncExponent(std::fabs(l) + kDecadePush);
}

// Decades of a logarithmic axis over data above 0, then a minimum raised
// to five times its decade and a maximum cut to a half or fifth of one
// where the data allow.
static void PropDecadeLimits(Real data_min, Real data_max, Real& min,
                             Real& max) {
  std::int32_t k = StartExponent(std::log10(data_min)) - 1;
  const Real min_reach = data_min + kDecadeSlack * data_min;
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(k + 1) <= min_reach)) break;
    ++k;
  }
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(k) > data_min)) break;
    --k;
  }
  std::int32_t m = StartExponent(std::log10(data_max) + 1.0L);
  const Real max_reach = data_max - kDecadeSlack * data_max;
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(m - 1) >= max_reach)) break;
    --m;
  }
  min = PowerOfTen(k);
  max = PowerOfTen(m);
  if (data_min >= kFiveDecadeMin * min) min *= 5.0L;
  if (data_max > kDecadeMaxSlack * max) max *= 5.0L;
  if (data_max > max) max *= 2.0L;
  if (data_max < max / 2.0L) max /= 2.0L;
}

// Relative slack of the tests on whole numbers of steps.
static constexpr Real kStepSlack = 1e-9L;

// The first of 1, 2, 2.5, 5 and 10 times a power of ten at least `raw`.
static Real NiceStepAtLeast(Real raw) {
  static constexpr Real kFactors[] = {1.0L, 2.0L, 2.5L, 5.0L, 10.0L};
  const Real decade = PowerOfTen(TruncExponent(std::floor(std::log10(raw))));
  for (const Real f : kFactors)
    if (f * decade >= raw * (1.0L - kStepSlack)) return f * decade;
  return 10.0L * decade;
}

// The tightening can leave an interval such as 1.1 (0 to 11 in 10): the
// limits then widen to whole multiples of the next nice step.
static void NiceInterval(PlotInfoRec& line, std::int32_t axis, std::int32_t e,
                         Real& min, Real& max) {
  std::int32_t& ticks = line.MajorTicks[Index(axis)];
  const Real raw = (max - min) / static_cast<Real>(ticks);
  const Real step = NiceStepAtLeast(raw);
  if (std::fabs(step - raw) <= kStepSlack * step) return;
  min = step * std::floor(min / step + kStepSlack);
  max = step * std::ceil(max / step - kStepSlack);
  ticks = static_cast<std::int32_t>(std::lround((max - min) / step));
  PropPlotAxisDigits(line, axis, min, max, e);
}

// Linear axis over a positive span: outward rounding, the tick count by
// divisors, the digits and the tightening. `step` and `e` are given back
// for the psychrometric temperature axis.
static void LinearPropAxis(PlotInfoRec& line, std::int32_t axis,
                           Real data_min, Real data_max, Real& min, Real& max,
                           Real& step, std::int32_t& e) {
  step = DecimalStep(data_max - data_min, e);
  RoundOutward(step, data_min, data_max, min, max);
  line.MajorTicks[Index(axis)] = TickCountByDivisors(min, max, step);
  PropPlotAxisDigits(line, axis, min, max, e);
  TightenPropPlotAxis(line, axis, data_min, data_max, e, min, max);
}

}  // namespace kyv

bool kyv::PropPlotDataRange(const MultiplePlotRec& plot, std::int32_t axis,
                            bool psychrometric, Real& data_min,
                            Real& data_max) {
  data_min = kScanStart;
  data_max = -kScanStart;
  for (const auto& line : plot.PlotInfoList) {
    const std::vector<Real>& values = line->XYData[Index(axis)];
    const std::size_t n =
        std::min(values.size(), static_cast<std::size_t>(
                                    std::max(line->NPts, 0)));
    for (std::size_t i = 0; i < n; ++i) {
      if (values[i] == kNoValue || std::isnan(values[i])) continue;
      data_min = std::min(data_min, values[i]);
      data_max = std::max(data_max, values[i]);
    }
    if (psychrometric) break;
  }
  return data_min <= data_max;
}

void kyv::PropPlotAxisDigits(PlotInfoRec& line, std::int32_t axis, Real min,
                             Real max, std::int32_t e) {
  const std::size_t a = Index(axis);
  if (std::abs(e) < kLargestDigitExponent) {
    line.PlotDigits[a] = DigitsFromSpan(
        (max - min) / static_cast<Real>(line.MajorTicks[a]));
    line.Style[a] = kFixedStyle;
    return;
  }
  const UnitInfoRec& units = G().UnitInfo;
  line.PlotDigits[a] = units.Units == SI && units.EUnits == Joule ? 1 : 0;
  line.Style[a] = kFloatStyle;
}

void kyv::TightenPropPlotAxis(PlotInfoRec& line, std::int32_t axis,
                              Real data_min, Real data_max, std::int32_t e,
                              Real& min, Real& max) {
  std::int32_t& ticks = line.MajorTicks[Index(axis)];
  for (std::int32_t pass = 0; pass < kMaxLimitSteps; ++pass) {
    bool changed = false;
    std::int32_t b = ticks;
    if (b == 5) {
      b = 10;
      ticks = 10;
    }
    const Real c = min + (max - min) * static_cast<Real>(b - 1) /
                             static_cast<Real>(b);
    std::int32_t d = b;
    if (!(data_max > c)) {
      d = b < 6 ? 2 * (b - 1) : b - 1;
      changed = c != max;
      max = c;
      ticks = d;
    }
    const Real bottom = min + (max - min) / static_cast<Real>(d);
    if (data_min >= bottom) {
      changed = changed || bottom != min;
      min = bottom;
      ticks = d >= 6 ? d - 1 : 2 * d - 2;
      PropPlotAxisDigits(line, axis, min, max, e);
    }
    if (!changed) break;
  }
}

void kyv::ScalePropPlotAxis(MultiplePlotRec& plot, std::int32_t axis,
                            PropPlotAxisKind kind) {
  if (plot.PlotInfoList.empty()) return;
  Real data_min = 0.0L;
  Real data_max = 0.0L;
  if (!PropPlotDataRange(plot, axis, kind.psychrometric, data_min, data_max)) {
    return;
  }
  PlotInfoRec& last = *plot.PlotInfoList.back();
  const std::size_t a = Index(axis);
  last.MinV[a] = data_min;
  last.MaxV[a] = data_max;
  Real min = data_min;
  Real max = data_max;
  if (last.MajorTicks[a] < 1) last.MajorTicks[a] = kDefaultMajorTicks;
  if (last.LogLinear[a] == 1) {
    last.MajorTicks[a] = kDefaultMajorTicks;
    last.MinorTicks[a] = 1;
    if (min > 0.0L) {
      PropDecadeLimits(data_min, data_max, min, max);
      last.Style[a] = kFloatStyle;
      last.PlotDigits[a] = 0;
    }
  } else if (data_max - data_min > 0.0L) {
    Real step = 1.0L;
    std::int32_t e = 0;
    LinearPropAxis(last, axis, data_min, data_max, min, max, step, e);
    if (kind.temperature_axis) {
      min = data_min;
      max = data_max;
      last.MajorTicks[a] = TickCountByDivisors(min, max, step);
      PropPlotAxisDigits(last, axis, min, max, e);
    } else {
      NiceInterval(last, axis, e, min, max);
    }
  }
  plot.PlotWInfo.PlotWindowBackgroundColor = 0;
  const Real interval = (max - min) / static_cast<Real>(last.MajorTicks[a]);
  for (const auto& line : plot.PlotInfoList) {
    line->ContourVarNo = 0;
    line->XScale = 1;
    line->MinV[a] = min;
    line->MaxV[a] = max;
    line->MajorTicks[a] = last.MajorTicks[a];
    line->Interval[a] = interval;
    line->Style = last.Style;
    line->PlotDigits = last.PlotDigits;
  }
}
