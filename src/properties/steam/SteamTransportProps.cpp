// SteamTransportProps.cpp - viscosity and conductivity of the state of a
// property call (ice has its own conductivity and no viscosity), their
// combinations, and the surface tension of water.
#include "properties/steam/SteamTransportProps.h"

#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/framework/SteamTransport.h"
#include "properties/framework/TransportRatios.h"
#include "properties/steam/SteamDerived.h"
#include "properties/steam/SteamRecs.h"
#include "properties/steam/SteamState.h"

namespace kyv {

static constexpr std::int32_t kHelpViscosity = 144;
static constexpr Real kSteamTransportPropsMeltingT = 273.15L;  // [K]
// The range of the surface tension form [K]; outside it only a warning.
static constexpr Real kTensionLowT = 273.15L;
static constexpr Real kTensionHighT = 647.1L;
// Result kinds of FromSIUnits.
static constexpr std::int32_t kKindViscosity = 9;
static constexpr std::int32_t kKindConductivity = 10;
static constexpr std::int32_t kKindSurfaceTension = 16;

static Real Slot(std::int32_t i) { return SteamRecords().State[i]; }
static bool SteamTransportPropsMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

// Ice is the solid side of the state function below the melting point:
// single-phase or saturated, not vapour. (Liquid water close to 273.15 K
// may have a slightly negative enthalpy and is still liquid.)
static bool IsIceState(Real T_kelvin) {
  return T_kelvin < kSteamTransportPropsMeltingT && Slot(kInX) <= 0.001L;
}

// Viscosity or conductivity of the state of the caller's inputs.
static Real TransportOfState(PropertyObject& o, bool ice,
                             const PropInfoItems& Value, bool viscosity) {
  if (o.Checking) return kNoProperty;
  SteamStateOfInputs(o, ice, o.Checking, Value);
  if (HasError()) return kNoProperty;
  if (SteamRefusesTwoPhase(viscosity ? "Viscosity" : "Conductivity",
                           viscosity ? kHelpViscosity : 0))
    return kNoProperty;
  Real T = Slot(kInT);
  ToSIUnits(kInT, T);
  Real v = Slot(kInV);
  ToSIUnits(kInV, v);
  if (SteamTransportPropsMolarBasis()) v /= kWaterMolarMass;
  const bool solid = IsIceState(T);
  Real result = 0.0L;
  if (viscosity)
    result = SteamViscosity(T, 1.0L / v);
  else if (solid)
    result = IceConductivity(T - kSteamTransportPropsMeltingT);
  else
    result = SteamConductivity(T, 1.0L / v);
  FromSIUnits(viscosity ? kKindViscosity : kKindConductivity, result);
  if (viscosity && solid) SetError(kErrDataNotAvailable, "Viscosity");
  return result;
}

}  // namespace kyv

kyv::Real kyv::SteamViscosityOp(PropertyObject& o, bool ice,
                                const PropInfoItems& Value) {
  return TransportOfState(o, ice, Value, true);
}

kyv::Real kyv::SteamConductivityOp(PropertyObject& o, bool ice,
                                   const PropInfoItems& Value) {
  return TransportOfState(o, ice, Value, false);
}

kyv::Real kyv::SteamPrandtl(PropertyObject& o, const PropInfoItems& Value) {
  if (o.NIndVar != 2) {
    SetError(kErrTwoInputsNeeded);
    return kNoProperty;
  }
  return PrandtlOfParts(o, Value, kWaterMolarMass, "Prandtl number");
}

kyv::Real kyv::SteamThermalDiffusivity(PropertyObject& o,
                                       const PropInfoItems& Value) {
  return ThermalDiffusivityOf(o, Value);
}

kyv::Real kyv::SteamKinematicViscosity(PropertyObject& o,
                                       const PropInfoItems& Value) {
  return KinematicViscosityOf(o, Value);
}

kyv::Real kyv::SteamSurfaceTension(PropertyObject& o,
                                   const PropInfoItems& Value) {
  if (o.NIndVar != 1 || o.VarType[0] != kInT) {
    SetError(kErrTemperatureOnly, "SurfaceTension");
    return kNoProperty;
  }
  Real T = Value[0];
  ToSIUnits(kInT, T);
  const bool out_of_range = T < kTensionLowT || T > kTensionHighT;
  if (out_of_range && !o.Checking && !HasError() && WarningsAsked())
    AddWarning(
        MessageWithArgs(kMsgTemperatureRange, "273.15 K < T < 647.09 K",
                        FormatValue(DecForm{DecStyle::Auto, 3}, T) + " K", ""));
  Real sigma = WaterSurfaceTension(T);
  FromSIUnits(kKindSurfaceTension, sigma);
  return sigma;
}
