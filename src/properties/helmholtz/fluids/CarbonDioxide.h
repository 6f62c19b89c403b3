// CarbonDioxide.h - carbon dioxide on the Helmholtz engine: the equation of
// state of Span and Wagner (J. Phys. Chem. Ref. Data 25 (1996) 1509) with
// its non-analytic terms, its saturation ancillaries, the viscosity of
// Fenghour, Wakeham and Vesovic (J. Phys. Chem. Ref. Data 27 (1998) 31)
// and the thermal conductivity of Vesovic et al. (J. Phys. Chem. Ref. Data
// 19 (1990) 763) with its critical enhancement.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The equation's term tables.
extern const ResidualTable kCarbonDioxideResidual;
extern const IdealTable kCarbonDioxideIdeal;

class CarbonDioxide : public HelmholtzFluid<GenEOST3> {
 public:
  // The constants; substance entry 29 holds the reference state and keys
  // the cache for "R744" too.
  CarbonDioxide();

  // 467.6 exp(sum a_i th^t_i) [kg/m3], th = 1 - T/304.1282; the liquid
  // not refined, the vapour refined on the equation of state.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Warning 140 above 300 MPa, then mu.
  Real Viscosity(const PropInfoItems& Value) override;
  // Dilute gas, excess and (below 445 K) critical enhancement; warnings
  // 137 outside 200..1000 K and 140 above 100 MPa.
  Real Conductivity(const PropInfoItems& Value) override;

  // The viscosity [Pa s] at T [K] and rho [kg/m3]; warning 137 outside
  // 200..1500 K.
  Real mu(Real T, Real rho);
  // The dilute-gas and excess conductivity [mW/m-K] at T [K], rho [kg/m3].
  static Real BackgroundConductivity(Real T, Real rho);

 protected:
  // PCC exp((TCC/T) sum a_i th^t_i), th = 1 - T/TCC.
  Real VapourPressure(Real T, Real Q) override;

 private:
  // The critical enhancement [mW/m-K] of the state T [K], rho [kg/m3],
  // with P [kPa] the pressure at which (d rho/d P)_T is differenced.
  Real CriticalEnhancement(Real T, Real rho, Real P);
  // (d rho/d P)_T [kg/m3/MPa] at T [K] by a central difference of two
  // (T, P) states 1e-4 P apart; error pending when a state failed.
  Real DensityDerivative(Real T, Real P);
  // Warning 137 for a correlation's range `range` and `what`.
  void TemperatureWarning(const char* range, Real T, const char* what);
  // Warning 140 with the limit text `limit`.
  void PressureWarning(const char* limit);
};

}  // namespace kyv
