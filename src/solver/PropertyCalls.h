// PropertyCalls.h - tokens 209 to 223 of the evaluator: a property call
// takes its call site's object from the equation's chain, pops its inputs
// and fluid, swaps the object when a fluid named by a string changed, and
// pushes the result of the object's operation. Private to the evaluator's
// files.
#pragma once

#include <cstdint>

namespace kyv {

struct EquationRec;
struct EvalFrame;

// Makes every object of `eqn`'s chain unused again, as each evaluation
// starts.
void ResetPropertyMarks(EquationRec& eqn);

// Runs property token `token` on the frame's stack.
void RunPropertyCall(EvalFrame& f, std::int32_t token);

}  // namespace kyv
