// WaterEOSFluid.h - test fluids: water's equation of state, constants and
// ancillaries under any class of the engine, with only the function and
// first derivatives supplied, so that the engine's own operations (the
// differenced second derivatives, the generic specific heats and
// transport variants) do the rest.
#pragma once

#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {

template <class Base>
class WaterEOS : public Base {
 public:
  WaterEOS() {
    this->ID = water_.ID;
    this->R = water_.R;
    this->TCC = water_.TCC;
    this->PCC = water_.PCC;
    this->VCC = water_.VCC;
    this->MW = water_.MW;
    this->Tf = water_.Tf;
    this->TCorrMin = water_.TCorrMin;
    this->TCorrMax = water_.TCorrMax;
    this->PCorrMax = water_.PCorrMax;
    this->DipoleV = water_.DipoleV;
  }

  Real Phi_id(Real tau, Real delta) override {
    return water_.Phi_id(tau, delta);
  }
  Real dPhi_id_tau(Real tau, Real delta) override {
    return water_.dPhi_id_tau(tau, delta);
  }
  Real phi_res(Real tau, Real delta) override {
    return water_.phi_res(tau, delta);
  }
  Real dPhi_res_delta(Real tau, Real delta) override {
    return water_.dPhi_res_delta(tau, delta);
  }
  Real dPhi_res_tau(Real tau, Real delta) override {
    return water_.dPhi_res_tau(tau, delta);
  }
  Real PSat(Real T, Real Q) override { return water_.PSat(T, Q); }
  Real TSat(Real P, Real Q) override { return water_.TSat(P, Q); }
  Real rho_f(Real T) override { return water_.rho_f(T); }
  Real rho_g(Real T) override { return water_.rho_g(T); }

 private:
  stm_IAPWS water_;
};

}  // namespace kyv
