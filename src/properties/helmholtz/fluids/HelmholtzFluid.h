// HelmholtzFluid.h - the frame of a fluid class on the Helmholtz engine.
// A class built on it names its residual (and, where it has one, its
// ideal-gas) term table; the frame then answers every Helmholtz slot from
// the table exactly, the derivatives that the engine would otherwise form
// by central differences included. It keeps a pure fluid's vapour pressure
// at or below the critical pressure, and runs the steps that a fluid's own
// viscosity or conductivity shares with every other.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/CorrespondingStatesViscosity.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

template <class Base>
class HelmholtzFluid : public Base {
 public:
  Real phi_res(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::phi_res(tau, delta);
    if (tau == memo_tau_ && delta == memo_delta_) return memo_.phi;
    return ResidualValue(*residual_, tau, delta);
  }
  Real dPhi_res_delta(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::dPhi_res_delta(tau, delta);
    return ResidualAt(tau, delta).phi_d;
  }
  Real dPhi_res_delta_delta(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::dPhi_res_delta_delta(tau, delta);
    return ResidualAt(tau, delta).phi_dd;
  }
  Real dPhi_res_delta_tau(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::dPhi_res_delta_tau(tau, delta);
    return ResidualAt(tau, delta).phi_dt;
  }
  Real dPhi_res_tau(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::dPhi_res_tau(tau, delta);
    return ResidualAt(tau, delta).phi_t;
  }
  Real dPhi_res_tau_tau(Real tau, Real delta) override {
    if (residual_ == nullptr) return Base::dPhi_res_tau_tau(tau, delta);
    return ResidualAt(tau, delta).phi_tt;
  }
  Real Phi_id(Real tau, Real delta) override {
    if (ideal_ == nullptr) return Base::Phi_id(tau, delta);
    return IdealValue(*ideal_, tau, delta);
  }
  Real dPhi_id_tau(Real tau, Real delta) override {
    if (ideal_ == nullptr) return Base::dPhi_id_tau(tau, delta);
    return IdealDerivatives(*ideal_, tau, delta).phi_t;
  }
  Real dPhi_id_tau_tau(Real tau, Real delta) override {
    if (ideal_ == nullptr) return Base::dPhi_id_tau_tau(tau, delta);
    return IdealDerivatives(*ideal_, tau, delta).phi_tt;
  }

  // The fluid's vapour-pressure ancillary; for a pure fluid never above
  // PCC (some ancillaries rise past it near the critical point).
  Real PSat(Real T, Real Q) final {
    const Real p = VapourPressure(T, Q);
    if (!this->isBlend && p > this->PCC) return this->PCC;
    return p;
  }

 protected:
  using FluidConstants = typename Base::FluidConstants;

  // Every field 0, as a fluid constructor expects it.
  HelmholtzFluid(const ResidualTable* residual, const IdealTable* ideal)
      : Base(FluidConstants{}), residual_(residual), ideal_(ideal) {}

  // The ancillary vapour pressure [kPa] at T [K] (Q: 0 bubble, 1 dew).
  virtual Real VapourPressure(Real T, Real Q) = 0;

  // A fluid's own viscosity or conductivity: -999 in checking mode and
  // after a failed state; error 214 for a two-phase state. `correlation`
  // takes T [K] and the mass density [kg/m3] of the state (and its
  // quality as cached, where it asks for one) and answers in Pa s or
  // W/m-K, converted to the user's units when no error is pending.
  template <class Correlation>
  Real OwnTransport(const PropInfoItems& Value, bool viscosity,
                    Correlation correlation) {
    typename Base::TransportState st;
    if (!this->SolveTransportState(Value, viscosity, st)) return kNoProperty;
    Real result = 0.0L;
    if constexpr (std::is_invocable_v<Correlation, Real, Real, Real>)
      result = correlation(st.T, 1.0L / st.v, st.x);
    else
      result = correlation(st.T, 1.0L / st.v);
    if (HasError()) return kNoProperty;
    constexpr std::int32_t kKindViscosity = 9;  // FromSIUnits result kinds
    constexpr std::int32_t kKindConductivity = 10;
    FromSIUnits(viscosity ? kKindViscosity : kKindConductivity, result);
    return result;
  }

  // The corresponding-states viscosity of `model` as OwnTransport gives
  // it, warning 137 where the conformal temperature leaves the range of
  // the reference's equation (the generic transport's warning).
  Real ViscosityOverReference(const PropInfoItems& Value,
                              const CorrespondingStatesViscosity& model) {
    return OwnTransport(Value, /*viscosity=*/true, [&](Real T, Real rho) {
      Real t_min = 0.0L;
      Real t_max = 0.0L;
      CorrespondingStatesRange(*this, *model.reference, t_min, t_max);
      if (T < t_min || T > t_max)
        this->TransportRangeWarning("viscosity", t_min, t_max, T,
                                    /*as_error=*/false);
      return CorrespondingStatesViscosityAt(*this, model, T, rho);
    });
  }

 private:
  // The engine asks for several slots at one point in a row: one pass
  // serves them all.
  const HelmholtzDerivatives& ResidualAt(Real tau, Real delta) {
    if (tau != memo_tau_ || delta != memo_delta_) {
      memo_ = ResidualDerivatives(*residual_, tau, delta, taus_);
      memo_tau_ = tau;
      memo_delta_ = delta;
    }
    return memo_;
  }

  const ResidualTable* residual_;
  const IdealTable* ideal_;
  HelmholtzDerivatives memo_;
  PowerTermTaus taus_;
  Real memo_tau_ = std::numeric_limits<Real>::quiet_NaN();
  Real memo_delta_ = std::numeric_limits<Real>::quiet_NaN();
};

}  // namespace kyv
