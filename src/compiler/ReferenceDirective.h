// ReferenceDirective.h - $REFERENCE fluid designation: the reference state
// (the zero of enthalpy and entropy) of one fluid of the Helmholtz-energy
// engine, kept in its substance-table entry for the property engines.
#pragma once

#include <string_view>

namespace kyv {

// Applies $REFERENCE; `upper` is the directive's upper-case text without
// its "$". Designations: DFT (0), NBP (1), ASH... (2), IIR (3). Errors 673,
// 29, 671, 672. A new or changed choice asks for a second pass, so that
// property calls above the directive see it too.
void ApplyReferenceDirective(std::string_view upper);

// Puts every substance back to its default reference state and forgets the
// choices; once per compile, so both passes see the same choices.
void ResetReferenceStates();

}  // namespace kyv
