// SmallMolecules.h - carbon monoxide, R116 and R143a, and n-undecane:
// residual parts of polynomial and exp(-delta^l) terms only, each with an
// ideal part of its own kind, and the generic transport correlations.
// n-undecane: Aleksandrov, Khasanshin, Kosoi, Thermal Engineering 58
// (2011) 1006; R143a: Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 29
// (2000) 521; R116 and carbon monoxide: earlier 23- and 40-term equations.
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"

namespace kyv {

// Substance 152, "n-undecane": alpha0 = ln delta + sum c_i tau^i (i = -3
// .. 2) + c_3 ln tau + c_4 tau ln tau.
class n_undecane : public HelmholtzFluid<GenEOST1> {
 public:
  n_undecane();
  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 82, "R143a".
class R143a : public HelmholtzFluid<GenEOST1> {
 public:
  R143a();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 85, "R116": no liquid viscosity, no enthalpy of fusion.
class R116 : public IntegratedIdealFluid {
 public:
  R116();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC exp(N_1 theta + sum N_k theta^m_k), no division by Tr; above TCC
  // the value at T/TCC = 0.999999; error 317 when the exponential fails.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 67, "CarbonMonoxide": its residual part's three delta^0 terms
// cancel in pairs at zero density.
class CarbonMonoxide : public IntegratedIdealFluid {
 public:
  CarbonMonoxide();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC at and above TCC.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
