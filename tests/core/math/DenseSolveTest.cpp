// DenseSolveTest.cpp - the shared dense solves against systems built
// backwards from chosen answers, their zero-pivot rules and stop request,
// and the indexed heap sort.
#include "core/math/DenseSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

class DenseSolve : public CoreTest {};

// A 4 x 4 system whose first pivot is 0 (so rows must be exchanged) and
// whose answer is x = (2, -3, 5, 7): b = A x in whole numbers, exact.
const std::vector<std::vector<int>> kPivotA = {
    {0, 2, 1, 4}, {3, 1, -2, 1}, {1, -1, 4, 2}, {2, 5, 1, -3}};
const std::vector<int> kPivotX = {2, -3, 5, 7};

template <class T>
DenseMatrix<T> MatrixOf(const std::vector<std::vector<int>>& m) {
  DenseMatrix<T> a;
  for (const auto& row : m) a.emplace_back(row.begin(), row.end());
  return a;
}

template <class T>
std::vector<T> TimesX(const std::vector<std::vector<int>>& m,
                      const std::vector<int>& x) {
  std::vector<T> b;
  for (const auto& row : m) {
    int s = 0;
    for (std::size_t k = 0; k < x.size(); ++k) s += row[k] * x[k];
    b.push_back(static_cast<T>(s));
  }
  return b;
}

template <class T>
void ExpectSolves(T tolerance) {
  DenseMatrix<T> a = MatrixOf<T>(kPivotA);
  std::vector<std::size_t> perm;
  ASSERT_EQ(LUDecompose(a, perm, ZeroPivotRule::kReplaceAndFail),
            LUStatus::kDone);
  std::vector<T> b = TimesX<T>(kPivotA, kPivotX);
  LUBackSubstitute<T>(a, perm, b);
  for (std::size_t i = 0; i < b.size(); ++i)
    EXPECT_NEAR(static_cast<double>(b[i]), kPivotX[i], tolerance) << i;
  EXPECT_FALSE(HasError());
}

// A few roundings of each form's epsilon on values of order 10.
TEST_F(DenseSolve, BothScalarsSolveASystemThatNeedsPivoting) {
  ExpectSolves<double>(1e-13);
  ExpectSolves<Real>(1e-16L);
}

TEST_F(DenseSolve, ZeroPivotIsReplacedOrEndsByTheRule) {
  // Two equal rows: the last pivot comes out exactly 0.
  const std::vector<std::vector<int>> twin = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
  struct Case {
    const char* name;
    std::vector<std::vector<int>> m;
    ZeroPivotRule rule;
    LUStatus status;
    int error;
  };
  const std::vector<Case> cases = {
      {"twin rows replaced", twin, ZeroPivotRule::kReplace, LUStatus::kDone,
       0},
      {"twin rows fail", twin, ZeroPivotRule::kReplaceAndFail,
       LUStatus::kFailed, kErrZeroPivot},
      {"row of zeros", {{1, 2}, {0, 0}}, ZeroPivotRule::kReplace,
       LUStatus::kFailed, kErrSingularity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    DenseMatrix<double> a = MatrixOf<double>(c.m);
    std::vector<std::size_t> perm;
    EXPECT_EQ(LUDecompose(a, perm, c.rule), c.status);
    EXPECT_EQ(ErrorNumber(), c.error);
    if (c.status == LUStatus::kDone) {
      EXPECT_EQ(a[2][2], 1e-20);  // the replaced pivot
    }
  }
}

TEST_F(DenseSolve, StopRequestEndsTheDecompositionWithoutError) {
  DenseMatrix<double> a = MatrixOf<double>(kPivotA);
  std::vector<std::size_t> perm;
  std::vector<double> told;
  const LUProgress stop_at_half = [&told](double fraction) {
    told.push_back(fraction);
    return fraction >= 0.5;
  };
  EXPECT_EQ(LUDecompose(a, perm, ZeroPivotRule::kReplace, stop_at_half),
            LUStatus::kStopped);
  EXPECT_EQ(told, (std::vector<double>{0.0, 0.25, 0.5}));
  EXPECT_FALSE(HasError());
}

TEST_F(DenseSolve, GaussJordanSolvesSixUnknownsOrReportsSingular) {
  // A x = b for x = (1, -2, 3, -4, 5, -6), A with a zero top-left entry.
  const Vector6 x = {1, -2, 3, -4, 5, -6};
  Matrix6 a{};
  for (std::size_t r = 0; r < kSolve6; ++r)
    for (std::size_t c = 0; c < kSolve6; ++c)
      a[r][c] = static_cast<Real>((r + 2 * c + r * c) % 7) - (r == c ? 0 : 1);
  Vector6 b{};
  for (std::size_t r = 0; r < kSolve6; ++r)
    for (std::size_t c = 0; c < kSolve6; ++c) b[r] += a[r][c] * x[c];
  Matrix6 work = a;
  ASSERT_TRUE(GaussJordanSolve6(work, b));
  for (std::size_t i = 0; i < kSolve6; ++i) EXPECT_NEAR(b[i], x[i], 1e-15L);

  // A row of zeros stays zero through every elimination: its pivot is 0.
  Matrix6 singular = a;
  singular[4] = {};
  Vector6 rhs{};
  EXPECT_FALSE(GaussJordanSolve6(singular, rhs));
  EXPECT_EQ(ErrorNumber(), kErrSingularity);
}

// The curve fits hold their systems in rows of 13 entries; the leading
// block is replaced by its inverse. A row that is a sum of thirds of the
// others is singular although rounding leaves its pivot a few eps from 0.
TEST_F(DenseSolve, GaussJordanInvertsStridedBlockOrRefusesDependentRows) {
  constexpr std::size_t kStride = 13;
  constexpr std::size_t n = 3;
  const Real m[n][n] = {{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}};
  std::vector<Real> a(kStride * n, 7.0L);  // the tail of each row stays
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t c = 0; c < n; ++c) a[r * kStride + c] = m[r][c];
  // x = (1, 2, 3): b = M x.
  std::vector<Real> b = {4 - 4 + 3, -2 + 8 - 6, 1 - 4 + 12};
  ASSERT_TRUE(GaussJordanSolve(a, n, kStride, b));
  constexpr Real kTol = 64 * std::numeric_limits<Real>::epsilon();
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_NEAR(b[i], static_cast<Real>(i + 1), kTol);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < n; ++c) {
      Real sum = 0;
      for (std::size_t k = 0; k < n; ++k) sum += m[r][k] * a[k * kStride + c];
      EXPECT_NEAR(sum, r == c ? 1.0L : 0.0L, kTol) << r << "," << c;
    }
    EXPECT_EQ(a[r * kStride + n], 7.0L);
  }

  std::vector<Real> dependent(n * n);
  const Real third = 1.0L / 3.0L;
  for (std::size_t c = 0; c < n; ++c) {
    dependent[c] = m[0][c] + 0.1L;
    dependent[n + c] = m[1][c] * 0.7L;
    dependent[2 * n + c] = dependent[c] * third + dependent[n + c] * third;
  }
  std::vector<Real> rhs(n, 1.0L);
  EXPECT_FALSE(GaussJordanSolve(dependent, n, n, rhs));
  EXPECT_EQ(ErrorNumber(), kErrSingularity);
}

TEST(HeapSortWithIndexTest, SortsKeysAndCarriesCompanions) {
  std::vector<Real> keys{5, 1, 4, 2, 3, 0.5L};
  std::vector<std::int32_t> index{0, 1, 2, 3, 4, 5};
  HeapSortWithIndex(keys, index);
  EXPECT_EQ(keys, (std::vector<Real>{0.5L, 1, 2, 3, 4, 5}));
  EXPECT_EQ(index, (std::vector<std::int32_t>{5, 1, 3, 4, 2, 0}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
