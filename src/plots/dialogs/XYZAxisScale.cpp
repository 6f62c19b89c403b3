// XYZAxisScale.cpp - the X-Y-Z set-up's axis range chooser.
#include "plots/dialogs/XYZAxisScale.h"

#include <algorithm>
#include <cmath>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "tables/TableForm.h"

namespace kyv {

// Passes TrimEmptyEndIntervals makes at most.
static constexpr std::int32_t kXYZAxisScaleMaxTrimPasses = 1000;
// A top interval counts as empty while its lower edge is at most this
// fraction of the range below the data maximum: rounding slack, measured
// on the range so that data far from 0 are never cut off.
static constexpr Real kTopSlack = 1e-6L;
// A minimum this far off a whole number shows one decimal.
static constexpr Real kWholeMinimumSlack = 0.01L;

// A TableID above 0 names a tab of the kind; otherwise the window's current table is taken. Null,
// for a kind outside the slots or one without a form, is handled by FindXYZAxisRange.
static const MultipleTableRec* XYZAxisScaleSourceTable(
    const XYZRangeSource& src) {
  if (src.TN < 1 || src.TN >= static_cast<std::int32_t>(kTableKindSlots)) {
    return nullptr;
  }
  if (src.TableID > 0) return TableOfKind(src.TN, src.TableID);
  const auto& form = TableForms()[static_cast<std::size_t>(src.TN)];
  return form ? CurrentTableOf(*form) : nullptr;
}

// Parametric columns take their format from the main block's variable and fall back to the link's
// own when the block or variable is missing.
static DecForm XYZAxisScaleColumnForm(std::int32_t tn, const TDataLink& link) {
  if (tn != kParametricKind) return link.LForm;
  const BlockRec* block = G().MainBlock;
  const VariableRec* var = block ? VariableAt(*block, link.VarNo) : nullptr;
  return var ? var->DisplayF : link.LForm;
}

// Widens s's range by rows first..last of `link` that hold a value.
static void ScanRows(const TDataLink& link, std::int32_t first,
                     std::int32_t last, AxisScale& s) {
  // A column may hold fewer cells than the table has rows. Rows count from 1, so row r is Data[r -
  // 1].
  last = std::min(last, static_cast<std::int32_t>(link.Data.size()));
  for (std::int32_t r = std::max(first, 1); r <= last; ++r) {
    const Real v = link.Data[static_cast<std::size_t>(r - 1)];
    if (v == kNoValue || std::isnan(v)) continue;
    s.MinV = std::min(s.MinV, v);
    s.MaxV = std::max(s.MaxV, v);
  }
}

// The column is found by its Column number, not by its place in Links as in ScanBlock. Without a
// match the range keeps its sentinels and the format stays FixedDecimal 3.
static void ScanColumn(std::int32_t tn, const MultipleTableRec& table,
                       std::int32_t col, AxisScale& s) {
  s.form = {DecStyle::FixedDecimal, 3};
  for (const auto& link : table.Links) {
    if (link->Column != col + 1) continue;
    s.form = XYZAxisScaleColumnForm(tn, *link);
    ScanRows(*link, 1, table.NR, s);
    break;
  }
  // Auto can only be settled after the scan, because the choice depends on the maximum just found.
  if (s.form.Style == DecStyle::Auto) {
    s.form = ChooseAutoDecForm(kProposalSigDigits, s.MaxV);
  }
}

// Columns first..last and rows first..last of `table`.
static void ScanBlock(const MultipleTableRec& table, std::int32_t first_row,
                      std::int32_t last_row, std::int32_t first_col,
                      std::int32_t last_col, AxisScale& s) {
  last_row = std::min(last_row, table.NR);
  last_col = std::min(last_col, static_cast<std::int32_t>(table.Links.size()));
  for (std::int32_t c = std::max(first_col, 1); c <= last_col; ++c) {
    ScanRows(*table.Links[static_cast<std::size_t>(c - 1)], first_row,
             last_row, s);
  }
  s.form = ChooseAutoDecForm(kProposalSigDigits, s.MaxV);
}

}  // namespace kyv

void kyv::FindXYZAxisRange(const XYZRangeSource& src, AxisScale& s) {
  if (src.TN <= 0 || src.HasY2Scale || src.KeepLimits) return;
  // The range starts inverted, so the first value read sets both ends. If nothing is read, MinV
  // stays kNoValue, which ScaleXYZRange takes as no data.
  s.MinV = kNoValue;
  s.MaxV = -kNoValue;
  const MultipleTableRec* table = XYZAxisScaleSourceTable(src);
  if (src.Col >= 0) {
    if (table) {
      ScanColumn(src.TN, *table, src.Col, s);
    } else {
      s.form = {DecStyle::FixedDecimal, 3};
    }
    return;
  }
  if (!table) return;
  if (src.Col != kTwoDBlockColumn) {
    const auto columns = static_cast<std::int32_t>(table->Links.size());
    ScanBlock(*table, 1, table->NR, 1, columns, s);
    return;
  }
  std::int32_t first_row = src.FirstRow2D;
  std::int32_t first_col = src.FirstCol2D;
  // A first column at or past the last falls back to 1: columns 5 to 3 are read as 1 to 3.
  if (first_col >= src.LastCol2D) first_col = 1;
  if (first_row >= src.LastRow2D || first_row < 1) first_row = 1;
  ScanBlock(*table, first_row, src.LastRow2D, first_col, src.LastCol2D, s);
}

// Example: data 12 to 58 on 0 to 100 with 5 intervals. The count becomes 10, the top drops to 90
// and the bottom rises to 10; later passes lower the top to 80, 70 and 60. The 5 intervals left
// are tested as 10, but neither 55 nor 15 clears the data, so 10 to 60 remains.
void kyv::TrimEmptyEndIntervals(Real data_min, Real data_max, AxisScale& s) {
  std::int32_t n = s.MajorTicks;
  bool have_top = false;
  Real accepted_top = 0.0L;
  for (std::int32_t pass = 0; pass < kXYZAxisScaleMaxTrimPasses; ++pass) {
    bool changed = false;
    if (n == 5) {
      n = 10;
      s.MajorTicks = 10;
    }
    const Real range = s.MaxV - s.MinV;
    const Real top = s.MinV + range * static_cast<Real>(n - 1) /
                                  static_cast<Real>(n);
    // Besides being empty, the interval must yield a new edge; one that equals MaxV or the last
    // accepted top would bring no progress.
    if (top >= data_max - kTopSlack * range &&
        !(have_top && top == accepted_top) && top != s.MaxV) {
      // Going from 5 to 4 intervals gives 8 of half the width, so the next cut is finer.
      n = n - 1 < 5 ? 2 * (n - 1) : n - 1;
      s.MaxV = top;
      accepted_top = top;
      have_top = true;
      s.MajorTicks = n;
      changed = true;
    }
    // This uses the maximum and count as the top cut has just left them, so both ends can move in
    // one pass.
    const Real bottom = s.MinV + (s.MaxV - s.MinV) / static_cast<Real>(n);
    if (data_min >= bottom && bottom != s.MinV) {
      n = n - 1 < 5 ? 2 * (n - 1) : n - 1;
      s.MinV = bottom;
      s.MajorTicks = n;
      changed = true;
    }
    if (!changed) break;
  }
  if (s.Digits == 0 &&
      std::fabs(std::nearbyint(s.MinV) - s.MinV) > kWholeMinimumSlack) {
    s.Digits = 1;
  }
}

void kyv::ScaleXYZRange(std::int32_t axis, bool log, AxisScale& s) {
  // The data's own ends are kept because s is rounded below, while trimming must compare with the
  // data and Z gets them back.
  const Real data_min = s.MinV;
  const Real data_max = s.MaxV;
  // This test must come before the span test and the rounding, which would otherwise work on the
  // sentinels.
  if (std::fabs(s.MinV) == kNoValue) return ProposeNoData(s);
  s.MajorTicks = kDefaultMajorTicks;
  if (std::fabs(s.MinV - s.MaxV) < kOneValueSpan) {
    s.form = ChooseDecForm(kProposalSigDigits, s.MinV);
    s.Digits = kProposalSigDigits;
    return;
  }
  if (log && axis < kZAxis) return ProposeDecades(s);
  Real step = 1.0L;
  std::int32_t e = 0;
  if (!RoundLinearRange(s, step, e)) return;
  // Z and colour return to the data range, but the step found by the rounding still serves for
  // their tick count.
  if (axis >= kZAxis) {
    s.MinV = data_min;
    s.MaxV = data_max;
  }
  s.MajorTicks = TickCountByDivisors(s.MinV, s.MaxV, step);
  SpanDigits(e, s.MajorTicks, s);
  TrimEmptyEndIntervals(data_min, data_max, s);
  // Trimming doubles counts for its own search, so the final count is taken afresh from the
  // trimmed limits and the original step.
  s.MajorTicks = TickCountByDivisors(s.MinV, s.MaxV, step);
}

// When the source says to keep the limits, the first call leaves s alone and the proposal is made
// from the limits passed in.
void kyv::ContourScaleMinMax(std::int32_t axis, const XYZRangeSource& src,
                             bool log, AxisScale& s) {
  FindXYZAxisRange(src, s);
  ScaleXYZRange(axis, log, s);
}

kyv::Real kyv::ContourProposedInterval(std::int32_t axis, const AxisScale& s) {
  // A Z range of 0 to 50 gives 5 whatever MajorTicks holds; on X and Y, MajorTicks must not be 0.
  const std::int32_t n = axis >= kZAxis ? kZLevels : s.MajorTicks;
  return (s.MaxV - s.MinV) / static_cast<Real>(n);
}
