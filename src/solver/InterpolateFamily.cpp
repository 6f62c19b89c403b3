// InterpolateFamily.cpp - the bracket of a known value in a table column
// and the interpolating polynomial through up to four neighbouring rows:
// its value by Neville's algorithm, its derivative from its coefficients
// (both after Numerical Recipes, sections 3.1 and 3.5).
#include "solver/InterpolateFamily.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/LookupCells.h"

namespace kyv {

// Values closer than this to x count as equal to it.
static constexpr Real kExactMatch = 1e-20L;
// Start of the nearest-row search: larger than any distance met in practice, so the first filled
// row replaces it.
static constexpr Real kNoNearest = 1e3999L;
// Methods from this number on give a derivative. WindowOf folds 4 to 6 back onto the orders 1 to
// 3.
static constexpr std::int32_t kFirstDerivative = 4;
static constexpr std::int32_t kLinear = 1;
static constexpr std::int32_t kCubic = 3;
// Tables of fewer rows than this are interpolated linearly.
static constexpr std::int32_t kCubicRows = 5;
// Size of the fixed work arrays. The two polynomial routines need between one point and this many,
// because they index x[0] and don't check the upper end.
static constexpr std::int32_t kMaxWindow = 4;

// Zero counts as positive, so a cell equal to x lies on the same side as the larger ones.
static int InterpolateFamilySignOf(Real x) { return x >= 0.0L ? 1 : -1; }

// One call: the table, its two columns and the known value.
struct InterpolationRec {
  // Rows and columns are 1-based throughout this record; the accessors subtract one for
  // ReadLookupCell. A read can set the error state, so callers test HasError() after it.
  const EvalFrame& f;
  LookupTableRef t;
  std::int32_t result_col = 0;
  std::int32_t known_col = 0;
  Real x = 0.0L;
  std::int32_t method = 0;
  bool reciprocal = false;

  bool Differentiates() const { return method >= kFirstDerivative; }
  Real Known(std::int32_t row) const {
    return ReadLookupCell(f, t, known_col - 1, row - 1, LookupMode::Number);
  }
  Real Result(std::int32_t row) const {
    return ReadLookupCell(f, t, result_col - 1, row - 1, LookupMode::Number);
  }
  bool KnownFilled(std::int32_t row) const {
    return ReadLookupCell(f, t, known_col - 1, row - 1,
                          LookupMode::Presence) == 1.0L;
  }
  bool ResultFilled(std::int32_t row) const {
    return ReadLookupCell(f, t, result_col - 1, row - 1,
                          LookupMode::Presence) == 1.0L;
  }
};

// The bracket around x when the ends lie on the same side of it: the first
// sign change (data not monotonic), else the nearer end or the pair around
// a nearer interior row. Adds warning 172.
static void OutsideBracket(const InterpolationRec& r, std::int32_t& lo,
                           std::int32_t& hi, Real v_lo, Real v_hi) {
  const int side = InterpolateFamilySignOf(v_lo - r.x);
  Real nearest = kNoNearest;
  std::int32_t nearest_row = 0;
  std::int32_t change = 0;
  // Row lo is left out because its side is the reference. Empty cells are skipped, and the scan
  // ends at the first row on the other side of x.
  for (std::int32_t k = lo + 1; k <= hi && change == 0; ++k) {
    if (!r.KnownFilled(k)) continue;
    const Real v = r.Known(k);
    if (InterpolateFamilySignOf(v - r.x) != side) change = k;
    if (std::fabs(v - r.x) < nearest) {
      nearest = std::fabs(v - r.x);
      nearest_row = k;
    }
  }
  if (change > 0) {
    lo = change - 1;
    hi = change;
  } else {
    // The row must be strictly inside the ends, so that nearest_row + 1 is still a row of the
    // bracket.
    const bool nearer_inside = nearest < std::fabs(v_lo - r.x) &&
                               nearest < std::fabs(v_hi - r.x) &&
                               nearest_row > lo && nearest_row < hi;
    if (nearer_inside) {
      lo = nearest_row;
      hi = nearest_row + 1;
    } else if (std::fabs(v_hi - r.x) <= std::fabs(v_lo - r.x)) {
      // Both limits on one row make that row the answer. With 1, 2, 3 in the column and x = 5 the
      // last row is nearer, so lo = hi = 3; a tie also goes to the last row.
      lo = hi;
    } else {
      hi = lo;
    }
  }
  AddWarning(MessageWithArgs(kWarnOutsideData, MessageNumber(r.x),
                             LookupColumnTitle(r.t, r.known_col),
                             "Interpolate"));
}

// The bracket row of x in the known column: FindLookupPosition.
static std::int32_t FindLookupPosition(const InterpolationRec& r) {
  const std::int32_t n = r.t.rows;
  // Empty cells at the top are passed over, stopping at row n so that the read below stays within
  // the table.
  std::int32_t lo = 1;
  while (lo < n && !HasError() && !r.KnownFilled(lo)) ++lo;
  const Real v_lo = r.Known(lo);
  if (HasError()) return 0;
  if (std::fabs(v_lo - r.x) < kExactMatch) return lo;
  // Empty cells at the bottom are dropped too, but hi stays at least one row above lo whenever the
  // table has a row there.
  std::int32_t hi = n;
  while (hi - lo >= 2 && !r.KnownFilled(hi)) --hi;
  const Real v_hi = r.Known(hi);
  if (HasError()) return 0;
  if (std::fabs(v_hi - r.x) < kExactMatch) return hi;
  if (InterpolateFamilySignOf(v_lo - r.x) ==
      InterpolateFamilySignOf(v_hi - r.x)) {
    OutsideBracket(r, lo, hi, v_lo, v_hi);
  } else {
    // Bisection, which relies on the column being ordered. Comparing with the side of v_lo rather
    // than with a fixed sign serves rising and falling columns alike.
    while (hi - lo > 1) {
      const std::int32_t m = (lo + hi) / 2;
      const Real v_m = r.Known(m);
      if (HasError()) return 0;
      (InterpolateFamilySignOf(v_m - r.x) == InterpolateFamilySignOf(v_lo - r.x)
           ? lo
           : hi) = m;
    }
  }
  // v_lo and v_hi are still the values of the end rows, so the clamp is what keeps p in the
  // bracket. For 10, 20, 30, 40 and x = 25 the bisection leaves rows 2 and 3, p = 2 + 15 * 1 / 30
  // = 2.5, and row 2 is returned.
  Real p = lo;
  if (std::fabs(v_hi - v_lo) > kExactMatch)
    p = lo + (r.x - v_lo) * (hi - lo) / (v_hi - v_lo);
  p = std::clamp(p, static_cast<Real>(lo), static_cast<Real>(hi));
  return static_cast<std::int32_t>(std::trunc(p));
}

// The first row and size of the window of `method` around bracket `a`,
// kept inside the table's `n` rows.
static void WindowOf(const InterpolationRec& r, std::int32_t method,
                     std::int32_t a, std::int32_t n, std::int32_t& s,
                     std::int32_t& size) {
  const std::int32_t order = (method - 1) % 3 + 1;
  // A bracket at the last row has no row after it, so the pair starts one row earlier.
  const std::int32_t linear_start = a == n ? a - 1 : a;
  size = order + 1;
  s = order == kLinear ? linear_start : (a < 2 ? 1 : a - 1);
  // Near the end of the table the last three rows are taken: with n = 10 and a = 10 the window
  // starts at 8, not 9.
  if (order == 2 && n - a < 2 && n > 3) s = n - 2;
  if (order == kCubic) {
    // The cubic window likewise ends at the last row: n = 10 and a = 9 give rows 7 to 10.
    if (n - a < 3 && n > 4) s = n - 3;
    // An empty result in the first row of the window reduces the cubic to the straight line
    // through the bracket, which doesn't need that row.
    if (s >= 2 && !r.ResultFilled(s)) {
      s = linear_start;
      size = 2;
    }
  }
  // Short tables shrink the window, and the start is then moved so that all its rows exist. One
  // row gives size 1 and s = 1, although linear_start was 0.
  size = std::min(size, std::max<std::int32_t>(n, 1));
  s = std::clamp<std::int32_t>(s, 1, std::max<std::int32_t>(1, n - size + 1));
}

// Message 163 on the missing y at row `row`.
static void MissingDataArgs(const InterpolationRec& r, std::int32_t row) {
  SetError(kErrInterpolateMissing, LookupColumnTitle(r.t, r.result_col),
           LookupColumnTitle(r.t, r.known_col), MessageNumber(r.Known(row)),
           LookupTableCaption(r.t));
}

// Differentiates the polynomial through the window at r.x. Through (1, 1), (2, 4), (3, 9) the
// coefficients are 0, 0, 1, so x = 3 gives 2 * 1 * 3 = 6, or 1/6 when the reciprocal is asked for.
static Real Derivative(const InterpolationRec& r, std::span<const Real> xs,
                       std::span<const Real> ys) {
  std::array<Real, kMaxWindow> c{};
  const std::span<Real> coef(c.data(), xs.size());
  if (!InterpolatingPolynomialCoefficients(xs, ys, coef)) {
    SetError(kErrDivisionByZero);
    return kFailedResult;
  }
  // d/dt sum c_k t^k, the powers by repeated multiplication.
  Real sum = 0.0L;
  Real power = 1.0L;
  for (std::size_t k = 1; k < xs.size(); ++k) {
    sum += static_cast<Real>(k) * c[k] * power;
    power *= r.x;
  }
  if (!r.reciprocal) return sum;
  // A flat polynomial has no reciprocal slope.
  if (sum == 0.0L) {
    SetError(kErrDivisionByZero);
    return kFailedResult;
  }
  return 1.0L / sum;
}

// InterpolateLookupColumn.
static Real InterpolateColumn(const InterpolationRec& r, std::int32_t a) {
  const std::int32_t n = r.t.rows;
  std::int32_t method = r.method;
  // Subtracting 2 turns 3 into 1 and 6 into 4: the linear method of the same kind.
  if ((method == 3 || method == 6) && n < kCubicRows) {
    method -= 2;
    AddWarning(MessageWithArgs(kWarnCubicFewRows, r.Differentiates()
                                                      ? "Differentiate"
                                                      : "Interpolate"));
  }
  std::int32_t s = 0;
  std::int32_t size = 0;
  WindowOf(r, method, a, n, s, size);
  std::array<Real, kMaxWindow> xs{};
  std::array<Real, kMaxWindow> ys{};
  for (std::int32_t i = 0; i < size; ++i) {
    xs[i] = r.Known(s + i);
    if (HasError()) return kFailedResult;
    if (r.ResultFilled(s + i)) {
      ys[i] = r.Result(s + i);
      continue;
    }
    // The error is set first so that its text can be reused. If the bracket row has a result, the
    // error becomes a warning and that cell is returned; otherwise the error stands.
    MissingDataArgs(r, s + i);
    if (!r.ResultFilled(a)) return kFailedResult;
    const std::string text = GetMessageText(kErrInterpolateMissing);
    ClearError();
    AddWarning(text);
    return r.Result(a);
  }
  const std::span<const Real> x(xs.data(), size);
  const std::span<const Real> y(ys.data(), size);
  if (r.Differentiates()) return Derivative(r, x, y);
  Real value = 0.0L;
  Real coincident = 0.0L;
  if (NevilleInterpolate(x, y, r.x, value, coincident)) return value;
  SetError(kErrEqualAbscissae, LookupColumnTitle(r.t, r.known_col),
           LookupTableName(r.t), MessageNumber(coincident));
  return kFailedResult;
}

static bool ColumnArgument(const InterpolationRec& r, Real arg,
                           std::int32_t& col) {
  const Real c = LookupColumnNumber(arg, r.t);
  if (HasError()) return false;
  // A number that can't be rounded becomes column 0 and so fails the range test below.
  col = NearestInteger(c).value_or(0);
  if (col >= 1 && col <= r.t.cols) return true;
  SetError(kErrLookupIndexRange);
  return false;
}

// a: table, result column, known column, direction, x.
static Real InterpolateFamilyInterpolate(const EvalFrame& f, const Real* a,
                                         std::int32_t method) {
  InterpolationRec r{.f = f,
                     .t = {},
                     .result_col = 0,
                     .known_col = 0,
                     .x = a[4],
                     .method = method,
                     .reciprocal = a[3] < 0.0L};
  // The table has to be resolved first: the column lookups search it and check against its column
  // count.
  if (!ResolveLookupTable(f, a[0], r.t)) return kFailedResult;
  if (!ColumnArgument(r, a[1], r.result_col)) return kFailedResult;
  if (!ColumnArgument(r, a[2], r.known_col)) return kFailedResult;
  if (r.t.rows < 1) {
    SetError(kErrLookupIndexRange);
    return kFailedResult;
  }
  const std::int32_t row = FindLookupPosition(r);
  if (HasError()) return kFailedResult;
  return InterpolateColumn(r, row);
}

}  // namespace kyv

bool kyv::NevilleInterpolate(std::span<const Real> x, std::span<const Real> y,
                             Real at, Real& value, Real& coincident) {
  const std::size_t n = x.size();
  std::array<Real, kMaxWindow> c{};
  std::array<Real, kMaxWindow> d{};
  std::size_t ns = 0;
  Real nearest = std::fabs(at - x[0]);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::fabs(at - x[i]) < nearest) {
      nearest = std::fabs(at - x[i]);
      ns = i;
    }
    c[i] = y[i];
    d[i] = y[i];
  }
  value = y[ns];
  // ns counts the points left of the path: each step takes the correction
  // from the side that keeps the path central.
  for (std::size_t m = 1; m < n; ++m) {
    for (std::size_t i = 0; i < n - m; ++i) {
      const Real ho = x[i] - at;
      const Real hp = x[i + m] - at;
      // The target cancels out of ho - hp, leaving x[i] - x[i + m], so a zero means two equal
      // abscissae.
      const Real den = ho - hp;
      if (den == 0.0L) {
        coincident = x[i];
        return false;
      }
      const Real w = (c[i + 1] - d[i]) / den;
      d[i] = hp * w;
      c[i] = ho * w;
    }
    // For (10, 1), (20, 3) at 14 the start is 1 with ns = 0; w = 2 / -10 = -0.2 and c[0] = -4 *
    // -0.2 = 0.8, giving 1.8. In the other branch n - m >= 1 ensures ns >= 1, so d[ns - 1] exists.
    if (2 * ns < n - m) {
      value += c[ns];
    } else {
      value += d[ns - 1];
      --ns;
    }
  }
  return true;
}

bool kyv::InterpolatingPolynomialCoefficients(std::span<const Real> x,
                                              std::span<const Real> y,
                                              std::span<Real> c) {
  const std::size_t n = x.size();
  std::array<Real, kMaxWindow> s{};
  std::fill(c.begin(), c.end(), 0.0L);
  // The master polynomial prod (t - x_i), coefficients s[0..n-1] below the
  // leading 1.
  s[n - 1] = -x[0];
  for (std::size_t i = 1; i < n; ++i) {
    // Going upwards, s[j + 1] still holds its value from before this factor. For x = 1, 2 the
    // result is s = {2, -3}, that is t^2 - 3t + 2.
    for (std::size_t j = n - 1 - i; j < n - 1; ++j) s[j] -= x[i] * s[j + 1];
    s[n - 1] -= x[i];
  }
  for (std::size_t j = 0; j < n; ++j) {
    // phi = s'(x_j) by synthetic evaluation.
    Real phi = static_cast<Real>(n);
    for (std::size_t k = n - 1; k >= 1; --k)
      phi = static_cast<Real>(k) * s[k] + x[j] * phi;
    // phi is the product of x_j - x_i over the other points, so it vanishes when two of them
    // coincide.
    if (phi == 0.0L) return false;
    const Real ff = y[j] / phi;
    Real b = 1.0L;
    // Divides the master polynomial by (t - x_j), highest power first; b is the quotient's
    // coefficient, added to c with the weight y_j / phi.
    for (std::size_t k = n; k-- > 0;) {
      c[k] += b * ff;
      b = s[k] + x[j] * b;
    }
  }
  return true;
}

void kyv::RunInterpolateFamily(EvalFrame& f) {
  constexpr std::int32_t kArgs = 5;
  // Five arguments and the method slot below them must be present; otherwise the stack is left as
  // it was.
  if (f.sp <= kArgs) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t base = f.sp - kArgs;
  const auto method = NearestInteger(f.stack[base]).value_or(0);
  Real result = kFailedResult;
  if (method >= 1 && method <= 6)
    result = InterpolateFamilyInterpolate(f, &f.stack[base + 1], method);
  else
    SetError(kErrSyntax);
  // Reached on success and failure alike, so the caller always finds one value in place of the
  // six. With sp = 6 the method was in slot 1 and x in slot 6; the result goes to slot 1.
  f.sp = base;
  f.stack[base] = result;
}
