// PropaneFamily.h - propane, n-butane and isobutane on the Helmholtz
// engine: the 19-term equations of state of Miyamoto and Watanabe (Int. J.
// Thermophys. 21 (2000) 1045, 22 (2001) 459, 23 (2002) 477), whose
// coefficients each object holds in the engine's GenEOST2 arrays, their
// saturation ancillaries, the engine's object-held viscosity and a thermal
// conductivity of their own.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// lambda = A0 + A1 Tr + A2 Tr^2 + sum(i = 1..5) (B1_i + B2_i Tr) rr^i
//   + D1 / max(|Tr - 1| + D2, |D2|) exp(-(D3 (rr - 1))^2) [W/m-K],
// the last term only for rr >= 1 (Tr = T/TCC, rr = rho/rho_c). The max
// keeps a negative D2 from reaching a zero or negative denominator.
struct FamilyConductivity {
  std::array<Real, 3> A;
  std::array<Real, 5> B1;
  std::array<Real, 5> B2;
  std::array<Real, 3> D;

  Real At(Real Tr, Real rr) const;
};

// Propane's Helmholtz functions read only the object's arrays a_id, n_id,
// aa, ta and d, so that the butanes share them with their own numbers.
class Propane : public HelmholtzFluid<GenEOST2> {
 public:
  Propane();

  // alpha0 = ln delta + a1 + a2 tau + a3 ln tau
  //   + sum(k = 4..7) a_k ln(1 - exp(-n_k tau)).
  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  // alphar = sum(k = 1..19) n_k tau^t_k delta^d_k E_k, E_k = 1 (k <= 8),
  // exp(-delta) (9..13), exp(-delta^2) (14..16), exp(-delta^3) (17..19);
  // every derivative in closed form.
  Real phi_res(Real tau, Real delta) override;
  Real dPhi_res_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_tau(Real tau, Real delta) override;
  Real dPhi_res_tau(Real tau, Real delta) override;
  Real dPhi_res_tau_tau(Real tau, Real delta) override;

  // ln(rho/rho_c) = sum c_i th^e_i, th = 1 - T/TCC, refined on the
  // equation of state.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  // Every field 0, for a member of the family to fill.
  explicit Propane(FluidConstants c);

  // PCC exp((TCC/T) (b1 th + sum b_i th^e_i)); error 4 and -999 at T = 0.
  Real VapourPressure(Real T, Real Q) override;

  // The family's conductivity with the constants `k`.
  Real ConductivityOf(const PropInfoItems& Value, const FamilyConductivity& k);

 private:
  // The residual part with all its derivatives at one point, kept for the
  // next slot the engine asks for at the same point.
  const HelmholtzDerivatives& ResidualAt(Real tau, Real delta);

  HelmholtzDerivatives memo_;
  Real memo_tau_ = -1.0L;
  Real memo_delta_ = -1.0L;
};

class n_butane : public Propane {
 public:
  n_butane();

  // The liquid density returned unrefined, the vapour one refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

class Isobutane : public Propane {
 public:
  Isobutane();

  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
