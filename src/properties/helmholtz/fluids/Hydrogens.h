// Hydrogens.h - normal hydrogen, parahydrogen and orthohydrogen on the
// Helmholtz engine: the equations of state of Leachman, Jacobsen, Penoncello
// and Lemmon (J. Phys. Chem. Ref. Data 38 (2009) 721), one form with
// Gaussian terms and Planck-Einstein ideal parts, with each isomer's
// ancillaries. Normal hydrogen has a conductivity of its own, parahydrogen
// a viscosity and a conductivity; orthohydrogen has no transport or
// surface-tension data.
#pragma once

#include <span>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The vapour pressure every isomer shares: PCC exp((TCC/T) sum N th^e),
// th = 1 - T/TCC, so PCC at and above TCC.
class HydrogenIsomer : public HelmholtzFluid<GenEOST1> {
 protected:
  HydrogenIsomer(const ResidualTable* residual, const IdealTable* ideal,
                 std::span<const AncillaryPower> vapour_pressure)
      : HelmholtzFluid(residual, ideal), vapour_pressure_(vapour_pressure) {}
  Real VapourPressure(Real T, Real Q) override;

 private:
  std::span<const AncillaryPower> vapour_pressure_;
};

class Hydrogen : public HydrogenIsomer {
 public:
  Hydrogen();
  // Polynomials in s = th^(1/3), not refined (not rho_c at TCC).
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Assael et al. 2011 (ConductivityCorrelation.h), its critical
  // enhancement over the estimated viscosity (EnhancementViscosity).
  Real Conductivity(const PropInfoItems& Value) override;
};

class ParaHydrogen : public HydrogenIsomer {
 public:
  ParaHydrogen();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  // As normal hydrogen's, with parahydrogen's coefficients.
  Real Conductivity(const PropInfoItems& Value) override;

  // The correlation at T [K] and density [kg/m3], in Pa s.
  static Real ViscosityAt(Real T, Real rho);
};

class OrthoHydrogen : public HydrogenIsomer {
 public:
  OrthoHydrogen();
  // The liquid one as it stands; the vapour one refined on the equation.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // No data: the free-text error on every call, checking or not.
  Real Viscosity(const PropInfoItems& Value) override;
};

}  // namespace kyv
