// SteamIAPWS.h - ordinary water on the Helmholtz engine: the IAPWS-95
// equation of state (ideal-gas and residual parts with their analytic
// derivatives), the saturation ancillaries of the IAPWS supplementary
// release on saturation properties, and the IAPWS surface tension.
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

// Which of the six outputs of AIDEAL and ARESID to compute.
struct HelmholtzWanted {
  bool LPHI = false;    // the function
  bool LPHID = false;   // d/d delta
  bool LPHIDD = false;  // d2/d delta2
  bool LPHIT = false;   // d/d tau
  bool LPHITT = false;  // d2/d tau2
  bool LPHIDT = false;  // d2/d delta d tau
};

// The outputs; those not wanted are 0.
struct HelmholtzParts {
  Real PHI = 0.0L;
  Real PHID = 0.0L;
  Real PHIDD = 0.0L;
  Real PHIT = 0.0L;
  Real PHITT = 0.0L;
  Real PHIDT = 0.0L;
};

// The ideal-gas part phi0 of IAPWS-95 at (TAU, DEL) and its derivatives
// (PHID = 1/delta, PHIDD = -1/delta^2, PHIDT = 0).
HelmholtzParts AIDEAL(const HelmholtzWanted& wanted, Real TAU, Real DEL);

// The residual part phir of IAPWS-95 (56 terms) and its derivatives
// (IAPWS R6-95(2018), Table 5).
HelmholtzParts ARESID(const HelmholtzWanted& wanted, Real TAU, Real DEL);

class stm_IAPWS : public GenEOST1 {
 public:
  // Water's constants.
  stm_IAPWS();

  // The isochoric specific heat of the last SpecHeat call, user's units.
  Real CV = 0.0L;

  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  Real phi_res(Real tau, Real delta) override;
  Real dPhi_res_delta(Real tau, Real delta) override;
  Real dPhi_res_delta_delta(Real tau, Real delta) override;
  // The exact one of the last point's pass.
  Real dPhi_res_delta_delta_step(Real tau, Real delta) override;
  Real dPhi_res_delta_tau(Real tau, Real delta) override;
  Real dPhi_res_tau(Real tau, Real delta) override;
  Real dPhi_res_tau_tau(Real tau, Real delta) override;
  // The vapour-pressure ancillary; Q is ignored.
  Real PSat(Real T, Real Q) override;
  // Newton iteration on the vapour-pressure ancillary in 1/Tr; error 217
  // naming P and x with TCC returned when 201 evaluations do not reach
  // |p/PCC - pr| / pr < 8e-6.
  Real TSat(Real P, Real Q) override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Temperature the only input (error 136); warning 137 outside
  // TCorrMin..TCC, with the value still computed.
  Real SurfaceTension(const PropInfoItems& Value) override;
  // cp from the analytic second derivatives, cv into CV; -999 after an
  // error, for a two-phase state (error 214) and in checking mode.
  Real SpecHeat(const PropInfoItems& Value) override;
  // SpecHeat's cv, naming "Cv" in a two-phase error.
  Real CVF(const PropInfoItems& Value) override;
  // The IAPS 1985 formulations with their critical enhancement, fed by
  // IAPWS-95; -999 after an error.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

  // Viscosity [Pa s] and conductivity [W/m-K] of the call's state, -999
  // after an error (two-phase: 214 naming "Viscosity") and in checking
  // mode; warning 140 above 1e7 kPa.
  void Transport(const PropInfoItems& Value, Real& Vis, Real& THCond);

 private:
  // The engine asks for several slots at one point in a row, and one pass
  // of AIDEAL or ARESID yields them all: the last point's parts are kept.
  // `all` false: phi and phi_delta are enough (the density search).
  const HelmholtzParts& IdealAt(Real tau, Real delta);
  const HelmholtzParts& ResidualAt(Real tau, Real delta, bool all);

  HelmholtzParts ideal_memo_;
  HelmholtzParts residual_memo_;
  Real ideal_tau_ = -1.0L;  // negative: nothing kept yet
  Real ideal_delta_ = -1.0L;
  Real residual_tau_ = -1.0L;
  Real residual_delta_ = -1.0L;
  bool residual_all_ = false;  // the kept parts include the second ones
};

}  // namespace kyv
