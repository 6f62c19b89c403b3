// ChungTransport.cpp - Chung, Ajlan, Lee and Starling (1988), with the
// forms as Poling, Prausnitz and O'Connell, The Properties of Gases and
// Liquids, 5th ed. (2001), eqs. 9-4.3, 9-4.10, 9-6.18 to 9-6.21 (viscosity)
// and 10-3.14, 10-5.5 (conductivity) write them.
#include "properties/framework/ChungTransport.h"

#include <array>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

namespace {

// E_i = a_i + b_i omega + c_i mu_r^4 + d_i kappa, i = 1..10.
struct Coefficients {
  Real a, b, c, d;
};
constexpr std::array<Coefficients, 10> kViscosityE{{
    {6.324L, 50.412L, -51.680L, 1189.0L},
    {1.210E-3L, -1.154E-3L, -6.257E-3L, 0.03728L},
    {5.283L, 254.209L, -168.48L, 3898.0L},
    {6.623L, 38.096L, -8.464L, 31.42L},
    {19.745L, 7.630L, -14.354L, 31.53L},
    {-1.900L, -12.537L, 4.985L, -18.15L},
    {24.275L, 3.450L, -11.291L, 69.35L},
    {0.7972L, 1.117L, 0.01235L, -4.117L},
    {-0.2382L, 0.06770L, -0.8163L, 4.025L},
    {0.06863L, 0.3479L, 0.5926L, -0.727L},
}};
// B_i of the conductivity, i = 1..7, in the same form.
constexpr std::array<Coefficients, 7> kConductivityB{{
    {2.4166L, 0.74824L, -0.91858L, 121.72L},
    {-0.50924L, -1.5094L, -49.991L, 69.983L},
    {6.6107L, 5.6207L, 64.760L, 27.039L},
    {14.543L, -8.9139L, -5.6379L, 74.344L},
    {0.79274L, 0.82019L, -0.69369L, 6.3173L},
    {-5.8634L, 12.801L, 9.5893L, 65.529L},
    {91.089L, 128.11L, -54.217L, 523.81L},
}};

// mu_r = 131.3 mu / sqrt(Vc Tc).
Real ReducedDipole(const ChungConstants& c) {
  return 131.3L * c.mu / std::sqrt(c.Vc * c.Tc);
}

template <std::size_t N>
std::array<Real, N> Weighted(const std::array<Coefficients, N>& k,
                             const ChungConstants& c) {
  const Real mu_r4 = std::pow(ReducedDipole(c), 4.0L);
  std::array<Real, N> e{};
  for (std::size_t i = 0; i < N; ++i)
    e[i] = k[i].a + k[i].b * c.omega + k[i].c * mu_r4 + k[i].d * c.kappa;
  return e;
}

// Omega_v = A T*^-B + C exp(-D T*) + E exp(-F T*) (Neufeld et al.).
Real CollisionIntegral(Real t_star) {
  return 1.16145L * std::pow(t_star, -0.14874L) +
         0.52487L * std::exp(-0.77320L * t_star) +
         2.16178L * std::exp(-2.43787L * t_star);
}

// Fc = 1 - 0.2756 omega + 0.059035 mu_r^4 + kappa.
Real ShapeFactor(const ChungConstants& c) {
  return 1.0L - 0.2756L * c.omega +
         0.059035L * std::pow(ReducedDipole(c), 4.0L) + c.kappa;
}

// G2 of the dense forms over y = rho Vc / 6 with its four leading
// coefficients e[0..4] (E1..E5 or B1..B5):
// G1 = (1 - y/2) / (1 - y)^3,
// G2 = (e1 (1 - exp(-e4 y)) / y + e2 G1 exp(e5 y) + e3 G1)
//      / (e1 e4 + e2 + e3).
template <std::size_t N>
Real G2Of(const std::array<Real, N>& e, Real y) {
  const Real G1 = (1.0L - 0.5L * y) / std::pow(1.0L - y, 3.0L);
  // (1 - exp(-e4 y)) / y tends to e4 as y -> 0.
  const Real first = y > 0.0L ? -std::expm1(-e[3] * y) / y : e[3];
  return (e[0] * first + e[1] * G1 * std::exp(e[4] * y) + e[2] * G1) /
         (e[0] * e[3] + e[1] + e[2]);
}

// Dilute-gas viscosity [micropoise]:
// eta0 = 40.785 Fc sqrt(M T) / (Vc^(2/3) Omega_v).
Real DiluteViscosity(const ChungConstants& c, Real T) {
  const Real t_star = kChungTStarPerTr * T / c.Tc;
  return 40.785L * ShapeFactor(c) * std::sqrt(c.M * T) /
         (std::pow(c.Vc, 2.0L / 3.0L) * CollisionIntegral(t_star));
}

}  // namespace

// eta = eta* 36.344 sqrt(M Tc) / Vc^(2/3) [micropoise], with
// eta* = sqrt(T*) / Omega_v Fc (1/G2 + E6 y) + eta**,
// eta** = E7 y^2 G2 exp(E8 + E9 / T* + E10 / T*^2).
Real ChungViscosity(const ChungConstants& c, Real T, Real rho) {
  const std::array<Real, 10> E = Weighted(kViscosityE, c);
  const Real t_star = kChungTStarPerTr * T / c.Tc;
  const Real y = rho * c.Vc / 6.0L;
  const Real G2 = G2Of(E, y);
  const Real eta_kin =
      E[6] * y * y * G2 *
      std::exp(E[7] + E[8] / t_star + E[9] / (t_star * t_star));
  const Real eta_star = std::sqrt(t_star) / CollisionIntegral(t_star) *
                            ShapeFactor(c) * (1.0L / G2 + E[5] * y) +
                        eta_kin;
  const Real micropoise =
      eta_star * 36.344L * std::sqrt(c.M * c.Tc) / std::pow(c.Vc, 2.0L / 3.0L);
  return 1E-7L * micropoise;
}

// lambda = 31.2 eta0 Psi / M' (1/G2 + B6 y) + q B7 y^2 sqrt(Tr) G2,
// eta0 [Pa s] the dilute viscosity, M' [kg/mol],
// q = 3.586e-3 sqrt(Tc / M') / Vc^(2/3),
// Psi = 1 + alpha (0.215 + 0.28288 alpha - 1.061 beta + 0.26665 Z)
//           / (0.6366 + beta Z + 1.061 alpha beta),
// alpha = cv0/R - 3/2, beta = 0.7862 - 0.7109 omega + 1.3168 omega^2,
// Z = 2 + 10.5 Tr^2.
Real ChungConductivity(const ChungConstants& c, Real T, Real rho, Real cv0_R) {
  const std::array<Real, 7> B = Weighted(kConductivityB, c);
  const Real Tr = T / c.Tc;
  const Real M_kg = c.M / 1000.0L;
  const Real alpha = cv0_R - 1.5L;
  const Real beta = 0.7862L - 0.7109L * c.omega + 1.3168L * c.omega * c.omega;
  const Real Z = 2.0L + 10.5L * Tr * Tr;
  const Real psi =
      1.0L + alpha *
                 (0.215L + 0.28288L * alpha - 1.061L * beta + 0.26665L * Z) /
                 (0.6366L + beta * Z + 1.061L * alpha * beta);
  const Real eta0 = 1E-7L * DiluteViscosity(c, T);
  const Real y = rho * c.Vc / 6.0L;
  const Real G2 = G2Of(B, y);
  const Real q =
      3.586E-3L * std::sqrt(c.Tc / M_kg) / std::pow(c.Vc, 2.0L / 3.0L);
  return 31.2L * eta0 * psi / M_kg * (1.0L / G2 + B[5] * y) +
         q * B[6] * y * y * std::sqrt(Tr) * G2;
}

void WarnChungDense(std::int32_t help, Real rho_r) {
  if (rho_r <= kChungDenseLimit) return;
  if (help > 0) G().NextHelpContext = help;
  if (WarningsAsked())
    AddWarning(MessageWithArgs(kErrPressureRange, kChungDenseRange, "", ""));
}

}  // namespace kyv
