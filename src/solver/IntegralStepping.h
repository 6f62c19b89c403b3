// IntegralStepping.h - the solve of a block with INTEGRAL terms: each
// integration variable is stepped from its lower to its upper limit, the
// blocks that depend on it are solved at every step, the terms advance by
// one trapezoid and the Integral table records the point.
#pragma once

#include "solver/SolveContext.h"

namespace kyv {

// Solves the current block's partition blocks with integration (its slots
// set by the compile). Errors 316 and 369 of the slots, 58 on a stop
// request, and those of the blocks.
void SolveWithIntegrals(SolveContext& ctx);

}  // namespace kyv
