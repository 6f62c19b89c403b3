// StielThodosTerms.cpp - Jossi, Stiel and Thodos, AIChE J. 8 (1962) 59;
// Stiel and Thodos, AIChE J. 10 (1964) 26 and 275. The polar viscosity
// bands are in powers of 10 and the conductivity's middle band adds
// 2.016, which keeps both continuous at their band edges.
#include "properties/framework/StielThodosTerms.h"

#include <cmath>

#include "core/math/GuardedMath.h"

namespace kyv {

static constexpr Real kPolarBand1 = 0.1L;
static constexpr Real kPolarBand2 = 0.9L;
static constexpr Real kPolarBand3 = 2.2L;
static constexpr Real kConductivityBand1 = 0.5L;
static constexpr Real kConductivityBand2 = 2.0L;

}  // namespace kyv

kyv::StielThodosTerm kyv::StielThodosViscosity(const StielThodosCriticals& c,
                                               Real rho_r, bool polar) {
  // xi = Tc^(1/6) / (sqrt(MW) Pc^(2/3)), Pc in bar.
  const Real xi = PowerReal(c.Tc, 1.0L / 6.0L) /
                  (SafeSqrt(c.MW) * PowerReal(c.Pc / 100.0L, 2.0L / 3.0L));
  StielThodosTerm term;
  if (!polar) {
    const Real p =
        1.023L +
        rho_r * (0.23364L +
                 rho_r * (0.58533L + rho_r * (-0.40758L + rho_r * 0.093324L)));
    term.Value = (IntPower(p, 4) - 1.0L) / xi;
    return term;
  }
  if (rho_r <= kPolarBand1) {
    term.Value = 1.656L * PowerReal(rho_r, 1.111L) / xi;
    return term;
  }
  if (rho_r <= kPolarBand2) {
    term.Value = 0.0607L * PowerReal(9.045L * rho_r + 0.63L, 1.739L) / xi;
    return term;
  }
  Real r = rho_r;
  if (r > kStielThodosViscosityLimit) {
    r = kStielThodosViscosityLimit;
    term.BeyondLimit = true;
  }
  const Real D =
      r <= kPolarBand3 ? 0.0L : 4.75E-4L * IntPower(r * r * r - 10.65L, 2);
  term.Value =
      PowerReal(10.0L, 4.0L - PowerReal(10.0L, 0.6439L - 0.1005L * r - D)) / xi;
  return term;
}

kyv::StielThodosTerm kyv::StielThodosConductivity(const StielThodosCriticals& c,
                                                  Real rho_r) {
  // Gamma = Tc^(1/6) sqrt(MW) Zc^5 / Pc^(2/3), Pc in bar.
  const Real gamma = PowerReal(c.Tc, 1.0L / 6.0L) * SafeSqrt(c.MW) *
                     IntPower(c.Zc, 5) / PowerReal(c.Pc / 100.0L, 2.0L / 3.0L);
  StielThodosTerm term;
  if (rho_r <= kConductivityBand1)
    term.Value = 5.8576E-5L * (std::exp(0.535L * rho_r) - 1.0L) / gamma;
  else if (rho_r <= kConductivityBand2)
    term.Value = 5.48104E-5L * (std::exp(0.67L * rho_r) - 1.069L) / gamma;
  else if (rho_r <= kStielThodosConductivityLimit)
    term.Value = 1.2451584E-5L * (std::exp(1.155L * rho_r) + 2.016L) / gamma;
  else
    term.BeyondLimit = true;
  return term;
}
