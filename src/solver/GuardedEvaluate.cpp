// GuardedEvaluate.cpp - evaluation with floating-point faults turned into
// error numbers.
#include "solver/GuardedEvaluate.h"

#include <cassert>

#include "core/model/ErrorState.h"
#include "platform/FpGuard.h"
#include "solver/BuiltinErrors.h"

namespace kyv {

Real GuardedEvaluate(const EquationEvaluator& evaluate, EquationRec& eqn) {
  assert(evaluate && "the solver needs an equation evaluator");
  // Must be set up before the call and outlive it, since Faulted is asked about what the evaluator
  // raised.
  FpGuard guard;
  const Real r = evaluate(eqn);
  if (!guard.Faulted()) return r;
  if (!HasError()) SetFaultError(FaultOf(guard));
  return kFaultedEvaluation;
}

Real GuardedEvaluate(SolveContext& ctx, EquationRec& eqn) {
  // Counted before the call, so an evaluation that faults is counted too.
  ++ctx.counters.evaluations;
  return GuardedEvaluate(ctx.evaluate, eqn);
}

}  // namespace kyv
