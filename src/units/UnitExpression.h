// UnitExpression.h - unit expressions such as kJ/kg-K, lbm/ft3,
// (ft/s)/(ft3/lbm) or m^(1/2): their factor to base units and dimension
// exponents, the comparison of two expressions, conversion factors with
// their display text, and the conversion of values, temperatures included.
#pragma once

#include <string>
#include <string_view>

#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

// Help contexts of the unit messages.
inline constexpr int kHelpInconsistentUnits = 181;
inline constexpr int kHelpUnknownUnit = 182;

// The factor of unit text `text` (a value in it times the factor is in base
// units) and its exponents in `dims`. Only the first 30 characters count,
// after "\...\" and "{...}" are removed. On failure sets error 1, 3, 345,
// 346, 347, 348, 349, 351 or 376 and returns what was computed so far, so
// callers must test ErrorNo.
Real ParseUnitExpression(std::string_view text, UnitDims& dims);

// One unit name against the table, in the direction G().UnitSearchBackward
// says, then without a final "S" (plurals) from the head. Empty and "DIM"
// are dimensionless. Unknown: error 346, or 347 when the name holds "*",
// with the name as argument, help context 182 and factor 1.
Real LookupUnit(std::string_view name, UnitDims& dims);

// Whether the exponents agree in every dimension but angle; else error 352
// naming both texts and their dimension formulas, help context 181.
bool CompareUnitDims(std::string_view text1, const UnitDims& dims1,
                     std::string_view text2, const UnitDims& dims2);

// The factor that turns a value in `from` into one in `to`, and its text.
// Does nothing while an error is pending; leaves both unchanged on a parse
// error. Inconsistent dimensions are tried again with the lookup direction
// flipped (the flip stays); when they still differ: factor 1, text "1" and
// error 352.
void GetUnitConversionFactor(std::string_view from, std::string_view to,
                             Real& factor, std::string& factor_text);

// The display text of a conversion factor: fixed decimals by magnitude
// without trailing zeros, scientific outside [0.001, 1000000].
std::string FormatConversionFactor(Real x);

// `value` in `from` converted to `to`. Two of the scale letters C, K, F, R
// convert absolutely (offsets included). The no-value sentinel comes back
// as it is; empty `to` gives 0; empty `from` gives 0 and error 100.
Real ConvertUnitValue(std::string_view from, std::string_view to, Real value);

// Removes parentheses nested two deep or more unless the pair opens the
// text, closes it, or stands next to "/" (before it) or "/" or "^" (after
// it); every byte 192 is made "-" first.
void RemoveRedundantParens(std::string& text);

}  // namespace kyv
