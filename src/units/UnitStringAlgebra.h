// UnitStringAlgebra.h - operations on unit texts and dimension exponents
// that the equation unit check combines terms with: unit-term lists and the
// normalisation of a unit text into a product of powers, parenthesising,
// the "dim" convention, the temperature-letter position test, unit texts
// held in string variables, and tests on exponent sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;

// One name of a unit text with its summed exponent.
struct UnitTermRec {
  std::string Name;  // spelled as first met, at most 30 characters
  Real Exponent = 0.0L;
};
// Distinct names (ignoring case) in the order they were first met.
using UnitTermList = std::vector<UnitTermRec>;

// The entry named `name` (ignoring case), nullptr when there is none.
UnitTermRec* FindUnitTerm(std::string_view name, UnitTermList& list);

// Adds the names of `text` (no parentheses) with their exponents times
// `sign` (+1 or -1) to `list`. "/" negates the sign for the rest of the
// text; "^" and a number give a power.
void AddUnitTerms(std::string_view text, Real sign, UnitTermList& list);

// Adds the names of `text`, parentheses and group powers included, to
// lists[level] (lists grows as deeper levels are needed). At most 25
// rounds. False when a group is never closed.
bool ParseUnitTermLevels(std::string_view text, std::size_t level, Real sign,
                         std::vector<UnitTermList>& lists);

// kg 1, m 1, s -2 give "kg-m/s^2"; "1/" when no exponent is positive.
std::string BuildUnitText(const UnitTermList& list);

// `text` as a product of powers: (m/s)^2*kg gives m^2-kg/s^2; "-" when it
// is dimensionless with factor 1. Clears ErrorNo, then leaves any error of
// parsing the result (such as 346) set.
std::string NormalizeUnitText(std::string_view text);

// "(" + text + ")".
std::string Parenthesize(std::string_view text);

// `text` in parentheses when it begins with "-" or holds "*", "/" or "^",
// unless it is already one enclosed group.
std::string ParenthesizeIfCompound(std::string_view text);

// `text` in parentheses when it holds "-" or "+".
std::string ParenthesizeIfSum(std::string_view text);

// "dim" for an empty text, else the text.
std::string DimIfEmpty(std::string_view text);

// `text` in upper case without every "DIM*" and every "*DIM".
std::string RemoveDimFactors(std::string_view text);

// False when the letter before or after 1-based position `pos` of `text`
// is a letter A to Z of either case (the P of kPa is no unit of its own).
bool IsStandaloneName(std::string_view text, std::int32_t pos);

// A text ending in "$" that names a string variable becomes that variable's
// string value, cut to `capacity`: a variable of `block` when `routine_no`
// is 0 (only when its rounded value is positive; none without a block),
// else a parameter of that routine.
void StringUnitText(std::string& text, std::size_t capacity,
                    std::int32_t routine_no, const BlockRec* block);

// "$n_m" with n < 0 becomes the string value of parameter m of routine -n;
// any other text beginning with "$" loses the "$" and the "n_" part.
void ResolveUnitReference(std::string& text, std::size_t capacity);

// Item `n` (from 1) of a comma-separated list; empty beyond the last.
std::string NthListItem(std::string_view list, std::int32_t n);

// Appends `text` to message argument 1 and returns the pending error's
// message text.
std::string AppendToFirstArgument(std::string_view text);

// Equal in every dimension but angle.
bool UnitDimsAgree(const UnitDims& a, const UnitDims& b);
// All nine exponents 0.
bool IsDimensionless(const UnitDims& dims);
// Any exponent not 0.
bool HasNonzeroDims(const UnitDims& dims);

}  // namespace kyv
