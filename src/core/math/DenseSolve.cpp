// DenseSolve.cpp - Crout LU, its back substitution, the Gauss-Jordan solve
// and the indexed heap sort.
#include "core/math/DenseSolve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// sum - x[0..m) . y[0..m), subtracted term by term in order.
static Real SubtractDot(Real sum, const Real* x, const Real* y,
                        std::size_t m) {
  // Subtracting one product at a time keeps the rounding of strict left-to-right order. With m = 0
  // the sum comes back unchanged, which the first row and first column of a decomposition rely on.
  for (std::size_t k = 0; k < m; ++k) sum -= x[k] * y[k];
  return sum;
}

// The same in four partial sums, which the processor overlaps.
static double SubtractDot(double sum, const double* x, const double* y,
                          std::size_t m) {
  // Four independent totals mean no addition waits for the one before it. The grouping differs
  // from the serial form, so the last bits of the result can differ too.
  double p0 = 0.0, p1 = 0.0, p2 = 0.0, p3 = 0.0;
  std::size_t k = 0;
  for (; k + 4 <= m; k += 4) {
    p0 += x[k] * y[k];
    p1 += x[k + 1] * y[k + 1];
    p2 += x[k + 2] * y[k + 2];
    p3 += x[k + 3] * y[k + 3];
  }
  // Up to three terms are left over and go into p0: with m = 7 the loop above takes terms 0 to 3
  // and this one 4 to 6.
  for (; k < m; ++k) p0 += x[k] * y[k];
  return sum - ((p0 + p1) + (p2 + p3));
}

// 1 / the largest magnitude of each row; false with error 384 for a row
// of zeros.
template <class T>
static bool RowScales(const DenseMatrix<T>& a, std::vector<T>& scale) {
  // A row of zeros has no scale and makes the matrix singular, so it ends the scan before 1 / big
  // could divide by zero.
  for (std::size_t i = 0; i < a.size(); ++i) {
    T big = 0;
    for (const T v : a[i]) big = std::max(big, std::fabs(v));
    if (big == 0) {
      SetError(kErrSingularity);
      return false;
    }
    scale[i] = 1 / big;
  }
  return true;
}

// Works column by column: the entries above the diagonal become U, the rest are reduced and
// searched for a pivot, and division by that pivot leaves L. For rows {1, 2} and {3, 4} the scaled
// candidates are 0.5 and 0.75, so row 1 moves up; the factors are {3, 4} and {1/3, 2/3}, with perm
// = {1, 1}. A stop or a failed pivot leaves `a` partly factored.
template <class T>
LUStatus LUDecompose(DenseMatrix<T>& a, std::vector<std::size_t>& perm,
                     ZeroPivotRule rule, const LUProgress& progress) {
  const std::size_t n = a.size();
  perm.assign(n, 0);
  std::vector<T> scale(n);
  // The scales are taken before anything is changed, so a row of zeros leaves `a` as it was.
  if (!RowScales(a, scale)) return LUStatus::kFailed;
  // Column j in one piece: the sums run along a row and down this copy.
  std::vector<T> col(n);
  for (std::size_t j = 0; j < n; ++j) {
    // Asked before column j is touched, with j / n, so the fraction starts at 0 and does not reach
    // 1.
    if (progress && progress(static_cast<double>(j) / static_cast<double>(n)))
      return LUStatus::kStopped;
    for (std::size_t i = 0; i < n; ++i) col[i] = a[i][j];
    // Row i needs the finished U entries above it in this column, so each result goes into col as
    // well as into the matrix.
    for (std::size_t i = 0; i < j; ++i)
      a[i][j] = col[i] = SubtractDot(col[i], a[i].data(), col.data(), i);
    T big = 0;
    std::size_t imax = j;
    for (std::size_t i = j; i < n; ++i) {
      const T sum = SubtractDot(col[i], a[i].data(), col.data(), j);
      a[i][j] = col[i] = sum;
      // Of equal scaled candidates the later row wins.
      if (scale[i] * std::fabs(sum) >= big) {
        big = scale[i] * std::fabs(sum);
        imax = i;
      }
    }
    // Whole rows change places, including the L entries already stored in them. The scale of row j
    // follows it down to imax; scale[j] is not read again, so it need not be set.
    if (imax != j) {
      std::swap(a[imax], a[j]);
      scale[imax] = scale[j];
    }
    perm[j] = imax;
    // The replacement comes before the division below, which would otherwise divide by zero when
    // the rule lets the work go on.
    if (a[j][j] == 0) {
      a[j][j] = static_cast<T>(kTinyPivot);
      if (rule == ZeroPivotRule::kReplaceAndFail) {
        SetError(kErrZeroPivot);
        return LUStatus::kFailed;
      }
    }
    for (std::size_t i = j + 1; i < n; ++i) a[i][j] /= a[j][j];
  }
  return LUStatus::kDone;
}

// Forward substitution with L and then back substitution with U, overwriting `b`. `perm` must come
// from the same decomposition as `a`. With factors {3, 4} and {1/3, 2/3}, perm = {1, 1} and b =
// {5, 6}, the first pass gives {6, 3} and the second {-4, 4.5}.
template <class T>
void LUBackSubstitute(const DenseMatrix<T>& a,
                      const std::vector<std::size_t>& perm, std::span<T> b) {
  const std::size_t n = a.size();
  std::size_t first = n;  // first non-zero of b, leading zeros skipped
  for (std::size_t i = 0; i < n; ++i) {
    T sum = b[perm[i]];
    // The exchanges are replayed in the order they were made: the entry displaced from place i is
    // parked in slot perm[i], where a later row picks it up.
    b[perm[i]] = b[i];
    if (first < n) {
      for (std::size_t j = first; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != 0) {
      first = i;
    }
    b[i] = sum;
  }
  // Runs from the last row up, because each unknown needs those after it. L has a unit diagonal,
  // so only this pass divides.
  for (std::size_t i = n; i-- > 0;) {
    T sum = b[i];
    for (std::size_t j = i + 1; j < n; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

// The template bodies are in this source file, so other sources can link only to the element types
// instantiated here.
template LUStatus LUDecompose<double>(DenseMatrix<double>&,
                                      std::vector<std::size_t>&,
                                      ZeroPivotRule, const LUProgress&);
template LUStatus LUDecompose<Real>(DenseMatrix<Real>&,
                                    std::vector<std::size_t>&, ZeroPivotRule,
                                    const LUProgress&);
template void LUBackSubstitute<double>(const DenseMatrix<double>&,
                                       const std::vector<std::size_t>&,
                                       std::span<double>);
template void LUBackSubstitute<Real>(const DenseMatrix<Real>&,
                                     const std::vector<std::size_t>&,
                                     std::span<Real>);

// A pivot no larger than this share of its row's largest original entry
// is rounding left of an exactly dependent row: 16 eps.
static constexpr Real kSingularShare =
    16 * std::numeric_limits<Real>::epsilon();

}  // namespace kyv

// Each step brings the largest entry of the unused rows and columns onto the diagonal and clears
// its column in the other rows, while the inverse grows in the place of the matrix. On a false
// return `a` and `b` may already be partly overwritten.
bool kyv::GaussJordanSolve(std::span<Real> a, std::size_t n,
                           std::size_t stride, std::span<Real> b) {
  // The stride lets a small system sit in a wider array: with stride 13, entry (1, 2) is a[15].
  auto at = [a, stride](std::size_t r, std::size_t c) -> Real& {
    return a[r * stride + c];
  };
  std::vector<Real> scale(n, 0.0L);
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t c = 0; c < n; ++c)
      scale[r] = std::max(scale[r], std::fabs(at(r, c)));
  std::vector<bool> used(n, false);
  std::vector<std::size_t> pivot_row(n), pivot_col(n);
  for (std::size_t step = 0; step < n; ++step) {
    Real big = 0.0L;
    std::size_t irow = 0, icol = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (used[j]) continue;
      for (std::size_t k = 0; k < n; ++k)
        if (!used[k] && std::fabs(at(j, k)) >= big) {
          big = std::fabs(at(j, k));
          irow = j;
          icol = k;
        }
    }
    used[icol] = true;
    // The row exchange puts the pivot on the diagonal, so one `used` flag can stand for both row
    // and column. The right-hand side and the row's scale must move along with it.
    if (irow != icol) {
      for (std::size_t c = 0; c < n; ++c) std::swap(at(irow, c), at(icol, c));
      std::swap(b[irow], b[icol]);
      std::swap(scale[irow], scale[icol]);
    }
    pivot_row[step] = irow;
    pivot_col[step] = icol;
    const Real pivot = at(icol, icol);
    // Rows {1, 2} and {2, 4} show the test: the first pivot is 4, elimination leaves 0 in the
    // other row, and the second step stops here.
    if (pivot == 0 || std::fabs(pivot) <= kSingularShare * scale[icol]) {
      SetError(kErrSingularity);
      return false;
    }
    const Real inv = 1.0L / pivot;
    // Writing 1 before the scaling leaves 1 / pivot here, the entry the inverse needs. Clearing
    // the column entry to 0 in the loop below serves the same end.
    at(icol, icol) = 1.0L;
    for (std::size_t c = 0; c < n; ++c) at(icol, c) *= inv;
    b[icol] *= inv;
    for (std::size_t r = 0; r < n; ++r) {
      if (r == icol) continue;
      const Real f = at(r, icol);
      at(r, icol) = 0.0L;
      for (std::size_t c = 0; c < n; ++c) at(r, c) -= at(icol, c) * f;
      b[r] -= b[icol] * f;
    }
  }
  // Undo the column interchanges on the inverse; b is already in order.
  for (std::size_t step = n; step-- > 0;) {
    // The interchanges are undone last first, since later ones were made on top of earlier ones.
    if (pivot_row[step] == pivot_col[step]) continue;
    for (std::size_t r = 0; r < n; ++r)
      std::swap(at(r, pivot_row[step]), at(r, pivot_col[step]));
  }
  const bool finite = std::all_of(b.begin(), b.begin() + n,
                                  [](Real v) { return std::isfinite(v); });
  if (!finite) SetError(kErrSingularity);
  return finite;
}

// Works on a flat copy, so the inverse is discarded with it; `b` may be partly changed when the
// result is false.
bool kyv::GaussJordanSolve6(Matrix6& a, Vector6& b) {
  std::array<Real, kSolve6 * kSolve6> flat{};
  for (std::size_t r = 0; r < kSolve6; ++r)
    std::copy(a[r].begin(), a[r].end(), flat.begin() + r * kSolve6);
  return GaussJordanSolve(flat, kSolve6, kSolve6, b);
}

// `index` must have at least as many entries as `keys`. Fewer than two keys return early, also
// because n - 1 would wrap round for an empty span.
void kyv::HeapSortWithIndex(std::span<Real> keys,
                            std::span<std::int32_t> index) {
  const std::size_t n = keys.size();
  if (n < 2) return;
  // Sift the entry held in (key, companion) down from `i` within [0, end).
  auto sift = [&](std::size_t i, std::size_t end, Real key, std::int32_t c) {
    std::size_t j = 2 * i + 1;
    while (j < end) {
      // Chooses the larger child, so that the one moved up is not smaller than its sibling.
      if (j + 1 < end && keys[j] < keys[j + 1]) ++j;
      if (!(key < keys[j])) break;
      keys[i] = keys[j];
      index[i] = index[j];
      i = j;
      j = 2 * i + 1;
    }
    keys[i] = key;
    index[i] = c;
  };
  // Hiring: build the heap; retirement: move the largest to the end.
  for (std::size_t i = n / 2; i-- > 0;) sift(i, n, keys[i], index[i]);
  // Before each pass [0, end) is a heap and the places from end + 1 on are sorted. Keys 2, 3, 1
  // form the heap 3, 2, 1, then become 2, 1, 3 and finally 1, 2, 3.
  for (std::size_t end = n - 1; end > 0; --end) {
    const Real key = keys[end];
    const std::int32_t c = index[end];
    keys[end] = keys[0];
    index[end] = index[0];
    sift(0, end, key, c);
  }
}
