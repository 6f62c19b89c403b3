// CurveFitUser.h - least-squares fit of a model with up to ten coefficients
// by a damped Gauss-Newton (Levenberg-Marquardt) iteration whose every
// model value comes from the caller, with finite-difference derivatives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "core/math/CurveFitKernel.h"
#include "platform/Real.h"

namespace kyv {

inline constexpr int kUserFitMaxCoefs = 10;

struct UserFitModel {
  int NPars = 0;
  // The model at x with coefficients a (NPars of them); sets the error
  // number when it cannot be evaluated.
  std::function<Real(Real x, std::span<const Real> a)> Predict;
  std::array<Real, kUserFitMaxCoefs> Lower{}, Upper{};  // bounds of each a_k
};

struct UserFitOptions {
  std::int32_t MaxIterations = 100;
  Real StopTolerance = 1e-4L;
};

// How a fit ended.
enum class UserFitEnd {
  // Three small steps in a row: chi2 fell each time, by at most
  // StopTolerance * chi2.
  SmallSteps,
  // 2 NPars + 1 failed steps in a row (chi2 did not fall).
  FailedSteps,
  IterationLimit,  // more than MaxIterations iterations (message 415)
  Error,           // the error number was set (the model, a singular step)
};

struct UserFitResult {
  FitVector A{};
  std::int32_t Iterations = 0;
  UserFitEnd End = UserFitEnd::Error;
  // The decrease of chi2 a full Gauss-Newton step over the coefficients not
  // held on a bound predicts at the coefficients reached, relative to
  // chi2: beta' alpha^-1 beta / chi2; kNoValue when alpha is singular.
  Real Predicted = 0.0L;
  // Ended by small or failed steps where Predicted <= StopTolerance; steps
  // held short by a large damping gain little far from the minimum too.
  bool Converged = false;
  int ClippedIndex = -1;        // first coefficient on a bound (596), or -1
  Real ChiSquare = 0.0L;
  // RMS over N - NPars, standard errors from the inverse of J'J at the
  // solution; R2 stays -1.
  FitStatistics Stats;
  // Inverse of J'J at the solution (leading NPars x NPars); zero when
  // singular.
  FitMatrix Inverse{};
};

// Fits the model to the points from `start`. An error during the fit
// (error number set) ends it; the coefficients reached are returned.
UserFitResult FitUserModel(const UserFitModel& model, std::span<const Real> x,
                           std::span<const Real> y,
                           std::span<const Real> start,
                           const UserFitOptions& options);

}  // namespace kyv
