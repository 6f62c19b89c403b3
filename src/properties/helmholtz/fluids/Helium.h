// Helium.h - helium-4 on the Helmholtz engine: the equation of state of
// Ortiz-Vega et al. (J. Phys. Chem. Ref. Data, 2019) from the lambda point
// to 2000 K and 1000 MPa, its saturation ancillaries, and its own
// viscosity and thermal conductivity.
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
  // The liquid ancillary as it stands, the vapour one refined to the
  // vapour pressure; at and above TCC they start from their reducing
  // density.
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
