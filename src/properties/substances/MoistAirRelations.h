// MoistAirRelations.h - the psychrometric relations of moist air: the
// saturation pressure of water vapour over water and ice and its inverse,
// the enthalpies of dry air, of water or ice and of saturated vapour, the
// entropy of water vapour, and the humidity ratio at saturation and from a
// wet bulb. Outside the range of the correlations the water properties
// come from a steam object. Sources: ASHRAE Handbook Fundamentals,
// psychrometrics chapter (Hyland and Wexler 1983 saturation pressures,
// virial coefficients of water vapour).
#pragma once

#include "platform/Real.h"

namespace kyv {

// Ratio of the molar masses of water and dry air in the humidity ratio.
inline constexpr Real kWaterAirMassRatio = 0.62198L;
inline constexpr Real kDryAirMolarMass = 28.9669L;  // [kg/kmol]

// Saturation pressure of water vapour [kPa] at `T_kelvin`: over liquid
// water from 273.15 K, over ice below.
Real SatPressure(Real T_kelvin);

// The temperature [K] at which SatPressure equals `P_kpa`, by secant from
// `start_kelvin`. When the iteration runs out while swinging across the
// ice/water switch at 273.15 K it returns the mean of its last two points;
// otherwise, and when two residuals are equal, error 210.
Real SatTemperature(Real start_kelvin, Real P_kpa);

// Enthalpy of dry air at `T` (user's units), relative to 0 C (SI) or 0 F
// (English), always per unit mass. A negative absolute T gives error 210.
Real DryAirEnthalpy(Real T);

// Enthalpy of liquid water, or of ice at 273.15 K and below, at `T`,
// relative to liquid water at 0 C, in the user's units. Above 373 K and
// below 233.15 K from a steam object; warning 122 when the correlation
// stands in above 373.15 K.
Real WaterEnthalpy(Real T);

// Enthalpy of saturated water vapour at `T`, with its saturation pressure
// in `p_ws` (user's units). With an error pending: p_ws = -999, result 1.
// Warning 121 below 190 K.
Real SatVapour(Real T, Real& p_ws);

// Second and third virial coefficients of water vapour [1/Pa, 1/Pa^2] and
// their temperature derivatives, at `T_kelvin`.
Real Bww(Real T_kelvin);
Real dBwwdT(Real T_kelvin);
Real Cwww(Real T_kelvin);
Real dCwwwdT(Real T_kelvin);

// Entropy of water vapour at its partial pressure `p_w` and `T` (user's
// units): from a steam object, else from the ideal-gas correlation with
// virial corrections.
Real VapourEntropy(Real p_w, Real T);

// Humidity ratio of saturated air at `T` and total pressure `P`.
Real SatHumRat(Real T, Real P);

// Humidity ratio of air at total pressure `P`, wet bulb `B` and dry bulb
// `T`, from the energy balance of adiabatic saturation.
Real WetBulbHumRat(Real P, Real B, Real T);

// Dry-bulb temperature of air with humidity ratio `W` and relative humidity
// `phi` at total pressure `P`; 0 when the saturation temperature fails.
Real TempFromWAndRelHum(Real W, Real phi, Real P);

}  // namespace kyv
