// SteamNBS.h - the property object of water substance: steam, liquid water
// and, for the substance Ice, the solid. Every state property comes from
// CalcSteamState (SteamState.h) through the shared state array.
#pragma once

#include "properties/framework/PropertyObject.h"

namespace kyv {

class SteamNBS : public PropertyObject {
 public:
  // Builds the equation-of-state coefficients once for the program run;
  // leaves the state array alone.
  SteamNBS();

  Real isIdealGas() override;
  Real MolarMass() override;
  Real Tcrit() override;
  Real Pcrit() override;
  Real vcrit() override;
  Real diPoleF() override;
  Real Temperature(const PropInfoItems& Value) override;
  Real Pressure(const PropInfoItems& Value) override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real Quality(const PropInfoItems& Value) override;
  Real aCentricFactor() override;
  Real Ttriple() override;
  Real enthalpyoffusion() override;
  Real LJ_ek() override;
  Real LJ_sigma() override;
  // The string number of "liquid", "saturated", "superheated" or
  // "supercritical"; "undefined" while checking; 0 after an error.
  Real Phase(const PropInfoItems& Value) override;

  // Saturation, specific heats, sound speed and derived properties
  // (SteamDerived.h).
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real SoundSpeed(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  Real Fugacity(const PropInfoItems& Value) override;
  Real T_sat(const PropInfoItems& Value) override;
  Real P_sat(const PropInfoItems& Value) override;
  Real Compressibility(const PropInfoItems& Value) override;
  Real NormalBoilingPt() override;
  Real Enthalpy_vaporization(const PropInfoItems& Value) override;
  Real IsentropicExponent(const PropInfoItems& Value) override;
  // cv of the state the preceding call left in the state array.
  virtual Real SpecHeat_v(const PropInfoItems& Value);
  // Transport properties and surface tension (SteamTransportProps.h).
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real SurfaceTension(const PropInfoItems& Value) override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;
  // Property-plot data (SteamPlots.h).
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;

  // The ice side of 273.15 K; set by the factory for the substance Ice.
  bool isIce = false;

 protected:
  // CalcSteamState for this object's inputs, asking for `asked`; returns
  // the state slot `asked`.
  Real StateSlot(std::int32_t asked, const PropInfoItems& Value);
};

}  // namespace kyv
