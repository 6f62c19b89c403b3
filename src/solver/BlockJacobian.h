// BlockJacobian.h - the Jacobian of a block by forward differences, written
// into the nodes of the block's sparse structure.
#pragma once

#include <cstdint>

#include "solver/SolveContext.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
class PackedValues;

// Relative trial step of a derivative, and the absolute one for a value
// within the zero threshold of 0.
inline constexpr Real kJacobianRelativeStep = 1e-5L;
inline constexpr Real kJacobianAbsoluteStep = 1e-5L;
// A flat derivative is tried again with a step this many times larger, at
// most this many times.
inline constexpr Real kJacobianStepGrowth = 10.0L;
inline constexpr int kMaxJacobianStepGrowths = 6;
// Derivative of a variable that cannot move, and of a failed evaluation.
inline constexpr Real kImmovableDerivative = 1.0L;
inline constexpr Real kFailedDerivative = -999.0L;

// dR/dx of equation `eqn` for variable `var_no` of `block` by the forward
// difference (R(x + h) - R(x)) / h, with h = 1e-5 * x (or 1e-5 near 0)
// clipped into the limits, downwards when the upper limit is in the way.
// eqn.Res must hold the residual at the current point. The variable's
// value is restored. -999 when the evaluation fails (its error stands).
// Values are written through `packed` where the caller keeps one.
Real JacobianEntry(SolveContext& ctx, BlockRec& block, std::int32_t var_no,
                   EquationRec& eqn, PackedValues* packed = nullptr);

// Fills every node of rows RowStart..RowStop of `block` with the
// derivatives for `block`'s variables (fill-in nodes get 0). Stops at the
// first error; error 322 when a nested calculation rebuilt the structure.
void BuildJacobian(SolveContext& ctx, BlockRec& block);

}  // namespace kyv
