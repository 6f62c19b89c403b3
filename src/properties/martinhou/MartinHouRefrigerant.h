// MartinHouRefrigerant.h - the property object of every Martin-Hou fluid:
// its identity and constants; every state is found by MHStateCalc, and
// derived properties by differences of repeated state calls.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/martinhou/MartinHouRecs.h"

namespace kyv {

// A constant of a class that is not available, and a dipole moment not
// given.
inline constexpr Real kMHNoConstant = -999.0L;
inline constexpr Real kMHNoDipole = -99.0L;

// The constants a class's constructor stores (units as in the fields of
// MartinHouRefrigerant).
struct MHClassConstants {
  std::int32_t RefNo = 0;
  Real MW = 0.0L;
  bool isBlend = false;
  Real DELTAH_Fusion = 0.0L;  // [kJ/kmol], 0 or less: not available
  Real DipoleV = 0.0L;
  Real ek = 0.0L;
  Real sigmaLJ = 0.0L;
  Real TPlotMin = 0.0L;
  Real TPlotMax = 0.0L;
  Real PPlotMin = 0.0L;
  Real PPlotMax = 0.0L;
  Real TSurTenMin = 0.0L;
  Real TSurTenMax = 0.0L;
  Real SurTenC = 0.0L;
  Real SurTenX = 0.0L;
};

// The base of every Martin-Hou class; each fluid's class only stores its
// record and constants.
class MartinHouRefrigerant : public PropertyObject {
 public:
  bool isBlend = false;
  std::int32_t RefNo = 0;  // Martin-Hou fluid index
  Real MW = 0.0L;          // [kg/kmol]
  // Property-plot limits [R], [psia]; -999 not given. PPlotMax is also the
  // upper end of the pressure range (0 or less: none).
  Real TPlotMin = 0.0L;
  Real TPlotMax = 0.0L;
  Real PPlotMin = 0.0L;
  Real PPlotMax = 0.0L;
  FreonPropDataRec* PropDataPtr = nullptr;  // shared, never freed here
  Real TSurTenMin = 0.0L;                   // [K]
  Real TSurTenMax = 0.0L;
  Real SurTenC = 0.0L;  // [N/m]
  Real SurTenX = 0.0L;
  Real DipoleV = 0.0L;  // [debye], negative: not available
  Real ek = 0.0L;       // [K], negative: not available
  Real sigmaLJ = 0.0L;  // [angstrom], negative: not available

  Real isIdealGas() override;
  Real MolarMass() override;
  Real Tcrit() override;
  Real Pcrit() override;
  Real vcrit() override;
  Real diPoleF() override;
  Real Ttriple() override;
  Real LJ_ek() override;
  Real LJ_sigma() override;
  Real enthalpyoffusion() override;
  Real aCentricFactor() override;

  Real Temperature(const PropInfoItems& Value) override;
  Real Pressure(const PropInfoItems& Value) override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real Quality(const PropInfoItems& Value) override;
  Real Phase(const PropInfoItems& Value) override;
  Real T_sat(const PropInfoItems& Value) override;
  Real P_sat(const PropInfoItems& Value) override;
  Real NormalBoilingPt() override;
  Real Enthalpy_vaporization(const PropInfoItems& Value) override;

  // Numerical derivatives of repeated state calls, in the user's units.
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real SoundSpeed(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  Real Compressibility(const PropInfoItems& Value) override;
  Real Fugacity(const PropInfoItems& Value) override;
  // cv at the state left in MHStateCache (by SpecHeat), which it keeps.
  Real SpecHeat_v(const PropInfoItems& Value);

  // Transport: dilute-gas correlations with the dense-gas terms on the
  // vapour side of the saturation pressure, liquid correlations on the
  // other; surface tension of the temperature alone.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real SurfaceTension(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;

  // Property-plot data (MartinHouPlots.cpp), in the user's units; points
  // whose state is not found are left out, and a warning left by the
  // solves is cleared.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;

 protected:
  // Stores `c`; with `load_record` also fetches the built-in record of
  // c.RefNo (error 215 naming the fluid when there is none).
  MartinHouRefrigerant(const MHClassConstants& c, bool load_record);

  // The correlations of the record, T [K]; Pa s and W/m-K. The gas forms
  // only warn outside their range; the liquid forms refuse (137, or 215
  // without a range) and give 1.
  Real MHGasViscosity(Real T);
  Real MHLiquidViscosity(Real T);
  Real MHGasConductivity(Real T);
  Real MHLiquidConductivity(Real T);
  // Dilute gas plus the dense-gas term at T [R], v [ft3/lb]: Pa s, W/m-K.
  Real MHViscosityAtState(Real T, Real v);
  Real MHConductivityAtState(Real T, Real v);
  // The corresponding-states estimate of Chung et al. at T [R], v
  // [ft3/lb] (Pa s, W/m-K) for a side without a correlation in the record,
  // with the warnings of its range.
  Real MHEstimatedTransport(Real T, Real v, bool viscosity);
  // Solves the state of a transport call and refuses a two-phase one
  // (214 naming `label`, help context `help`, none when 0). False when
  // nothing is to be computed.
  bool TransportStateCall(const PropInfoItems& Value, const char* label,
                          std::int32_t help);
  // Viscosity or Conductivity of the record's correlations.
  Real Transport(const PropInfoItems& Value, bool viscosity);
  // The state of a blend's polynomials: T [K] and density [kg/m3].
  bool BlendTransportState(const PropInfoItems& Value, const char* label,
                           Real& T, Real& rho);

  // Copies the record's coefficients into MHCoef and makes this fluid the
  // current one; every state call needs it first, since nested operations
  // of other objects overwrite both.
  void LoadFluid();
  // MHStateCalc of the object's inputs for `asked`, with `checking` in
  // place of the object's flag.
  void StateCall(std::int32_t asked, const PropInfoItems& Value, bool checking);
  void StateCall(std::int32_t asked, const PropInfoItems& Value) {
    StateCall(asked, Value, Checking);
  }
  // The code asked when the state but no property of it is wanted: never
  // one of the input codes.
  std::int32_t AuxiliaryCode() const;
  // Load, state call for `asked`, slot `asked` of MHStateCache.
  Real StateProperty(std::int32_t asked, const PropInfoItems& Value);
  // Error 214 for a two-phase state (0.001 < x < 0.999), naming `label`
  // and the quality, with help context `help`.
  bool RefusesTwoPhase(Real x, const char* label, std::int32_t help);
  // T_sat and P_sat: `asked` is the output (1 T, 2 P).
  Real SaturationValue(std::int32_t asked, const PropInfoItems& Value);

  // The state calls in hand are a neighbouring state's, whose warnings no
  // one asked for.
  bool warnings_held_ = false;
};

}  // namespace kyv
