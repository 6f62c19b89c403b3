// Aromatics.h - benzene (Thol et al., High Temp. High Press. 41 (2012)
// 81), toluene (Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785) and
// methanol (de Reuck and Craven, IUPAC Methanol tables (1993)) on the
// Helmholtz engine with the generic transport, and the two-branch thermal
// conductivity in temperature alone that benzene, toluene and isopentane
// share.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// lambda [W/m-K] at T [K] of a state of quality x: up to x = 0.999 (the
// compressed and saturated liquid) 10^(A + B (1 - T/Tref)^(2/7)), above it
// (the saturated and superheated vapour) a + b T + c T^2.
struct TwoBranchConductivity {
  Real A;
  Real B;
  Real Tref;  // [K]
  Real a;
  Real b;
  Real c;

  Real At(Real T, Real x) const;
};

extern const TwoBranchConductivity kBenzeneConductivity;
extern const TwoBranchConductivity kTolueneConductivity;

extern const ResidualTable kBenzeneResidual;
extern const IdealTable kBenzeneIdeal;
extern const ResidualTable kTolueneResidual;
extern const IdealTable kTolueneIdeal;
extern const ResidualTable kMethanolResidual;
extern const IdealTable kMethanolIdeal;

// Substance 125, "Benzene".
class Benzene : public HelmholtzFluid<GenEOST1> {
 public:
  Benzene();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  // 100 exp(...) [kPa] in T/TCC: its scale is 100 kPa, not PCC.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 91, "Toluene".
class Toluene : public HelmholtzFluid<GenEOST1> {
 public:
  Toluene();
  // The critical density itself at TCC and wherever the ancillary falls to
  // it or below; else refined on the liquid branch.
  Real rho_f(Real T) override;
  // The ancillary as it stands.
  Real rho_g(Real T) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 64, "Methanol". Its residual part is written in delta_s =
// 1.00863030999 delta and tau_s = 0.998480657603 tau (the equation's own
// reducing point); terms 37..44, n delta^d exp(b tau_s - g - (k
// delta_s)^c), are added here to the frame's table of terms 1..36.
class Methanol : public HelmholtzFluid<GenEOST1> {
 public:
  Methanol();
  Real phi_res(Real tau, Real delta) override;
  Real dPhi_res_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_tau(Real tau, Real delta) override;
  Real dPhi_res_tau(Real tau, Real delta) override;
  Real dPhi_res_tau_tau(Real tau, Real delta) override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Liquid states: the fluid's own correlation in T and P; any other
  // state the generic viscosity.
  Real Viscosity(const PropInfoItems& Value) override;
  // [Pa s] of the liquid at T [K] and P [kPa].
  static Real LiquidViscosityAt(Real T, Real P);

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
