// Helium.h - helium-4 on the Helmholtz engine: the equation of state of
// McCarty and Arp (Adv. Cryog. Eng. 35 (1990) 1465) from the lambda point
// to 1500 K, its saturation ancillaries in absolute temperature, and its
// own viscosity and thermal conductivity.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"

namespace kyv {

class Helium : public HelmholtzFluid<GenEOST1> {
 public:
  Helium();

  // Helium has no triple point: error 334 and -999, checking or not.
  Real Ttriple() override;
  // The ancillaries as they stand, not refined; defined below 5.195301 K
  // (rho_g holds its argument x at 1e-6 from there on).
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

  // The correlations at T [K] and density [kg/m3], in Pa s and W/m-K.
  static Real ViscosityAt(Real T, Real rho);
  static Real ConductivityAt(Real T, Real rho);

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
