// VarInfoRename.h - renaming a variable or a whole array from the Variable
// Information dialog: the legal-name check, where the old name stands in
// the Equations text of a block, and the other places that name it (the
// Diagram's statements and drop-down entries, its text items, the
// Parametric table's column titles).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

struct BlockRec;
struct DiagramFormRec;

// "%%1 is not a legal variable name." and "Variable %%1 cannot be changed
// to %%2 because variable %%2 is already defined."
inline constexpr int kMsgIllegalVarName = 472;
inline constexpr int kMsgVarAlreadyDefined = 473;

// Whether `name` may name a variable: a letter first; before any "[" no
// delimiter of the equations; after a "[" only digits, the list separator
// `list_separator` and "]", and then it ends with "]".
bool IsLegalVarName(std::string_view name, char list_separator);

// The texts one rename looks for and writes: a variable's old and new
// names, or for a whole array the names up to and including "[" (T[ and
// Y[), whose end is no boundary.
struct RenameTexts {
  std::string Old;
  std::string New;
  bool Array = false;
};

// Positions, ascending, in `text` from `from` up to `end` where Old stands
// as a name of the equations (any letter case, no letter, digit, "_" or
// "\" before it; for a variable none after it, nor "[" or "$"), outside
// comments and outside the argument list of a CONVERT( of its line.
std::vector<std::int32_t> RenamePositions(std::string_view text,
                                          std::int32_t from, std::int32_t end,
                                          const RenameTexts& r);

// `line` with every occurrence of Old that stands as a name replaced by New.
std::string RenameInStatement(std::string_view line, const RenameTexts& r);

// The Diagram follows a rename in the main program: the equations after
// "//" of drop-down entries, the statements of check boxes and radio
// buttons, and the variable names of text items. The drop-downs keep
// their selected entries.
void RenameInDiagram(DiagramFormRec& form, const RenameTexts& r);

// Every block's StartPos and EndPos after `removed` characters at each of
// `positions` (ascending) were replaced by `inserted` characters.
void ShiftBlockRanges(const std::vector<std::int32_t>& positions,
                      std::int32_t removed, std::int32_t inserted);

// The name part of each Parametric table column's title becomes the name
// of its main-program variable; units after it stay.
void RefreshParametricTitles();

}  // namespace kyv
