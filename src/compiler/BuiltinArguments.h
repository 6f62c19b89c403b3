// BuiltinArguments.h - argument translators of built-ins whose arguments
// are not plain expressions: unit names, temperature scales, unit-system
// words, variables passed by number, RANDOM's seed and array ranges inside
// routines. Each rewrites the arguments of `call` in its text into the
// numbers and codes the evaluator decodes, or sets the error.
#pragma once

#include "compiler/BuiltinCalls.h"

namespace kyv {

void TranslateConvertCall(BuiltinCallRec& call);
void TranslateConvertTempCall(BuiltinCallRec& call);
void TranslateUnitSystemCall(BuiltinCallRec& call);
void TranslateIntegralValueCall(BuiltinCallRec& call);
void TranslateUncertaintyOfCall(BuiltinCallRec& call);
void TranslateUncertParDifCall(BuiltinCallRec& call);
void TranslateUnitsOfCall(BuiltinCallRec& call);
void TranslateRandomCall(BuiltinCallRec& call);

// Inside a FUNCTION or PROCEDURE: rewrites each argument of a list
// function that holds a range known only at run time into its pattern,
// first and last index. True when it rewrote one.
bool ExpandRangeArgInRoutine(BuiltinCallRec& call);

}  // namespace kyv
