// IntegralTableSetup.h - the $INTEGRALTABLE set-up at the end of a
// compile that calculates: the integration variable, the output increment
// and the recorded variables go into the variable's integral slot, and the
// block gets its tab in the Integral table.
#pragma once

#include <cstdint>

namespace kyv {

// Rows of a newly made Integral table tab; the calculation sizes it.
inline constexpr std::int32_t kIntegralTableSetupRows = 21;
// Most variables one Integral table records.
inline constexpr std::int32_t kMaxIntegralTableVars = 1000;

// Works on the current block's IntegralTableS (main program or
// subprogram). Problems are shown at once; error 607 for a missing
// variable name, the quiet 58 when the user stops at a message.
void SetupIntegralTable();

// Lets the calls of subprograms set up their Integral tables.
void RegisterIntegralTableHook();

}  // namespace kyv
