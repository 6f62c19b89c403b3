// BuiltinArguments.cpp - argument translators of unit, scale, variable and seed
// arguments (placeholders).
#include "compiler/BuiltinArguments.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

void TranslateConvertCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateConvertCall");
}

void TranslateConvertTempCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateConvertTempCall");
}

void TranslateUnitSystemCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateUnitSystemCall");
}

void TranslateIntegralValueCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateIntegralValueCall");
}

void TranslateUncertaintyOfCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateUncertaintyOfCall");
}

void TranslateUncertParDifCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateUncertParDifCall");
}

void TranslateUnitsOfCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateUnitsOfCall");
}

void TranslateRandomCall(BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "TranslateRandomCall");
}

bool ExpandRangeArgInRoutine(BuiltinCallRec& /*call*/) { return false; }

}  // namespace kyv
