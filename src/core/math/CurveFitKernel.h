// CurveFitKernel.h - least-squares fits of the named forms (polynomial,
// exponential, power, logarithmic, orthogonal straight line) by their
// normal equations, their statistics, and CURVEFIT1D's fit by type name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

inline constexpr int kFitMaxCoefs = 13;
using FitMatrix = std::array<Real, kFitMaxCoefs * kFitMaxCoefs>;  // row-major
using FitVector = std::array<Real, kFitMaxCoefs>;

enum FitKindNo : std::int32_t {
  kFitPolynomial = 1,
  kFitExponential = 2,
  kFitPower = 3,
  kFitLogarithmic = 4,
  kFitUserEquation = 5,
  kFitBivariate = 6,
};

inline Real& At(FitMatrix& m, int r, int c) { return m[r * kFitMaxCoefs + c]; }
inline Real At(const FitMatrix& m, int r, int c) {
  return m[r * kFitMaxCoefs + c];
}

// Gauss-Jordan with full pivoting on the leading n x n block of `mx`, which
// is replaced by its inverse; `coefs` receives the solution of mx x = rhs
// (rhs is overwritten; coefs and rhs may be the same vector). Kinds 2 and 3
// take exp of the first coefficient. False with error 384 when singular.
bool SolveNormalEquations(std::int32_t kind, FitMatrix& mx, int n,
                          FitVector& coefs, FitVector& rhs);

// Fills mx and rhs for kinds 1 to 4 (order is used by kind 1 only). False
// with error 5 when the data do not suit the form's logarithms.
bool BuildNormalEquations(std::int32_t kind, int order,
                          std::span<const Real> x, std::span<const Real> y,
                          FitMatrix& mx, FitVector& rhs);

// Number of coefficients of a named form.
inline int FitCoefCount(std::int32_t kind, int order) {
  return kind == kFitPolynomial ? order + 1 : 2;
}

// The fitted curve of kinds 1 to 4 and 6 at x.
Real PredictNamedFit(std::int32_t kind, int order, const FitVector& a, Real x);

// Statistics of a least-squares fit with p coefficients, as regression
// texts define them: RMS = sqrt(SSres / (N - p)), standard error k =
// RMS sqrt(inverse_kk), R2 = 100 (1 - SSres / SStot). Exponential and power
// fits are fitted in ln y: their R2 and both standard errors (of ln a0 and
// of a1) are those of that fit, with RMSln in place of RMS, while RMS
// stays that of y. With N = p the RMS
// and standard errors are kNoValue, as is a standard error whose inverse
// diagonal is negative.
struct FitStatistics {
  Real Bias = 0.0L;
  Real RMS = 0.0L;
  Real RMSln = 0.0L;
  Real R2 = -1.0L;  // percent
  FitVector StdError{};
};

// `inverse` is the inverted normal matrix of the fit.
FitStatistics NamedFitStatistics(std::int32_t kind, int order,
                                 const FitVector& a, std::span<const Real> x,
                                 std::span<const Real> y,
                                 const FitMatrix& inverse);

// Result of a named fit: coefficients a0.. and the statistics.
struct NamedFitResult {
  int NPars = 0;
  FitVector A{};
  FitStatistics Stats;
  FitMatrix Inverse{};  // of the normal matrix, leading NPars x NPars
};

// Fits kinds 1 to 4 and 6; nullopt with the error set (5, 384, 418).
std::optional<NamedFitResult> FitNamedCurve(std::int32_t kind, int order,
                                            std::span<const Real> x,
                                            std::span<const Real> y);

// The fit type a name gives (case-blind): nullopt when not a type.
struct NamedFitType {
  std::int32_t Kind = kFitPolynomial;
  int Order = 1;
};
std::optional<NamedFitType> FitTypeByName(std::string_view name);

// CURVEFIT1D: `inputs` holds the N x values then the N y values; `outputs`
// (its size the output count) receives the coefficients, rms, bias, R2 and
// the standard errors, as far as its size reaches. Errors 725, 721, 722, 5,
// 418, 384 in that order; on an error nothing is written.
void FitCurveToPoints(std::string_view name, std::span<const double> inputs,
                      std::span<double> outputs);

}  // namespace kyv
