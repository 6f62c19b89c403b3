// BuiltinArguments.h - argument translators of built-ins whose arguments
// are not plain expressions: unit names, temperature scales, unit-system
// words, variables passed by number, RANDOM's seed and array ranges inside
// routines. Each rewrites the arguments of `call` in its text into the
// numbers and codes the evaluator decodes, or sets the error.
//
// The reader calls them after its own count check, which may have left
// error 312 pending. CONVERT, CONVERTTEMP and UNITSYSTEM check the count
// themselves and replace it by their own error; RANDOM accepts two
// arguments and clears it; the others change nothing while an error is
// pending. `scan.Close` follows the rewriting, and RANDOM's `count`.
#pragma once

#include "compiler/BuiltinCalls.h"

namespace kyv {

// CONVERT(from, to) becomes (factor, from, to): each unit as its string
// number + 216006, or a string variable's name when its text is not known
// now; the factor when both are known, else 9999. Errors 303 (help 181),
// 343, and the unit errors of the conversion factor.
void TranslateConvertCall(BuiltinCallRec& call);

// CONVERTTEMP(from, to, t): the two scales as codes like CONVERT's; a
// string parameter of a routine as the code of "$-<routine>_<parameter>".
// Errors 497 and 3 (help 323).
void TranslateConvertTempCall(BuiltinCallRec& call);

// UNITSYSTEM('word') becomes the word's number 1..18 (UnitSystemCodes,
// first two letters). Errors 181 (help 128) and 182.
void TranslateUnitSystemCall(BuiltinCallRec& call);

// INTEGRALVALUE(t, name): the name becomes its variable number; the
// equation is no longer a one-unknown equation. Error 377.
void TranslateIntegralValueCall(BuiltinCallRec& call);

// UNCERTAINTYOF(name) becomes (name, number). Error 3.
void TranslateUncertaintyOfCall(BuiltinCallRec& call);

// UNCERT.PARDIF and UNCERT.PERCENT(x, y) become (x, y, number of x,
// number of y). Error 3.
void TranslateUncertParDifCall(BuiltinCallRec& call);

// UNITSOF$(name) becomes the variable number, in a routine the local's
// ParVarNo. Error 3.
void TranslateUnitsOfCall(BuiltinCallRec& call);

// RANDOM and RANDG: a missing seed becomes 99999 (none). Marks the routine
// or, in the main program, the table runs as depending on the draw, and
// the equation as not reusable. Error 3 when the call does not close.
void TranslateRandomCall(BuiltinCallRec& call);

// Inside a FUNCTION or PROCEDURE: rewrites the first argument of a list
// function that holds a range X[a..b] with a bound known only at run time
// into the string number of its element-name pattern, a and b. True when
// it rewrote one; ranges with whole-number bounds are left for the
// compile-time expansion.
bool ExpandRangeArgInRoutine(BuiltinCallRec& call);

}  // namespace kyv
