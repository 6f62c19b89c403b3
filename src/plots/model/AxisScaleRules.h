// AxisScaleRules.h - the steps that the axis range choosers of the X-Y
// set-up, the X-Y-Z set-up and the property plots share: the decimal step
// of a linear span, outward rounding to whole steps, decade limits of a
// logarithmic axis, the tick count by divisors and the digits that show a
// tick interval. Every loop that steps a limit is bounded and stops once a
// step no longer changes the value, so a range of width 1 near 1e25 ends.
#pragma once

#include <cstdint>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// Most steps any loop of the choosers takes on one limit.
inline constexpr std::int32_t kMaxLimitSteps = 10000;
// A logarithmic axis proposes no decade below 10^kLowestDecade.
inline constexpr std::int32_t kLowestDecade = -99;
// Data whose extremes differ by less than this count as one value.
inline constexpr Real kOneValueSpan = 1e-6L;
// The tick count of a proposal that has nothing better to go on.
inline constexpr std::int32_t kDefaultMajorTicks = 5;
// Significant digits of the formats proposed from the data.
inline constexpr std::int32_t kProposalSigDigits = 4;
// Digits proposed where the span gives none, and the decimal exponent of
// the span from which a linear axis proposes them.
inline constexpr std::int32_t kSpanlessDigits = 3;
inline constexpr std::int32_t kLargestDigitExponent = 5;

// One axis proposal: limits, major intervals, digits and display format.
struct AxisScale {
  Real MinV = kNoValue;  // kNoValue: no data was found
  Real MaxV = -kNoValue;
  std::int32_t MajorTicks = kDefaultMajorTicks;
  std::int32_t Digits = kProposalSigDigits;
  DecForm form{DecStyle::FixedDecimal, 3};
};

// No data: the sentinel range, ChooseDecForm's format for it, 4 digits.
void ProposeNoData(AxisScale& s);

// Trunc(x) as a decimal exponent, held within +-kMaxDecimalExponent,
// beyond which no Real is finite and nonzero (NaN gives 0).
inline constexpr std::int32_t kMaxDecimalExponent = 5000;
std::int32_t TruncExponent(Real x);

// 10^n, multiplied out from 1 so that whole decades stay exact.
Real PowerOfTen(std::int32_t n);

// A span no step can be found for: not positive, infinite, or a
// difference that took the no-value sentinel or infinity in.
[[nodiscard]] bool IsUnboundedSpan(Real span);

// The step of a linear axis over a positive `span`: 10^E with
// E = Trunc(log10 span), a fifth of it when that still exceeds the span,
// else a half of it when that does. `exponent` receives E.
Real DecimalStep(Real span, std::int32_t& exponent);

// `min` down and `max` up to whole multiples of `step` (the maximum first
// pushed up by 0.99 steps), then further by whole steps until they hold
// `data_min` and `data_max`.
void RoundOutward(Real step, Real data_min, Real data_max, Real& min,
                  Real& max);

// Decade limits of a logarithmic axis whose data reach above 0. With
// L = log10 x: min starts at 10^(Sign(L) Trunc(|L| + 0.99) - 1) of x =
// data_min (1e-6 when data_min <= 0), steps down while above data_min but
// not below 10^kLowestDecade, then up while below data_min / 10; max starts
// at 10^(Sign(L) Trunc(|L| + 0.99)) of L = log10 data_max + 1, steps down
// while above 10 data_max, then up while below data_max.
void DecadeLimits(Real data_min, Real data_max, Real& min, Real& max);

// A logarithmic axis over the range found in s: DecadeLimits and 0
// digits; no data when no value lies above 0.
void ProposeDecades(AxisScale& s);

// A linear axis over the range found in s: Digits := 3; false when the
// span is unbounded (s keeps the range), else `step` and `exponent` of
// DecimalStep and s rounded outward.
[[nodiscard]] bool RoundLinearRange(AxisScale& s, Real& step,
                                    std::int32_t& exponent);

// Digits of s's range in `ticks` intervals (DigitsFromSpan) for a span of
// decimal exponent `exponent`; s.Digits stays when |exponent| >= 5.
void SpanDigits(std::int32_t exponent, std::int32_t ticks, AxisScale& s);

// Major intervals over [min, max] in units of `step`: x = (max - min) /
// step taken by tens into [10, 100); the first n of 9, 8, ..., 3 with
// |Round(x / n) n - x| < 1e-6, else 5.
std::int32_t TickCountByDivisors(Real min, Real max, Real step);

// Decimal places of tick labels an `interval` apart: a = Round(log10
// interval); 1 - a when a <= 0, else 0. So 0.2 gives 2, 2 gives 1 and 20
// gives 0.
std::int32_t DigitsFromSpan(Real interval);

}  // namespace kyv
