// TableArguments.cpp - argument translators of table and lookup functions
// (placeholders).
#include "compiler/TableArguments.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

void TranslateTableValueCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateTableValueCall");
}

void TranslateTableStatCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateTableStatCall");
}

void TranslateLookupCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateLookupCall");
}

void TranslateInterpolateCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateInterpolateCall");
}

void TranslateInterpolate2DCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateInterpolate2DCall");
}

}  // namespace kyv
