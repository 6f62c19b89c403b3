// CallStatements.h - CALL of a user PROCEDURE: one output equation per
// output, output = procedure(inputs, k), where k selects the output.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

// Translates "CALL name(inputs : outputs)". Errors 15 (no such
// procedure; help context 148), 83, 84, 171 and those of the output
// equations.
void TranslateCall(std::string& text, std::int32_t stmt_start,
                   std::int32_t stmt_end, std::int32_t line_no);

}  // namespace kyv
