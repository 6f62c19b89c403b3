// AxisScaleRules.cpp - the shared steps of the axis range choosers.
#include "plots/model/AxisScaleRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/math/GuardedMath.h"
#include "core/text/NumberText.h"

namespace kyv {

// Tolerance of the divisor test: x lies in [10, 100), so a whole multiple
// computed in Real is far closer than this.
static constexpr Real kDivisorTolerance = 1e-6L;
// Stand-in for a minimum at or below 0 on a logarithmic axis.
static constexpr Real kLogMinimumStandIn = 1e-6L;
// Pushes a maximum that sits a hair above a whole step onto the next one.
static constexpr Real kMaxStepPush = 0.99L;
// Added before truncating |log10 x| so that a value a hair above a decade
// takes the decade above.
static constexpr Real kDecadePush = 0.99L;

// Sign(L) Trunc(|L| + 0.99): the decade exponent of a decimal logarithm.
static std::int32_t DecadeExponent(Real l) {
  const Real sign = l >= 0.0L ? 1.0L : -1.0L;
  return TruncExponent(sign * (std::fabs(l) + kDecadePush));
}

}  // namespace kyv

void kyv::ProposeNoData(AxisScale& s) {
  s.MinV = kNoValue;
  s.MaxV = -kNoValue;
  s.form = ChooseDecForm(kProposalSigDigits, s.MinV);
  s.Digits = kProposalSigDigits;
}

std::int32_t kyv::TruncExponent(Real x) {
  if (std::isnan(x)) return 0;
  const Real limit = kMaxDecimalExponent;
  return static_cast<std::int32_t>(std::trunc(std::clamp(x, -limit, limit)));
}

kyv::Real kyv::PowerOfTen(std::int32_t n) { return IntPower(10.0L, n); }

bool kyv::IsUnboundedSpan(Real span) {
  return !(span > 0.0L) || !std::isfinite(span) || span >= kNoValue;
}

kyv::Real kyv::DecimalStep(Real span, std::int32_t& exponent) {
  exponent = TruncExponent(std::log10(span));
  Real step = PowerOfTen(exponent);
  if (step / 5.0L > span) return step / 5.0L;
  if (step / 2.0L > span) return step / 2.0L;
  return step;
}

void kyv::RoundOutward(Real step, Real data_min, Real data_max, Real& min,
                       Real& max) {
  min = std::trunc(min / step) * step;
  for (std::int32_t i = 0; i < kMaxLimitSteps && min > data_min; ++i) {
    const Real lower = min - step;
    if (lower == min) break;
    min = lower;
  }
  max = std::trunc((max + kMaxStepPush * step) / step) * step;
  for (std::int32_t i = 0; i < kMaxLimitSteps && max < data_max; ++i) {
    const Real upper = max + step;
    if (upper == max) break;
    max = upper;
  }
}

void kyv::DecadeLimits(Real data_min, Real data_max, Real& min, Real& max) {
  const Real low = data_min > 0.0L ? data_min : kLogMinimumStandIn;
  std::int32_t k = DecadeExponent(std::log10(low)) - 1;
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(k) > data_min && k > kLowestDecade)) break;
    --k;
  }
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(k) < data_min / 10.0L)) break;
    ++k;
  }
  min = PowerOfTen(k);
  std::int32_t m = DecadeExponent(std::log10(data_max) + 1.0L);
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(m) > 10.0L * data_max)) break;
    --m;
  }
  for (std::int32_t i = 0; i < kMaxLimitSteps; ++i) {
    if (!(PowerOfTen(m) < data_max)) break;
    ++m;
  }
  max = PowerOfTen(m);
}

std::int32_t kyv::TickCountByDivisors(Real min, Real max, Real step) {
  Real x = (max - min) / step;
  if (!(x > 0.0L) || !std::isfinite(x)) return kDefaultMajorTicks;
  for (std::int32_t i = 0; i < kMaxLimitSteps && x < 10.0L; ++i) x *= 10.0L;
  for (std::int32_t n = 9; n >= 3; --n) {
    const Real whole = std::nearbyint(x / static_cast<Real>(n));
    if (std::fabs(whole * static_cast<Real>(n) - x) < kDivisorTolerance) {
      return n;
    }
  }
  return kDefaultMajorTicks;
}

std::int32_t kyv::DigitsFromSpan(Real interval) {
  const Real l = std::log10(interval);
  const std::int32_t a = TruncExponent(std::nearbyint(l));
  return a <= 0 ? 1 - a : 0;
}

void kyv::ProposeDecades(AxisScale& s) {
  if (!(s.MaxV > 0.0L)) return ProposeNoData(s);
  const Real data_min = s.MinV;
  const Real data_max = s.MaxV;
  DecadeLimits(data_min, data_max, s.MinV, s.MaxV);
  s.Digits = 0;
}

bool kyv::RoundLinearRange(AxisScale& s, Real& step, std::int32_t& exponent) {
  s.Digits = kSpanlessDigits;
  if (IsUnboundedSpan(s.MaxV - s.MinV)) return false;
  const Real data_min = s.MinV;
  const Real data_max = s.MaxV;
  step = DecimalStep(s.MaxV - s.MinV, exponent);
  RoundOutward(step, data_min, data_max, s.MinV, s.MaxV);
  return true;
}

void kyv::SpanDigits(std::int32_t exponent, std::int32_t ticks,
                     AxisScale& s) {
  if (std::abs(exponent) >= kLargestDigitExponent) return;
  s.Digits = DigitsFromSpan((s.MaxV - s.MinV) / static_cast<Real>(ticks));
}
