// IdealGas.h - the property class of an ideal gas (IdealG) and air. Every
// thermodynamic property rests on two virtual integrals of the heat
// capacity; transport and critical data come from the gas's data record.
// IdealG's own constructor and integrals describe air.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Real.h"
#include "properties/framework/IdealGasData.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

class IdealG : public PropertyObject {
 public:
  // Air on the basis of the current unit system.
  IdealG();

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
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real SoundSpeed(const PropInfoItems& Value) override;
  Real SurfaceTension(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;
  Real aCentricFactor() override;
  Real Fugacity(const PropInfoItems& Value) override;
  Real Ttriple() override;
  Real enthalpyoffusion() override;
  Real LJ_ek() override;
  Real LJ_sigma() override;
  Real Phase(const PropInfoItems& Value) override;
  Real Compressibility(const PropInfoItems& Value) override;
  Real IsentropicExponent(const PropInfoItems& Value) override;
  Real Enthalpy_formation() override;
  Real HigherHeatingValue() override;
  Real LowerHeatingValue() override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;

  // Enthalpy at `T` [K] on the object's basis (kJ/kg or kJ/kmol),
  // including h0.
  virtual Real IntCpdt(Real T);
  // Entropy at `T` [K] and PRef on the object's basis, including s0.
  virtual Real IntCpDTdt(Real T);
  // Within a temperature search: the trial states it passes through give
  // no warnings, the state it ends on does.
  bool WarningsHeld() const { return warnings_held_; }

  // The data record, null when the gas has none.
  const AirPropDataRec* PropDataHndl = nullptr;

 protected:
  struct NoSetup {};
  // Leaves every constant to the descendant's constructor.
  explicit IdealG(NoSetup) {}

  // Puts R, CpAvg, hRef and sRef on the user's basis and fixes h0 and s0
  // so that h(TRef) = hRef and s(TRef, PRef) = sRef.
  void SetupRefs();
  // Adds the range warning "<gas> <message 146><range>" unless checking,
  // an error is pending, warnings are off or they are held.
  void WarnOutOfRange(std::string_view gas, std::string_view range) const;
  // True when the unit system works per unit mass.
  static bool MassBasis();
  // cp [kJ/kg-K or kJ/kmol-K] at `T` [K] by a central difference of
  // IntCpdt.
  Real CpByDifference(Real T, Real dT);
  // Converts cp [kJ/..-K] to the user's units.
  static Real SpecHeatToUser(Real cp);
  // True when the only input is a temperature; else error 136 with `what`.
  bool TemperatureOnly(const char* what, std::int32_t help);

  std::int32_t RefNo = kFirstBuiltInGasRecord;  // data record number
  Real TRef = 0.0L;                             // [K]
  Real PRef = 0.0L;                             // [kPa]
  Real hRef = 0.0L;     // h(TRef), per kmol until SetupRefs
  Real sRef = 0.0L;     // s(TRef, PRef), per kmol until SetupRefs
  Real CpAvg = 0.0L;    // mean cp for start values, per kmol until SetupRefs
  Real R = 0.0L;        // [kJ/kmol-K] gas constant, per kg after SetupRefs
  Real MW = 0.0L;       // [kg/kmol]
  Real DipoleV = 0.0L;  // [debye], negative not available
  Real ek = 0.0L;       // [K] Lennard-Jones energy / k, negative none
  Real sigma = 0.0L;    // [Angstrom] Lennard-Jones length, negative none
  Real HHV = 0.0L;      // [kJ/kmol] heating values, -999 not available
  Real LHV = 0.0L;
  Real h0 = 0.0L;    // enthalpy offset added by IntCpdt
  Real s0 = 0.0L;    // entropy offset added by IntCpDTdt
  Real TLow = 0.0L;  // [K] range of property plots
  Real THigh = 0.0L;

 private:
  struct PairInputs;
  friend class TrialStates;
  bool warnings_held_ = false;

  // Reads the two inputs of Pressure, Entropy or Volume into `p`: T is
  // stored, h and u give T; the code of the property asked for (`output`)
  // is error 101, x error 103, fewer than two of T, P, s, v error 107.
  // False after an error.
  bool ReadPair(const PropInfoItems& Value, std::int32_t output, PairInputs& p);
  // The state solvers work on SI values on the object's basis; they never
  // convert.
  Real TemperatureFromH(Real h);
  Real TemperatureFromU(Real u);
  Real TemperatureFromPS(Real P, Real s);
  Real TemperatureFromSV(Real s, Real v);
  // T from two of P, s and v (the flags say which; s when neither).
  Real TemperatureOfPSV(Real P, Real s, Real v, bool has_P, bool has_v);
  Real EntropyTP(Real T, Real P);
  Real GasConstantPerKg() const;
  // T [K] and density [kg/m3 or kmol/m3] of the two inputs of a derived
  // transport property; false after an error.
  bool DensityStateOf(const PropInfoItems& Value, const char* what, Real& T,
                      Real& rho);
  Real DerivedTransport(const PropInfoItems& Value, bool diffusivity);
  // Plot data: the lists and the lines of constant P, v, s or T.
  void PlotIsobar(std::int32_t Code, Real P, std::int32_t& N, XYArray& x,
                  XYArray& y);
  void PlotIsochoreList(std::int32_t& NCode, InfoArray& Info);
  void PlotIsentropeListTV(std::int32_t& NCode, InfoArray& Info);
  void PlotIsentropeListP(std::int32_t& NCode, InfoArray& Info);
  void PlotFalling(std::int32_t Code, Real value, std::int32_t& N, XYArray& x,
                   XYArray& y);
  void PlotIsotherm(std::int32_t Code, Real T, std::int32_t& N, XYArray& x,
                    XYArray& y);
  void PlotIsentropeP(std::int32_t Code, Real s, std::int32_t& N, XYArray& x,
                      XYArray& y);
  // Evaluates the transport correlation of `coef` at `T` [K].
  Real Transport(const std::array<Real, 8>& coef, bool viscosity, Real T);
};

// Air: IdealG with the heat capacity of its correlation.
class Air : public IdealG {
 public:
  Real SpecHeat(const PropInfoItems& Value) override;
};

}  // namespace kyv
