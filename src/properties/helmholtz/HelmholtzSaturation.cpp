// HelmholtzSaturation.cpp - the phase equilibrium of a pure fluid's
// equation of state (Akasaka 2008), and the saturation state the engine
// uses: the equation's for a pure fluid, the ancillaries for a blend and
// where the equilibrium has no solution.
#include "properties/helmholtz/HelmholtzSaturation.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/OwnedState.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

static constexpr int kNewtonIterations = 40;
static constexpr int kStepHalvings = 30;
// At most a factor e^2 on the vapour density per step.
static constexpr Real kMaxLogStep = 2.0L;
static constexpr int kHelmholtzSaturationTSatIterations = 50;
static constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();
// Relative Newton step that ends the density iteration: eps^(2/3).
static const Real kStepTol = std::pow(kEpsilon, 2.0L / 3.0L);
// Two phases closer than this (relative to d') are one: eps^(1/4).
static const Real kDistinctPhases = std::pow(kEpsilon, 0.25L);
// |ln(Psat(T) / P)| that ends the temperature iteration: eps^(2/3).
static const Real kLnPressureTol = std::pow(kEpsilon, 2.0L / 3.0L);
// Temperatures within 8 eps (relative) share a saturation state: the
// solvers pass T as TCC / (TCC / T), which may differ in the last bit.
static constexpr Real kSameTemperature = 8.0L * kEpsilon;

// J, K and their derivatives at one reduced density.
struct EquilibriumTerms {
  Real J = 0.0L;    // d (1 + d phir_d)
  Real K = 0.0L;    // d phir_d + phir + ln d
  Real J_d = 0.0L;  // 1 + 2 d phir_d + d^2 phir_dd
  Real K_d = 0.0L;  // 2 phir_d + d phir_dd + 1/d
};

static EquilibriumTerms TermsAt(GenEOS& fluid, Real tau, Real d) {
  // phir_d first: a fluid that evaluates every derivative in one pass
  // then answers the others from it.
  const Real phir_d = fluid.dPhi_res_delta(tau, d);
  const Real phir = fluid.phi_res(tau, d);
  const Real phir_dd = fluid.dPhi_res_delta_delta(tau, d);
  EquilibriumTerms e;
  e.J = d * (1.0L + d * phir_d);
  e.K = d * phir_d + phir + std::log(d);
  e.J_d = 1.0L + 2.0L * d * phir_d + d * d * phir_dd;
  e.K_d = 2.0L * phir_d + d * phir_dd + 1.0L / d;
  return e;
}

static bool IsFinite(const EquilibriumTerms& e) {
  return std::isfinite(e.J) && std::isfinite(e.K) && std::isfinite(e.J_d) &&
         std::isfinite(e.K_d);
}

// The Newton step (s_l on d', s_x on ln d'') of
//   [J_d'   -J_d'' d''] [s_l]   [J'' - J']
//   [K_d'   -K_d'' d''] [s_x] = [K'' - K'].
static bool NewtonStep(const EquilibriumTerms& l, const EquilibriumTerms& v,
                       Real dv, Real& s_l, Real& s_x) {
  const Real a11 = l.J_d;
  const Real a12 = -v.J_d * dv;
  const Real a21 = l.K_d;
  const Real a22 = -v.K_d * dv;
  const Real b1 = v.J - l.J;
  const Real b2 = v.K - l.K;
  const Real det = a11 * a22 - a12 * a21;
  if (!std::isfinite(det) || det == 0.0L) return false;
  s_l = (b1 * a22 - a12 * b2) / det;
  s_x = (a11 * b2 - a21 * b1) / det;
  return std::isfinite(s_l) && std::isfinite(s_x);
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::PhaseEquilibrium;
using kyv::Real;

bool kyv::SolvePhaseEquilibrium(GenEOS& fluid, Real T, Real rho_liq,
                                Real rho_vap, bool with_dh,
                                PhaseEquilibrium& out) {
  const Real tau = fluid.TCC / T;
  Real dl = rho_liq * fluid.VCC;
  Real dv = rho_vap * fluid.VCC;
  if (!(dv > 0.0L && dl > dv && std::isfinite(dl))) return false;
  EquilibriumTerms l = TermsAt(fluid, tau, dl);
  EquilibriumTerms v = TermsAt(fluid, tau, dv);
  bool converged = false;
  int iteration = 0;
  while (!converged && iteration < kNewtonIterations) {
    ++iteration;
    if (!IsFinite(l) || !IsFinite(v)) return false;
    Real s_l = 0.0L;
    Real s_x = 0.0L;
    if (!NewtonStep(l, v, dv, s_l, s_x)) return false;
    if (std::fabs(s_x) > kMaxLogStep) {
      s_l *= kMaxLogStep / std::fabs(s_x);
      s_x = std::copysign(kMaxLogStep, s_x);
    }
    // Halve until the liquid stays the denser phase.
    Real new_dl = dl + s_l;
    Real new_dv = dv * std::exp(s_x);
    for (int m = 0; m < kStepHalvings && !(new_dl > new_dv); ++m) {
      s_l /= 2.0L;
      s_x /= 2.0L;
      new_dl = dl + s_l;
      new_dv = dv * std::exp(s_x);
    }
    if (!(new_dl > new_dv)) return false;
    converged = std::fabs(s_l) <= kStepTol * dl && std::fabs(s_x) <= kStepTol;
    dl = new_dl;
    dv = new_dv;
    if (converged) break;
    l = TermsAt(fluid, tau, dl);
    v = TermsAt(fluid, tau, dv);
  }
  // The stability test takes the derivatives of the point before the last
  // (tiny) step.
  if (!converged || dl - dv <= kDistinctPhases * dl || l.J_d <= 0.0L ||
      v.J_d <= 0.0L)
    return false;
  const Real RT = fluid.R / fluid.MW * T;
  const Real J_v = dv * (1.0L + dv * fluid.dPhi_res_delta(tau, dv));
  out.P = J_v * RT / fluid.VCC;
  out.rho_liq = dl / fluid.VCC;
  out.rho_vap = dv / fluid.VCC;
  out.iterations = iteration;
  if (with_dh) {
    // h/(RT) = 1 + tau (phi0_t + phir_t) + d phir_d: the ideal part cancels.
    const Real phir_t_l = fluid.dPhi_res_tau(tau, dl);
    const Real phir_t_v = fluid.dPhi_res_tau(tau, dv);
    const Real J_l = dl * (1.0L + dl * fluid.dPhi_res_delta(tau, dl));
    out.dh = RT * (tau * (phir_t_v - phir_t_l) + J_v / dv - J_l / dl);
  }
  return std::isfinite(out.P) && out.P > 0.0L;
}

// ------------------------------------------------------ GenEOS's side

namespace kyv {

static constexpr std::size_t kGridSteps = 1000;  // grid spacing TCC / 1000

// One fluid's saturation states at the grid temperatures, solved as asked.
struct SaturationGrid {
  struct Node {
    bool solved = false;
    bool from_equation = false;
    Real P = 0.0L;        // [kPa]
    Real rho_liq = 0.0L;  // [kg/m3]
    Real h_liq = 0.0L;    // [kJ/kg] saturated liquid
    Real h_vap = 0.0L;    // [kJ/kg] saturated vapour
  };
  std::vector<Node> nodes = std::vector<Node>(kGridSteps + 1);
};
static constexpr int kGridMoves = 4;  // cells a T_sat start may move

// Every object of a fluid has the same equation: the grid belongs to the
// fluid's class and constants, and is kept across documents (a function
// of the equation alone) until the shared area goes.
using GridKey = std::tuple<std::type_index, std::int32_t, Real, Real>;
struct SaturationGridTable {
  std::map<GridKey, SaturationGrid> grids;
};
static std::map<GridKey, SaturationGrid>& SaturationGrids() {
  return OwnedState<SaturationGridTable>().grids;
}

// Grid temperature k of a fluid.
static Real GridT(const GenEOS& fluid, std::size_t k) {
  return fluid.TCC * static_cast<Real>(k) / kGridSteps;
}

static SaturationGrid& GridOf(const GenEOS& fluid) {
  return SaturationGrids()[GridKey{std::type_index(typeid(fluid)), fluid.ID,
                                   fluid.TCC, fluid.PCC}];
}

// Node k of the grid, solved by solve(T, node) when first asked. A
// grid state is no part of the call: the floating-point flags and errors
// it raises are not the call's.
template <class Solve>
static const SaturationGrid::Node& GridNode(const GenEOS& fluid,
                                            SaturationGrid& grid,
                                            std::size_t k, Solve solve) {
  SaturationGrid::Node& n = grid.nodes[k];
  if (n.solved) return n;
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  const bool error_before = HasError();
  n.solved = true;
  const Real Tk = GridT(fluid, k);
  n.from_equation = Tk > 0.0L && solve(Tk, n);
  if (!error_before && HasError()) {
    ClearError();
    n.from_equation = false;
  }
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
  return n;
}

}  // namespace kyv

bool GenEOS::EquationSaturation(Real T, SaturationMemo& m) {
  // The ancillaries as they are, without their refinement on the
  // equation: Newton refines them better. Always from them, so that a
  // temperature's saturation state never depends on the calls before.
  ancillary_start_ = true;
  const Real rho_liq = rho_f(T);
  Real rho_vap = rho_g(T);
  ancillary_start_ = false;
  if (!(rho_vap > 0.0L && rho_vap < rho_liq))
    rho_vap = PSat(T, 1.0L) / (R / MW * T);  // the ideal gas
  PhaseEquilibrium eq;
  if (!SolvePhaseEquilibrium(*this, T, rho_liq, rho_vap, false, eq))
    return false;
  m.P = eq.P;
  m.rho_liq = eq.rho_liq;
  m.rho_vap = eq.rho_vap;
  m.from_equation = true;
  return true;
}

const GenEOS::SaturationMemo& GenEOS::SaturationAt(Real T) {
  SaturationMemo& m = saturation_memo_;
  if (std::fabs(T - m.T) <= kSameTemperature * T) return m;
  m.T = T;
  m.from_equation = false;
  if (!isBlend && T > 0.0L && T < TCC && EquationSaturation(T, m)) return m;
  m.P = PSat(T, 0.0L);
  m.rho_liq = rho_f(T);
  m.rho_vap = rho_g(T);
  return m;
}

bool GenEOS::GridSaturation(Real T, Real& P, Real& rho_liq, Real& h_liq,
                            Real& h_vap) {
  SaturationMemo m;
  if (!EquationSaturation(T, m)) return false;
  P = m.P;
  rho_liq = m.rho_liq;
  // h/(RT) = 1 + tau (phi0_t + phir_t) + d phir_d.
  const Real tau = TCC / T;
  const Real RT = R / MW * T;
  const auto h = [&](Real rho) {
    const Real d = rho * VCC;
    return RT * (1.0L + tau * (dPhi_id_tau(tau, d) + dPhi_res_tau(tau, d)) +
                 d * dPhi_res_delta(tau, d));
  };
  h_liq = h(m.rho_liq);
  h_vap = h(m.rho_vap);
  return std::isfinite(h_liq) && std::isfinite(h_vap);
}

bool GenEOS::SatPressureBounds(Real T, SaturationBounds& bounds) {
  if (isBlend || !(T > 0.0L && T < TCC)) return false;
  const auto i = static_cast<std::size_t>(T / TCC * kGridSteps);
  if (i + 1 >= kGridSteps) return false;
  SaturationGrid& grid = GridOf(*this);
  const auto solve = [&](Real Tk, SaturationGrid::Node& n) {
    return GridSaturation(Tk, n.P, n.rho_liq, n.h_liq, n.h_vap);
  };
  const SaturationGrid::Node& low = GridNode(*this, grid, i, solve);
  if (!low.from_equation) return false;
  const SaturationGrid::Node& high = GridNode(*this, grid, i + 1, solve);
  if (!high.from_equation) return false;
  const Real T_low = GridT(*this, i);
  const Real T_high = GridT(*this, i + 1);
  // T may sit a rounding off its cell.
  if (!(T_low <= T && T <= T_high)) return false;
  bounds.P_low = low.P;
  bounds.P_high = high.P;
  bounds.rho_liq = low.rho_liq + (high.rho_liq - low.rho_liq) *
                                     (T - T_low) / (T_high - T_low);
  return true;
}

bool GenEOS::SaturationCellOf(Real P, Real T_lowest, SaturationCell& cell) {
  if (isBlend || !(P > 0.0L && P < PCC) || !(T_lowest > 0.0L)) return false;
  SaturationGrid& grid = GridOf(*this);
  const auto solve = [&](Real Tk, SaturationGrid::Node& n) {
    return GridSaturation(Tk, n.P, n.rho_liq, n.h_liq, n.h_vap);
  };
  const auto node = [&](std::size_t k) -> const SaturationGrid::Node& {
    return GridNode(*this, grid, k, solve);
  };
  // Room for a trial a cell below the cell and one a cell above it.
  std::size_t lo =
      static_cast<std::size_t>(std::ceil(T_lowest / TCC * kGridSteps)) + 1;
  std::size_t hi = kGridSteps - 3;
  if (lo >= hi || !node(lo).from_equation || !(node(lo).P <= P) ||
      !node(hi).from_equation || !(P < node(hi).P))
    return false;
  // The vapour pressure rises with T: P(lo) <= P < P(hi) throughout.
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const SaturationGrid::Node& n = node(mid);
    if (!n.from_equation) return false;
    (n.P <= P ? lo : hi) = mid;
  }
  const SaturationGrid::Node& low = node(lo);
  const SaturationGrid::Node& high = node(hi);
  cell.T_low = GridT(*this, lo);
  cell.T_high = GridT(*this, hi);
  cell.step = cell.T_high - cell.T_low;
  cell.h_liq = std::min(low.h_liq, high.h_liq);
  cell.h_vap = std::max(low.h_vap, high.h_vap);
  return true;
}

namespace kyv {

// A start of the saturation temperature of P from the grid states that
// bracket P near the ancillary's T0 (`solve` as GridNode's); false where
// they do not.
template <class Solve>
static bool GridSatTemperature(const GenEOS& fluid, Real P, Real T0, Real& T,
                               Solve solve) {
  if (fluid.isBlend || !(T0 > 0.0L && T0 < fluid.TCC) || !(P > 0.0L))
    return false;
  auto i = static_cast<std::size_t>(T0 / fluid.TCC * kGridSteps);
  SaturationGrid& grid = GridOf(fluid);
  // The ancillary's T0 lies in the cell or next to it.
  for (int move = 0; move < kGridMoves && i >= 1 && i + 1 < kGridSteps;
       ++move) {
    const SaturationGrid::Node& low = GridNode(fluid, grid, i, solve);
    const SaturationGrid::Node& high = GridNode(fluid, grid, i + 1, solve);
    if (!low.from_equation || !high.from_equation) return false;
    if (P < low.P) {
      --i;
    } else if (P > high.P) {
      ++i;
    } else {
      // ln P is nearly linear in 1/T (Clausius-Clapeyron).
      const Real inv_low = 1.0L / GridT(fluid, i);
      const Real inv_high = 1.0L / GridT(fluid, i + 1);
      const Real w = std::log(P / low.P) / std::log(high.P / low.P);
      T = 1.0L / (inv_low + w * (inv_high - inv_low));
      return std::isfinite(T);
    }
  }
  return false;
}

// d ln Psat/dT = (h'' - h') / (T (v'' - v') Psat) of a solved saturation
// state; h/(RT) = 1 + tau (phi0_t + phir_t) + d phir_d, the ideal part
// cancels.
static Real ClapeyronSlope(GenEOS& fluid, Real T, Real P, Real rho_liq,
                           Real rho_vap) {
  const Real tau = fluid.TCC / T;
  const Real dl = rho_liq * fluid.VCC;
  const Real dv = rho_vap * fluid.VCC;
  const Real RT = fluid.R / fluid.MW * T;
  // Both slots of one phase in a row: one pass of the terms each.
  const Real Jd_l = dl * fluid.dPhi_res_delta(tau, dl);
  const Real phir_t_l = fluid.dPhi_res_tau(tau, dl);
  const Real Jd_v = dv * fluid.dPhi_res_delta(tau, dv);
  const Real phir_t_v = fluid.dPhi_res_tau(tau, dv);
  const Real dh = RT * (tau * (phir_t_v - phir_t_l) + Jd_v - Jd_l);
  return dh / (T * (1.0L / rho_vap - 1.0L / rho_liq) * P);
}

}  // namespace kyv

Real GenEOS::SatPressure(Real T, Real Q) {
  if (isBlend) return PSat(T, Q);
  return SaturationAt(T).P;
}

Real GenEOS::SatLiquidDensity(Real T) {
  if (isBlend) return rho_f(T);
  return SaturationAt(T).rho_liq;
}

Real GenEOS::SatVapourDensity(Real T) {
  if (isBlend) return rho_g(T);
  return SaturationAt(T).rho_vap;
}

Real GenEOS::SatTemperature(Real P, Real Q) {
  if (isBlend) return TSat(P, Q);
  if (P == tsat_memo_P_) {
    ClearError();
    return tsat_memo_T_;
  }
  // The ancillary's temperature starts Newton on ln Psat(T) - ln P, whose
  // slope is Clapeyron's: d ln Psat/dT = (h'' - h') / (T (v'' - v') Psat).
  const Real T0 = TSat(P, Q);
  if (HasError() || !(T0 > 0.0L && T0 < TCC)) return T0;
  Real T = T0;
  // The grid's states around it start Newton closer than the ancillary.
  const auto solve = [&](Real Tk, SaturationGrid::Node& n) {
    return GridSaturation(Tk, n.P, n.rho_liq, n.h_liq, n.h_vap);
  };
  Real T_grid = 0.0L;
  if (GridSatTemperature(*this, P, T0, T_grid, solve) && T_grid > 0.0L &&
      T_grid < TCC)
    T = T_grid;
  for (int iteration = 1; iteration <= kHelmholtzSaturationTSatIterations;
       ++iteration) {
    const SaturationMemo& s = SaturationAt(T);
    if (!s.from_equation) return T0;
    const Real f = std::log(s.P / P);
    if (std::fabs(f) <= kLnPressureTol) {
      tsat_memo_P_ = P;
      tsat_memo_T_ = T;
      return T;
    }
    const Real slope = ClapeyronSlope(*this, T, s.P, s.rho_liq, s.rho_vap);
    if (!std::isfinite(slope) || slope == 0.0L) return T0;
    Real next = T - f / slope;
    if (!std::isfinite(next) || next <= 0.0L) next = T / 2.0L;
    if (next >= TCC) next = (T + TCC) / 2.0L;
    T = next;
  }
  SetError(kErrPropertyNoConvergence);
  return T;
}
