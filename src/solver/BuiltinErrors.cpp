// BuiltinErrors.cpp - fault numbers and message values of the built-ins.
#include "solver/BuiltinErrors.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "platform/FpGuard.h"

// Reduces the conditions an arithmetic guard has seen to a single fault, which a separate step
// turns into an error number. When several are raised, the first one tested here wins, so
// reordering the tests changes the error reported.
kyv::FpFault kyv::FaultOf(const FpGuard& guard) {
  if (guard.Invalid()) return FpFault::InvalidOperation;
  if (guard.DividedByZero()) return FpFault::DivideByZero;
  if (guard.Overflowed()) return FpFault::Overflow;
  return FpFault::None;
}

// None leaves the error state untouched, so FaultOf's result can be passed without checking it
// first.
void kyv::SetFaultError(FpFault fault) {
  switch (fault) {
    case FpFault::None:
      return;
    case FpFault::InvalidOperation:
      SetError(kErrInvalidOperation);
      return;
    case FpFault::DivideByZero:
      SetError(kErrDivideByZeroFault);
      return;
    case FpFault::Overflow:
      SetError(kErrOverflowFault);
      return;
  }
}

// Reads the digit count from the settings on each call, so both values share the current one.
std::string kyv::MessageValuePair(Real a, Real b) {
  const DecForm form{DecStyle::Auto, SettingsState().AutoSigDigits};
  return FormatValue(form, a) + ", " + FormatValue(form, b);
}
