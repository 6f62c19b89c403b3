// DefaultPreferences.h - the built-in display, print, plot and integration
// preferences, stop criteria and unit settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/model/SettingsRecs.h"

namespace kyv {

// Built-in stop criteria.
inline constexpr Real kDefaultResidTol = 1e-6L;
inline constexpr Real kDefaultVarChangeTol = 1e-9L;
inline constexpr std::int32_t kDefaultIterations = 250;
inline constexpr std::int32_t kDefaultLogMaxConditionNumber = 12;
inline constexpr std::int32_t kDefaultTimeLimit = 3600;  // [s]

// Gives the default and the current FormatInfoRec, StopCriteriaRec and
// UnitInfoRec their built-in values (RDConv and ExtraU of the unit
// settings, HiliteComments and the reserved preference fields keep theirs).
void SetDefaultPreferences();

// The built-in stop criteria.
StopCriteriaRec BuiltInStopCriteria();

// Gives the first six fields of `u` their built-in values (SI, mass, C/F,
// kPa, degrees, kJ); RDConv and ExtraU keep theirs.
void SetBuiltInUnitInfo(UnitInfoRec& u);

// Gives `f` the built-in preferences; HiliteComments and the two reserved
// fields keep their values.
void SetBuiltInFormatInfo(FormatInfoRec& f);

// Stores `values` as consecutive little-endian 16-bit numbers at the start
// of `group`, the form in which FormatInfoRec keeps its colour, style and
// axis lists.
void SetInt16Group(std::span<std::uint8_t> group,
                   std::initializer_list<int> values);

// Entry `i` (0-based) of such a group.
std::int32_t Int16GroupAt(std::span<const std::uint8_t> group, std::size_t i);

}  // namespace kyv
