// NamedConstants.h - the program-wide list of named constants
// (G().ConstantList): their values in the user's unit system, look-up by
// name, the $CONSTANT definitions of a document and their removal, and an
// order for showing the list that leaves the list itself alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ConstantRec.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// The value of `c` in the user's unit system and its units ("-" becomes
// empty; at most 30 characters). SI: kPa follows the pressure choice (Pa,
// bar, MPa) and units starting with "J-", "J/", "kJ-" or "kJ/" the energy
// choice; English: psia becomes atm when atm is chosen. A string constant
// gives its string number and no units. `settings`: the unit settings of
// the statement that reads it (a block's or routine's).
Real ConstantValue(const ConstantRec& c, std::string& units);
Real ConstantValue(const ConstantRec& c, std::string& units,
                   const UnitInfoRec& settings);

// Whether `name` ends as a constant's name must: in "#", or in "#$" for a
// string constant.
bool HasConstantNameEnding(std::string_view name);

// Position in G().ConstantList of the first constant named `name` (ASCII
// case ignored, at most 30 characters compared), -1 when there is none.
std::int32_t ConstantNumber(std::string_view name);

// The value and units of the constant named `name`, as ConstantValue gives
// them. No such constant: kNotSet; in the first compile pass
// (`first_pass`) G().NeedSecondPass is set, otherwise error 480 naming it.
Real FindConstant(std::string_view name, std::string& units, bool first_pass);

// The value texts and units of a $CONSTANT, named so that the SI and
// English texts cannot change places unnoticed.
struct ConstantTexts {
  std::string_view value_si;
  std::string_view units_si;
  std::string_view value_eng;
  std::string_view units_eng;
};

// The $CONSTANT directive: defines the constant `name` or, when one of that
// name exists, redefines it in place (warning 489 when its value in the
// user's unit system changes). Units lose enclosing square brackets; a
// string constant (name ending in "$") stores its text without quotes.
// Errors: 492 (name ends neither in "#" nor in "#$"), 343 (quotes), 454,
// 326 (a value that is no number; its message is shown at once). After an
// error the list is as it was.
void AddConstant(std::string_view name, std::string_view description,
                 const ConstantTexts& texts);

// Removes every constant a $CONSTANT added; a compile starts with it.
void RemoveTempConstants();

// Brings the list back to what the constants file gave it: removes the
// $CONSTANT additions and undoes the redefinitions of file constants.
void RestoreFileConstants();

// Makes the document reset call RestoreFileConstants, so a document's
// constants never reach the next document. Called once at start-up.
void RegisterNamedConstantReset();

// Columns of the constants list as the Constants dialog shows them.
enum class ConstantSortColumn { Name, Description, Value, Units };

// Positions of G().ConstantList in the order to show them: by upper-case
// name, description or units, or by value, in the user's unit system;
// ascending for `direction` +1, descending for -1, ties in list order.
// The list itself is never reordered: compiled equations refer to its
// positions.
std::vector<std::size_t> ConstantDisplayOrder(ConstantSortColumn column,
                                              int direction);

}  // namespace kyv
