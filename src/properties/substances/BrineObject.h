// BrineObject.h - the secondary coolants (brines): aqueous solutions whose
// freezing point, density, specific heat, conductivity and viscosity are
// each one polynomial in temperature and mass percent of the solute. A
// state is T and C (input code 102); P matters only for the enthalpy.
// The correlations work in C and %; every operation converts its
// temperature input and its result to the user's units itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

// The 18 regression coefficients, indices 0..17.
using C17 = std::array<Real, 18>;
using C6 = std::array<Real, 6>;

// The fitted coefficients of one solution (generated from the data).
struct BrineCoefficients {
  Real Tm;  // centre temperature [C]
  Real xm;  // centre concentration [%]
  C17 FreezingPt;
  C17 Density;
  C17 SpHeat;
  C17 Conductivity;
  C17 LnViscosity;
};

class BrineObject : public PropertyObject {
 public:
  Real isIdealGas() override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real FreezingPt(const PropInfoItems& Value) override;
  Real MolarMass_soln(const PropInfoItems& Value) override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;

  // The polynomial at T [C] and x [%], summed by powers of (x - xm).
  Real Regress(Real T, Real x, const C17& C) const;
  // The integral of Regress over T' from T_low to T [C].
  Real IntegrateRegressT(const C17& C, Real x, Real T) const;
  // The heat of mixing [kJ/kmol] at x [%], M the solution's molar mass.
  Real HeatOfMixing(Real x, Real M) const;
  // The solution's molar mass for the concentration among the inputs.
  Real GetMolarMass(const PropInfoItems& Value);
  static Real BrineTempToCelsius(Real T);
  // t [C] in the user's scale; its letter in `letter`.
  static Real BrineTempFromCelsius(Real t, std::string& letter);

  std::string Name;
  Real Tm = 0.0L, xm = 0.0L;
  Real T_low = 0.0L, T_high = 0.0L;
  Real x_low = 0.0L, x_high = 0.0L;
  Real MWB = 0.0L;
  C17 C_FreezingPt{}, C_density{}, C_spHeat{}, C_Conductivity{}, C_viscosity{};
  C6 C_heatofmixing{};
  Real T_refC = -999.0L;  // below -900: no reference
  Real hwref = 0.0L;      // [kJ/kmol]
  bool EXCESS1 = false;
  std::int32_t HeatofMixingFitType = 0;

 protected:
  // Sets every field of solution `index` (0 for substance 112).
  void SetPropInfo(std::int32_t index);

 private:
  // The shared steps of Volume, SpecHeat, Conductivity and Viscosity: the
  // regression of `C` at the inputs; false with -99 or -999 in `result`
  // when the inputs are refused or only checked.
  bool RangeCheckedRegress(const PropInfoItems& Value, const char* word,
                           const C17& C, Real& result);
  void TemperatureWarning(Real T_user, const char* word) const;
  // Error 149 (or a warning) when x lies outside x_low..x_high.
  bool ConcentrationOutside(Real x, const char* word, bool as_error) const;
  std::int32_t Find(std::int32_t code, std::int32_t among) const;
  bool EnergyInKJ() const;
};

// The class of substance `number` (112..124).
template <std::int32_t number>
class BrineClass final : public BrineObject {
 public:
  BrineClass() { SetPropInfo(number - 112); }
};

using EG = BrineClass<112>;
using PG = BrineClass<113>;
using EA = BrineClass<114>;
using MA = BrineClass<115>;
using GLYC = BrineClass<116>;
using NH3W = BrineClass<117>;
using K2CO3 = BrineClass<118>;
using CACL2 = BrineClass<119>;
using MGCL2 = BrineClass<120>;
using NACL = BrineClass<121>;
using KAC = BrineClass<122>;
using KFO = BrineClass<123>;
using LICL = BrineClass<124>;

inline constexpr std::int32_t kFirstBrineNo = 112;
inline constexpr std::int32_t kLastBrineNo = 124;

}  // namespace kyv
