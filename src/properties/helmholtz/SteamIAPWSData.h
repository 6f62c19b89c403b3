// SteamIAPWSData.h - the coefficients of water's equation of state, the
// IAPWS Formulation 1995 (Wagner and Pruss, J. Phys. Chem. Ref. Data 31
// (2002) 387; IAPWS R6-95(2018)). The residual terms come from the
// outside fluid file Water.json through tools/iapws95-table.py.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Real.h"

namespace kyv::iapws95 {

// n delta^d tau^t, t real.
struct PolynomialTerm {
  Real n;
  std::int32_t d;
  Real t;
};

// n delta^d tau^t exp(-delta^c).
struct ExponentialTerm {
  Real n;
  std::int32_t d;
  std::int32_t t;
  std::int32_t c;
};

// n delta^d tau^t exp(-alpha (delta - epsilon)^2 - beta (tau - gamma)^2).
struct GaussianTerm {
  Real n;
  std::int32_t d;
  std::int32_t t;
  Real alpha;
  Real beta;
  Real gamma;
  Real epsilon;
};

// n Delta^b delta psi, with psi = exp(-C (delta - 1)^2 - D (tau - 1)^2),
// Delta = theta^2 + B ((delta - 1)^2)^a,
// theta = (1 - tau) + A ((delta - 1)^2)^(1 / (2 beta)).
struct NonAnalyticTerm {
  Real n;
  Real a;
  Real b;
  Real B;
  Real C;
  Real D;
  Real A;
  Real beta;
};

#include "properties/helmholtz/SteamIAPWSTerms.inc"

// Ideal-gas part: ln delta + n1 + n2 tau + n3 ln tau
//   + sum(i = 4..8) n_i ln(1 - exp(-gamma_i tau)).
inline constexpr Real kIdealN1 = -8.3204464837497L;
inline constexpr Real kIdealN2 = 6.6832105275932L;
inline constexpr Real kIdealN3 = 3.00632L;
inline constexpr std::array<Real, 5> kIdealN{0.012436L, 0.97315L, 1.2795L,
                                             0.96956L, 0.24873L};
inline constexpr std::array<Real, 5> kIdealGamma{
    1.28728967L, 3.53734222L, 7.74073708L, 9.24437796L, 27.5075105L};

}  // namespace kyv::iapws95
