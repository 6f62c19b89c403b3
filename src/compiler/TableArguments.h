// TableArguments.h - argument translators of the functions that read
// tables and lookup files: table names become table codes, column names
// column numbers, and names known only at run time the codes of the string
// variables that will hold them.
#pragma once

#include "compiler/BuiltinCalls.h"

namespace kyv {

void TranslateTableValueCall(BuiltinCallRec& call);
void TranslateTableStatCall(BuiltinCallRec& call);
void TranslateLookupCall(BuiltinCallRec& call);
void TranslateInterpolateCall(BuiltinCallRec& call);
void TranslateInterpolate2DCall(BuiltinCallRec& call);

}  // namespace kyv
