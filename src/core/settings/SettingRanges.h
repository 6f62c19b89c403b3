// SettingRanges.h - the values each stored setting may take: one table
// that the Preferences dialog checks its entries against and that every
// reader of a document, preferences or defaults file applies. A stored
// value outside its range gives way to the default, with a warning that
// names the setting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsArea.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// The whole numbers lo..hi.
struct IntRange {
  std::int32_t lo;
  std::int32_t hi;
  constexpr bool Contains(std::int64_t v) const { return v >= lo && v <= hi; }
};

// The reals above `lo` (from `lo` on when `lo_closed`) up to and with
// `hi`. NaN lies in no range.
struct RealRange {
  Real lo;
  Real hi;
  bool lo_closed;
  constexpr bool Contains(Real v) const {
    return (lo_closed ? v >= lo : v > lo) && v <= hi;
  }
};

// Stop criteria, as the Stop Crit page accepts them.
inline constexpr IntRange kIterationsRange{1, 32760};
// Relative residuals and change in variables.
inline constexpr RealRange kToleranceRange{0.0L, 1.0L, false};
inline constexpr IntRange kTimeLimitRange{
    1, std::numeric_limits<std::int32_t>::max()};  // [s]
// log10 of the condition number above which the solver warns.
inline constexpr IntRange kConditionExpRange{4, 35};
// The condition exponent a stored one outside its range becomes.
inline constexpr std::int32_t kFallbackConditionExp = 7;

// Integration. The step spin buttons count up to 99999 steps of the
// interval, so a step, as a fraction of the interval, is at least 1/99999.
inline constexpr std::int32_t kMaxIntegrationSteps = 99999;
inline constexpr RealRange kStepFractionRange{1.0L / kMaxIntegrationSteps, 1.0L,
                                              /*lo_closed=*/true};
// Steps between changes of the step: the spin's 1 to 100, and -1, the
// built-in value, which changes it at every step.
inline constexpr IntRange kVaryIntervalRange{-1, 100};
// Relative errors that reduce or increase the step: any positive number.
inline constexpr RealRange kThresholdRange{
    0.0L, std::numeric_limits<Real>::max(), /*lo_closed=*/false};

// Display formats: the digit boxes offer 0 to 9.
inline constexpr IntRange kDigitsRange{0, 9};
inline constexpr std::int32_t kDefaultDigits = 3;
inline constexpr IntRange kStyleRange{0, kDecStyleCount - 1};
inline constexpr DecStyle kDefaultStyle = DecStyle::Auto;

// Preferences with a limit in their dialog.
inline constexpr IntRange kAutosaveMinutesRange{0, 999};
inline constexpr IntRange kPlotCopyResRange{0, 4};  // default .. 1200 dpi
inline constexpr IntRange kTickSizeRange{-10, 10};  // [pt]
inline constexpr IntRange kAxisSizeRange{4, 128};   // [pt]
// [pixel] The width's spin buttons step down to 1; a typed width or
// height, and the height's spin buttons, stop at 50.
inline constexpr IntRange kPlotWidthRange{1, 32000};
inline constexpr IntRange kPlotLengthRange{50, 32000};

// The warnings of one read, shown when it ends. A damaged file may hold
// many; only the first few are shown one by one.
inline constexpr std::size_t kMaxShownSettingNotes = 10;

class SettingNotes {
 public:
  // Notes that `setting`, stored as `value` outside `range`, became
  // `fallback`.
  void Replaced(std::string_view setting, std::string_view value,
                std::string_view range, std::string_view fallback);
  // Notes that the units text `setting` ("units of variable T") held a
  // control character and was emptied.
  void ControlCharacter(std::string_view setting);
  // Shows the notes as warning boxes, those beyond kMaxShownSettingNotes
  // counted in one more; then forgets them.
  void Show();
  const std::vector<std::string>& Texts() const { return texts_; }
  std::size_t Count() const { return texts_.size() + more_; }

 private:
  void Add(std::string text);

  std::vector<std::string> texts_;
  std::size_t more_ = 0;  // notes beyond the shown ones
};

// Each check gives a value outside its range the value of `defaults`
// (their ranges hold the defaults) and notes it.
void CheckStopCriteria(StopCriteriaRec& s, const StopCriteriaRec& defaults,
                       SettingNotes& notes);
// The six choices of the unit system.
void CheckUnitInfo(UnitInfoRec& u, const UnitInfoRec& defaults,
                   SettingNotes& notes);
// RDConv, for a file that stores it rather than have it follow Trig: it
// must be the factor of Trig (1 for radians, about pi/180 for degrees),
// else it becomes the one of `defaults` or, when that does not fit Trig
// either, the program's.
void CheckAngleFactor(UnitInfoRec& u, const UnitInfoRec& defaults,
                      SettingNotes& notes);
// The step settings of the integration.
void CheckIntegrationSettings(FormatInfoRec& f, const FormatInfoRec& defaults,
                              SettingNotes& notes);
// Every preference with a range, the integration settings included.
void CheckFormatInfo(FormatInfoRec& f, const FormatInfoRec& defaults,
                     SettingNotes& notes);
// A stored condition exponent, or `fallback` when it lies outside its
// range.
[[nodiscard]] std::int32_t CheckConditionExp(std::int32_t stored,
                                             std::int32_t fallback,
                                             SettingNotes& notes);

// The digits of `form`, which `owner` ("variable T") carries; the default
// digits replace any outside 0 to 9.
void CheckDisplayFormat(DecForm& form, std::string_view owner,
                        SettingNotes& notes);
// The display style a text file stores as its ordinal `stored`; the
// default style for one outside the style list.
[[nodiscard]] DecStyle CheckDisplayStyle(std::int32_t stored,
                                         std::string_view owner,
                                         SettingNotes& notes);
// A units text `what` ("units of variable T") with a control character in
// it is emptied.
void CheckUnitsText(std::string& units, std::string_view what,
                    SettingNotes& notes);
// The variable defaults of the 26 initial letters.
void CheckDefaultVarInfo(std::array<DefaultVarInfoRec, kLetterCount>& info,
                         SettingNotes& notes);

}  // namespace kyv
