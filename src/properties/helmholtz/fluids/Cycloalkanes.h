// Cycloalkanes.h - cyclopentane and cyclohexane, and deuterium and
// ethanol, whose equations share their form: polynomial, exp(-delta^l) and
// Gaussian residual terms, a Planck-Einstein ideal part, ancillaries in
// real powers of 1 - T/TCC, and the generic transport correlations.
// Cyclohexane: Zhou, Liu, Penoncello, Lemmon, J. Phys. Chem. Ref. Data 43
// (2014) 043105; deuterium: Richardson, Leachman, Lemmon, J. Phys. Chem.
// Ref. Data 43 (2014) 013103; ethanol: Schroeder, Penoncello, Schroeder,
// J. Phys. Chem. Ref. Data 43 (2014) 043102; cyclopentane: an earlier
// fourteen-term equation of the same form.
#pragma once

#include <span>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The four's ancillaries: ln(P/PCC) = sum N theta^e / Tr (Tr held at
// 0.999999 above TCC), rho' VCC = 1 + sum b theta^e, ln(rho'' VCC) =
// sum c theta^e; the liquid refined on the equation where `refines_liquid`.
struct ThreeGroupAncillaries {
  std::span<const AncillaryPower> vapour_pressure;
  std::span<const AncillaryPower> liquid_density;
  std::span<const AncillaryPower> vapour_density;
  bool refines_liquid;
};

class ThreeGroupFluid : public HelmholtzFluid<GenEOST1> {
 public:
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

  // The liquid ancillary before any refinement [kg/m3].
  Real LiquidDensityAncillary(Real T) const;

 protected:
  ThreeGroupFluid(const ResidualTable* residual, const IdealTable* ideal,
                  const ThreeGroupAncillaries& ancillaries);

  Real VapourPressure(Real T, Real Q) override;

 private:
  const ThreeGroupAncillaries& ancillaries_;
};

// Substance 151, "Cyclopentane".
class Cyclopentane : public ThreeGroupFluid {
 public:
  Cyclopentane();
};

// Substance 78, "Cyclohexane".
class Cyclohexane : public ThreeGroupFluid {
 public:
  Cyclohexane();
};

// Substance 79, "Deuterium": no viscosity correlation.
class Deuterium : public ThreeGroupFluid {
 public:
  Deuterium();
};

// Substance 80, "Ethanol".
class Ethanol : public ThreeGroupFluid {
 public:
  Ethanol();
};

}  // namespace kyv
