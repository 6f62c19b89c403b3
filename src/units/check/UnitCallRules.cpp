// UnitCallRules.cpp - what each function and call token does to the unit
// check's stack. Until the rules are in place, every call is passed over.
#include "units/check/UnitCheck.h"

namespace kyv {

UnitRuleOutcome ApplyCallUnitRule(UnitCheckState&, std::int32_t) {
  return UnitRuleOutcome::NoRule;
}

}  // namespace kyv
