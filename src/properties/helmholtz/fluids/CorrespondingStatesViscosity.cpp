// CorrespondingStatesViscosity.cpp - the conformal state on a reference
// fluid, the reference viscosities and the viscosity built on them.
#include "properties/helmholtz/fluids/CorrespondingStatesViscosity.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/Refrigerants.h"

namespace kyv {

// a x^t.
struct PowerOf {
  Real a;
  Real t;
};

// n delta^d tau^t.
struct ViscosityTerm {
  Real n;
  int d;
  Real t;
};

// The reference's equation (residual part, reducing point [K, kg/m3],
// molar mass [kg/kmol], range [K]) and its viscosity: the dilute gas
// C sqrt(M T)/(sigma^2 Omega) with ln Omega = sum a (ln T*)^t, the
// Rainwater-Friend B* = sum b T*^t, and the residual part sum n delta^d
// tau^t + f delta^d_f (1/(delta0 - delta) - 1/delta0), delta0 = sum g
// tau^h / sum p tau^q, tau = Tr/T, delta = rho/rho_r.
struct ViscosityReference {
  const ResidualTable* residual;
  Real Tc, rhoc, M, t_min, t_max;
  Real C, sigma, epsilon_over_k, viscosity_M;
  std::span<const PowerOf> omega;
  std::span<const PowerOf> rainwater;
  Real Tr, rho_r;  // [K], [kmol/m3]
  std::span<const ViscosityTerm> terms;
  Real f;
  int d_f;
  std::span<const PowerOf> g;
  std::span<const PowerOf> p;
};

// Rainwater-Friend's B*, the same for both.
static constexpr std::array<PowerOf, 9> kRainwater{{
    {-19.572881L, 0.0L}, {219.73999L, -0.25L}, {-1015.3226L, -0.5L},
    {2471.01251L, -0.75L}, {-3375.1717L, -1.0L}, {2491.6597L, -1.25L},
    {-787.26086L, -1.5L}, {14.085455L, -2.5L}, {-0.34664158L, -5.5L},
}};

// ---------------------------------------------------------------- R134a
// Huber, Laesecke and Perkins (2003).
static constexpr std::array<PowerOf, 3> kR134aOmega{{
    {0.355404L, 0.0L}, {-0.464337L, 1.0L}, {0.0257353L, 2.0L}}};
static constexpr std::array<ViscosityTerm, 6> kR134aTerms{{
    {-2.06900719E-5L, 1, 0.0L}, {3.56029549E-7L, 2, 6.0L},
    {2.11101816E-6L, 2, 2.0L},  {1.39601415E-5L, 2, 0.5L},
    {-4.5643502E-6L, 2, -2.0L}, {-3.51593275E-6L, 3, 0.0L},
}};
static constexpr std::array<PowerOf, 1> kR134aG{{{3.163695636L, 0.0L}}};
static constexpr std::array<PowerOf, 3> kR134aP{{
    {1.0L, 0.0L}, {-0.0890173375L, -1.0L}, {0.100035295L, -2.0L}}};

extern const ViscosityReference kR134aViscosityReference{
    .residual = &kR134aResidual,
    .Tc = 374.18L,
    .rhoc = 508.0L,
    .M = 102.032L,
    .t_min = 169.85L,
    .t_max = 460.0L,
    .C = 2.1357E-8L,
    .sigma = 0.468932L,
    .epsilon_over_k = 299.363L,
    .viscosity_M = 102.031L,
    .omega = kR134aOmega,
    .rainwater = kRainwater,
    .Tr = 374.21L,
    .rho_r = 5.017053L,
    .terms = kR134aTerms,
    .f = 0.00021476332L,
    .d_f = 0,
    .g = kR134aG,
    .p = kR134aP};

// -------------------------------------------------------------- propane
// Lemmon, McLinden and Wagner, J. Chem. Eng. Data 54 (2009) 3141: terms
// 1..5 polynomial, 6..11 exp(-delta^l), then Gaussian bells.
static constexpr std::array<PowerTerm, 11> kPropaneTerms{{
    {0.042910051L, 1.0L, 4},       {1.7313671L, 0.33L, 1},
    {-2.4516524L, 0.8L, 1},        {0.34157466L, 0.43L, 2},
    {-0.46047898L, 0.9L, 2},       {-0.66847295L, 2.46L, 1, 1},
    {0.20889705L, 2.09L, 3, 1},    {0.19421381L, 0.88L, 6, 1},
    {-0.22917851L, 1.09L, 6, 1},   {-0.60405866L, 3.25L, 2, 2},
    {0.066680654L, 4.62L, 3, 2},
}};
static constexpr std::array<GaussianTerm, 7> kPropaneGaussian{{
    {0.017534618L, 0.76L, 1, 0.963L, 2.33L, 0.684L, 1.283L},
    {0.33874242L, 2.5L, 1, 1.977L, 3.47L, 0.829L, 0.6936L},
    {0.22228777L, 2.75L, 1, 1.917L, 3.15L, 1.419L, 0.788L},
    {-0.23219062L, 3.05L, 2, 2.307L, 3.19L, 0.817L, 0.473L},
    {-0.09220694L, 2.55L, 2, 2.546L, 0.92L, 1.5L, 0.8577L},
    {-0.47575718L, 8.4L, 4, 3.28L, 18.8L, 1.426L, 0.271L},
    {-0.017486824L, 6.75L, 1, 14.6L, 547.8L, 1.093L, 0.948L},
}};
static const ResidualTable kPropaneResidual{.power = kPropaneTerms,
                                            .gaussian = kPropaneGaussian};
// Vogel, Kuechenmeister, Bich and Laesecke, J. Phys. Chem. Ref. Data 27
// (1998) 947.
static constexpr std::array<PowerOf, 3> kPropaneOmega{{
    {0.25104574L, 0.0L}, {-0.47271238L, 1.0L}, {0.060836515L, 3.0L}}};
static constexpr std::array<ViscosityTerm, 12> kPropaneViscosityTerms{{
    {3.59873030195E-5L, 2, 0.0L},  {-1.80512188564E-4L, 2, 1.0L},
    {8.77124888223E-5L, 2, 2.0L},  {-1.05773052525E-4L, 3, 0.0L},
    {2.05319740877E-4L, 3, 1.0L},  {-1.2921093261E-4L, 3, 2.0L},
    {5.89491587759E-5L, 4, 0.0L},  {-1.297400331E-4L, 4, 1.0L},
    {7.66280419971E-5L, 4, 2.0L},  {-9.59407868475E-6L, 5, 0.0L},
    {2.10726986598E-5L, 5, 1.0L},  {-1.43971968187E-5L, 5, 2.0L},
}};
static constexpr std::array<PowerOf, 2> kPropaneG{{
    {2.50053938863L, 0.0L}, {2.1517543007382995L, -0.5L}}};
static constexpr std::array<PowerOf, 1> kPropaneP{{{1.0L, 0.0L}}};

extern const ViscosityReference kPropaneViscosityReference{
    .residual = &kPropaneResidual,
    .Tc = 369.89L,
    .rhoc = 5.0L * 44.09562L,
    .M = 44.09562L,
    .t_min = 85.525L,
    .t_max = 650.0L,
    .C = 2.1357E-8L,
    .sigma = 0.49748L,
    .epsilon_over_k = 263.88L,
    .viscosity_M = 44.0956L,
    .omega = kPropaneOmega,
    .rainwater = kRainwater,
    .Tr = 369.825L,
    .rho_r = 5.0L,
    .terms = kPropaneViscosityTerms,
    .f = 0.00161688405374L,
    .d_f = 1,
    .g = kPropaneG,
    .p = kPropaneP};

// Chapman-Enskog with sigma in nm and M in kg/kmol [Pa s].
static constexpr Real kDiluteConstant = 26.692E-9L;
static constexpr Real kAvogadro = 6.02214076E26L;  // [1/kmol]
// The conformal iteration: steps, and the change of tau0 and delta0 at
// which it has settled.
static constexpr int kConformalSteps = 50;
static constexpr Real kConformalTol = 1E-13L;
// The conformal tau0/tau and delta0/delta it accepts: within a factor 2.
static constexpr Real kFarRatio = 0.5L;

static Real SumOf(std::span<const PowerOf> terms, Real x) {
  Real sum = 0.0L;
  for (const PowerOf& term : terms) sum += term.a * std::pow(x, term.t);
  return sum;
}

static Real CollisionIntegral(Real T_star) {
  // Neufeld, Janzen and Aziz (1972).
  return 1.16145L * std::pow(T_star, -0.14874L) +
         0.52487L * std::exp(-0.7732L * T_star) +
         2.16178L * std::exp(-2.43787L * T_star);
}

Real ReferenceDiluteViscosity(const ViscosityReference& r, Real T) {
  const Real omega = std::exp(SumOf(r.omega, std::log(T / r.epsilon_over_k)));
  return r.C * std::sqrt(r.viscosity_M * T) / (r.sigma * r.sigma * omega);
}

Real ReferenceViscosity(const ViscosityReference& r, Real T, Real rho_molar) {
  const Real eta0 = ReferenceDiluteViscosity(r, T);
  const Real B_star = SumOf(r.rainwater, T / r.epsilon_over_k);
  // B* N_A sigma^3 [m3/kmol], sigma in m.
  const Real sigma_m = r.sigma * 1E-9L;
  const Real eta1 = eta0 * B_star * kAvogadro * sigma_m * sigma_m * sigma_m *
                    rho_molar;
  const Real tau = r.Tr / T;
  const Real delta = rho_molar / r.rho_r;
  Real residual = 0.0L;
  for (const ViscosityTerm& term : r.terms)
    residual += term.n * std::pow(delta, term.d) * std::pow(tau, term.t);
  const Real delta0 = SumOf(r.g, tau) / SumOf(r.p, tau);
  residual += r.f * std::pow(delta, r.d_f) *
              (1.0L / (delta0 - delta) - 1.0L / delta0);
  return eta0 + eta1 + residual;
}

bool ConformalState(GenEOS& fluid, const ViscosityReference& reference,
                    Real T, Real rho, Real& T0, Real& rho0) {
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
        ResidualDerivatives(*reference.residual, tau0, delta0);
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
  T0 = reference.Tc / tau0;
  rho0 = delta0 * reference.rhoc / reference.M;
  return settled;
}

void CorrespondingStatesRange(const GenEOS& fluid,
                              const ViscosityReference& reference,
                              Real& t_min, Real& t_max) {
  t_min = reference.t_min * fluid.TCC / reference.Tc;
  t_max = reference.t_max * fluid.TCC / reference.Tc;
}

Real CorrespondingStatesViscosityAt(GenEOS& fluid,
                                    const CorrespondingStatesViscosity& m,
                                    Real T, Real rho) {
  const ViscosityReference& ref = *m.reference;
  const Real rho_molar = rho / fluid.MW;
  const Real dilute =
      kDiluteConstant * std::sqrt(fluid.MW * T) /
      (m.sigma * m.sigma * CollisionIntegral(T / m.epsilon_over_k));
  Real T0 = 0.0L;
  Real rho0 = 0.0L;
  ConformalState(fluid, ref, T, rho, T0, rho0);
  const Real f = T / T0;
  const Real h = rho0 / rho_molar;
  const Real psi = m.psi[0] + m.psi[1] * rho_molar / m.rho_r;
  const Real background = ReferenceViscosity(ref, T0, rho0 * psi) -
                          ReferenceDiluteViscosity(ref, T0);
  const Real F =
      std::sqrt(f) * std::pow(h, -2.0L / 3.0L) * std::sqrt(fluid.MW / ref.M);
  return dilute + background * F;
}

}  // namespace kyv
