// StielThodosTerms.h - the dense-fluid excess terms of Stiel and Thodos
// over the dilute-gas viscosity and conductivity, shared by the Helmholtz
// and Martin-Hou engines. Each engine reports the limits in its own way.
#pragma once

#include "platform/Real.h"

namespace kyv {

// Critical constants the terms take: Tc [K], Pc [kPa], Zc, MW [kg/kmol].
struct StielThodosCriticals {
  Real Tc = 0.0L;
  Real Pc = 0.0L;
  Real Zc = 0.0L;
  Real MW = 0.0L;
};

// A term's value and whether the reduced density lay beyond its last band.
struct StielThodosTerm {
  Real Value = 0.0L;
  bool BeyondLimit = false;
};

// Reduced densities where the viscosity's polar band is held and where
// the conductivity term ends.
inline constexpr Real kStielThodosViscosityLimit = 2.6L;
inline constexpr Real kStielThodosConductivityLimit = 2.8L;
// The range the engines' warning about the viscosity's limit names.
inline constexpr char kStielThodosViscosityRange[] = "reduced density < 2.6";

// Dense-fluid viscosity excess [micropoise]. The polar form beyond a
// reduced density of 2.6 gives its value at 2.6.
StielThodosTerm StielThodosViscosity(const StielThodosCriticals& c, Real rho_r,
                                     bool polar);
// Dense-gas conductivity excess [W/m-K]; beyond 2.8 no value (0).
StielThodosTerm StielThodosConductivity(const StielThodosCriticals& c,
                                        Real rho_r);

}  // namespace kyv
