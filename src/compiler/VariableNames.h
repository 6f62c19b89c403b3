// VariableNames.h - what the compiler knows about variable names: the name
// check, subscripts and their evaluation into the name, lookup in the
// current block or in the routine being compiled, string names, whole
// words, and the letter case of names in the Equations text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

struct BlockRec;

// Kinds of name for ApplyNameCase.
enum class NameKind {
  Function = 1,     // built-in or property function
  Variable = 2,     // variable of a block or routine
  UserRoutine = 3,  // user function, procedure or external routine
  Keyword = 4,
};

// Validates `name`: error 16 (illegal character, a byte of 128 or more
// included; help context 2), 18 (longer than 30 with its subscript), or
// an error of its subscripts.
void CheckVariableName(std::string_view name);

// Lends CheckVariableName to the layers below the compiler
// (VariableNameCheck).
void RegisterVariableNameCheck();

// Entered with `pos` on a "[" of `text`: validates the bracket group and
// replaces each index that holds a name or an operator by its value.
// Leaves `pos` on the closing "]" (or where an error stopped it) and sets
// `has_name` when an index holds a name. Returns the error number: 0, an
// error (3, 14 with help context 4, ...), 900, or kArrayAssignmentDone
// when `text` was a statement X[a..b]=[...] expanded into equations.
std::int32_t NormalizeSubscripts(std::string& text, std::size_t& pos,
                                 bool& has_name);

// The number (1-based) of variable `name` of the current block, added
// when new; marks it in use. `position` is the name's place in EqnText
// (-1 when unknown). 0 after an error.
std::int32_t FindOrAddVariable(std::string_view name, std::int32_t position);
// FindOrAddVariable in `block` instead of the block in hand.
std::int32_t FindOrAddVariable(BlockRec& block, std::string_view name,
                               std::int32_t position);

// The ParVarNo (0-based place in the chain) of local variable `name` of
// the routine being compiled, added when new. Error 253 when it names a
// PROCEDURE's own name.
std::int32_t FindOrAddLocalVariable(std::string_view name,
                                    std::int32_t position);

// Rewrites the typed occurrence of a name in EqnText near `position` to
// `reference` (or its lower or upper case, by the display preferences),
// recording the change in EditorEdits. Only whole words outside quotes and
// comments of the statement in hand are changed, never their length, and
// nothing happens for statements of included files, libraries or the
// Diagram window.
void ApplyNameCase(std::string_view typed, std::string_view reference,
                   std::int32_t position, NameKind kind);

// A string-variable name: it ends in "$", or its first "$" is followed by
// "[" or the argument separator.
bool IsStringVarName(std::string_view name);

}  // namespace kyv
