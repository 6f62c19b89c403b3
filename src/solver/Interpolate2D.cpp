// Interpolate2D.cpp - two-dimensional interpolation in scattered table
// points. Radial basis functions phi(r) = r through the N nearest points
// (weights from a dense LU solve, Crout with partial pivoting and implicit
// scaling, Numerical Recipes section 2.3) reproduce every point exactly; a
// negative N fits z = c0 + c1 x + c2 x^2 + c3 y + c4 y^2 + c5 x y by least
// squares (normal equations by Gauss-Jordan with full pivoting, section
// 2.1). The nearest points are found by scaled distance with a heap sort.
#include "solver/Interpolate2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/math/DenseSolve.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/LookupCells.h"

namespace kyv {

static constexpr std::int32_t kHelpInterpolate2D = 399;
static constexpr std::int32_t kMinPoints = 8;
// Rows below this one are never dropped as incomplete trailing rows.
static constexpr std::int32_t kLowestTrailingRow = 3;
static constexpr std::size_t kSurfaceTerms = kSolve6;

// The x, y and z values of the points taking part.
struct PointSet {
  std::vector<Real> x;
  std::vector<Real> y;
  std::vector<Real> z;
  std::size_t Size() const { return x.size(); }
};

struct Interp2DRec {
  const EvalFrame& f;
  LookupTableRef t;
  std::array<std::int32_t, 3> cols{};  // x, y, z columns
  Real x = 0.0L;
  Real y = 0.0L;
  std::int32_t n = 0;
};

// The column array of `col` (1-based); null with error 169 when missing.
static const std::vector<Real>* ColumnData(const LookupTableRef& t,
                                           std::int32_t col) {
  if (t.file) {
    for (const ColumnDataRec& c : t.file->Columns)
      if (c.ColumnNo == col) {
        t.file->InUse = true;
        return &c.theData;
      }
  } else if (const TDataLink* link = FindLink(t.table, col)) {
    return &link->Data;
  }
  SetError(kErrLookupColumnRange, std::to_string(col), LookupTableName(t));
  return nullptr;
}

static Real Interpolate2DAt(const std::vector<Real>& data, std::int32_t row) {
  return static_cast<std::size_t>(row) < data.size()
             ? data[static_cast<std::size_t>(row)]
             : kNoValue;
}

static Real Distance(Real dx, Real dy) { return std::sqrt(dx * dx + dy * dy); }

// SelectNearestPoints: the complete rows, then the |N| nearest to the
// target by distance scaled with each column's span.
static bool SelectNearestPoints(const Interp2DRec& r,
                                const std::array<const std::vector<Real>*, 3>& d,
                                PointSet& p) {
  std::int32_t rows = r.t.rows;
  if (rows < kMinPoints) {
    SetError(kErrTooFewRows, std::to_string(kMinPoints), "Interpolate2D");
    G().NextHelpContext = kHelpInterpolate2D;
    return false;
  }
  auto complete = [&](std::int32_t row) {
    return Interpolate2DAt(*d[0], row) != kNoValue &&
           Interpolate2DAt(*d[1], row) != kNoValue &&
           Interpolate2DAt(*d[2], row) != kNoValue;
  };
  while (rows > kLowestTrailingRow && !complete(rows - 1)) --rows;
  Real x_min = 1e3999L, x_max = -1e3999L, y_min = 1e3999L, y_max = -1e3999L;
  for (std::int32_t row = 0; row < rows; ++row) {
    if (!complete(row)) {
      SetError(kErrMissingRowData, std::to_string(row + 1), "");
      return false;
    }
    x_min = std::min(x_min, Interpolate2DAt(*d[0], row));
    x_max = std::max(x_max, Interpolate2DAt(*d[0], row));
    y_min = std::min(y_min, Interpolate2DAt(*d[1], row));
    y_max = std::max(y_max, Interpolate2DAt(*d[1], row));
  }
  const Real sx = x_max - x_min;
  const Real sy = y_max - y_min;
  if (sx == 0.0L || sy == 0.0L) {
    SetError(kErrNoSpread, LookupColumnTitle(r.t, r.cols[sx == 0.0L ? 0 : 1]));
    return false;
  }
  std::int32_t n = std::min(std::abs(r.n), rows);
  if (n < kMinPoints) {
    n = kMinPoints;
    AddWarning(MessageWithArgs(kErrTooFewRows, std::to_string(kMinPoints),
                               "Interpolate2D"));
  }
  std::vector<Real> keys(static_cast<std::size_t>(rows));
  std::vector<std::int32_t> order(static_cast<std::size_t>(rows));
  for (std::int32_t row = 0; row < rows; ++row) {
    const Real dx = (r.x - Interpolate2DAt(*d[0], row)) / sx;
    const Real dy = (r.y - Interpolate2DAt(*d[1], row)) / sy;
    keys[static_cast<std::size_t>(row)] = dx * dx + dy * dy;
    order[static_cast<std::size_t>(row)] = row;
  }
  if (rows >= n) {
    HeapSortWithIndex(keys, order);
    order.resize(static_cast<std::size_t>(n));
  }
  for (const std::int32_t row : order) {
    p.x.push_back(Interpolate2DAt(*d[0], row));
    p.y.push_back(Interpolate2DAt(*d[1], row));
    p.z.push_back(Interpolate2DAt(*d[2], row));
  }
  return true;
}

static Real RadialBasisValue(const Interp2DRec& r, const PointSet& p) {
  const std::size_t n = p.Size();
  DenseMatrix<Real> a(n, std::vector<Real>(n, 0.0L));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < i; ++j)
      a[i][j] = a[j][i] = Distance(p.x[i] - p.x[j], p.y[i] - p.y[j]);
  std::vector<std::size_t> perm;
  // A zero pivot ends the call with error 301.
  if (LUDecompose(a, perm, ZeroPivotRule::kReplaceAndFail) != LUStatus::kDone)
    return kFailedResult;
  std::vector<Real> w = p.z;
  LUBackSubstitute<Real>(a, perm, w);
  Real sum = 0.0L;
  for (std::size_t i = 0; i < n; ++i)
    sum += w[i] * Distance(p.x[i] - r.x, p.y[i] - r.y);
  return sum;
}

static std::array<Real, kSurfaceTerms> SurfaceTerms(Real x, Real y) {
  return {1.0L, x, x * x, y, y * y, x * y};
}

static Real QuadraticSurfaceValue(const Interp2DRec& r, const PointSet& p) {
  Matrix6 a{};
  Vector6 b{};
  for (std::size_t i = 0; i < p.Size(); ++i) {
    const auto f = SurfaceTerms(p.x[i], p.y[i]);
    for (std::size_t j = 0; j < kSurfaceTerms; ++j) {
      for (std::size_t k = 0; k < kSurfaceTerms; ++k) a[j][k] += f[j] * f[k];
      b[j] += p.z[i] * f[j];
    }
  }
  if (!GaussJordanSolve6(a, b)) return kFailedResult;
  const auto f = SurfaceTerms(r.x, r.y);
  Real z = 0.0L;
  for (std::size_t j = 0; j < kSurfaceTerms; ++j) z += b[j] * f[j];
  return z;
}

// a: table, three columns, the two positions, the two values, N.
static Real Interpolate2DCall(const EvalFrame& f, const Real* a) {
  Interp2DRec r{.f = f, .t = {}, .cols = {}, .x = 0.0L, .y = 0.0L, .n = 0};
  const auto first = NearestInteger(a[4]).value_or(0);
  const auto second = NearestInteger(a[5]).value_or(0);
  if (first < 1 || first > 3 || second < 1 || second > 3 || first == second) {
    SetError(kErrSyntax);
    return kFailedResult;
  }
  const std::int32_t x_pos = std::min(first, second);
  const std::int32_t y_pos = std::max(first, second);
  const std::int32_t z_pos = 6 - x_pos - y_pos;
  r.x = first == x_pos ? a[6] : a[7];
  r.y = first == x_pos ? a[7] : a[6];
  r.n = NearestInteger(a[8]).value_or(0);
  if (!ResolveLookupTable(f, a[0], r.t)) return kFailedResult;
  std::array<const std::vector<Real>*, 3> data{};
  const std::array<std::int32_t, 3> pos{x_pos, y_pos, z_pos};
  for (std::size_t i = 0; i < 3; ++i) {
    const Real c = LookupColumnNumber(a[pos[i]], r.t);
    if (HasError()) return kFailedResult;
    r.cols[i] = NearestInteger(c).value_or(0);
    data[i] = ColumnData(r.t, r.cols[i]);
    if (data[i] == nullptr) return kFailedResult;
  }
  PointSet p;
  if (!SelectNearestPoints(r, data, p)) return kFailedResult;
  if (r.n < 0) return QuadraticSurfaceValue(r, p);
  return RadialBasisValue(r, p);
}

}  // namespace kyv

void kyv::RunInterpolate2D(EvalFrame& f) {
  constexpr std::int32_t kArgs = 9;
  if (f.sp <= kArgs) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t base = f.sp - kArgs;
  const Real result = Interpolate2DCall(f, &f.stack[base + 1]);
  f.sp = base;
  f.stack[base] = result;
}
