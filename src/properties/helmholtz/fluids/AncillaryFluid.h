// AncillaryFluid.h - a Helmholtz fluid with the generic transport whose
// saturation ancillaries are sums of powers of theta = 1 - T/TCC, with the
// guard each fluid's vapour pressure has at and above TCC. The fluids of
// the short forms and their neighbours differ only in their tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// What a vapour-pressure ancillary does at and above TCC.
enum class CriticalGuard {
  kPccFromTcc,         // theta <= 0: PCC
  kHeldBelowTcc,       // T/TCC above 1 held at 0.999999
  kHeldWithThetaFloor  // held, and PCC for theta < 1e-6
};

// rho/rho_c = 1 + sum, or ln(rho/rho_c) = sum: a theta^t, or with
// `cube_root` a s^t, s = theta^(1/3) (t whole through IntPower, else
// PowerReal).
struct DensityAncillary {
  std::span<const AncillaryPower> terms;
  bool logarithmic;
  bool cube_root;
  bool refined;  // through Improve_rho
  // [kg/m3] the rho_c the ratio multiplies; 0: 1/VCC.
  Real fixed_rho_c = 0.0L;
};

struct AncillaryForms {
  // ln(P/PCC) = sum a theta^t, divided by T/TCC where `divided_by_tr`.
  std::span<const AncillaryPower> vapour_pressure;
  bool divided_by_tr;
  CriticalGuard guard;
  DensityAncillary liquid;
  DensityAncillary vapour;
};

// The constants a fluid's constructor sets, named as the fields they fill;
// TSurTenMin and TSurTenMax are copies of Tf and TCC.
struct FluidRecord {
  std::int32_t ID;
  Real R;         // [kJ/kmol-K]
  Real TCC;       // [K]
  Real Tf;        // [K]
  Real DipoleV;   // [debye]
  Real DELTAH_Fusion;  // [kJ/kmol], -999: not available
  Real PCC;       // [kPa]
  Real MW;        // [kg/kmol]
  Real VCC;       // [m3/kg]
  Real TCorrMin;  // [K]
  Real TCorrMax;  // [K]
  Real PCorrMax;  // [kPa]
  Real TPlotLow;  // [K]
  Real TPLotHigh;  // [K]
  std::array<Real, 3> SurTenC;  // [N/m]
  std::array<Real, 3> SurTenX;
  std::array<Real, 13> VisCoef;
  std::array<Real, 13> ConCoef;
  Real ek;       // [K]
  Real sigmaLJ;  // [1E-10 m]
};

class AncillaryFluid : public HelmholtzFluid<GenEOST1> {
 public:
  AncillaryFluid(const AncillaryFluid&) = delete;
  AncillaryFluid& operator=(const AncillaryFluid&) = delete;

  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // The terms of the residual part the frame evaluates.
  const ResidualTable& ResidualTerms() const { return *residual_; }
  // The ancillary densities before any refinement [kg/m3].
  Real LiquidDensityAncillary(Real T) const;
  Real VapourDensityAncillary(Real T) const;

 protected:
  // The tables may be filled after this, before the first evaluation.
  AncillaryFluid(const ResidualTable* residual, const IdealTable* ideal,
                 const AncillaryForms* forms);
  // Sets every constant of `r`, then the reference state (the whole
  // equation must be in place), then the Lennard-Jones constants.
  void Construct(const FluidRecord& r);

  Real VapourPressure(Real T, Real Q) override;

 private:
  Real DensityRatio(const DensityAncillary& form, Real T) const;

  const ResidualTable* residual_;
  const AncillaryForms* forms_;
};

}  // namespace kyv
