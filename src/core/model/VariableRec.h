// VariableRec.h - one variable of a program block, and the small types it
// shares with other records (TRect, RealImagType).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};

enum class RealImagType : std::uint8_t {
  realPart = 0,
  imagPart = 1,
  realOnly = 2
};

// ArrayNo of a variable that is not an array element.
inline constexpr std::int32_t kNotArrayElement = -32766;

// One variable (stored as 338 bytes in documents).
struct VariableRec {
  std::string Name;       // as first written, at most 30 characters
  Real Value = kNoValue;  // current value (string number for strings)
  Real Guess = 0.0L;
  Real Lower = 0.0L;
  Real Upper = 0.0L;
  bool DidJCCalc = false;
  std::int32_t InUse = 0;  // position in the block's VarRefNo, 0 = none
  DecForm DisplayF;
  std::string Units;            // at most 30 characters
  std::int32_t GuessVarNo = 0;  // variable whose value is the guess
  std::int32_t LowerVarNo = 0;  // variable whose value is the lower bound
  std::int32_t UpperVarNo = 0;  // variable whose value is the upper bound
  std::int32_t KeyVarNo = 0;    // position among the key variables
  std::int32_t ArrayNo = kNotArrayElement;
  std::int32_t ColNo = 0;
  std::int32_t Show = 1;  // 1 shown in the solution, 0 hidden
  std::string UCName;     // upper-case name, the hash key
  std::int32_t DebugUse = 0;
  std::int32_t DebugBlock = 0;
  bool isStringVar = false;
  bool AutoSetUnits = false;
  std::int32_t CommonVarNo = 0;
  TRect SolnRect;  // place in the Solution window
  Real Uncertainty = kNoValue;
  bool RelativeUC = false;
  bool showedWarning = false;
  std::int32_t UncertaintyPos = -32760;
  std::int32_t UCXTra = 0;
  RealImagType EType = RealImagType::realPart;
  std::int32_t PVarNo = 0;
  Real HoldValue = kNoValue;  // value kept for a second compile pass
  std::int32_t IntegralColWidth = 0;
  std::int32_t Extra = 0;
  bool inStatus = false;
  std::int32_t IFBlock = 0;
  std::int32_t IFXTRA = 0;
  std::int32_t IFVarNo = 0;
  std::string AltUnits;  // alternative display units
  std::int32_t ModBlockNo = 0;
  std::int32_t ModCallNo = 0;
  std::int32_t ModVarNo = 0;
  std::int32_t UncertaintyUVarNo = 0;
  std::array<std::int32_t, 6> VariableRecInteger{};
  std::array<bool, 4> ShowAltUnits{};
  bool MMChecked = false;
  bool isKeyVarComment = false;
  std::array<bool, 4> VariableRecBoolean{};
  std::array<Real, 4> VariableRecExtended{kNotSet, kNotSet, kNotSet, kNotSet};

  bool operator==(const VariableRec&) const = default;
};

}  // namespace kyv
