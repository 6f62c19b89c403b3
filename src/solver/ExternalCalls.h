// ExternalCalls.h - the evaluator's calls of external functions (token
// 255) and procedures (token 254), and the reuse of a procedure's latest
// outputs.
#pragma once

#include <cstdint>
#include <span>

#include "core/model/ExternalRecs.h"

namespace kyv {

struct EvalFrame;

// Token 255. Stack, deepest first: the function's number, the string
// number of its text argument (0 or below: none), the numeric arguments,
// the count of arguments plus one. The result takes the number's slot.
void RunExternalFunction(EvalFrame& f);

// Token 254. Stack, top first: the output k, the procedure's number, the
// output count m, the count n of numeric inputs, the inputs (first
// deepest), the string number of the text argument. Output k takes the
// text argument's slot.
void RunExternalProcedure(EvalFrame& f);

// Whether a call of `p` with this text argument, these inputs and m
// outputs is answered from the outputs of its latest call. CURVEFIT1D
// never is.
bool ReusesLatestOutputs(const ExternalProcedureRec& p, std::int32_t string_no,
                         std::span<const double> inputs, std::int32_t m);

// Sets every procedure's latest call and CURVEFIT1D's fit of each CALL
// statement aside, so that a new calculation calls each routine afresh.
void ForgetExternalProcedureCalls();

}  // namespace kyv
