// IntegralTranslation.h - the compiler's part of INTEGRAL calls: each call
// gets its IntegralRec on the current equation, and its text is rewritten
// so that the evaluator finds the integration variable's number, the
// record number, the limits and the step at fixed places.
#pragma once

#include <cstdint>

#include "compiler/BuiltinCalls.h"

namespace kyv {

// Most INTEGRAL calls one equation can hold: the record numbers
// 88881..88889.
inline constexpr std::int32_t kMaxIntegralCallsPerEquation = 9;
// Step text written for a call without its own step (four arguments). The
// evaluator goes by the record's StepGiven, never by this value.
inline constexpr char kNoStepText[] = "999";

// INTEGRAL(f, x) becomes (f, n, id); INTEGRAL(f, x, a, b) becomes
// (f, n, id, a, b, 999) and INTEGRAL(f, x, a, b, s) becomes
// (f, n, id, a, b, s), with n the number of x and id the record number.
// The differential forms make x an integration variable (not solved for)
// whose guess is the lower limit when that is known now. Errors 24, 25,
// 71, 254, 255, 315, 612 and 1241 (a tenth call in one equation).
void TranslateIntegralCall(BuiltinCallRec& call);

// Rebuilds the integration-variable slots of the current block from the
// calls compiled so far; error 315 beyond 15 variables.
std::int32_t CountIntegralVars();

}  // namespace kyv
