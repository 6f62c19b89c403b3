// PropPlotUnits.cpp - unit labels and value rounding of property plots.
#include "plots/propplot/PropPlotUnits.h"

#include <cmath>
#include <cstdlib>

#include "core/model/SettingsArea.h"
#include "core/text/TextRoutines.h"
#include "plots/model/PlotLineDescription.h"

namespace kyv {

static PropPlotUnit Unit(const char* label, std::int32_t digits) {
  return {label, digits};
}

// Pressure and volume read as the plot lines' descriptions have them.
static PropPlotUnit AsLineLabel(std::int32_t quantity) {
  const PlotUnitLabelRec l = PlotUnitLabel(quantity);
  return {l.Label, l.Form.Digits};
}

// Energy, or entropy with `per_degree`, per mass or per mole.
static std::string EnergyLabel(const UnitInfoRec& u, bool per_degree) {
  const bool molar = u.Specific == Molar;
  std::string text;
  if (u.Units == Eng) {
    text.assign(molar ? " [Btu/lbmol" : " [Btu/lbm");
    if (per_degree) text.append("-R");
  } else {
    text.assign(" [");
    text.append(u.EUnits == kJoule ? "kJ" : "J");
    text.append(molar ? "/kmol" : "/kg");
    if (per_degree) text.append("-K");
  }
  text.append("]");
  return text;
}

PropPlotUnit SUnits(std::int32_t code) {
  const UnitInfoRec& u = SettingsState().UnitInfo;
  if (code == kPropUnitPlainV) return AsLineLabel(kLabelPlainVolume);
  switch (std::abs(code)) {
    case kPropUnitT:
      // 0xB0 is the degree sign in Windows-1252.
      if (u.Units == Eng)
        return Unit(u.TUnits == KR ? " [R]" : " [\xB0" "F]", 0);
      return Unit(u.TUnits == KR ? " [K]" : " [\xB0" "C]", 0);
    case kPropUnitP:
      return AsLineLabel(kLabelPressure);
    case kPropUnitH:
      return {EnergyLabel(u, /*per_degree=*/false), 0};
    case kPropUnitS:
      return {EnergyLabel(u, /*per_degree=*/true),
              u.Units == SI && u.EUnits == Joule ? 0 : 3};
    case kPropUnitV:
      return AsLineLabel(kLabelVolume);
    case kPropUnitHumRatio:
      return Unit("", 4);
    case kPropUnitRelHum:
      return Unit("", 2);
    default:
      return Unit("", kKeepDigits);
  }
}

std::string DialogUnitLabel(const std::string& label) {
  std::string text = label;
  ReplaceAllAnsi("\\u3\\", "^3", text);
  ReplaceAllAnsi("\\dm\\", "m", text);
  return text;
}

// The 1e-6 lifts a quotient that lands just below a whole number.
static constexpr Real kRoundNudge = 0.000001L;
// Above this the value goes up to the next multiple of five.
static constexpr Real kFivesAbove = 20.0L;

Real RoundPlotValue(std::int32_t a, Real x) {
  if (x == 0.0L) return 0.0L;
  const Real sign = x < 0.0L ? -1.0L : 1.0L;
  const Real m = std::fabs(x);
  const Real p = std::pow(10.0L, std::trunc(std::log10(m)) - a);
  Real y = p * std::trunc(m / p + kRoundNudge);
  // The smallest multiple of 5 not below y - 0.1.
  if (y > kFivesAbove) y = 5.0L * std::trunc((y + 4.9L) / 5.0L);
  if (y <= 0.0L) y = m;
  return sign * y;
}

}  // namespace kyv
