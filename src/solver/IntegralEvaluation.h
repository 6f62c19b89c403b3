// IntegralEvaluation.h - the evaluator's INTEGRAL term (token 251): the
// first evaluation of an integration takes the limits and the step into
// the variable's slot and sizes the Integral table; later ones check that
// the limits stay put. Private to the evaluator's files.
#pragma once

namespace kyv {

struct EvalFrame;

// Token 251. With limits the stack holds, deepest first: the result slot,
// the integrand, the variable's number, the record number, the lower and
// upper limit and the step (a placeholder when the call gives none);
// without limits (over table runs) only the first four.
void RunIntegral(EvalFrame& f);

}  // namespace kyv
