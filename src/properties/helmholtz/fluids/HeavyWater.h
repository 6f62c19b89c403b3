// HeavyWater.h - heavy water on the Helmholtz engine in its own reduced
// form: the IAPS 1984 formulation (Hill, MacMillan and Lee, J. Phys. Chem.
// Ref. Data 11 (1982) 1), a Helmholtz energy per mass A-bar = A/(p*/rho*)
// in T-bar = T/TCC and rho-bar = rho VCC, with the viscosity and thermal
// conductivity of the IAPWS release on heavy water's transport (revised
// 2007). Its derivatives are exact: the residual table is a polynomial
// times exponentials in delta and powers of tau.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Substance 161, "DeuteriumOxide".
class D2O : public HelmholtzFluid<GenEOST1> {
 public:
  D2O();

  // alpha = A-bar 60.53352 MW/(R T).
  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  Real phi_res(Real tau, Real delta) override;
  Real dPhi_res_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_tau(Real tau, Real delta) override;
  Real dPhi_res_tau(Real tau, Real delta) override;
  Real dPhi_res_tau_tau(Real tau, Real delta) override;

  // Unrefined ancillaries [kg/m3].
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

  // The correlations at T-bar = T/TCC and rho-bar = rho VCC: [Pa s] and
  // [W/m-K]; the viscosity's dilute part eta0 and its sum S in exp(rho-bar
  // S), and the conductivity's tau' = T-bar/(|T-bar - 1.1| + 1.1).
  static Real ViscosityAt(Real T_bar, Real rho_bar);
  static Real DiluteViscosity(Real T_bar);
  static Real ViscositySum(Real T_bar, Real rho_bar);
  static Real ConductivityAt(Real T_bar, Real rho_bar);
  static Real SwitchingTau(Real T_bar);

 protected:
  // PCC at and above TCC.
  Real VapourPressure(Real T, Real Q) override;

 private:
  // 60.53352 MW/(R TCC): alpha = k tau A-bar.
  Real Scale() const;
  // The residual part with its derivatives at one point, kept for the
  // slots the engine asks for in a row.
  const HelmholtzDerivatives& ResidualAt(Real tau, Real delta);

  HelmholtzDerivatives residual_memo_;
  Real residual_tau_ = -1.0L;  // negative: none yet
  Real residual_delta_ = -1.0L;
};

}  // namespace kyv
