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

  // The ice side of 273.15 K; set by the factory for the substance Ice.
  bool isIce = false;

 protected:
  // CalcSteamState for this object's inputs, asking for `asked`; returns
  // the state slot `asked`.
  Real StateSlot(std::int32_t asked, const PropInfoItems& Value);
};

}  // namespace kyv
