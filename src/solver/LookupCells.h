// LookupCells.h - how the table functions of equations reach a table: the
// table argument resolved to a Lookup window tab or a lookup file, and the
// cell reader they share. Private to the evaluator's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;
struct LookupFileRec;
struct MultipleTableRec;

// A table argument after resolution: a lookup file, or a table of the
// Lookup window (file null), with its counts.
struct LookupTableRef {
  std::int32_t designator = 0;
  LookupFileRec* file = nullptr;
  MultipleTableRec* table = nullptr;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
};

// What ReadLookupCell gives: a number, a string number, or presence (1
// for a value, kNotSet for an empty cell, -1 for a failed read).
enum class LookupMode : std::uint8_t { Number = 1, String = 2, Presence = 3 };

// Designators above this magnitude are string variables holding the name.
inline constexpr std::int32_t kTableVariableBase = 36001;
// Designators from this one to 0 are Lookup window tables.
inline constexpr std::int32_t kLowestTabDesignator = -1500;

// Resolves the table argument `arg`: 0 is the Lookup window's current
// table, -n its tab n, n > 0 the lookup file numbered n, a magnitude above
// 36001 a string variable that holds the table's name. False with the
// error set (66 when it names nothing).
bool ResolveLookupTable(const EvalFrame& f, Real arg, LookupTableRef& t);

// Cell (`row`, `col`), both 0-based, of `t` in `mode`. An empty cell or one
// outside the table is error 67 (-999), a cell of the other kind error 247.
Real ReadLookupCell(const EvalFrame& f, const LookupTableRef& t,
                    std::int32_t col, std::int32_t row, LookupMode mode);

// The column number a column name argument (its string number) gives:
// "#n" or a column name of `t`; kNoValue with the error set when none.
Real LookupColumnNumber(Real string_no, const LookupTableRef& t);

// "file " or "table " and the name of `t`, as messages name it.
std::string LookupTableCaption(const LookupTableRef& t);
// The name of `t` alone: the file name or the tab caption.
std::string LookupTableName(const LookupTableRef& t);
// The name of column `col` (1-based) of `t`; its number when it has none.
std::string LookupColumnTitle(const LookupTableRef& t, std::int32_t col);

// Whether the statement running is a routine's assignment to a Lookup cell
// (its text begins with "LOOKUP(" or "LOOKUP$(").
bool IsLookupAssignment(const EvalFrame& f);

// The integer part of `x`, nullopt for NaN; beyond the 32-bit range it is
// held at about +-2e9 so that range checks refuse it.
std::optional<std::int32_t> IntegerPart(Real x);

// The nearest integer to `x` held in the same way.
std::optional<std::int32_t> NearestInteger(Real x);

// `x` as messages show numbers: Auto style with the default digits.
std::string MessageNumber(Real x);

// The equation's text without its leading "~".
std::string PlainEquationText(const EvalFrame& f);

}  // namespace kyv
