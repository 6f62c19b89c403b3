// UnitsText.h - units as they are shown: "^" before exponents and the
// Symbol-font letters of OHM and DELTA, the one rule the Solution window,
// the table grid and the Report's references share.
#pragma once

#include <string>

namespace kyv {

// Bytes around a Symbol-font letter in prepared units text.
inline constexpr char kUnitsSymbolOn = '\x05';
inline constexpr char kUnitsSymbolOff = '\x06';

// Units with "^" before exponents ("kg/m3" -> "kg/m^3", "m2/s" stays),
// "**" as "^", the 1252 minus as "-", and OHM and DELTA as Symbol-font
// letters between kUnitsSymbolOn and kUnitsSymbolOff.
std::string UnitsRunText(std::string text);

}  // namespace kyv
