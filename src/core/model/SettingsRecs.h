// SettingsRecs.h - the settings records that exist as a current and a
// default copy (stop criteria, unit system, display preferences, variable
// defaults by initial letter), and the display format DecForm.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

// Display styles of a number, in their stored order.
enum class DecStyle : std::uint8_t {
  FloatDecimal = 0,
  FixedDecimal = 1,
  NoShow = 2,
  Auto = 3,
  StrVar = 4,
  EngDecimal = 5,
  TimeForm = 6,
  SigFigs = 7,
};
inline constexpr int kDecStyleCount = 8;

// A display format; the meaning of Digits depends on the style.
struct DecForm {
  DecStyle Style = DecStyle::FloatDecimal;
  std::int32_t Digits = 0;
  bool operator==(const DecForm&) const = default;
};

// Stop criteria of the solver (stored as 28 bytes).
struct StopCriteriaRec {
  Real ResidTol = 1e-6L;                    // largest residual accepted
  Real VarChangeTol = 1e-9L;                // largest relative change accepted
  std::int32_t Iterations = 250;            // iteration limit
  std::int32_t logMaxConditionNumber = 12;  // log10 of the largest cond.
  std::int32_t Time = 3600;                 // time limit [s]
  bool operator==(const StopCriteriaRec&) const = default;
};

enum UnitSystem : std::uint8_t { SI = 0, Eng = 1 };
enum SpecificBasis : std::uint8_t { Mass = 0, Molar = 1 };
enum TemperatureUnits : std::uint8_t { CF = 0, KR = 1 };
enum PressureUnits : std::uint8_t { kP = 0, baratm = 1, Pa = 2, MPa = 3 };
enum TrigUnits : std::uint8_t { Degrees = 0, Radians = 1 };
enum EnergyUnits : std::uint8_t { Joule = 0, kJoule = 1 };

// The unit system (stored as 32 bytes).
struct UnitInfoRec {
  std::uint8_t Units = SI;       // UnitSystem
  std::uint8_t Specific = Mass;  // SpecificBasis
  std::uint8_t TUnits = CF;      // TemperatureUnits: C/F or K/R
  std::uint8_t PUnits = kP;      // PressureUnits
  std::uint8_t Trig = Degrees;   // TrigUnits
  std::uint8_t EUnits = Joule;   // EnergyUnits
  Real RDConv = 0.0L;            // radian/degree factor of the Trig choice
  std::array<std::uint8_t, 16> ExtraU{};  // reserved
  bool operator==(const UnitInfoRec&) const = default;
};

// Display, printing, plotting, editing and integration preferences (stored
// as 254 bytes). Groups of several bytes are given their meaning by the
// code that owns each preference.
struct FormatInfoRec {
  std::uint8_t HiliteTable = 0;
  std::uint8_t HiliteComments = 0;
  std::uint8_t BoldFunctions = 0;
  bool SameCase = false;
  std::uint8_t PrintExactly = 0;
  bool AllowEqual = false;
  std::uint8_t BoldKeywords = 0;
  bool HideSolution = false;
  std::int32_t PFontNo = 0;
  std::int32_t PFontSizeNo = 0;
  std::int32_t LineSpaceInd = 0;
  bool UseArrayWindow = false;
  bool ShowLocal = false;
  bool ShowSum = false;
  bool ShowSubscripts = false;
  bool RichardsonExtrap = false;
  bool ShowWarnings = false;
  bool WordWrap = false;
  bool ShowLineBreaks = false;
  bool PrintIndentEquations = false;
  bool DoAutoSetUnits = false;
  bool DoThousandsSeparator = false;
  std::int32_t SFontNo = 0;
  std::int32_t SFontSizeNo = 0;
  std::uint8_t TabWidthUnit = 0;
  std::uint8_t PlotWidthUnit = 0;
  std::int32_t NFileList = 0;
  std::int32_t PlotWidth = 0;
  std::int32_t PlotHeight = 0;
  std::int32_t PlotLeft = 0;
  std::int32_t PlotTop = 0;
  std::array<std::uint8_t, 8> AxisColorNo{};
  std::array<std::uint8_t, 8> AxisStyleNo{};
  std::array<std::uint8_t, 8> AxisFontNo{};
  std::array<std::uint8_t, 8> AxisSizeNo{};
  std::int32_t BorderColorNo = 0;
  bool BorderPenThick = false;
  std::int32_t GridLineNo = 0;
  std::int32_t GridLineColorNo = 0;
  std::int32_t MajorTickSize = 0;
  std::int32_t MinorTickSize = 0;
  Real IntegralMinStep = 0.0L;
  Real IntegralMaxStep = 0.0L;
  Real IntegralHalve = 0.0L;
  Real IntegralDouble = 0.0L;
  std::array<std::uint8_t, 4> CommentColorNo{};
  std::array<std::uint8_t, 4> CommentStyleNo{};
  std::array<std::uint8_t, 4> PrintCommentStyleNo{};
  std::array<std::uint8_t, 4> HiliteTableColorNo{};
  std::array<std::uint8_t, 4> HiliteTableStyleNo{};
  bool PrintColor = false;
  bool HideSpeedbar = false;
  bool doComplex = false;
  bool Usingj = false;
  std::uint8_t Reserved148 = 0;  // reserved byte
  bool CopyPlotInColor = false;
  std::uint8_t doBitmapPlotCopy = 0;
  bool doPlotCopyPrompt = false;
  bool AutoCheckUnits = false;
  bool DontEnhanceConvergence = false;
  std::array<std::uint8_t, 4> PrintHiliteTable{};
  std::int32_t PlotCopyRes = 0;
  std::int32_t IntegralCutEveryNSteps = 0;
  std::int32_t AutoSaveMinutes = 0;
  std::int32_t ExtraIF = 0;
  std::int32_t ConditionNumberMaxExp = 0;
  std::int32_t KeyVarColorNo = 0;
  std::int32_t KeyVarStyleNo = 0;
  std::int32_t Reserved172 = 0;  // reserved
  Real IntegralFixedStep = 0.0L;
  // The editor's tab stops in hundredths of a screen pixel, 0 = no stop.
  std::array<std::int32_t, 5> TabWidth{};
  // Sound choice per occasion: error, warning, information, completed,
  // unexpected. 0 silent, 1 beep, 2..15 a sound file.
  std::array<std::int32_t, 5> Sounds{};
  std::array<Real, 4> ExtraE{};  // reserved
  bool operator==(const FormatInfoRec&) const = default;
};

// Occasions that index FormatInfoRec::Sounds (1-based as stored).
enum SoundOccasion : int {
  kSoundError = 1,
  kSoundWarning = 2,
  kSoundInformation = 3,
  kSoundCompleted = 4,
  kSoundUnexpected = 5,
};

// Defaults of new variables by initial letter (stored as 64 bytes).
struct DefaultVarInfoRec {
  Real Guess = 0.0L;
  Real Lower = 0.0L;
  Real Upper = 0.0L;
  DecForm DisplayF;
  std::string Units;  // at most 30 characters
  bool operator==(const DefaultVarInfoRec&) const = default;
};

}  // namespace kyv
