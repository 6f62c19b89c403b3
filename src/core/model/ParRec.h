// ParRec.h - a parameter or local variable of a user FUNCTION or PROCEDURE,
// also a saved parameter setting, and its creation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/VariableRec.h"

namespace kyv {

// One routine parameter (stored as 296 bytes in documents).
struct ParRec {
  std::string Name;  // at most 30 characters
  // Upper-case name; in a saved setting the upper-case routine name.
  std::string UCName;
  Real Value = kNotSet;
  Real ExtraV1 = 0.0L;
  Real ExtraV2 = 0.0L;
  std::string Units;
  DecForm DisplayF{DecStyle::Auto, 4};
  std::int32_t Show = 1;
  // Position among the routine's parameters and locals, or minus the number
  // of the linked main-block variable for a COMMON name.
  std::int32_t ParVarNo = 0;
  std::int32_t InUse = 0;
  std::int32_t inFuncNo = 0;  // owning routine's slot, 1-based
  std::int32_t ArrayNo = kNotArrayElement;
  std::int32_t ColNo = 0;
  bool IsStringVar = false;
  bool AutoSetUnits = false;
  bool SetUnits = false;  // the user set the units
  bool Selected = false;
  bool ExtraB1 = false;
  bool ExtraB2 = false;
  TRect SolnRect;
  ParRec* next = nullptr;  // next record of the chain (not owned)
  std::string AltUnits;
  bool isInteger = false;
  std::int32_t ValueInt = -32766;
  std::array<std::int32_t, 10> ParRecExtraInt{};
  std::array<bool, 10> ParRecExtraBool{};
  std::array<Real, 4> ParRecExtraExt{kNotSet, kNotSet, kNotSet, kNotSet};
};

// Fills `par` as a new parameter `name` (number `par_var_no`) of routine
// `func_no`, then takes over the first matching kept setting of
// KeptParSettings (units, display format, visibility) and drops it.
void NewParRec(ParRec& par, std::int32_t func_no, std::int32_t par_var_no,
               std::string_view name);

// The parameter `name` of routine `func_no`: its ParVarNo (-1 when there
// is none), its InUse and Value. Error 481 for a subscripted name whose
// parameter is in use.
std::int32_t FindFuncPar(std::string_view name, std::int32_t func_no,
                         std::int32_t& in_use, Real& value);

// True for a string name: it ends in "$", or the character before its
// first "[" (after the first character) is "$".
bool IsStringName(std::string_view name);

}  // namespace kyv
