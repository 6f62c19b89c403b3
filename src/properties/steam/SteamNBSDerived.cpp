// SteamNBSDerived.cpp - the operations of SteamNBS that derive from its
// states (saturation, specific heats, sound speed, transport properties,
// surface tension, plot data); each hands the object to its routine.
#include "properties/steam/SteamNBS.h"

#include "properties/steam/SteamDerived.h"
#include "properties/steam/SteamPlots.h"
#include "properties/steam/SteamTransportProps.h"

namespace kyv {

// isIce is read at each call, so a change to the flag takes effect at the next one. CalcSteamState
// uses it to move a temperature within 1e-6 K of 273.15 K to 273.149999 K for ice or 273.150001 K
// otherwise.
Real SteamNBS::SpecHeat(const PropInfoItems& Value) {
  return SteamSpecHeat(*this, isIce, Value);
}
Real SteamNBS::CVF(const PropInfoItems& Value) {
  return SteamCVF(*this, Value);
}
// The inputs go unused because the result belongs to the state already in the shared array;
// another property call in between may replace that state.
Real SteamNBS::SpecHeat_v(const PropInfoItems&) {
  return SteamSpecHeat_v(*this);
}
Real SteamNBS::SoundSpeed(const PropInfoItems& Value) {
  return SteamSoundSpeed(*this, Value);
}
Real SteamNBS::VolExpCoef(const PropInfoItems& Value) {
  return SteamVolExpCoef(*this, isIce, Value);
}
Real SteamNBS::Fugacity(const PropInfoItems& Value) {
  return SteamFugacity(*this, isIce, Value);
}
Real SteamNBS::T_sat(const PropInfoItems& Value) {
  return SteamT_sat(*this, isIce, Value);
}
Real SteamNBS::P_sat(const PropInfoItems& Value) {
  return SteamP_sat(*this, isIce, Value);
}
Real SteamNBS::Compressibility(const PropInfoItems& Value) {
  return SteamCompressibility(*this, isIce, Value);
}
Real SteamNBS::NormalBoilingPt() { return SteamNormalBoilingPt(*this); }
Real SteamNBS::Enthalpy_vaporization(const PropInfoItems& Value) {
  return SteamEnthalpy_vaporization(*this, isIce, Value);
}
Real SteamNBS::IsentropicExponent(const PropInfoItems& Value) {
  return SteamIsentropicExponent(*this, isIce, Value);
}
Real SteamNBS::Viscosity(const PropInfoItems& Value) {
  return SteamViscosityOp(*this, isIce, Value);
}
Real SteamNBS::Conductivity(const PropInfoItems& Value) {
  return SteamConductivityOp(*this, isIce, Value);
}
// No separate ice flag is passed here; the routine can reach it only through the object.
Real SteamNBS::Prandtl(const PropInfoItems& Value) {
  return SteamPrandtl(*this, Value);
}
Real SteamNBS::SurfaceTension(const PropInfoItems& Value) {
  return SteamSurfaceTension(*this, Value);
}
Real SteamNBS::ThermalDiffusivity(const PropInfoItems& Value) {
  return SteamThermalDiffusivity(*this, Value);
}
Real SteamNBS::KinematicViscosity(const PropInfoItems& Value) {
  return SteamKinematicViscosity(*this, Value);
}
// NCode and Info carry data both ways: Code 30 sets NCode to 5 and fills Info[1..5] with
// temperatures, while Code 33 with NCode = 2 draws the isotherm of Info[2].
void SteamNBS::Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
                     std::int32_t& N, XYArrayPtr& theXData,
                     XYArrayPtr& theYData) {
  // The object is passed as modifiable: Code 15 sets its VarType entries, and line codes ending in
  // 1, and 16, clear Checking.
  SteamPlots(*this, isIce, Code, NCode, Info, N, theXData, theYData);
}

}  // namespace kyv
