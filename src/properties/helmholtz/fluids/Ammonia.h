// Ammonia.h - ammonia on the Helmholtz engine: the equation of state of
// Tillner-Roth, Harms-Watzenberg and Baehr (DKV-Tagungsbericht 20 (1993)
// 167), its saturation ancillaries, the viscosity of Fenghour et al.
// (J. Phys. Chem. Ref. Data 24 (1995) 1649) and a polynomial thermal
// conductivity.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The equation's term tables.
extern const ResidualTable kAmmoniaResidual;
extern const IdealTable kAmmoniaIdeal;

class ammonia : public HelmholtzFluid<GenEOST1> {
 public:
  // The constants; substance entry 50 holds the reference state and keys
  // the cache for "R717" too.
  ammonia();

  // 224.7745 + 470.4293 x + 110.8694 x^2 + 115.0308 th [kg/m3],
  // th = 1 - T/TCC, x = th^(1/3); not refined.
  Real rho_f(Real T) override;
  // PSat MW / (Z R T) with the compressibility estimate Z(th), refined on
  // the equation of state.
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

  // The correlations: T [K], density in mol/dm3 [Pa s], in kg/m3 [W/m-K].
  static Real ViscosityAt(Real T, Real rho_molar);
  static Real ConductivityAt(Real T, Real rho);

 protected:
  // PCC exp(14.23649 - 3592.871/T - 0.02202347 T + 2.162013e-5 T^2
  //   + 0.2515515 th^1.5).
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
