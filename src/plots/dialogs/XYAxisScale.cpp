// XYAxisScale.cpp - the X-Y set-up's axis range chooser after the scan.
#include "plots/dialogs/XYAxisScale.h"

#include <array>
#include <cmath>

#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"

namespace kyv {

// A span this small against |hi| is anchored at 0.
static constexpr Real kXYAxisScaleFlatRange = 5e-6L;
// Lets a mantissa a hair above a step factor take that factor, and a
// centring a hair above a whole step stay on it.
static constexpr Real kTrialSlack = 1e-4L;
// Step factors in the order they are tried.
static constexpr std::array<Real, 4> kStepFactors{1.0L, 2.0L, 5.0L, 10.0L};
// Fewest and most tick positions tried.
static constexpr std::int32_t kFewestTrialTicks = 4;
// These count positions, so 8 of them make 7 intervals.
static constexpr std::int32_t kMostTrialTicks = 8;
// Below this many intervals the rounded range is split twice as finely.
static constexpr std::int32_t kFewestIntervals = 4;

static TickTrial NoTrial(Real lo, Real hi) {
  return {lo, hi, (hi - lo) / 5.0L, true};
}

// The interval scaled by tens into [1, 10); 0 when it cannot be.
static Real Mantissa(Real interval) {
  // Zero, a negative interval and a NaN all fail the final range test and give 0.
  Real x = interval;
  for (std::int32_t i = 0; i < kMaxLimitSteps && x < 1.0L; ++i) x *= 10.0L;
  for (std::int32_t i = 0; i < kMaxLimitSteps && x >= 10.0L; ++i) x /= 10.0L;
  return x >= 1.0L && x < 10.0L ? x : 0.0L;
}

static void OneValue(AxisScale& s) {
  s.MajorTicks = kDefaultMajorTicks;
  s.form = ChooseDecForm(kProposalSigDigits, s.MinV);
  // Set after ChooseDecForm, whose result would otherwise replace the style.
  s.form.Style = DecStyle::FloatDecimal;
  s.Digits = kProposalSigDigits;
}

}  // namespace kyv

// For data 2.3 to 8.7 and n = 5 the raw interval 1.6 is taken up to 2, the span is 8, c is 1.25, k
// is 1 and the trial is 2 to 10.
kyv::TickTrial kyv::TryTickCount(std::int32_t n, Real lo, Real hi) {
  if (lo > hi || n <= 1) return NoTrial(lo, hi);
  const Real intervals = static_cast<Real>(n - 1);
  const Real a = hi == 0.0L ? 1.0L : std::fabs(hi);
  if ((hi - lo) / a <= kXYAxisScaleFlatRange) {
    // The order of the three tests matters: hi = 7 gives 0 to 7, while hi at or below 0 becomes 1
    // and gives 0 to 1.
    if (hi < 0.0L) hi = 0.0L;
    if (hi == 0.0L) hi = 1.0L;
    if (hi > 0.0L) lo = 0.0L;
  }
  Real t_int = (hi - lo) / intervals;
  const Real x = Mantissa(t_int);
  if (x == 0.0L) return NoTrial(lo, hi);
  Real factor = kStepFactors.back();
  for (const Real f : kStepFactors) {
    if (f >= x - kTrialSlack) {
      factor = f;
      break;
    }
  }
  t_int = t_int * factor / x;
  const Real span = intervals * t_int;
  // c is the minimum that would centre the span on the data, counted in intervals, plus a half, so
  // cutting it to a whole number rounds to the nearest.
  const Real c = ((lo + hi - span) / t_int + 1.0L) * 0.5L;
  Real k = std::trunc(c - kTrialSlack);
  // trunc goes toward zero; the extra step turns it into a floor for negative c, as from -0.3 to
  // -1.
  if (c < 0.0L) k -= 1.0L;
  TickTrial trial{k * t_int, 0.0L, t_int, false};
  // Data 3 to 7.8 with n = 5 would get 2 to 10, but 7.8 fits in the span of 8, so 0 to 8 is taken.
  if (lo >= 0.0L && hi <= span) trial.tMin = 0.0L;
  trial.tMax = trial.tMin + span;
  if (hi <= 0.0L && span >= -lo) {
    trial.tMin = -span;
    trial.tMax = 0.0L;
  }
  return trial;
}

// For data 2.3 to 8.7, 5 positions fill 0.8 of 2 to 10, and 8 positions fill about 0.91 of 2 to 9
// and win. MajorTicks counts intervals and becomes 7.
void kyv::ChooseTickCount(Real data_min, Real data_max, AxisScale& s) {
  Real best_fill = 0.0L;
  TickTrial best;
  bool found = false;
  TickTrial last;
  for (std::int32_t n = kFewestTrialTicks; n <= kMostTrialTicks; ++n) {
    last = TryTickCount(n, data_min, data_max);
    const Real fill =
        std::fabs((data_max - data_min) / (last.tMax - last.tMin));
    // The cover test is needed because kTrialSlack can pick a step a hair too small, leaving the
    // span short of the data.
    if (fill > best_fill && !last.noScale && last.tMin <= data_min &&
        last.tMax >= data_max) {
      best_fill = fill;
      best = last;
      found = true;
    }
  }
  if (!last.noScale && found) {
    s.MinV = best.tMin;
    s.MaxV = best.tMax;
    const auto ticks = RoundToInt32((s.MaxV - s.MinV) / best.tInt);
    s.MajorTicks = ticks ? *ticks : kDefaultMajorTicks;
    return;
  }
  s.MajorTicks = kDefaultMajorTicks;
  DropEmptyEndIntervals(data_min, data_max, s);
  if (s.MajorTicks >= kFewestIntervals) return;
  // Doubling halves the intervals so that more can be dropped. With data 0 to 3.5 on 0 to 10, the
  // first call leaves 0 to 4 in 2 intervals, and the second keeps that range in 4.
  s.MajorTicks *= 2;
  DropEmptyEndIntervals(data_min, data_max, s);
}

void kyv::DropEmptyEndIntervals(Real data_min, Real data_max, AxisScale& s) {
  for (bool removed = true; removed && s.MajorTicks >= 2;) {
    const Real interval =
        (s.MaxV - s.MinV) / static_cast<Real>(s.MajorTicks);
    // The comparison is strict: with data ending exactly on a tick, the one empty interval above
    // it stays.
    removed = interval < s.MaxV - data_max;
    if (!removed) break;
    s.MaxV -= interval;
    --s.MajorTicks;
  }
  for (bool removed = true; removed && s.MajorTicks > kFewestIntervals;) {
    const Real interval =
        (s.MaxV - s.MinV) / static_cast<Real>(s.MajorTicks);
    removed = interval < std::fabs(s.MinV - data_min);
    if (!removed) break;
    s.MinV += interval;
    --s.MajorTicks;
  }
}

void kyv::ScaleXYRange(bool log, AxisScale& s) {
  // Kept because the rounding below changes s, while the trials must be measured against the
  // unrounded data.
  const Real data_min = s.MinV;
  const Real data_max = s.MaxV;
  s.MajorTicks = kDefaultMajorTicks;
  if (std::fabs(s.MinV) == kNoValue) return ProposeNoData(s);
  // Tested before log, so a single value on a logarithmic axis also keeps its range.
  if (std::fabs(s.MinV - s.MaxV) < kOneValueSpan) return OneValue(s);
  if (log) return ProposeDecades(s);
  Real step = 1.0L;
  std::int32_t e = 0;
  if (!RoundLinearRange(s, step, e)) return;
  SpanDigits(e, kDefaultMajorTicks, s);
  ChooseTickCount(data_min, data_max, s);
}
