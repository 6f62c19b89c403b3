// WarningInfo.h - what the warnings list remembers of the equation a
// listed warning came from.
#pragma once

#include <cstdint>

namespace kyv {

struct EquationRec;

struct TWarningInfo {
  // The equation the warning is attributed to; nullptr for a "~" equation.
  // Only used while the equation store still owns it.
  const EquationRec* theEqnHndl = nullptr;
  std::int32_t SelBeg = 0;  // the equation's range in the Equations text,
  std::int32_t SelEnd = 0;  // 1-based, as the equation had it
  // The equation's IterationNo when the warning came.
  std::int32_t theIterationNo = 0;
  // Routine slot being evaluated then (1-based), 0 outside routines.
  std::int32_t theFuncOpen = 0;
};

}  // namespace kyv
