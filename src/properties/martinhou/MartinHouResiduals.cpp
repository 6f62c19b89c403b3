// MartinHouResiduals.cpp - residual functions of the Martin-Hou state
// solvers over the kernels.
#include "properties/martinhou/MartinHouResiduals.h"

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {

namespace {

// The saturated states at (T, x): pressure, both volumes and latent heat.
struct Saturation {
  Real Ps = 0.0L;  // [psia]
  Real vg = 0.0L;  // [ft3/lb]
  Real vf = 0.0L;  // [ft3/lb]
  Real hfg = 0.0L;  // [Btu/lb]
};

// Volumes and latent heat at `Ps`, the saturation pressure of T.
Saturation SaturationAt(Real T, Real Ps) {
  Saturation sat;
  sat.Ps = Ps;
  sat.vg = MHVolume(T, Ps);
  sat.vf = 1.0L / MHRho_f(T);
  sat.hfg = MHHfg(T, sat.vg, sat.vf, Ps);
  return sat;
}

}  // namespace

}  // namespace kyv

void kyv::MHPSatResidual(Real& r, Real X, Real Target, Real) {
  r = MHPSat(X) - Target;
}

void kyv::MHPDewResidual(Real& r, Real X, Real Target, Real) {
  r = MHPDew(X) - Target;
}

void kyv::MHTwoPhaseVolumeResidual(Real& r, Real X, Real Target, Real Param) {
  const Real Ps = MHTwoPhasePressure(X, Param);
  if (HasError()) return;
  const Real vg = MHVolume(X, Ps);
  const Real vf = 1.0L / MHRho_f(X);
  r = vg - (1.0L - Param) * (vg - vf) - Target;
}

void kyv::MHEnthalpyVolumeResidual(Real& r, Real X, Real Target, Real Param) {
  if (Param <= 0.0L) {
    SetErrorNumber(kErrPropertyNoConvergence);
    r = kUnavailableProperty;
    return;
  }
  r = MHEnthalpy(MHPressure(Param, X), X, Param) - Target;
}

void kyv::MHEntropyVolumeResidual(Real& r, Real X, Real Target, Real Param) {
  r = MHEntropy(Param, X) - Target;
}

void kyv::MHEntropyTemperatureResidual(Real& r, Real X, Real Target,
                                       Real Param) {
  r = MHEntropy(X, Param) - Target;
}

void kyv::MHTwoPhaseEntropyResidual(Real& r, Real X, Real Target,
                                    Real Param) {
  const Real Ps = MHTwoPhasePressure(X, Param);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  const Saturation sat = SaturationAt(X, Ps);
  r = MHEntropy(X, sat.vg) - (1.0L - Param) * sat.hfg / X - Target;
}

void kyv::MHTwoPhaseEnthalpyResidual(Real& r, Real X, Real Target,
                                     Real Param) {
  const Real Ps = MHTwoPhasePressure(X, Param);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  const Saturation sat = SaturationAt(X, Ps);
  r = MHEnthalpy(Ps, sat.vg, X) - (1.0L - Param) * sat.hfg - Target;
}

void kyv::MHTwoPhaseIntEnergyResidual(Real& r, Real X, Real Target,
                                      Real Param) {
  const Real Ps = MHTwoPhasePressure(X, Param);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  const Saturation sat = SaturationAt(X, Ps);
  const Real vmix = (1.0L - Param) * sat.vf + Param * sat.vg;
  r = MHEnthalpy(Ps, sat.vg, X) - (1.0L - Param) * sat.hfg -
      (Target + kMHJPrime * Ps * vmix);
}

void kyv::MHEntropyTPResidual(Real& r, Real X, Real Target, Real Param) {
  const Real Ps = MHPSat(X);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  const Real Pc = MartinHouRecords().MHCoef[kQPc];
  Real s = 0.0L;
  if (Param <= Ps || Param > Pc) {
    s = MHEntropy(X, MHVolume(X, Param));
  } else {
    const Saturation sat = SaturationAt(X, Ps);
    s = MHEntropy(X, sat.vg) - sat.hfg / X;
  }
  r = s - Target;
}

void kyv::MHEnthalpyTPResidual(Real& r, Real X, Real Target, Real Param) {
  const Real Ps = MHPSat(X);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  Real h = 0.0L;
  if (Param <= Ps) {
    h = MHEnthalpy(Param, MHVolume(X, Param), X);
  } else {
    const Saturation sat = SaturationAt(X, Ps);
    h = MHEnthalpy(Ps, sat.vg, X) - sat.hfg;
  }
  r = h - Target;
}

void kyv::MHIntEnergyPressureResidual(Real& r, Real X, Real Target,
                                      Real Param) {
  MHStateRec& state = MartinHouRecords().MHState;
  state.v = MHVolume(Param, X);
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  state.h = MHEnthalpy(X, state.v, Param);
  r = Target - MHStateIntEnergy();
}

void kyv::MHIntEnergyTPResidual(Real& r, Real X, Real Target, Real Param) {
  const Real Pb = MHPSat(X);
  const Real Pd = MHIsBlend() ? MHPDew(X) : Pb;
  if (HasError()) {
    r = kUnavailableProperty;
    return;
  }
  MHStateRec& state = MartinHouRecords().MHState;
  const bool glide = Pd < Pb;
  if (Param > Pb || (Param == Pb && !glide)) {
    const Saturation sat = SaturationAt(X, Pb);
    state.v = sat.vf;
    state.h = MHEnthalpy(Pb, sat.vg, X) - sat.hfg;
  } else if (Param >= Pd) {
    // Within the glide the pressure fixes the quality.
    state.x = (Param - Pb) / (Pd - Pb);
    const Saturation sat = SaturationAt(X, Param);
    state.v = sat.vf + state.x * (sat.vg - sat.vf);
    state.h = MHEnthalpy(Param, sat.vg, X) - (1.0L - state.x) * sat.hfg;
  } else {
    state.v = MHVolume(X, Param);
    state.h = MHEnthalpy(Param, state.v, X);
  }
  r = Target - MHStateIntEnergy();
}
