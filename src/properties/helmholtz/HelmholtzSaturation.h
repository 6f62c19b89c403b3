// HelmholtzSaturation.h - the phase equilibrium of a pure fluid's
// Helmholtz equation of state at a temperature: the saturated liquid and
// vapour densities of equal pressure and equal Gibbs energy, and their
// pressure. Newton's method on the two densities after Akasaka (J. Therm.
// Sci. Technol. 3 (2008) 442, doi:10.1299/jtst.3.442), started from the
// fluid's ancillaries.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

class GenEOS;

// The two phases in equilibrium at one temperature.
struct PhaseEquilibrium {
  Real P = 0.0L;                // [kPa] saturation pressure
  Real rho_liq = 0.0L;          // [kg/m3] saturated liquid
  Real rho_vap = 0.0L;          // [kg/m3] saturated vapour
  Real dh = 0.0L;               // [kJ/kg] h'' - h', when asked for
  std::int32_t iterations = 0;  // Newton steps used
};

// With J = d (1 + d phir_d) and K = d phir_d + phir + ln d (d the reduced
// density), equal pressure is J(d') = J(d'') and equal Gibbs energy
// K(d') = K(d''). Newton runs on d' and ln d'' (the vapour of a low
// pressure is nearly ideal: K is linear in ln d'' there) from the start
// densities [kg/m3] until both steps fall below eps^(2/3) (relative).
// False when it does not converge, or ends on one phase (d' - d'' within
// eps^(1/4) d', as near the critical point) or on a mechanically unstable
// density (dJ/dd <= 0). `with_dh` also fills out.dh.
[[nodiscard]] bool SolvePhaseEquilibrium(GenEOS& fluid, Real T, Real rho_liq,
                                         Real rho_vap, bool with_dh,
                                         PhaseEquilibrium& out);

}  // namespace kyv
