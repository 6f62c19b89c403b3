// LookupFamily.cpp - cell reads by row and column with bilinear
// interpolation between cells, and the search of a row or column for a
// value (bisection on monotonic data) or for a string.
#include "solver/LookupFamily.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/LookupCells.h"

namespace kyv {

// Fractions of a row or column below this read the cell itself.
static constexpr Real kFractionFloor = 1e-9L;
// A first cell equal to the value counts as just below it, so the search
// still brackets.
static constexpr Real kEqualFirstCell = -1e-6L;
// Cells closer than this count as equal in the position formula.
static constexpr Real kEqualCells = 1e-20L;
// Sub-codes of the search tokens.
static constexpr std::int32_t kSearchString = 2;
static constexpr std::int32_t kSearchFromSecond = 3;

static void WarnRowRange(const EvalFrame& f, std::int32_t r) {
  AddWarning(MessageWithArgs(kErrLookupRowRange, std::to_string(r), "Lookup",
                             PlainEquationText(f)));
}

// The row of a LOOKUP call, held to 1..rows with warning 168.
static std::int32_t LookupRow(const EvalFrame& f, Real row, std::int32_t rows) {
  const std::int32_t r = IntegerPart(row).value_or(0);
  if (r < 1) {
    if (!HasError() && f.eqn.DoWarning) WarnRowRange(f, r);
    return 1;
  }
  if (r > rows) {
    if (!HasError() && f.eqn.DoWarning && !IsLookupAssignment(f))
      WarnRowRange(f, r);
    return rows;
  }
  return r;
}

// The column of a LOOKUP call: below 1 it is error 169, above the columns
// it is held at the last with warning 169. False after an error.
static bool LookupColumn(const EvalFrame& f, Real column, std::int32_t cols,
                         std::int32_t& c) {
  Globals& g = G();
  c = IntegerPart(column).value_or(0);
  if (c < 1 && f.eqn.DoWarning) {
    const std::string given = std::to_string(c);
    c = 1;
    if (HasError(g)) return false;
    SetError(kErrLookupColumnRange, given, "Lookup");
    g.ErrorText = GetMessageText(kErrLookupColumnRange);
    return false;
  }
  if (c > cols) {
    if (!HasError(g) && f.eqn.DoWarning)
      AddWarning(MessageWithArgs(kErrLookupColumnRange, std::to_string(c),
                                 "Lookup"));
    c = cols;
  }
  return !HasError(g);
}

// LOOKUP, LOOKUP$ and LOOKUPCELLEMPTY.
static Real Lookup(const EvalFrame& f, const Real* a, std::int32_t mode) {
  LookupTableRef t;
  if (!ResolveLookupTable(f, a[0], t)) return kFailedResult;
  const Real row = a[1];
  Real column = a[2];
  const std::int32_t r = LookupRow(f, row, t.rows);
  if (a[3] != 0.0L) {
    column = LookupColumnNumber(column, t);
    if (HasError()) return kFailedResult;
  }
  std::int32_t c = 0;
  if (!LookupColumn(f, column, t.cols, c)) return kFailedResult;
  const auto lookup_mode = static_cast<LookupMode>(mode);
  Real v = ReadLookupCell(f, t, c - 1, r - 1, lookup_mode);
  if (HasError()) return kFailedResult;
  if (lookup_mode != LookupMode::Number) return v;
  // Bilinear between the cell, its right neighbour and the row below.
  const Real fc = column - c;
  const Real fr = row - r;
  const bool right = fc > kFractionFloor && c < t.cols;
  auto cell = [&](std::int32_t rr, std::int32_t cc) {
    return ReadLookupCell(f, t, cc - 1, rr - 1, LookupMode::Number);
  };
  if (right) v += (cell(r, c + 1) - v) * fc;
  Real w = v;
  if (fr > kFractionFloor && r < t.rows) {
    w = cell(r + 1, c);
    if (right) w += (cell(r + 1, c + 1) - w) * fc;
  }
  if (HasError()) return kFailedResult;
  return v + (w - v) * fr;
}

// One search of LOOKUPCOL (along a row) or LOOKUPROW (down a column).
struct SearchRec {
  const EvalFrame& f;
  const LookupTableRef& t;
  bool along_row;       // LOOKUPCOL
  std::int32_t fixed;   // the row (LOOKUPCOL) or column (LOOKUPROW)
  std::int32_t count;   // cells along the search

  Real Cell(std::int32_t k, LookupMode mode = LookupMode::Number) const {
    return along_row ? ReadLookupCell(f, t, k - 1, fixed - 1, mode)
                     : ReadLookupCell(f, t, fixed - 1, k - 1, mode);
  }
  // Cell k, false when it is empty (the error is cleared then).
  bool Filled(std::int32_t k, Real& v) const {
    v = Cell(k);
    if (!IsError(kErrLookupCellEmpty)) return true;
    ClearError();
    return false;
  }
};

static int LookupFamilySignOf(Real x) { return x >= 0.0L ? 1 : -1; }

static Real SearchPosition(const SearchRec& s, Real value, bool from_second) {
  std::int32_t lo = from_second ? 2 : 1;
  std::int32_t hi = s.count;
  Real v_lo = 0.0L;
  while (!s.Filled(lo, v_lo) && lo < hi) ++lo;
  Real v_hi = 0.0L;
  while (!s.Filled(hi, v_hi) && lo < hi) --hi;
  if (HasError()) return kFailedResult;
  Real d1 = v_lo - value;
  if (d1 == 0.0L) d1 = kEqualFirstCell;
  Real d2 = v_hi - value;
  if (LookupFamilySignOf(d1) != LookupFamilySignOf(d2)) {
    while (hi - lo >= 2) {
      const std::int32_t m = (lo + hi) / 2;
      const Real v_m = s.Cell(m);
      if (HasError()) return kFailedResult;
      if (LookupFamilySignOf(v_m - value) != LookupFamilySignOf(d1)) {
        hi = m;
        v_hi = v_m;
        d2 = v_m - value;
      } else {
        lo = m;
        v_lo = v_m;
        d1 = v_m - value;
      }
    }
  } else {
    AddWarning(MessageWithArgs(kWarnOutsideData, MessageNumber(value),
                               s.along_row ? "row" : "column",
                               s.along_row ? "LookupCol" : "LookupRow"));
    if (std::fabs(d1) >= std::fabs(d2)) {
      lo = hi;
      v_lo = v_hi;
    } else {
      hi = lo;
      v_hi = v_lo;
    }
  }
  Real p = lo;
  if (std::fabs(v_hi - v_lo) > kEqualCells)
    p = lo + (value - v_lo) * (hi - lo) / (v_hi - v_lo);
  return std::fmax(1.0L, std::fmin(static_cast<Real>(s.count), p));
}

// LOOKUP$ROW: the first row whose string equals the searched one.
static Real StringRow(const SearchRec& s, Real string_no) {
  const auto n = RoundToInt(string_no, 0, G().StringTable.size());
  for (std::int32_t k = 1; k <= s.count; ++k) {
    const Real cell = s.Cell(k, LookupMode::String);
    if (IsError(kErrLookupCellEmpty)) {
      ClearError();
      continue;
    }
    if (HasError()) return kFailedResult;
    if (n && cell == static_cast<Real>(*n)) return k;
  }
  const std::string text =
      n && *n >= 2 ? StringTableText(static_cast<std::int32_t>(*n)) : "";
  SetError(kErrLookupStringRow, text, std::to_string(s.fixed),
           LookupTableName(s.t));
  return -1.0L;
}

// LOOKUPCOL (a: table, row, value) and LOOKUPROW (a: table, column, flag,
// value) and their "1" and string forms.
static Real Search(const EvalFrame& f, const Real* a, std::int32_t token,
                   std::int32_t mode) {
  const bool along_row = token == kTokLookupCol;
  LookupTableRef t;
  if (!ResolveLookupTable(f, a[0], t)) return kFailedResult;
  Real index = a[1];
  if (!along_row && a[2] != 0.0L) {
    index = LookupColumnNumber(index, t);
    if (HasError()) return kFailedResult;
  }
  const Real value = along_row ? a[2] : a[3];
  const std::int32_t fixed = NearestInteger(index).value_or(0);
  const std::int32_t fixed_count = along_row ? t.rows : t.cols;
  if (fixed < 1 || fixed > fixed_count) {
    SetError(kErrLookupIndexRange);
    return kFailedResult;
  }
  const SearchRec s{f, t, along_row, fixed, along_row ? t.cols : t.rows};
  if (s.count < 1) {
    SetError(kErrLookupIndexRange);
    return kFailedResult;
  }
  if (!along_row && mode == kSearchString) return StringRow(s, value);
  return SearchPosition(s, value, mode == kSearchFromSecond);
}

}  // namespace kyv

void kyv::RunLookupFamily(EvalFrame& f, std::int32_t token) {
  const std::int32_t args = token == kTokLookupCol ? 3 : 4;
  if (f.sp <= args) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t base = f.sp - args;
  const auto mode = NearestInteger(f.stack[base]).value_or(0);
  const Real* a = &f.stack[base + 1];
  Real result = kFailedResult;
  if (token != kTokLookup) {
    result = Search(f, a, token, mode);
  } else if (mode >= 1 && mode <= 3) {
    result = Lookup(f, a, mode);
  } else {
    SetError(kErrSyntax);
  }
  f.sp = base;
  f.stack[base] = result;
}
