// XYZAxisScale.h - the axis range chooser of the X-Y-Z set-up: the data
// range of a column, of a block of a 2-D table or of a whole table, read
// over every row; decades on a logarithmic X or Y axis; on a linear axis
// outward rounding to a decimal step (Z and the colour variable keep the
// data range), a tick count by divisors and empty end intervals trimmed.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "plots/model/AxisScaleRules.h"

namespace kyv {

// The Col of a block of a 2-D table.
inline constexpr std::int32_t kTwoDBlockColumn = -99;
// The axis of the Z variable and of a 3-D surface's colour variable.
inline constexpr std::int32_t kZAxis = 3;
inline constexpr std::int32_t kColourAxis = 4;
// Contour levels the Z interval proposes.
inline constexpr std::int32_t kZLevels = 10;

// Where the X-Y-Z set-up takes an axis's data from.
struct XYZRangeSource {
  std::int32_t TN = 0;       // table kind; 0 or below: none
  std::int32_t TableID = 0;  // tab of kind TN; 0 the window's current one
  // 0-based column; kTwoDBlockColumn the 2-D block below; any other
  // negative value every column of the table.
  std::int32_t Col = -1;
  // The 2-D block's rows and columns as typed (1-based, columns along the
  // chain from the first).
  std::int32_t FirstRow2D = 1;
  std::int32_t LastRow2D = 1;
  std::int32_t FirstCol2D = 1;
  std::int32_t LastCol2D = 1;
  bool HasY2Scale = false;  // the limits passed in stay
  // Update mode while the dialog activates: the limits passed in stay.
  bool KeepLimits = false;
};

// The data range of `src` into s.MinV .. s.MaxV (kNoValue when there is
// none) and its display format into s.form: the column's own (Auto chosen
// for its maximum, FixedDecimal 3 without a column), Auto chosen for the
// maximum of a block or table. Rows beyond the table are not read.
void FindXYZAxisRange(const XYZRangeSource& src, AxisScale& s);

// Empty end intervals of [s.MinV, s.MaxV] cut off pass by pass: five
// intervals are tested as ten; a top interval is dropped while it holds no
// data, a bottom one while the data minimum lies at or above its top; a
// count that falls below 5 doubles. Digits 0 becomes 1 when the minimum
// is more than 0.01 off a whole number.
void TrimEmptyEndIntervals(Real data_min, Real data_max, AxisScale& s);

// The proposal for the range found (s.MinV .. s.MaxV) on `axis` (1 X,
// 2 Y, kZAxis, kColourAxis); `log` counts for X and Y only. No data keeps
// the sentinel and MajorTicks; one value keeps the range with 5 intervals
// and ChooseDecForm's style; an unbounded linear span keeps the range with
// 5 intervals.
void ScaleXYZRange(std::int32_t axis, bool log, AxisScale& s);

// FindXYZAxisRange, then ScaleXYZRange.
void ContourScaleMinMax(std::int32_t axis, const XYZRangeSource& src,
                        bool log, AxisScale& s);

// The interval proposed with `s` on `axis`: a major interval on X and Y,
// a tenth of the range for Z and the colour variable.
Real ContourProposedInterval(std::int32_t axis, const AxisScale& s);

}  // namespace kyv
