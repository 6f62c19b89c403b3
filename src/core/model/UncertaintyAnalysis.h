// UncertaintyAnalysis.h - what a running uncertainty propagation offers
// the equations it solves: which main-program variables it calculates and
// which it takes as measured, and the partial derivatives it found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Measured variables an analysis can take; the derivative matrix keeps one
// row of this many columns per calculated variable.
inline constexpr std::int32_t kMaxMeasuredVariables = 200;

// Filled while CalculationState().UncertaintyMode is set.
struct UncertaintyAnalysisRec {
  // Main-program variable numbers; position c is CalculatedVars[c - 1].
  std::vector<std::int32_t> CalculatedVars;
  // Main-program variable numbers; position m is MeasuredVars[m - 1].
  std::vector<std::int32_t> MeasuredVars;
  // Per measured position m (index m - 1): the variable holding its
  // uncertainty, 0 when the uncertainty is the variable's own.
  std::vector<std::int32_t> UncertaintyVarNo;
  // d(calculated c) / d(measured m) at index c * kMaxMeasuredVariables + m.
  std::vector<Real> PartialDerivatives;
  // An equation has read the matrix or an uncertainty.
  bool DerivativesRead = false;
};

// Index of element (c, m) of PartialDerivatives, both 1-based.
inline std::size_t DerivativeIndex(std::int32_t c, std::int32_t m) {
  return static_cast<std::size_t>(c) * kMaxMeasuredVariables +
         static_cast<std::size_t>(m);
}

}  // namespace kyv
