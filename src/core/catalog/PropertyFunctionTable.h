// PropertyFunctionTable.h - the thermophysical property functions of the
// equation language: the token and sub-code a compiled call carries, the
// number of state inputs, and what the catalogue shows of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kyv {

inline constexpr int kNumPropertyFunctions = 59;
inline constexpr std::size_t kPropertyNameCapacity = 21;
inline constexpr std::size_t kResultStemCapacity = 65;

struct PropertyFunctionRec {
  std::string_view Name;       // as the catalogue shows it
  std::string_view UpperName;  // Name in upper case; calls match it
  // State inputs after the substance: 0 none (a constant of the substance);
  // 1..3 the inputs the catalogue offers; -1, -2 the inputs may be left out.
  std::int32_t NInputs = 0;
  std::int32_t HelpContext = 0;  // help topic, 0 none
  std::uint8_t Token = 0;        // 209..223, see core/Tokens.h
  std::int32_t SubCode = 0;      // member within the token family, 0 none
  // Left side of the catalogue's example call; a trailing "@" stands for
  // the state number. Empty when the function has none.
  std::string_view ResultStem;
  // Substance classes for which the catalogue offers the function.
  bool ForRealFluids = false;
  bool ForIdealGases = false;
  bool ForBrines = false;
  bool ForAirH2O = false;          // moist air
  bool ForNASA = false;            // gases of the NASA data base
  bool ForIncompressible = false;  // solids and liquids stored as tables
};

// The table in its fixed order; entry number n (1-based) is element n - 1.
// Constant for the whole run.
std::span<const PropertyFunctionRec, kNumPropertyFunctions>
PropertyFunctionTable();

// Entry `number`, 1 to kNumPropertyFunctions.
const PropertyFunctionRec& PropertyFunction(int number);

// The first entry that `identifier` (any letter case) names, or nullptr.
// `next` is the character after the identifier: only a call (next is '(')
// is a property call.
const PropertyFunctionRec* FindPropertyFunction(std::string_view identifier,
                                                char next);

}  // namespace kyv
