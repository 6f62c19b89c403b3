// GuardedEvaluate.cpp - evaluation with floating-point faults turned into
// error numbers.
#include "solver/GuardedEvaluate.h"

#include <cassert>

#include "core/ErrorNumbers.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "platform/FpGuard.h"

namespace kyv {

Real GuardedEvaluate(const EquationEvaluator& evaluate, EquationRec& eqn) {
  assert(evaluate && "the solver needs an equation evaluator");
  FpGuard guard;
  const Real r = evaluate(eqn);
  if (!guard.Faulted()) return r;
  int error = kErrOverflowFault;
  if (guard.Invalid()) {
    error = kErrInvalidOperation;
  } else if (guard.DividedByZero()) {
    error = kErrDivideByZeroFault;
  }
  if (G().ErrorNo <= 0) SetError(error);
  return kFaultedEvaluation;
}

Real GuardedEvaluate(SolveContext& ctx, EquationRec& eqn) {
  ++ctx.counters.evaluations;
  return GuardedEvaluate(ctx.evaluate, eqn);
}

}  // namespace kyv
