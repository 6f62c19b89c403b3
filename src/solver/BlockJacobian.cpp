// BlockJacobian.cpp - forward-difference Jacobian of a block:
//   J(e, v) = (R_e(x + h e_v) - R_e(x)) / h.
#include "solver/BlockJacobian.h"

#include <cmath>

#include "core/errors/StopPoll.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/GuardedEvaluate.h"
#include "solver/SparseMatrix.h"
#include "solver/VariableLimits.h"

namespace kyv {

namespace {

// Raises the program-wide Jacobian depth for its lifetime; while it is
// raised no warnings are added and watched values are not recorded.
class JacobianDepthGuard {
 public:
  JacobianDepthGuard() { ++G().JacobianDepth; }
  ~JacobianDepthGuard() { --G().JacobianDepth; }
  JacobianDepthGuard(const JacobianDepthGuard&) = delete;
  JacobianDepthGuard& operator=(const JacobianDepthGuard&) = delete;
};

}  // namespace

// Tries steps 10, 100, ... times the last one while the derivative stays
// 0; the step is the planned one, as clipping may shorten the move.
static Real EnlargeStep(SolveContext& ctx, BlockRec& block, std::int32_t var_no,
                        EquationRec& eqn, Real x0, Real r0) {
  Globals& g = G();
  VariableRec& var = *block.Variable[var_no - 1];
  Real derivative = 0.0L;
  for (int n = 0; n < kMaxJacobianStepGrowths; ++n) {
    const Real h = (var.Value - x0) * kJacobianStepGrowth;
    Real x = x0 + h;
    bool clipped = false;
    ClipValueToBounds(block, var_no, x, clipped);
    var.Value = x;
    const JacobianDepthGuard no_warnings;
    const Real r = GuardedEvaluate(ctx, eqn);
    if (HasError(g)) break;
    if (h == 0.0L) return kImmovableDerivative;
    derivative = (r - r0) / h;
    if (derivative != 0.0L) break;
  }
  return derivative;
}

Real JacobianEntry(SolveContext& ctx, BlockRec& block, std::int32_t var_no,
                   EquationRec& eqn) {
  Globals& g = G();
  VariableRec& var = *block.Variable[var_no - 1];
  if (var.isStringVar) return kImmovableDerivative;
  const Real x0 = var.Value;
  const Real r0 = eqn.Res;
  Real x = std::fabs(x0) > ctx.zero_threshold
               ? x0 * (1.0L + kJacobianRelativeStep)
               : x0 + kJacobianAbsoluteStep;
  const Real planned = x - x0;
  bool clipped = false;
  ClipValueToBounds(block, var_no, x, clipped);
  Real h = x - x0;
  if (h == 0.0L) {
    x = x0 - planned;
    ClipValueToBounds(block, var_no, x, clipped);
    h = x - x0;
    if (h == 0.0L) {
      var.Value = x0;
      return kImmovableDerivative;
    }
  }
  var.Value = x;
  const Real r = GuardedEvaluate(ctx, eqn);
  if (HasError(g)) {
    var.Value = x0;
    return kFailedDerivative;
  }
  Real derivative = (r - r0) / h;
  if (derivative == 0.0L && std::fabs(r0) > ctx.zero_threshold &&
      eqn.FirstIntegral == nullptr)
    derivative = EnlargeStep(ctx, block, var_no, eqn, x0, r0);
  var.Value = x0;
  return derivative;
}

void BuildJacobian(SolveContext& ctx, BlockRec& block) {
  Globals& g = G();
  const JacobianDepthGuard depth;
  ++ctx.counters.jacobians;
  const SparseNodeArena& arena = NodeArenaOf(block);
  const std::uint64_t generation = arena.Generation();
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    for (auto* node = block.RowHead[i]; node; node = node->RowNext) {
      if (HasError(g)) return;
      const bool fill_in = node->VarNo < 1 || node->VarNo > block.NVars ||
                           node->EqnHndl == nullptr;
      node->Value =
          fill_in ? 0.0L
                  : JacobianEntry(ctx, block, node->VarNo, *node->EqnHndl);
      g.services->ProcessPendingEvents();
      CheckUserAbort();  // a dense block can take seconds per Jacobian
      if (arena.Generation() != generation || !block.RowHead[i]) {
        ReportBlockStructureError(block, ctx.block_no);
        return;
      }
    }
  }
}

}  // namespace kyv
