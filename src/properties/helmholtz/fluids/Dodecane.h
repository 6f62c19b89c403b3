// Dodecane.h - n-dodecane on the Helmholtz engine (Lemmon and Huber,
// Energy Fuels 18 (2004) 960) with its own viscosity (Huber, Laesecke and
// Perkins, Energy Fuels 18 (2004) 968) and thermal conductivity: the engine
// variant without generic transport records.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

extern const ResidualTable kDodecaneResidual;
extern const IdealTable kDodecaneIdeal;

// Substance 89, "n-Dodecane".
class n_dodecane : public HelmholtzFluid<GenEOST3> {
 public:
  n_dodecane();
  // The ancillary [kg/m3] refined on the liquid branch; the ancillary
  // itself when the refinement leaves an error.
  Real rho_f(Real T) override;
  // exp(...)/VCC, not refined.
  Real rho_g(Real T) override;
  // b1 + b2 s + b3 s^2 + b4 s^3 [kg/m3], s = (1 - T/TCC)^(1/3).
  Real LiquidDensityStart(Real T) const;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  // [Pa s] and [W/m-K] at T [K] and the molar density [kmol/m3].
  Real ViscosityAt(Real T, Real rho_molar) const;
  Real ConductivityAt(Real T, Real rho_molar) const;
  // The dilute-gas limits of the two: [Pa s] and [W/m-K].
  Real DiluteGasViscosity(Real T) const;
  Real DiluteGasConductivity(Real T) const;

 protected:
  // PCC exp((a1 + a2 s + ... + a6 s^5)/Tr), s = sqrt(1 - Tr), Tr capped at
  // 1: since a1 is not 0 it passes PCC near TCC, where the frame holds it.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
