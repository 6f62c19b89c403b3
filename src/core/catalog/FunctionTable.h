// FunctionTable.h - the built-in function table: every function,
// statement-like call and special name the equation language knows without
// a user definition, its first-letter index, the unit-system codes of
// UNITSYSTEM and the outside help files of library routines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

inline constexpr int kNumBuiltinFunctions = 144;
inline constexpr std::size_t kBuiltinNameCapacity = 16;
inline constexpr std::size_t kBuiltinExampleCapacity = 65;
// One element per character 'A' to '[' (the character after 'Z').
inline constexpr int kBuiltinLetterIndexSize = 27;
inline constexpr int kNumUnitSystemCodes = 18;
inline constexpr int kNumFunctionHelpFiles = 3;

struct BuiltinFunctionRec {
  std::string_view Name;       // as the catalogue shows it
  std::string_view UpperName;  // Name in upper case; identifiers match it
  // > 0: the argument count the translator demands; 0: no general check;
  // -2: any number (SUM, PRODUCT).
  std::int32_t NArgs = 0;
  // Help topic; 0 none; -n: element n of FunctionHelpFiles().
  std::int32_t HelpContext = 0;
  std::uint8_t Token = 0;      // operation code, see core/Tokens.h
  std::int32_t SubCode = 0;    // member within the token family, 0 none
  std::string_view Example;    // example call shown by the catalogue
  Real Value = 0.0L;           // the constant compiled for PI, else 0
  std::int32_t LatexForm = 0;  // how the LaTeX writer renders the name
  std::int32_t Category = 0;   // catalogue category 1..15
  std::int32_t Category2 = 0;  // second catalogue category, 0 none
};

// The table in its fixed order, grouped by first letter; entry number n
// (1-based) is element n - 1. Constant for the whole run.
std::span<const BuiltinFunctionRec, kNumBuiltinFunctions>
BuiltinFunctionTable();

// Entry `number`, 1 to kNumBuiltinFunctions.
const BuiltinFunctionRec& BuiltinFunction(int number);

// For each character 'A' to 'Z': the number of the first entry whose
// UpperName begins with it, or of the first entry of the next letter that
// has entries (145 when none follows); the element for '[' is 0. The
// candidates of letter c are the entries from index[c] to index[c + 1] - 1.
const std::array<std::uint8_t, kBuiltinLetterIndexSize>& BuiltinLetterIndex();

// The entry that `identifier` (any letter case) names, searching only its
// first letter's group; nullptr when none. `next` is the character after
// the identifier in the statement: only a call (next is '(') or PI is
// looked up.
const BuiltinFunctionRec* FindBuiltinFunction(std::string_view identifier,
                                              char next);

// The codes that UNITSYSTEM accepts; code number n is element n - 1.
std::span<const std::string_view, kNumUnitSystemCodes> UnitSystemCodes();

// The outside help files of entries whose HelpContext is -1, -2, -3, in
// that order: ProgramFolder followed by each file's stored relative path.
std::array<std::string, kNumFunctionHelpFiles> FunctionHelpFiles();

}  // namespace kyv
