// PropertyDispatch.cpp - token and sub-code to property operation.
#include "properties/framework/PropertyDispatch.h"

#include "core/model/Tokens.h"

namespace kyv {

// Handles kTokStateFunction for CallStateOperation. The calls go through the base-class reference,
// so a class that overrides an operation answers with its own version, and the others fall back on
// the answers in PropertyObject.cpp.
static std::optional<Real> StateFunction(PropertyObject& o, std::int32_t sub,
                                         const PropInfoItems& v) {
  switch (sub) {
    // Codes 1 and 8 reach the same operation, and the call passes on only v, not which of the two
    // was asked for.
    case 1:
    case 8:
      return o.SpecHeat(v);
    case 2:
      return o.Viscosity(v);
    case 3:
      return o.Conductivity(v);
    case 4:
      return o.Prandtl(v);
    case 5:
      return o.SoundSpeed(v);
    case 6:
      return o.SurfaceTension(v);
    case 7:
      return o.VolExpCoef(v);
    case 9:
      return o.CVF(v);
    case 10:
      return o.Fugacity(v);
    case 11:
      return o.Phase(v);
    case 12:
      return o.Compressibility(v);
    case 13:
      return o.IsentropicExponent(v);
    case 14:
      return o.ThermalDiffusivity(v);
    case 15:
      return o.KinematicViscosity(v);
    default:
      // An unknown code sets no error here; nullopt is the sole sign, unlike a property the object
      // lacks, which comes back as a value (kNoProperty).
      return std::nullopt;
  }
}

// These sub-codes are numbered apart from those of StateFunction: 1 is FreezingPt here but
// SpecHeat there, so a sub-code means nothing until its token is known.
static std::optional<Real> SolidLiquidBrine(PropertyObject& o, std::int32_t sub,
                                            const PropInfoItems& v) {
  switch (sub) {
    case 1:
      return o.FreezingPt(v);
    case 2:
      return o.ElectricalResistivity(v);
    case 3:
      return o.LinearExpCoef(v);
    case 4:
      return o.TotalThermalExp(v);
    case 5:
      return o.YoungsModulus(v);
    case 6:
      return o.PoissonsRatio(v);
    case 7:
      return o.UltimateStress(v);
    case 8:
      return o.YieldStress(v);
    case 9:
      return o.Emissivity(v);
    case 10:
      return o.Enthalpy_vaporization(v);
    case 11:
      return o.MolarMass_soln(v);
    case 12:
      return o.intK(v);
    case 13:
      return o.MassFraction(v);
    default:
      return std::nullopt;
  }
}

}  // namespace kyv

std::optional<kyv::Real> kyv::CallStateOperation(PropertyObject& o,
                                                 std::int32_t token,
                                                 std::int32_t sub,
                                                 const PropInfoItems& v) {
  // Only the volume, state-function, saturation and solid-liquid-brine tokens look at `sub`; the
  // other tokens have one operation each and accept whatever sub-code comes with them.
  switch (token) {
    case kTokTemperature:
      return o.Temperature(v);
    case kTokPressure:
      return o.Pressure(v);
    case kTokEnthalpy:
      return o.Enthalpy(v);
    case kTokIntEnergy:
      return o.IntEnergy(v);
    case kTokEntropy:
      return o.Entropy(v);
    case kTokVolume:
      // One token covers volume and its reciprocal. A sub-code that is neither gives nullopt
      // rather than falling back on volume.
      if (sub == kSubVolume) return o.Volume(v);
      if (sub == kSubDensity) return o.Density(v);
      return std::nullopt;
    case kTokQuality:
      return o.Quality(v);
    case kTokStateFunction:
      return StateFunction(o, sub, v);
    case kTokSaturation:
      if (sub == kSubTSat) return o.T_sat(v);
      if (sub == kSubPSat) return o.P_sat(v);
      return std::nullopt;
    case kTokWetBulb:
      return o.WetBulb(v);
    case kTokDewPoint:
      return o.DewPoint(v);
    case kTokHumRat:
      return o.AbsHum(v);
    case kTokRelHum:
      return o.RelHum(v);
    case kTokSolidLiquidBrine:
      return SolidLiquidBrine(o, sub, v);
    default:
      return std::nullopt;
  }
}

// These operations take no state, hence no PropInfoItems argument. Their sub-codes are a third
// numbering, separate from those of the two helpers above.
std::optional<kyv::Real> kyv::CallConstantOperation(PropertyObject& o,
                                                    std::int32_t sub) {
  switch (sub) {
    case 1:
      return o.MolarMass();
    case 2:
      return o.Tcrit();
    case 3:
      return o.Pcrit();
    case 4:
      return o.vcrit();
    case 5:
      // A yes-or-no answer given as a number, so that it fits the common Real result; the base
      // class answers 1.
      return o.isIdealGas();
    case 6:
      return o.aCentricFactor();
    case 7:
      return o.Ttriple();
    case 8:
      return o.diPoleF();
    case 9:
      return o.enthalpyoffusion();
    case 10:
      return o.LJ_ek();
    case 11:
      return o.LJ_sigma();
    case 13:
      return o.NormalBoilingPt();
    case 14:
      return o.Debye_T();
    case 15:
      return o.Enthalpy_formation();
    case 16:
      return o.HigherHeatingValue();
    case 17:
      return o.LowerHeatingValue();
    default:
      // The gap at 12 ends here as well, just as 0 or 18 would.
      return std::nullopt;
  }
}
