// CurveFitKernel.cpp - normal equations, orthogonal straight line and the
// statistics of the named curve fits.
#include "core/math/CurveFitKernel.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/math/DenseSolve.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace {

constexpr int kErrDataNotPositive = 5;
constexpr int kErrTooFewPoints = 418;
constexpr int kErrUnknownFitType = 721;
constexpr int kErrFitOutputCount = 722;
constexpr int kErrFitInputCount = 725;

// Multiplying n times makes power 0 exactly 1 even for x = 0, so the corner cell of the normal
// matrix counts the points.
Real CurveFitKernelIntPow(Real x, int n) {
  Real r = 1.0L;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

// Centred sums of one straight-line data set (two passes).
struct CentredSums {
  // Sxx, Syy and Sxy are sums of products of deviations from the means, not divided by the point
  // count.
  Real MeanX = 0.0L, MeanY = 0.0L, Sxx = 0.0L, Syy = 0.0L, Sxy = 0.0L;
};

// The means must be complete before the second loop takes deviations from them; summing deviations
// instead of raw squares keeps digits when the data lie far from zero. y needs at least as many
// values as x.
CentredSums Centre(std::span<const Real> x, std::span<const Real> y) {
  CentredSums c;
  const auto n = static_cast<Real>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    c.MeanX += x[i];
    c.MeanY += y[i];
  }
  c.MeanX /= n;
  c.MeanY /= n;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const Real dx = x[i] - c.MeanX, dy = y[i] - c.MeanY;
    c.Sxx += dx * dx;
    c.Syy += dy * dy;
    c.Sxy += dx * dy;
  }
  return c;
}

// The line of least squared perpendicular distances: of the two roots of
// b^2 + 2Bb - 1 = 0 the one whose slope has the sign of the cross-sum.
bool BivariateLine(std::span<const Real> x, std::span<const Real> y,
                   FitVector& a) {
  const CentredSums c = Centre(x, y);
  Real slope = 0.0L;
  // With no cross-sum the best line is parallel to an axis. It is horizontal, slope 0, only when x
  // spreads more than y; a vertical line has no finite slope, and equal spreads (a single point or
  // no data too) favour no direction, so both end in the singularity error.
  if (c.Sxy == 0.0L) {
    if (!(c.Sxx > c.Syy)) {
      SetError(kErrSingularity);
      return false;
    }
  } else {
    // The root exceeds the size of B, so root - B is positive and -B - root negative. Points
    // (0,0), (1,2), (2,4) give Sxx = 2, Syy = 8, Sxy = 4, hence B = -0.75, root = 1.25 and slope
    // 2.
    const Real B = (c.Sxx - c.Syy) / (2.0L * c.Sxy);
    const Real root = std::sqrt(B * B + 1.0L);
    slope = c.Sxy > 0.0L ? root - B : -B - root;
  }
  // The line passes through the point of means, which fixes the intercept once the slope is known.
  a[0] = c.MeanY - slope * c.MeanX;
  a[1] = slope;
  return true;
}

// Lets the statistics loop take logarithms for every kind of fit, including those whose y values
// may be zero or negative.
Real CurveFitKernelSafeLn(Real v) { return v > 0.0L ? std::log(v) : 0.0L; }

}  // namespace

// Solves in place: rhs comes back as the solution and mx as the inverse, which the standard errors
// need later. On failure coefs is left as it was.
bool SolveNormalEquations(std::int32_t kind, FitMatrix& mx, int n,
                          FitVector& coefs, FitVector& rhs) {
  const auto size = static_cast<std::size_t>(n);
  if (!GaussJordanSolve(mx, size, kFitMaxCoefs, rhs)) return false;
  for (int k = 0; k < n; ++k) coefs[k] = rhs[k];
  // These kinds were fitted as ln y, so the first unknown is ln a0. Only coefs is converted back;
  // rhs keeps the logarithm.
  if (kind == kFitExponential || kind == kFitPower)
    coefs[0] = std::exp(coefs[0]);
  return true;
}

// Cell (r, s) is the sum of u^(r+s) and rhs[r] the sum of u^r * v, where u and v are x and y or
// their logarithms. For a straight line through x = 1, 2, 3 the matrix is 3, 6 / 6, 14.
bool BuildNormalEquations(std::int32_t kind, int order,
                          std::span<const Real> x, std::span<const Real> y,
                          FitMatrix& mx, FitVector& rhs) {
  const bool ln_x = kind == kFitPower || kind == kFitLogarithmic;
  const bool ln_y = kind == kFitExponential || kind == kFitPower;
  // All points are checked before mx and rhs are touched, so a refusal leaves them unchanged. The
  // negated comparison refuses NaN as well as zero and negative values.
  for (std::size_t i = 0; i < x.size(); ++i) {
    if ((ln_x && !(x[i] > 0.0L)) || (ln_y && !(y[i] > 0.0L))) {
      SetError(kErrDataNotPositive);
      return false;
    }
  }
  // The order counts for polynomials only; the other kinds have two unknowns.
  const int m = kind == kFitPolynomial ? order : 1;
  for (int r = 0; r <= m; ++r) {
    rhs[r] = 0.0L;
    for (int s = 0; s <= m; ++s) At(mx, r, s) = 0.0L;
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    const Real u = ln_x ? std::log(x[i]) : x[i];
    const Real v = ln_y ? std::log(y[i]) : y[i];
    for (int r = 0; r <= m; ++r) {
      rhs[r] += CurveFitKernelIntPow(u, r) * v;
      for (int s = 0; s <= m; ++s)
        At(mx, r, s) += CurveFitKernelIntPow(u, r + s);
    }
  }
  return true;
}

Real PredictNamedFit(std::int32_t kind, int order, const FitVector& a,
                     Real x) {
  switch (kind) {
    case kFitExponential:
      return a[0] * std::exp(a[1] * x);
    case kFitPower:
      return x > 0.0L ? a[0] * std::pow(x, a[1]) : 0.0L;
    case kFitLogarithmic:
      return a[0] + a[1] * std::log(x);
    case kFitBivariate:
      return a[0] + a[1] * x;
    default: {
      Real v = 0.0L;
      // Horner's scheme from the highest coefficient down: a = 1, 2, 3 at x = 2 runs 3, 8, 17.
      for (int i = order; i >= 0; --i) v = v * x + a[i];
      return v;
    }
  }
}

// Expects the final coefficients, with a0 already out of ln space, and the inverse left by
// SolveNormalEquations. There must be at least one point, since the sums are divided by n.
FitStatistics NamedFitStatistics(std::int32_t kind, int order,
                                 const FitVector& a, std::span<const Real> x,
                                 std::span<const Real> y,
                                 const FitMatrix& inverse) {
  const bool logs = kind == kFitExponential || kind == kFitPower;
  const int p = FitCoefCount(kind, order);
  const std::size_t n = x.size();
  std::vector<Real> yhat(n);
  Real mean = 0.0L;
  for (std::size_t i = 0; i < n; ++i) {
    yhat[i] = PredictNamedFit(kind, order, a, x[i]);
    mean += logs ? CurveFitKernelSafeLn(y[i]) : y[i];
  }
  mean /= static_cast<Real>(n);
  Real sum = 0.0L, ss = 0.0L, ss_ln = 0.0L, tot = 0.0L;
  for (std::size_t i = 0; i < n; ++i) {
    // Predicted minus given, so a positive Bias means that the curve lies above the data on
    // average.
    const Real d = yhat[i] - y[i];
    sum += d;
    ss += d * d;
    const Real d_ln =
        CurveFitKernelSafeLn(yhat[i]) - CurveFitKernelSafeLn(y[i]);
    ss_ln += d_ln * d_ln;
    const Real t = (logs ? CurveFitKernelSafeLn(y[i]) : y[i]) - mean;
    tot += t * t;
  }
  FitStatistics st;
  st.Bias = sum / static_cast<Real>(n);
  // For exponential and power fits both the residuals and the total spread are taken in ln y, the
  // space in which the fit was made.
  const Real r2_ss = logs ? ss_ln : ss;
  // Equal y values: the curve passes through every point.
  st.R2 = tot > 0.0L ? 100.0L * std::max(0.0L, 1.0L - r2_ss / tot) : 100.0L;
  // The count becomes signed before p is subtracted, as an unsigned difference would wrap. Two
  // points and two coefficients leave 0 degrees of freedom: the curve can still be drawn, but its
  // scatter has no value.
  const auto dof = static_cast<Real>(static_cast<int>(n) - p);
  if (dof <= 0.0L) {
    st.RMS = st.RMSln = kNoValue;
    st.StdError.fill(kNoValue);
    return st;
  }
  st.RMS = std::sqrt(ss / dof);
  st.RMSln = logs ? std::sqrt(ss_ln / dof) : 0.0L;
  for (int k = 0; k < p; ++k) {
    const Real d = At(inverse, k, k);
    // An ln-space fit's coefficients (ln a0 and a1) scatter with ln y.
    const Real s = logs ? st.RMSln : st.RMS;
    st.StdError[k] = d < 0.0L ? kNoValue : std::sqrt(d) * s;
  }
  return st;
}

// Checks run in a fixed order: data that the kind cannot take is reported before too few points,
// and the solver sees only systems with at least as many points as unknowns.
std::optional<NamedFitResult> FitNamedCurve(std::int32_t kind, int order,
                                            std::span<const Real> x,
                                            std::span<const Real> y) {
  NamedFitResult res;
  res.NPars = FitCoefCount(kind, order);
  FitMatrix mx{};
  FitVector rhs{};
  if (kind == kFitBivariate) {
    if (!BivariateLine(x, y, res.A)) return std::nullopt;
    // The straight line's normal matrix, inverted for the standard errors.
    if (!BuildNormalEquations(kFitPolynomial, 1, x, y, mx, rhs))
      return std::nullopt;
  } else if (!BuildNormalEquations(kind, order, x, y, mx, rhs)) {
    return std::nullopt;
  }
  if (static_cast<int>(x.size()) < res.NPars) {
    SetError(kErrTooFewPoints, std::to_string(res.NPars),
             std::to_string(x.size()));
    return std::nullopt;
  }
  // For a bivariate fit the solve serves only to invert the matrix; its ordinary least-squares
  // line goes to this scratch vector so that the perpendicular line in res.A survives.
  FitVector solution{};
  if (!SolveNormalEquations(kind, mx, res.NPars,
                            kind == kFitBivariate ? solution : res.A, rhs))
    return std::nullopt;
  res.Stats = NamedFitStatistics(kind, order, res.A, x, y, mx);
  res.Inverse = mx;
  return res;
}

std::optional<NamedFitType> FitTypeByName(std::string_view name) {
  std::string u(name);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (u == "LINEAR") return NamedFitType{kFitPolynomial, 1};
  if (u == "EXPONENTIAL" || u == "EXP") return NamedFitType{kFitExponential, 1};
  if (u == "POWER") return NamedFitType{kFitPower, 1};
  if (u == "LOG" || u == "LOGARITHMIC") return NamedFitType{kFitLogarithmic, 1};
  if (u == "BIVARIATE") return NamedFitType{kFitBivariate, 1};
  if (u.size() > 4 && u.starts_with("POLY")) {
    // Only the last character sets the order, so "poly3" and "Polynomial3" both give 3. A final
    // character outside 1 to 8 makes the name unknown.
    const char last = u.back();
    if (last >= '1' && last <= '8') return NamedFitType{kFitPolynomial, last - '0'};
  }
  return std::nullopt;
}

// The first half of inputs holds the x values, the second half the y values in the same order.
// Outputs are written only after a successful fit; on failure they keep their contents and the
// error is set.
void FitCurveToPoints(std::string_view name, std::span<const double> inputs,
                      std::span<double> outputs) {
  if (inputs.size() % 2 != 0) {
    SetError(kErrFitInputCount);
    return;
  }
  const std::optional<NamedFitType> type = FitTypeByName(name);
  if (!type) {
    SetError(kErrUnknownFitType, name);
    return;
  }
  const int m = FitCoefCount(type->Kind, type->Order);
  const auto count = static_cast<int>(outputs.size());
  // The caller chooses how much it gets through the output count: the m coefficients are required,
  // the three statistics and m standard errors optional. With m = 2, 2 to 7 outputs are accepted.
  if (count < m || count > 2 * m + 3) {
    SetError(kErrFitOutputCount,
             std::to_string(m) + " to " + std::to_string(2 * m + 3),
             std::to_string(m));
    return;
  }
  const std::size_t n = inputs.size() / 2;
  std::vector<Real> x(inputs.begin(), inputs.begin() + static_cast<long>(n));
  std::vector<Real> y(inputs.begin() + static_cast<long>(n), inputs.end());
  const std::optional<NamedFitResult> fit =
      FitNamedCurve(type->Kind, type->Order, x, y);
  if (!fit) return;
  // The no-value sentinel does not fit a double: infinity stands for it.
  const auto out = [](Real v) {
    return v == kNoValue ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(v);
  };
  for (int k = 0; k < m; ++k) outputs[k] = out(fit->A[k]);
  const std::array<Real, 3> stats{fit->Stats.RMS, fit->Stats.Bias,
                                  fit->Stats.R2};
  // Both loops stop at the requested count, so a partial tail is filled in order: with m = 2 and 6
  // outputs come a0, a1, RMS, Bias, R2 and the standard error of a0.
  for (int k = 0; k < 3 && m + k < count; ++k) outputs[m + k] = out(stats[k]);
  for (int k = 0; k < m && m + 3 + k < count; ++k)
    outputs[m + 3 + k] = out(fit->Stats.StdError[k]);
}

}  // namespace kyv
