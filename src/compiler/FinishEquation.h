// FinishEquation.h - what the compiler concludes from the shape of an
// equation's code once it is translated: a variable or routine parameter
// set to a constant with units, a named constant or a conversion takes
// those units; and a variable set to a constant value is fixed at once
// instead of being solved.
#pragma once

#include <cstdint>

#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

// InUse of a variable fixed before solving, and of an integration variable.
inline constexpr std::int32_t kFixedInUse = -1;
inline constexpr std::int32_t kIntegrationInUse = -3;

// Applies the conclusions to CurrentEqn: units always; fixed values unless
// the translation is stand-alone or for the table set-up dialogs.
void FinishEquation();

// Units of the variable (or parameter) on the left from constant units, a
// "[units]" comment of a routine statement, a named constant, CONVERT or
// CONVERTTEMP.
void SetUnitsFromEquation();

// Fixes the variable on the left of CurrentEqn at `value` and marks the
// equation skipped. Error 310 when its value was set before.
void AssignVariableConstant(Real value);

// Gives parameter `k` (ParVarNo) of the routine being compiled `value`.
void AssignParameterConstant(std::int32_t k, Real value);

// Bounds of variable `n` that are bound to other variables take their
// values.
void CopyLinkedBounds(std::int32_t n);

// The exponents agree in every dimension but angle.
bool SameUnitDimensions(const UnitDims& a, const UnitDims& b);

// Exactly one variable operand of CurrentEqn's code is unknown (each
// occurrence counts); false at once for an integration or COMMON variable.
bool HasSingleUnknown();

}  // namespace kyv
