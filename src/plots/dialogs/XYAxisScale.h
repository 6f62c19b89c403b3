// XYAxisScale.h - the axis range chooser of the X-Y set-up after its data
// scan: decades on a logarithmic axis; on a linear one outward rounding to
// a decimal step, then the best-filling of four to eight tick positions on
// steps of 1, 2 or 5 times a power of ten, or failing that the rounded
// range with its empty end intervals dropped.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "plots/model/AxisScaleRules.h"

namespace kyv {

// One trial of `n` tick positions (n - 1 intervals) over [lo, hi].
struct TickTrial {
  Real tMin = 0.0L;  // candidate minimum
  Real tMax = 0.0L;  // candidate maximum, tMin + (n - 1) tInt
  Real tInt = 0.0L;  // candidate interval
  bool noScale = true;  // no candidate: lo > hi, n <= 1 or no step found
};

// The interval (hi - lo) / (n - 1) taken up to 1, 2, 5 or 10 times its
// power of ten, the candidate centred on the data at a whole multiple of
// it, anchored at 0 where the data allow; a span of at most 5e-6 of |hi|
// is anchored at 0 first.
TickTrial TryTickCount(std::int32_t n, Real lo, Real hi);

// Of the trials for 4..8 positions, the one that covers [data_min,
// data_max] and fills most of its own range (the fewer intervals on a tie)
// becomes s's range and MajorTicks; without one, s keeps its outward-
// rounded range and DropEmptyEndIntervals runs from 5 intervals (again
// from twice the count when fewer than 4 are left).
void ChooseTickCount(Real data_min, Real data_max, AxisScale& s);

// Drops top intervals that hold no data, then bottom ones while more than
// 4 are left.
void DropEmptyEndIntervals(Real data_min, Real data_max, AxisScale& s);

// The proposal for the data range found (s.MinV .. s.MaxV; kNoValue when
// none) with s.form the data's format: no data keeps the sentinel; one
// value (a span below 1e-6) keeps the range with 5 intervals in
// FloatDecimal, 4 digits; a logarithmic axis takes decades and 0 digits,
// and proposes no data when no value is above 0; a linear span that is
// unbounded keeps the range with 5 intervals.
void ScaleXYRange(bool log, AxisScale& s);

}  // namespace kyv
