// BuiltinErrors.h - what the evaluator's built-ins share for raising their
// errors: the arithmetic faults the evaluator maps to errors 317 to 319,
// and values written into message arguments.
#pragma once

#include <string>

#include "platform/Real.h"

namespace kyv {

class FpGuard;

// An arithmetic fault the evaluator reports by number.
enum class FpFault {
  None,
  InvalidOperation,  // error 317
  DivideByZero,      // error 318
  Overflow,          // error 319
};

// The fault `guard` has seen since it was made or cleared: an invalid
// operation first, then a division by zero, then an overflow.
FpFault FaultOf(const FpGuard& guard);

// Sets the error number of `fault` (nothing for None).
void SetFaultError(FpFault fault);

// "a, b" with both values in the message number format (Auto style with
// the program's significant digits).
std::string MessageValuePair(Real a, Real b);

}  // namespace kyv
