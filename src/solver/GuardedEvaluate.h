// GuardedEvaluate.h - the one way the solver evaluates an equation: through
// the evaluator hook under a floating-point exception guard.
#pragma once

#include "solver/SolveContext.h"

namespace kyv {

struct EquationRec;

// Result of an evaluation that raised a floating-point exception.
inline constexpr Real kFaultedEvaluation = 1.0L;

// The residual of `eqn` from `evaluate` (which also sets LHS and RelRes).
// An invalid operation is error 317, a division by zero 318, an overflow
// 319 (unless the evaluation set an error of its own), and the result is
// then 1. The caller stores Res.
Real GuardedEvaluate(const EquationEvaluator& evaluate, EquationRec& eqn);

// The same through the context's hook, counting the evaluation.
Real GuardedEvaluate(SolveContext& ctx, EquationRec& eqn);

}  // namespace kyv
