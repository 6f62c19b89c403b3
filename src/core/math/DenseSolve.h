// DenseSolve.h - small dense linear algebra shared by INTERPOLATE2D, the
// gridding of X-Y-Z plots, the curve fits and the linear regression:
// Crout's LU decomposition with implicit row scaling and partial pivoting
// and its back substitution (Numerical Recipes, 2nd ed., section 2.3),
// Gauss-Jordan elimination with full pivoting (section 2.1) and an
// indexed heap sort (section 8.3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// A square matrix held as separately allocated rows, so that a pivot
// exchange moves two row handles instead of their values.
template <class T>
using DenseMatrix = std::vector<std::vector<T>>;

// What becomes of a pivot that comes out exactly 0: it is replaced by
// kTinyPivot, and then the decomposition either goes on or ends with
// error 301.
enum class ZeroPivotRule { kReplace, kReplaceAndFail };
inline constexpr Real kTinyPivot = 1e-20L;

// Told the fraction (0..1) of the decomposition done, at every column;
// answers true when the caller wants it to stop.
using LUProgress = std::function<bool(double fraction)>;

enum class LUStatus {
  kDone,
  kFailed,   // the error is set: 384 for a row of zeros, 301 by the rule
  kStopped,  // the progress callback asked to stop; no error set
};

// Replaces `a` by its LU factors (L below the diagonal with a unit
// diagonal, U on and above) of the rows permuted as `perm` records: row j
// was exchanged with row perm[j]. Instantiated for double and Real. The
// double form sums its inner products in four parts; the Real form
// strictly in order.
template <class T>
[[nodiscard]] LUStatus LUDecompose(DenseMatrix<T>& a,
                                   std::vector<std::size_t>& perm,
                                   ZeroPivotRule rule,
                                   const LUProgress& progress = {});

// Solves L U x = P b in place for the factors of LUDecompose; leading
// zeros of b are skipped.
template <class T>
void LUBackSubstitute(const DenseMatrix<T>& a,
                      const std::vector<std::size_t>& perm, std::span<T> b);

// Solves a x = b by Gauss-Jordan elimination with full pivoting for the
// n x n matrix held row-major in `a` with `stride` entries per row: `a` is
// replaced by its inverse, the first n entries of `b` by x. Of pivots of
// equal magnitude the later one in row order wins. False with error 384
// when the matrix is singular: a pivot of at most 16 eps times the largest
// original entry of its row (rounding left of an exactly dependent row),
// or a solution that is not finite.
[[nodiscard]] bool GaussJordanSolve(std::span<Real> a, std::size_t n,
                                    std::size_t stride, std::span<Real> b);

inline constexpr std::size_t kSolve6 = 6;
using Matrix6 = std::array<std::array<Real, kSolve6>, kSolve6>;
using Vector6 = std::array<Real, kSolve6>;

// GaussJordanSolve on a 6 x 6 system: b receives x; a stays as it was.
[[nodiscard]] bool GaussJordanSolve6(Matrix6& a, Vector6& b);

// Sorts `keys` ascending and moves each entry of `index` with its key
// (heap sort); equal keys keep no order.
void HeapSortWithIndex(std::span<Real> keys, std::span<std::int32_t> index);

}  // namespace kyv
