// UnitPowerText.h - the numbers that stand for powers in unit texts (m^0.5,
// kg^-2). They are written and read with a point whatever the user's
// decimal separator, so a unit text keeps its meaning; where the decimal
// separator is a comma, a comma is read as a point as well. Private to the
// units folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// [sign] digits [. digits] [E [sign] digits]: 0 and the value, else the
// 1-based position of the first character that does not fit and 0.
[[nodiscard]] std::int32_t ReadUnitPower(std::string_view text, Real& value);

// `x` in display format `form`, without digit grouping, with a point.
std::string WriteUnitPower(const DecForm& form, Real x);

}  // namespace kyv
