// SteamTransport.cpp - the IAPS 1985 viscosity and conductivity of water
// and steam (dilute-gas term times a density term, and the critical
// enhancement for an equation of state that supplies it), ice conductivity
// and the surface tension of water.
#include "properties/framework/SteamTransport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"

namespace kyv {

// Critical enhancement of the viscosity: mu2 = 0.922 chi^0.0263 inside
// this region of reduced temperature, density and chi.
static constexpr Real kMu2TLow = 0.997L;
static constexpr Real kMu2THigh = 1.0082L;
static constexpr Real kMu2RhoLow = -0.245L;  // rho* - 1
static constexpr Real kMu2RhoHigh = 0.29L;
static constexpr Real kMu2ChiMin = 21.93L;
// Conductivity enhancement: only below this reduced density, and 0 where
// its exponential falls below this exponent.
static constexpr Real kLambda2RhoMax = 3.0L;
static constexpr Real kLambda2ExponentFloor = -600.0L;

// Viscosity density-term coefficients H[i][j], i the power of (1/T* - 1),
// j the power of (rho* - 1).
static constexpr std::array<std::array<Real, 7>, 6> kH = {{
    {0.5132047L, 0.2151778L, -0.2818107L, 0.1778064L, -0.0417661L, 0.0L, 0.0L},
    {0.3205656L, 0.7317883L, -1.070786L, 0.4605040L, 0.0L, -0.01578386L, 0.0L},
    {0.0L, 1.241044L, -1.263184L, 0.2340379L, 0.0L, 0.0L, 0.0L},
    {0.0L, 1.476783L, 0.0L, -0.4924179L, 0.1600435L, 0.0L, -0.003629481L},
    {-0.7782567L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L},
    {0.1885447L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L},
}};

// Conductivity density-term coefficients L[i][j], indexed as kH.
static constexpr std::array<std::array<Real, 6>, 5> kL = {{
    {1.3293046L, -0.40452437L, 0.2440949L, 0.018660751L, -0.12961068L,
     0.044809953L},
    {1.7018363L, -2.2156845L, 1.6511057L, -0.76736002L, 0.37283344L,
     -0.1120316L},
    {5.2246158L, -10.124111L, 4.9874687L, -0.27297694L, -0.43083393L,
     0.13333849L},
    {8.7127675L, -9.5000611L, 4.3786606L, -0.91783782L, 0.0L, 0.0L},
    {-1.8525999L, 0.9340469L, 0.0L, 0.0L, 0.0L, 0.0L},
}};

// sqrt(T*) / sum_k a[k] / T*^k, the dilute-gas term.
static Real DiluteGasTerm(Real t_star, const std::array<Real, 4>& a) {
  Real sum = 0.0L;
  Real inv = 1.0L;
  for (Real ak : a) {
    sum += ak * inv;
    inv /= t_star;
  }
  return std::sqrt(t_star) / sum;
}

// exp(rho* sum_ij c[i][j] (1/T* - 1)^i (rho* - 1)^j), the density term.
template <std::size_t NI, std::size_t NJ>
static Real DensityTerm(Real t_star, Real rho_star,
                        const std::array<std::array<Real, NJ>, NI>& c) {
  const Real a = 1.0L / t_star - 1.0L;
  const Real b = rho_star - 1.0L;
  Real sum = 0.0L;
  Real ai = 1.0L;
  for (const auto& row : c) {
    Real bj = 1.0L;
    for (Real cij : row) {
      sum += cij * ai * bj;
      bj *= b;
    }
    ai *= a;
  }
  return std::exp(rho_star * sum);
}

}  // namespace kyv

kyv::Iaps85Transport kyv::Iaps85TransportOf(const Iaps85Reference& ref,
                                             const Iaps85State& state) {
  static constexpr std::array<Real, 4> kMuA = {1.0L, 0.978197L, 0.579829L,
                                               -0.202354L};
  static constexpr std::array<Real, 4> kLambdaA = {1.0L, 6.978267L, 2.599096L,
                                                   -0.998254L};
  const Real t_star = state.T / ref.T;
  const Real rho_star = state.rho / ref.rho;
  const Real chi = state.kappa_T * ref.p * rho_star * rho_star;
  const Real mu01 =
      DiluteGasTerm(t_star, kMuA) * DensityTerm(t_star, rho_star, kH);
  Real mu2 = 1.0L;
  if (t_star >= kMu2TLow && t_star <= kMu2THigh &&
      rho_star - 1.0L >= kMu2RhoLow && rho_star - 1.0L <= kMu2RhoHigh &&
      chi >= kMu2ChiMin)
    mu2 = 0.922L * std::pow(chi, 0.0263L);
  Real lambda = DiluteGasTerm(t_star, kLambdaA) *
                DensityTerm(t_star, rho_star, kL);
  if (rho_star < kLambda2RhoMax) {
    // lambda2 = 0.0013848 / (mu0 mu1) (T*/rho*)^2 (dp*/dT*)^2 |chi|^0.4678
    //   sqrt(rho*) exp(-18.66 (T* - 1)^2 - (rho* - 1)^4).
    const Real dm1 = rho_star - 1.0L;
    const Real tm1 = t_star - 1.0L;
    const Real exponent = -18.66L * tm1 * tm1 - dm1 * dm1 * dm1 * dm1;
    const Real dp_dT_star = std::max(0.0L, state.dp_dT * ref.T / ref.p);
    if (exponent >= kLambda2ExponentFloor && chi != 0.0L)
      lambda += 0.0013848L / mu01 * (t_star / rho_star) *
                (t_star / rho_star) * dp_dT_star * dp_dT_star *
                std::pow(std::fabs(chi), 0.4678L) * std::sqrt(rho_star) *
                std::exp(exponent);
  }
  return {mu01 * mu2 * ref.mu, lambda * ref.lambda};
}

kyv::Real kyv::SteamViscosity(Real T, Real rho) {
  return Iaps85TransportOf(kIaps85Original, {T, rho, 0.0L, 0.0L}).viscosity;
}

kyv::Real kyv::SteamConductivity(Real T, Real rho) {
  return Iaps85TransportOf(kIaps85Original, {T, rho, 0.0L, 0.0L})
      .conductivity;
}

kyv::Real kyv::IceConductivity(Real t_c) {
  return 2.09L * (1.0L - 0.0017L * t_c);
}

kyv::Real kyv::WaterSurfaceTension(Real T) {
  // tau = 1 - T / (0.999686 Tc) with Tc = 647.27 K: zero a little below
  // the critical temperature.
  const Real tau = (0.999686L - T / kIaps85Original.T) / 0.999686L;
  return 0.2358L * PowerReal(tau, 1.256L) * (1.0L - 0.625L * tau);
}
