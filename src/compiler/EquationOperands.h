// EquationOperands.h - the equation record of a statement (new, or taken
// over from the previous compile), the operands the translator puts into
// it (constants with units, strings, call references), and the readers of
// number and string literals in rewritten statement text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

struct FunctionRefRec;

// Bytes of a new call reference's argument area; it grows by as many.
inline constexpr std::int32_t kFuncRefArgBytes = 200;

// Makes CurrentEqn the record of statement `text` at line `line_no`: a
// kept record of identical text when one can be taken over (the result is
// then true and the statement needs no translation), else a new one.
// Links it into the current block, the routine being compiled, or the
// stand-alone slots. Error 75 when memory runs out.
bool NewEquationRec(std::string_view text, std::int32_t line_no);

// Takes the kept record whose text equals `text` out of KeptEqnChain into
// CurrentEqn, marking its variables in use again. Only in the main
// program outside routines; never for a text that begins with "~".
bool ReuseKeptEquation(std::string_view text);

// Gives CurrentEqn the not-reusable mark "~" in front of its text.
void MarkNotReusable();

// Appends a constant with its units text (empty: none) and token -1.
void AddConstantOperand(std::string_view units, Real value);

// Appends string number `string_no` and token -5.
void AddStringOperand(std::int32_t string_no);

// Read the number (with units and, in complex mode, DEG or RAD) or the
// quoted string starting at `next`; emit its tokens and leave `next` on
// the character after it. Errors 2, 245, 376, 454.
void ReadNumberOperand(std::string& text, std::size_t& next);
void ReadStringOperand(std::string& text, std::size_t& next);

// Appends one entry to `ref`'s argument area: an entry of 0 or more opens
// a new actual argument, a negative entry adds an element to the last one.
void AddFuncRefArgument(FunctionRefRec& ref, std::int32_t entry);

// Append a record to the end of CurrentEqn's FirstFuncRefHndl chain, or
// its FirstNArgFuncRefHndl chain; the equation owns it. A null record is
// error 229.
void AppendFunctionRef(std::unique_ptr<FunctionRefRec> ref);
void AppendNArgFunctionRef(std::unique_ptr<FunctionRefRec> ref);

}  // namespace kyv
