// PlotLineDescription.h - the one-line text that lists a plot line (its
// number, a fit's kind, Y versus X with units and second-axis marks, a
// band plot's source, a property-plot line's constant), the unit labels of
// property-plot texts in the current unit system, and axis units in
// brackets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"

namespace kyv {

struct PlotInfoRec;

// Quantities of PlotUnitLabel.
inline constexpr std::int32_t kLabelTemperature = 1;
inline constexpr std::int32_t kLabelPressure = 2;
inline constexpr std::int32_t kLabelEnergy = 3;   // specific enthalpy
inline constexpr std::int32_t kLabelEntropy = 5;  // specific entropy
inline constexpr std::int32_t kLabelVolume = 6;   // with the "\u3" code
inline constexpr std::int32_t kLabelPlainVolume = -6;  // "m3", "ft3"

// A unit label and the fixed-decimal format its values are shown with.
struct PlotUnitLabelRec {
  std::string Label;  // " [kPa]"; empty for quantities without units
  DecForm Form{DecStyle::FixedDecimal, 0};
};

// The label of `quantity` in the current unit system; 13 and 14 have no
// unit and give 4 and 2 digits.
PlotUnitLabelRec PlotUnitLabel(std::int32_t quantity);

// " [units]" of units trimmed of blanks, cut to 30 characters; empty for
// no units and for "-".
std::string BracketedUnits(std::string_view units);

// The description of `line` ("3.  P [kPa] (Y2) vs T"), at most 255
// characters; empty for no line.
std::string PlotLineDescription(const PlotInfoRec* line);

}  // namespace kyv
