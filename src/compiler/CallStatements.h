// CallStatements.h - CALL of a user PROCEDURE, SUBPROGRAM or MODULE: one
// output equation per output, output = routine(inputs, k), where k selects
// the output; a MODULE's equations are copied into the main program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// Translates "CALL name(inputs : outputs)". Errors 15 (no such
// procedure, subprogram or module; help context 148), 83, 84, 171, those
// of TranslateBlockCall and those of the output equations.
void TranslateCall(std::string& text, std::int32_t stmt_start,
                   std::int32_t stmt_end, std::int32_t line_no);

// The first ":" of a call text outside quotes and brackets, npos when
// none.
std::size_t FindCallColon(const std::string& text);

// The arguments of `list` (ranges expanded): the element names, and in
// `written` the number of arguments as written; `elements`, when given,
// receives the number of elements of each written argument, and `entries`
// the call-record entry of each element (0 an argument, the string number
// of a range for its first element, -1 the other elements).
std::vector<std::string> CallArguments(
    std::string list, std::int32_t& written,
    std::vector<std::int32_t>* elements = nullptr,
    std::vector<std::int32_t>* entries = nullptr);

// A call record that only the formatted equations read: the routine's or
// block's name, its input and output counts and one entry per element of
// the inputs and then the outputs. Appended to the current equation, after
// every record its code reads.
void AppendDisplayCallRecord(const std::string& name, std::int32_t func_no,
                             const std::vector<std::int32_t>& in_entries,
                             const std::vector<std::int32_t>& out_entries);

}  // namespace kyv
