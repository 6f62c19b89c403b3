// UnsupportedBuiltins.h - built-in function tokens the compiler writes but
// this version cannot evaluate yet (table and lookup functions, INTEGRAL,
// TABLEVALUE): each stops the evaluation with error
// 1222 naming the function, rather than being skipped and leaving a wrong
// stack. Private to the evaluator's files.
#pragma once

#include <cstdint>

namespace kyv {

struct EvalFrame;

// Error 1222 with the name of the entry of `token` and `sub_code` as the
// built-in function table spells it (for a token of a single entry, that
// entry whatever the sub-code).
void SetFunctionNotSupported(std::int32_t token, std::int32_t sub_code);

// Error 1222 for the call of `token` on the frame's stack, its sub-code
// read from the slot where the compiler's argument layout of the token
// puts it.
void RunUnsupportedBuiltin(EvalFrame& f, std::int32_t token);

}  // namespace kyv
