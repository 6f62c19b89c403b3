// BlockCalls.h - CALL of a SUBPROGRAM or MODULE. A subprogram call becomes
// one output equation per output, output = block(inputs, k), solved by the
// evaluator's token 253; a module call from the main program copies the
// module's variables and equations into the main program under names of
// the form @tag\call.name, joined to the arguments by link equations.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

// Translates the CALL `call` ("name(inputs:outputs)" without blanks) of
// the SUBPROGRAM or MODULE `name`; false when no block has that name.
// Errors 38 (a block calls itself), 183, 184 (help context 361), 313 (a
// module call in complex mode) and those of the generated equations.
bool TranslateBlockCall(const std::string& name, const std::string& call,
                        std::int32_t stmt_start, std::int32_t stmt_end,
                        std::int32_t line_no);

}  // namespace kyv
