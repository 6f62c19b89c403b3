// RoutineHeads.h - the heads and ENDs of user FUNCTION and PROCEDURE
// bodies: their records in the routine table, the parameter chain, the
// routine's own call record, and the GOTO targets resolved at END.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/Tokens.h"

namespace kyv {

// Labels from this one up are the compiler's own.
inline constexpr std::int32_t kFirstGeneratedLabel = 30000;
// A routine's record count in the routine table.
inline constexpr std::int32_t kRoutineTableSize = 750;

// A PROCEDURE head: read as a FUNCTION head with its outputs behind the
// inputs, then the outputs counted. Errors 3 (a separator before ":"),
// 31, 36, 83, 84, 339 and those of FunctionStatement.
void ProcedureStatement(std::string& text, bool& handled);

// A FUNCTION head (errors 18, 31, 32, 34, 36, 40, 187, 387, 487, 819) or
// the END of a routine body (errors 35, 39, 41, 90, 92, 218, 341).
void FunctionStatement(std::string& text, bool& handled);

// The routine statements of the main pass: PROCEDURE, then FUNCTION and
// END.
void RoutineStatement(std::string& text, bool& handled);

// Error 387 (%%1 the name, %%2 its kind) when `name` is taken by a
// built-in or property function, or, with `check_routines`, by a routine;
// 755 for a block name met twice.
void CheckRoutineNameFree(std::string_view name, bool check_routines);

}  // namespace kyv
