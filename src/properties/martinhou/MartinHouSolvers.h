// MartinHouSolvers.h - the solvers that find a whole Martin-Hou state from
// one sorted pair of its properties, and the tools they share: the damped
// secant-Newton iteration, the quality snap, the bubble and dew
// temperatures at a pressure and the start scans.
//
// Every solver reads the sorted inputs of one calculation (in English
// units: R, psia, Btu/lb, Btu/lb-R, ft3/lb) from an MHSolveCall and writes
// the fields of MHState in the shared area, x being 0..1 two-phase, 100
// vapour or supercritical and -100 a compressed liquid. Failures set the
// error number: 210 no convergence, 211 quality outside 0..1, 209 a
// two-phase state above the critical point, 204 (T, P) on the saturation
// line. The solvers poll for the user's stop request (error 58).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Real.h"
#include "properties/martinhou/MartinHouRecs.h"
#include "properties/martinhou/MartinHouResiduals.h"

namespace kyv {

// The inputs of one calculation as its solvers see them. A solver may
// replace `second` to run another solver of the same calculation (a
// compressed liquid solved as the saturated liquid, x = 0).
struct MHSolveCall {
  Real first = 0.0L;  // the input of the smaller code
  Real second = 0.0L;
  bool isBlend = false;
  std::int32_t SubstanceNo = 0;  // for the help context of error 209
  Real MW = 0.0L;                // molar mass, for message units
  bool WarningsHeld = false;     // MHStateCalcArgs::WarningsHeld
};

inline constexpr Real kMHSolverTol = 1E-5L;
inline constexpr Real kMHVapourQuality = 100.0L;
inline constexpr Real kMHLiquidQuality = -100.0L;

// A quality less than 1e-4 outside 0..1 snapped onto the bound; any
// other value unchanged, so that the caller can still refuse it.
Real MHClampQuality(Real x);

// Secant-Newton on F(X) = 0 with a forward-difference slope and up to 11
// step halvings per iteration. 210 on a slope below 1e-10 in magnitude or
// after more than 50 iterations (also when the last one met Tol). An error
// raised at a trial only rejects it; one raised by the last trial stays.
void MHDampedNewton(Real& X, MHResidualFunction F, Real Target, Real Param,
                    Real Tol);

// Where the last search from a fixed point began (MartinHouRecs.h).
MHSearchStartRec& MHSearchStart();

// Bubble and dew temperatures at P [R], from 0.8 Tc; equal for a fluid
// that is not a blend.
void MHSatTemperatures(Real P, bool isBlend, Real& Tb, Real& Td);

// The start temperature of a two-phase search: r at 0.95 Tc, then
// stepping down by step_fraction*Tc while |r| falls, at most `trials`
// steps. Errors raised at a trial only reject it.
Real MHStartScan(const std::function<Real(Real)>& r, Real step_fraction,
                 std::int32_t trials);

// The start volume of the vapour-side (T, s) search: 2 vf, doubled while
// the entropy error falls, at most 16 doublings.
Real MHVolumeStartScan(Real T, Real s);

// Error 204 naming MHState's P and T in the user's units.
void MHSetSaturationError(const MHSolveCall& call);
// Error 209, with the substance's help when the call names one.
void MHSetAboveCritical(const MHSolveCall& call);
// Clears the error number, unless the user asked to stop (58 stays).
void MHClearUnlessStopped();

// Single-phase completions from T and the other input in MHState.
void MHVapourFromTv();
void MHVapourFromTh();
void MHVapourFromTu();  // MHState.P holds the saturation pressure at T

// The temperature-pair solvers.
void MHSolveTP(MHSolveCall& call);
void MHSolveTPBlend(MHSolveCall& call);
void MHSolveTh(MHSolveCall& call);
void MHSolveTu(MHSolveCall& call);
void MHSolveTs(MHSolveCall& call);
void MHSolveTv(MHSolveCall& call);
void MHSolveTx(MHSolveCall& call);

// The pressure-pair solvers (MartinHouPressureSolvers.cpp); 357 for a
// negative pressure of (P, s) and (P, h).
void MHSolvePh(MHSolveCall& call);
void MHSolvePhBlend(MHSolveCall& call);
void MHSolvePu(MHSolveCall& call);
void MHSolvePs(MHSolveCall& call);
void MHSolvePv(MHSolveCall& call);
void MHSolvePx(MHSolveCall& call);

// The pairs without T or P (MartinHouPropertySolvers.cpp): the quality
// pairs, (s, v), and (h, s), (h, v) with u given instead of h when
// `useU` is set.
void MHSolveVx(MHSolveCall& call);
void MHSolveSx(MHSolveCall& call);
void MHSolveHx(MHSolveCall& call);
void MHSolveUx(MHSolveCall& call);
void MHSolveSv(MHSolveCall& call);
void MHSolveHs(MHSolveCall& call, bool useU);
void MHSolveHv(MHSolveCall& call, bool useU);

}  // namespace kyv
