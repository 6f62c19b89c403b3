// PropPlotUnits.h - the unit labels of the Property Plot dialog and the
// plots it builds, with the digits their values are shown with, and the
// rounding of proposed line values to short decimals.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

// Property codes of SUnits.
inline constexpr std::int32_t kPropUnitT = 1;
inline constexpr std::int32_t kPropUnitP = 2;
inline constexpr std::int32_t kPropUnitH = 3;
inline constexpr std::int32_t kPropUnitS = 5;
inline constexpr std::int32_t kPropUnitV = 6;        // plot-text form
inline constexpr std::int32_t kPropUnitPlainV = -6;  // "m3", "ft3"
inline constexpr std::int32_t kPropUnitQuality = 7;
inline constexpr std::int32_t kPropUnitHumRatio = 13;
inline constexpr std::int32_t kPropUnitRelHum = 14;

// Digits of a code that leaves the caller's digits as they were.
inline constexpr std::int32_t kKeepDigits = -1;

struct PropPlotUnit {
  std::string Label;  // " [kPa]" (Windows-1252); empty without a unit
  std::int32_t Digits = 0;  // fixed decimals, or kKeepDigits
};

// The label of property `code` in the current unit system and the
// fixed-decimal digits of its values. A negative code is its absolute
// value, except -6, the volume without the plot texts' format codes.
PropPlotUnit SUnits(std::int32_t code);

// The dialog's own form of a label: the plot texts' raised "3" and
// lowered "m" written plainly ("m^3/kg", "ft^3/lbm").
std::string DialogUnitLabel(const std::string& label);

// `x` cut to `a` decimal digits below its leading digit; above 20 the
// result goes up to a multiple of 5 (123.4 -> 125 for a = 2). The sign is
// kept; 0 stays 0.
Real RoundPlotValue(std::int32_t a, Real x);

}  // namespace kyv
