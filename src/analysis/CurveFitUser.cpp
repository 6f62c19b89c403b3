// CurveFitUser.cpp - the Levenberg-Marquardt fit of a user model.
#include "analysis/CurveFitUser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"

namespace kyv {

// A coefficient this close to 0 is stepped by this much either way.
static constexpr Real kSmallCoef = 1e-6L;

// Relative step of the central differences, eps^(1/3): it balances their
// truncation error against rounding. Steps of +-0.5 % moved the minimum
// itself (NIST's Thurber and MGH09 in the fifth digit) and the standard
// errors from it.
static constexpr Real kEps = std::numeric_limits<Real>::epsilon();

static Real DerivativeStep() {
  static const Real step =
      std::cbrt(std::numeric_limits<Real>::epsilon());
  return step;
}

namespace {

class Marquardt {
 public:
  Marquardt(const UserFitModel& m, std::span<const Real> x,
            std::span<const Real> y)
      : m_(m), x_(x), y_(y) {}

  // Clips a_k to its bounds; true when it was changed or lies on one.
  bool Clip(int k, Real& v) const {
    if (v <= m_.Lower[k]) {
      v = m_.Lower[k];
      return true;
    }
    if (v >= m_.Upper[k]) {
      v = m_.Upper[k];
      return true;
    }
    return false;
  }

  // alpha, beta, chi-square, the sum of the residuals and the rounding
  // error of chi-square at a.
  void Curvature(const FitVector& a, FitMatrix& alpha, FitVector& beta,
                 Real& chi2, Real& residuals, Real& rounding) const {
    const int n = m_.NPars;
    alpha.fill(0.0L);
    beta.fill(0.0L);
    chi2 = 0.0L;
    residuals = 0.0L;
    rounding = 0.0L;
    std::vector<Real> trial(a.begin(), a.begin() + n);
    // The trial values of each coefficient, the same at every point.
    std::array<Real, kUserFitMaxCoefs> lo{}, hi{};
    for (int k = 0; k < n; ++k) {
      const Real g = a[k];
      const Real h =
          std::fabs(g) <= kSmallCoef ? kSmallCoef : DerivativeStep() * g;
      lo[k] = g - h;
      hi[k] = g + h;
      Clip(k, lo[k]);
      Clip(k, hi[k]);
    }
    std::array<Real, kUserFitMaxCoefs> dy{};
    for (std::size_t i = 0; i < x_.size() && !HasError(); ++i) {
      const Real yhat = m_.Predict(x_[i], trial);
      for (int k = 0; k < n; ++k) {
        trial[k] = lo[k];
        const Real f_lo = m_.Predict(x_[i], trial);
        trial[k] = hi[k];
        const Real f_hi = m_.Predict(x_[i], trial);
        trial[k] = a[k];
        dy[k] = hi[k] == lo[k] ? 1.0L : (f_hi - f_lo) / (hi[k] - lo[k]);
      }
      const Real r = y_[i] - yhat;
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k <= j; ++k) At(alpha, j, k) += dy[j] * dy[k];
        beta[j] += r * dy[j];
      }
      chi2 += r * r;
      residuals += r;
      // d(r^2) = 2 |r| dr, with dr the rounding of y and of the model:
      // eps (|y| + |yhat|).
      rounding += 2.0L * std::fabs(r) * kEps * (std::fabs(y_[i]) +
                                                std::fabs(yhat));
    }
    for (int j = 0; j < n; ++j)
      for (int k = j + 1; k < n; ++k) At(alpha, j, k) = At(alpha, k, j);
  }

  // One step; the first call (lambda < 0) starts the iteration.
  Real Step(FitVector& a) {
    const int n = m_.NPars;
    if (lambda_ < 0.0L) {
      lambda_ = 0.001L;
      Curvature(a, alpha_, beta_, best_, residuals_, rounding_);
      if (HasError()) return best_;
    }
    FitMatrix c = alpha_;
    for (int k = 0; k < n; ++k) At(c, k, k) *= 1.0L + lambda_;
    FitVector d = beta_;
    for (int k = 0; k < n; ++k) {
      if (m_.Lower[k] != m_.Upper[k]) continue;
      // Held by equal bounds, a coefficient takes no step; its derivative
      // column (1, as it cannot move) would make the system singular.
      for (int j = 0; j < n; ++j) At(c, k, j) = At(c, j, k) = 0.0L;
      At(c, k, k) = 1.0L;
      d[k] = 0.0L;
    }
    if (!SolveNormalEquations(kFitUserEquation, c, n, d, d)) return best_;
    FitVector trial = a;
    for (int k = 0; k < n; ++k) {
      trial[k] = a[k] + d[k];
      Clip(k, trial[k]);
    }
    FitMatrix alpha2;
    FitVector beta2;
    Real chi2 = 0.0L, residuals = 0.0L, rounding = 0.0L;
    Curvature(trial, alpha2, beta2, chi2, residuals, rounding);
    if (HasError()) return best_;
    if (chi2 < best_) {
      lambda_ *= 0.1L;
      best_ = chi2;
      alpha_ = alpha2;
      beta_ = beta2;
      residuals_ = residuals;
      rounding_ = rounding;
      a = trial;
      return chi2;
    }
    lambda_ *= 10.0L;
    return best_;
  }

  const FitMatrix& Alpha() const { return alpha_; }
  const FitVector& Beta() const { return beta_; }
  // Sum of y - model at the coefficients reached.
  Real Residuals() const { return residuals_; }
  // The rounding error of chi2 at the coefficients reached: a change of
  // chi2 below it cannot be told from none.
  Real Rounding() const { return rounding_; }

 private:
  const UserFitModel& m_;
  std::span<const Real> x_, y_;
  Real lambda_ = -1.0L;
  Real best_ = 0.0L;
  Real residuals_ = 0.0L;
  Real rounding_ = 0.0L;
  FitMatrix alpha_{};
  FitVector beta_{};
};

}  // namespace

// The decrease of chi2 that a full Gauss-Newton step from the coefficients
// reached predicts, relative to chi2: the step d solves alpha d = beta over
// the coefficients not on a bound (those the fit can move), and its
// decrease is beta' d. kNoValue when alpha is singular there.
static Real PredictedDecrease(const FitMatrix& alpha, const FitVector& beta,
                              const std::vector<int>& free, Real chi2) {
  const int m = static_cast<int>(free.size());
  if (m == 0 || chi2 == 0.0L) return 0.0L;
  FitMatrix reduced{};
  FitVector rhs{}, d{};
  for (int j = 0; j < m; ++j) {
    rhs[j] = beta[free[j]];
    for (int k = 0; k < m; ++k) At(reduced, j, k) = At(alpha, free[j], free[k]);
  }
  const std::int32_t kept = ErrorNumber();
  const bool solved =
      SolveNormalEquations(kFitUserEquation, reduced, m, d, rhs);
  SetErrorNumber(kept);
  if (!solved) return kNoValue;
  Real decrease = 0.0L;
  for (int j = 0; j < m; ++j) decrease += beta[free[j]] * d[j];
  return std::isfinite(decrease) ? std::max(decrease, 0.0L) / chi2 : kNoValue;
}

UserFitResult FitUserModel(const UserFitModel& model, std::span<const Real> x,
                           std::span<const Real> y,
                           std::span<const Real> start,
                           const UserFitOptions& options) {
  UserFitResult res;
  const int n = model.NPars;
  for (int k = 0; k < n; ++k) res.A[k] = start[static_cast<std::size_t>(k)];
  Marquardt lm(model, x, y);
  Real chi2 = lm.Step(res.A);
  std::int32_t iter = 0;
  int count = 0;
  bool small_steps = false, failed_steps = false;
  while (!small_steps && !failed_steps && iter <= options.MaxIterations &&
         !HasError()) {
    ++iter;
    const Real old = chi2;
    chi2 = lm.Step(res.A);
    // A gain within the rounding of chi2 (a fit that is exact to the
    // data's last digits) is as small as any.
    const Real small_gain =
        std::max(options.StopTolerance * chi2, lm.Rounding());
    if (chi2 < old && old - chi2 <= small_gain) {
      if (count >= 2) small_steps = true;
      if (count < 0) count = 0;
      ++count;
    } else if (chi2 < old) {
      // Still improving: counting such steps as failures ended fits far
      // from the minimum as if they had converged.
      count = 0;
    } else {
      --count;
      if (count < -2 * n) failed_steps = true;
    }
    AbortIfStopped();
  }
  res.Iterations = iter;
  res.ChiSquare = chi2;
  std::vector<int> free;
  for (int k = 0; k < n; ++k) {
    Real v = res.A[k];
    if (!lm.Clip(k, v)) {
      free.push_back(k);
    } else if (res.ClippedIndex < 0) {
      res.ClippedIndex = k;
    }
  }
  res.Predicted = PredictedDecrease(lm.Alpha(), lm.Beta(), free, chi2);
  if (HasError()) {
    res.End = UserFitEnd::Error;
  } else if (iter > options.MaxIterations) {
    res.End = UserFitEnd::IterationLimit;
  } else {
    res.End = small_steps ? UserFitEnd::SmallSteps : UserFitEnd::FailedSteps;
    // Steps held short by a large damping also gain little or nothing:
    // only a point where the full step gains no more has converged. At a
    // zero or rounding-level chi2 the full step's gain is measured against
    // the rounding of chi2: Predicted * chi2 <= rounding.
    res.Converged = res.Predicted != kNoValue &&
                    (res.Predicted <= options.StopTolerance ||
                     res.Predicted * chi2 <= lm.Rounding());
  }
  // Standard errors from the undamped curvature matrix at the solution.
  FitMatrix inverse = lm.Alpha();
  FitVector scratch{};
  // A singular matrix here leaves the standard errors without value; the
  // fit's own error number stays as it was.
  const std::int32_t kept = ErrorNumber();
  const bool inverted =
      SolveNormalEquations(kFitUserEquation, inverse, n, scratch, scratch);
  SetErrorNumber(kept);
  if (inverted) res.Inverse = inverse;
  // The pass that gave the coefficients reached also summed their
  // residuals: no further evaluation of the model.
  res.Stats.Bias = -lm.Residuals() / static_cast<Real>(x.size());
  res.Stats.R2 = -1.0L;
  const int dof = static_cast<int>(x.size()) - n;
  if (dof <= 0 || !inverted) {
    res.Stats.RMS = dof <= 0 ? kNoValue : std::sqrt(chi2 / dof);
    res.Stats.StdError.fill(kNoValue);
    return res;
  }
  res.Stats.RMS = std::sqrt(chi2 / static_cast<Real>(dof));
  for (int k = 0; k < n; ++k) {
    const Real d = At(inverse, k, k);
    res.Stats.StdError[k] = d < 0.0L ? kNoValue : std::sqrt(d) * res.Stats.RMS;
  }
  return res;
}

}  // namespace kyv
