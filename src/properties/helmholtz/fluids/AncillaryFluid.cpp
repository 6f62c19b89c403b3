// AncillaryFluid.cpp - the saturation ancillaries in powers of theta.
#include "properties/helmholtz/fluids/AncillaryFluid.h"

#include <cstdint>

#include "core/math/GuardedMath.h"

namespace kyv {

// Evaluates saturation pressure and densities from per-fluid tables of coefficients and exponents,
// so that one class serves many fluids. The constructor keeps pointers to the tables, which must
// therefore outlive the object, and Construct copies a record of constants into the fields. Each
// density goes from a ratio to a value in kg/m3 and then, if its table asks for it, through
// Improve_rho.
static constexpr Real kTrHeld = 0.999999L;
static constexpr Real kThetaFloor = 1E-6L;

// sum a s^t: whole t through IntPower, others through PowerReal.
static Real RootPowerSum(std::span<const AncillaryPower> terms, Real s) {
  Real sum = 0.0L;
  for (const AncillaryPower& term : terms) {
    // The cast drops any fraction, so comparing back detects whole exponents: 2.0 matches 2 and
    // takes IntPower, 2.5 does not and takes PowerReal.
    const auto k = static_cast<std::int32_t>(term.t);
    sum += term.a * (static_cast<Real>(k) == term.t ? IntPower(s, k)
                                                     : PowerReal(s, term.t));
  }
  return sum;
}

}  // namespace kyv

using kyv::AncillaryFluid;
using kyv::Real;

AncillaryFluid::AncillaryFluid(const ResidualTable* residual,
                               const IdealTable* ideal,
                               const AncillaryForms* forms)
    : HelmholtzFluid(residual, ideal), residual_(residual), forms_(forms) {}

void AncillaryFluid::Construct(const FluidRecord& r) {
  ID = r.ID;
  isBlend = false;
  R = r.R;
  TCC = r.TCC;
  Tf = r.Tf;
  DipoleV = r.DipoleV;
  DELTAH_Fusion = r.DELTAH_Fusion;
  PCC = r.PCC;
  MW = r.MW;
  VCC = r.VCC;
  TCorrMin = r.TCorrMin;
  TCorrMax = r.TCorrMax;
  PCorrMax = r.PCorrMax;
  TPlotLow = r.TPlotLow;
  TPLotHigh = r.TPLotHigh;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = r.SurTenC;
  SurTenX = r.SurTenX;
  VisCoef = r.VisCoef;
  ConCoef = r.ConCoef;
  ShiftReference();
  ek = r.ek;
  sigmaLJ = r.sigmaLJ;
}

// The quality is ignored, so bubble and dew pressure agree. With a held guard, T = 1.2 TCC is
// evaluated at Tr = 0.999999, just short of PCC; Tr of exactly 1 is not held and gives theta = 0.
Real AncillaryFluid::VapourPressure(Real T, Real) {
  const AncillaryForms& f = *forms_;
  Real Tr = T / TCC;
  if (f.guard == CriticalGuard::kPccFromTcc) {
    if (Tr >= 1.0L) return PCC;
  } else if (Tr > 1.0L) {
    Tr = kTrHeld;
  }
  const Real theta = 1.0L - Tr;
  if (f.guard == CriticalGuard::kHeldWithThetaFloor && theta < kThetaFloor)
    return PCC;
  Real sum = AncillarySum(f.vapour_pressure, theta);
  if (f.divided_by_tr) sum /= Tr;
  return PCC * TryExp(sum);
}

// With cube_root, theta = 0.125 enters the sum as s = 0.5. At TCC theta is 0, so terms with
// positive exponents vanish and both forms give a ratio of 1.
Real AncillaryFluid::DensityRatio(const DensityAncillary& form, Real T) const {
  const Real theta = 1.0L - T / TCC;
  const Real sum =
      form.cube_root
          ? RootPowerSum(form.terms, PowerReal(theta, 1.0L / 3.0L))
          : AncillarySum(form.terms, theta);
  return form.logarithmic ? TryExp(sum) : 1.0L + sum;
}

Real AncillaryFluid::LiquidDensityAncillary(Real T) const {
  const DensityAncillary& form = forms_->liquid;
  if (form.fixed_rho_c > 0.0L) return DensityRatio(form, T) * form.fixed_rho_c;
  return DensityRatio(form, T) / VCC;
}

Real AncillaryFluid::VapourDensityAncillary(Real T) const {
  const DensityAncillary& form = forms_->vapour;
  if (form.fixed_rho_c > 0.0L) return DensityRatio(form, T) * form.fixed_rho_c;
  return DensityRatio(form, T) / VCC;
}

Real AncillaryFluid::rho_f(Real T) {
  const Real rho = LiquidDensityAncillary(T);
  return forms_->liquid.refined ? Improve_rho(T, rho, 0.0L) : rho;
}

Real AncillaryFluid::rho_g(Real T) {
  const Real rho = VapourDensityAncillary(T);
  return forms_->vapour.refined ? Improve_rho(T, rho, 1.0L) : rho;
}
