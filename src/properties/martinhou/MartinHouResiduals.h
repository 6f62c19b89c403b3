// MartinHouResiduals.h - the residuals whose zero gives the temperature,
// pressure or volume of a Martin-Hou state from two given properties. All
// share one signature, so that one damped iteration can drive any of them:
// r from the trial value X of the quantity sought, the Target value of the
// given property and one fixed parameter. Each says which X and Param are
// (T [R], P [psia], v [ft3/lb], x quality). Shorthand below: Ps the
// two-phase pressure at (T, x), vg the vapour volume at Ps, vf the
// saturated liquid's, hg, sg at (T, vg), hfg the latent heat at Ps. An
// error after the saturation pressure gives r = -999.
#pragma once

#include "platform/Real.h"

namespace kyv {

using MHResidualFunction = void (*)(Real& r, Real X, Real Target,
                                    Real Param);

// X = T: MHPSat(T) - Target.
void MHPSatResidual(Real& r, Real X, Real Target, Real Param);
// X = T: MHPDew(T) - Target.
void MHPDewResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = x: vf + x*(vg - vf) - Target; r untouched after an error.
void MHTwoPhaseVolumeResidual(Real& r, Real X, Real Target, Real Param);
// X = v, Param = T: h(P(T, v), v, T) - Target.
void MHEnthalpyVolumeResidual(Real& r, Real X, Real Target, Real Param);
// X = v, Param = T: s(T, v) - Target.
void MHEntropyVolumeResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = v: s(T, v) - Target.
void MHEntropyTemperatureResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = x: sg - (1 - x)*hfg/T - Target.
void MHTwoPhaseEntropyResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = x: hg - (1 - x)*hfg - Target.
void MHTwoPhaseEnthalpyResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = x: hg - (1 - x)*hfg - J'*Ps*vmix - Target.
void MHTwoPhaseIntEnergyResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = P: s - Target; s of the vapour or supercritical fluid at
// (T, P) when P <= MHPSat(T) or P > Pc, else of the saturated liquid.
void MHEntropyTPResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = P: h - Target; the saturated liquid's above MHPSat(T).
void MHEnthalpyTPResidual(Real& r, Real X, Real Target, Real Param);
// X = P, Param = T: Target - u, with v and h of (T, P) left in MHState; u
// is taken at MHState.P, which the caller iterates on.
void MHIntEnergyPressureResidual(Real& r, Real X, Real Target, Real Param);
// X = T, Param = P (also in MHState.P): Target - u, with MHState's v and h
// of the liquid above the bubble pressure, of the mixture at the quality
// the pressure gives within a blend's glide (stored in MHState.x), or of
// the vapour below the dew pressure. A pure fluid at its saturation
// pressure is the liquid.
void MHIntEnergyTPResidual(Real& r, Real X, Real Target, Real Param);

}  // namespace kyv
