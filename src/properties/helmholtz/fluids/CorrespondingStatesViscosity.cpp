// CorrespondingStatesViscosity.cpp - the conformal state on R134a and the
// viscosity built on it.
#include "properties/helmholtz/fluids/CorrespondingStatesViscosity.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/Refrigerants.h"

namespace kyv {

// R134a's equation (Tillner-Roth and Baehr): reducing point and molar
// mass.
static constexpr Real kR134aTc = 374.18L;    // [K]
static constexpr Real kR134aRhoc = 508.0L;   // [kg/m3]
static constexpr Real kR134aM = 102.032L;    // [kg/kmol]
// Its viscosity (Huber, Laesecke and Perkins 2003).
static constexpr Real kR134aEpsilonOverK = 299.363L;  // [K]
static constexpr Real kR134aSigma = 0.468932L;        // [nm]
static constexpr Real kR134aViscosityM = 102.031L;    // [kg/kmol]
// Its dilute gas C sqrt(M T)/(sigma^2 Omega) with its own Omega [Pa s].
static constexpr Real kR134aDiluteC = 2.1357E-8L;
static constexpr std::array<Real, 3> kOmegaLn{0.355404L, -0.464337L,
                                              0.0257353L};
// Rainwater-Friend B*(T*) = sum b T*^t.
static constexpr std::array<Real, 9> kRainwaterB{
    -19.572881L, 219.73999L, -1015.3226L, 2471.01251L, -3375.1717L,
    2491.6597L,  -787.26086L, 14.085455L,  -0.34664158L};
static constexpr std::array<Real, 9> kRainwaterT{
    0.0L, -0.25L, -0.5L, -0.75L, -1.0L, -1.25L, -1.5L, -2.5L, -5.5L};
// Residual part: sum a delta^d tau^t + f (1/(g - delta) - 1/g), g =
// g0/(1 + p1/tau + p2/tau^2), tau = 374.21/T, delta = rho/5.017053.
static constexpr Real kResidualTr = 374.21L;       // [K]
static constexpr Real kResidualRho = 5.017053L;    // [kmol/m3]
static constexpr std::array<Real, 6> kResidualA{
    -2.06900719E-5L, 3.56029549E-7L, 2.11101816E-6L,
    1.39601415E-5L,  -4.5643502E-6L, -3.51593275E-6L};
static constexpr std::array<int, 6> kResidualD{1, 2, 2, 2, 2, 3};
static constexpr std::array<Real, 6> kResidualT{0.0L, 6.0L, 2.0L,
                                               0.5L, -2.0L, 0.0L};
static constexpr Real kResidualF = 0.00021476332L;  // [Pa s]
static constexpr Real kResidualG0 = 3.163695636L;
static constexpr Real kResidualP1 = -0.0890173375L;
static constexpr Real kResidualP2 = 0.100035295L;
// Chapman-Enskog with sigma in nm and M in kg/kmol [Pa s].
static constexpr Real kDiluteConstant = 26.692E-9L;
static constexpr Real kAvogadro = 6.02214076E26L;  // [1/kmol]
// The conformal iteration: steps, and the change of tau0 and delta0 at
// which it has settled.
static constexpr int kConformalSteps = 50;
static constexpr Real kConformalTol = 1E-13L;
// The conformal tau0/tau and delta0/delta it accepts: within a factor 2.
static constexpr Real kFarRatio = 0.5L;

static Real CollisionIntegral(Real T_star) {
  // Neufeld, Janzen and Aziz (1972).
  return 1.16145L * std::pow(T_star, -0.14874L) +
         0.52487L * std::exp(-0.7732L * T_star) +
         2.16178L * std::exp(-2.43787L * T_star);
}

Real R134aDiluteViscosity(Real T) {
  const Real L = std::log(T / kR134aEpsilonOverK);
  const Real omega =
      std::exp(kOmegaLn[0] + L * (kOmegaLn[1] + L * kOmegaLn[2]));
  return kR134aDiluteC * std::sqrt(kR134aViscosityM * T) /
         (kR134aSigma * kR134aSigma * omega);
}

Real R134aViscosity(Real T, Real rho_molar) {
  const Real eta0 = R134aDiluteViscosity(T);
  const Real T_star = T / kR134aEpsilonOverK;
  Real B_star = 0.0L;
  for (std::size_t i = 0; i < kRainwaterB.size(); ++i)
    B_star += kRainwaterB[i] * std::pow(T_star, kRainwaterT[i]);
  // B* N_A sigma^3 [m3/kmol], sigma in m.
  const Real sigma_m = kR134aSigma * 1E-9L;
  const Real eta1 = eta0 * B_star * kAvogadro * sigma_m * sigma_m * sigma_m *
                    rho_molar;
  const Real tau = kResidualTr / T;
  const Real delta = rho_molar / kResidualRho;
  Real residual = 0.0L;
  for (std::size_t i = 0; i < kResidualA.size(); ++i)
    residual += kResidualA[i] * std::pow(delta, kResidualD[i]) *
                std::pow(tau, kResidualT[i]);
  const Real g =
      kResidualG0 / (1.0L + kResidualP1 / tau + kResidualP2 / (tau * tau));
  residual += kResidualF * (1.0L / (g - delta) - 1.0L / g);
  return eta0 + eta1 + residual;
}

bool ConformalStateOnR134a(GenEOS& fluid, Real T, Real rho, Real& T0,
                           Real& rho0) {
  const Real tau = fluid.TCC / T;
  const Real delta = rho * fluid.VCC;
  const Real alpha = fluid.phi_res(tau, delta);
  const Real z1 = delta * fluid.dPhi_res_delta(tau, delta);  // Z - 1
  // From the critical points' ratios: the same tau and delta.
  Real tau0 = tau;
  Real delta0 = delta;
  bool settled = false;
  for (int step = 0; step < kConformalSteps && !settled; ++step) {
    const HelmholtzDerivatives d =
        ResidualDerivatives(kR134aResidual, tau0, delta0);
    const Real F1 = d.phi - alpha;
    const Real F2 = delta0 * d.phi_d - z1;
    const Real a = d.phi_t, b = d.phi_d;
    const Real c = delta0 * d.phi_dt, e = d.phi_d + delta0 * d.phi_dd;
    const Real det = a * e - b * c;
    if (det == 0.0L || !std::isfinite(det)) break;
    Real dtau = (F1 * e - b * F2) / det;
    Real ddelta = (a * F2 - c * F1) / det;
    // Stay at positive tau and delta.
    while (tau0 - dtau <= 0.0L || delta0 - ddelta <= 0.0L) {
      dtau /= 2.0L;
      ddelta /= 2.0L;
    }
    tau0 -= dtau;
    delta0 -= ddelta;
    settled = std::fabs(dtau) <= kConformalTol * tau0 &&
              std::fabs(ddelta) <= kConformalTol * delta0;
  }
  // Near zero density the two conditions become one and the iteration
  // may settle anywhere: a state far from the critical points' ratios is
  // not taken.
  const Real tau_ratio = tau0 / tau;
  const Real delta_ratio = delta0 / delta;
  settled = settled && tau_ratio > kFarRatio && tau_ratio < 1.0L / kFarRatio &&
            delta_ratio > kFarRatio && delta_ratio < 1.0L / kFarRatio;
  if (!settled || !std::isfinite(tau0) || !std::isfinite(delta0)) {
    tau0 = tau;
    delta0 = delta;
  }
  T0 = kR134aTc / tau0;
  rho0 = delta0 * kR134aRhoc / kR134aM;
  return settled;
}

void CorrespondingStatesRange(const GenEOS& fluid, Real& t_min, Real& t_max) {
  constexpr Real kR134aTMin = 169.85L;  // [K]
  constexpr Real kR134aTMax = 460.0L;   // [K]
  t_min = kR134aTMin * fluid.TCC / kR134aTc;
  t_max = kR134aTMax * fluid.TCC / kR134aTc;
}

Real ViscosityOverR134a(GenEOS& fluid, const CorrespondingStatesViscosity& m,
                        Real T, Real rho) {
  const Real rho_molar = rho / fluid.MW;
  const Real dilute =
      kDiluteConstant * std::sqrt(fluid.MW * T) /
      (m.sigma * m.sigma * CollisionIntegral(T / m.epsilon_over_k));
  Real T0 = 0.0L;
  Real rho0 = 0.0L;
  ConformalStateOnR134a(fluid, T, rho, T0, rho0);
  const Real f = T / T0;
  const Real h = rho0 / rho_molar;
  const Real psi = m.psi[0] + m.psi[1] * rho_molar / m.rho_r;
  const Real background =
      R134aViscosity(T0, rho0 * psi) - R134aDiluteViscosity(T0);
  const Real F = std::sqrt(f) * std::pow(h, -2.0L / 3.0L) *
                 std::sqrt(fluid.MW / kR134aM);
  return dilute + background * F;
}

}  // namespace kyv
