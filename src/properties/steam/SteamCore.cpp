// SteamCore.cpp - the 1984 steam-table equation of state (Haar, Gallagher
// and Kell), its density and saturation solvers, and the ice branch.
//
// A/RT = base(b, B) + residual (36 polynomial-exponential terms and four
// Gaussian terms near the critical point and the ice line) + ideal gas.
// Constants and steps are those of this program, also where they differ
// from the printed formulation (vapour-pressure estimate, the 647.1421 K
// cap, the near-critical densities, the ice branch).
#include "properties/steam/SteamCore.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/steam/SteamRecs.h"

namespace kyv {

static constexpr Real kR = 0.461522L;        // [J/g-K] gas constant
static constexpr Real kT0 = 647.073L;        // [K] fixed temperature
static constexpr Real kIceLimit = 273.15L;   // [K] below: ice side
static constexpr Real kNearCritical = 646.3L;  // [K] above: no Newton
static constexpr Real kTcCap = 647.1421L;    // [K] highest saturation T
static constexpr Real kTcEstimate = 647.1422L;  // [K] of the estimate
static constexpr Real kPcMPa = 22.064L;         // [MPa]
static constexpr Real kLowestSaturationT = 100.0L;  // [K]
static constexpr Real kNoArgument = -999.0L;    // cache holds nothing
static constexpr Real kFailed = 999.0L;

// Pass limits and tolerances of the iterations, as established.
static constexpr int kDensityPasses = 30;       // 31 passes in all
static constexpr int kDensityRetries = 10;      // on dP/drho <= 0
static constexpr int kPsatPasses = 25;
static constexpr Real kPsatTol = 1e-6L;         // |GL - GV| / RT
static constexpr int kTsatPasses = 12;
static constexpr Real kTsatTol = 1e-5L;         // |1 - Ps/p|
static constexpr int kSublimationSteps = 20;
static constexpr Real kSublimationTol = 1e-6L;  // [MPa]
static constexpr Real kTriplePressure = 0.0006109L;  // [MPa]
static constexpr Real kCriticalDensity = 0.322L;     // [g/cm3]

static SteamCoreCaches& Caches() { return SteamRecords().Caches; }
static const SteamCoefficientBlock& Block() { return SteamRecords().Block; }

// Forgets every remembered argument.
static void ForgetCaches() {
  SteamCoreCaches& c = Caches();
  c.BaseT = kNoArgument;
  c.ResRho = kNoArgument;
  c.ResT = kNoArgument;
  c.IdealT = kNoArgument;
}

}  // namespace kyv

using kyv::Real;

void kyv::BuildSteamCoefficients() {
  SteamCoefficientBlock& k = SteamRecords().Block;
  k.Tj = {0, 640.0L, 640.0L, 641.6L, 270.0L};
  k.Rhoj = {0, 0.319L, 0.319L, 0.319L, 1.55L};
  k.Betaj = {0, 20000.0L, 20000.0L, 40000.0L, 25.0L};
  k.Alphaj = {0, 34.0L, 40.0L, 30.0L, 1050.0L};
  k.bp = {0,           0.7478629L, -0.3540782L, 0, 0, 0.007159876L, 0,
          -0.003528426L, 0,          0,           0};
  k.bq = {0, 1.1278334L, 0, -0.5944001L, -5.010996L, 0, 0.63684256L,
          0, 0,          0, 0};
  k.g = {0,
         -530.62968529023L,   2274.4901424408L,   787.79333020687L,
         -69.830527374994L,   17863.832875422L,   -39514.731563338L,
         33803.884280753L,    -13855.050202703L,  -256374.3661326L,
         482125.75981415L,    -341830.1696966L,   122231.56417448L,
         1179743.3655832L,    -2173481.0110373L,  1082995.216862L,
         -254419.98064049L,   -3137777.4947767L,  5291191.0757704L,
         -1380257.7177877L,   -251099.14369001L,  4656182.6115608L,
         -7275277.3275387L,   417742.46148294L,   1401635.8244614L,
         -3155523.1392127L,   4792966.6384584L,   409126.64781209L,
         -1362636.9388386L,   696252.20862664L,   -1083490.0096447L,
         -227228.27401688L,   383654.8600066L,    6883.3257944332L,
         21757.245522644L,    -2662.794482977L,   -70730.418082074L,
         -0.225L,             -1.68L,             0.055L,
         -93.0L};
  k.ki = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
          5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 2, 2, 0, 4, 2, 2, 2, 4};
  k.li = {0, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7,
          2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 1, 4, 4, 4, 0, 2, 0, 0};
  k.c = {0,
         19.730271018L,       20.9662681977L,      -0.483429455355L,
         6.05743189245L,      22.56023885L,        -9.87532442L,
         -4.3135538513L,      0.458155781L,        -0.047754901883L,
         0.0041238460633L,    -2.7929052852E-4L,   1.4481695261E-5L,
         -5.6473658748E-7L,   1.6200446E-8L,       -3.303822796E-10L,
         4.51916067368E-12L,  -3.70734122708E-14L, 1.37546068238E-16L};
  k.a = {0,          -7.8889166L, 2.5514255L, -6.716169L, 33.239495L,
         -105.38479L, 174.35319L,  -148.39348L, 48.631602L};
  SteamRecords().BlockBuilt = true;
  Caches().BaseT = 0.0L;
}

// ------------------------------------------------------------ functions

void kyv::SteamBaseCoefficients(Real T) {
  SteamCoreCaches& c = Caches();
  if (T == c.BaseT) return;
  const SteamCoefficientBlock& k = Block();
  // v = T0/T; b = bp1 + bp2 ln(T/T0) + sum_{i>=3} bp_i v^(i-2), likewise B.
  const Real v = kT0 / T;
  Real b = k.bp[1] + k.bp[2] * SafeLn(T / kT0);
  Real B = k.bq[1];
  Real dbdT = k.bp[2] / T;
  Real dBdT = 0.0L;
  for (int i = 3; i <= 10; ++i) {
    const Real vi = IntPower(v, i - 2);
    b += k.bp[i] * vi;
    B += k.bq[i] * vi;
    dbdT -= (i - 2) * k.bp[i] * vi / T;
    dBdT -= (i - 2) * k.bq[i] * vi / T;
  }
  c.BaseT = T;
  c.b = b;
  c.B = B;
  c.dbdT = dbdT;
  c.dBdT = dBdT;
}

kyv::SteamBaseTerms kyv::SteamBaseFunction(Real T, Real rho) {
  SteamBaseCoefficients(T);
  const SteamCoreCaches& c = Caches();
  SteamBaseTerms t;
  t.y = rho * c.b / 4.0L;
  const Real y = t.y;
  const Real x = 1.0L - y;
  const Real q = c.B / c.b - 3.5L;
  const Real x3 = x * x * x;
  const Real poly = 1.0L + 11.0L * y + 44.333333333333L * y * y;
  t.Zb = poly / x3 + 4.0L * y * q;
  t.DZb = 3.0L * poly / (x3 * x) + (11.0L + 88.666666666666L * y) / x3 +
          4.0L * q;
  const Real Ab = -SafeLn(x) - 43.333333333333L / x +
                  28.16666667L / (x * x) + 4.0L * y * q + 15.166666667L +
                  SafeLn(rho * kR * T / 0.101325L);
  t.Ub = -T * c.dbdT * (t.Zb - 1.0L - rho * c.B) / c.b - rho * T * c.dBdT;
  t.Sb = t.Ub - Ab;
  return t;
}

namespace kyv {

// Powers 0..9 of 1 - exp(-rho) and of T0/T: the polynomial terms'
// exponents (ki + 1 and li of BuildSteamCoefficients) are 9 at most.
static constexpr std::size_t kTermPowers = 10;

// exp of the residual's terms: TryExp's flag guard costs more than exp,
// and no argument of this size can overflow or be invalid.
static constexpr Real kExpSafe = 11000.0L;

static Real TermExp(Real x) {
  if (x > -kExpSafe && x < kExpSafe) return std::exp(x);
  return TryExp(x);
}

// The 36 polynomial-exponential terms, summed into the cache.
static void AddPolynomialTerms(Real rho, Real T, SteamCoreCaches& c,
                               Real& dArdT) {
  const SteamCoefficientBlock& k = Block();
  const Real E = TermExp(-rho);
  const Real RT = kR * T;
  const Real w = kT0 / T;
  const Real one_e = 1.0L - E;
  // The powers as IntPower forms them (1 times x, n times), bit for bit,
  // once for all 36 terms.
  std::array<Real, kTermPowers> e_pow{};
  std::array<Real, kTermPowers> w_pow{};
  e_pow[0] = 1.0L;
  w_pow[0] = 1.0L;
  for (std::size_t n = 1; n < kTermPowers; ++n) {
    e_pow[n] = e_pow[n - 1] * one_e;
    w_pow[n] = w_pow[n - 1] * w;
  }
  for (int i = 1; i <= 36; ++i) {
    const int kk = k.ki[i] + 1;
    const int l = k.li[i];
    const Real wl1 = w_pow[static_cast<std::size_t>(l - 1)];
    const Real term =
        k.g[i] * rho * rho * E * e_pow[static_cast<std::size_t>(kk - 1)] * wl1;
    c.Pr += term;
    c.DPr += term * (2.0L / rho - (1.0L - (kk - 1) * E / one_e));
    const Real ek = e_pow[static_cast<std::size_t>(kk)];
    c.Ar += k.g[i] * ek * wl1 / (kk * RT);
    dArdT += k.g[i] * (1 - l) * ek * w_pow[static_cast<std::size_t>(l)] /
             (kT0 * kk);
  }
}

}  // namespace kyv

namespace kyv {

// The four Gaussian terms; stops at the first zero coefficient.
static void AddGaussianTerms(Real rho, Real T, SteamCoreCaches& c,
                             Real& dArdT) {
  const SteamCoefficientBlock& k = Block();
  const Real RT = kR * T;
  for (int j = 37; j <= 40; ++j) {
    const Real gj = k.g[j];
    if (gj == 0.0L) return;
    const int m = j - 36;
    const int kk = k.ki[j];
    const int l = k.li[j];
    const Real rj = k.Rhoj[m];
    const Real aj = k.Alphaj[m];
    Real delta = rho / rj - 1.0L;
    if (std::fabs(delta) < 1e-10L) delta = 1e-10L;
    const Real tau = T / k.Tj[m] - 1.0L;
    const Real F = IntPower(delta, l) *
                   TermExp(-aj * IntPower(delta, kk)) *
                   TermExp(-k.Betaj[m] * tau * tau);
    const Real QM = l / delta - kk * aj * IntPower(delta, kk - 1);
    const Real FCT = QM * rho * rho * F / rj;
    const Real ratio = rho / rj;
    c.Pr += gj * FCT;
    c.DPr += gj * ((2.0L / rho + QM / rj) * FCT -
                   ((kk - 1) * kk * aj * IntPower(delta, kk - 2) +
                    l / (delta * delta)) *
                       ratio * ratio * F);
    dArdT -= gj * 2.0L * k.Betaj[m] * tau * F / k.Tj[m];
    c.Ar += gj * F / RT;
  }
}

}  // namespace kyv

void kyv::SteamResidual(Real rho, Real T) {
  SteamCoreCaches& c = Caches();
  if (rho == c.ResRho && T == c.ResT) return;
  c.Pr = 0.0L;
  c.DPr = 0.0L;
  c.Ar = 0.0L;
  Real dArdT = 0.0L;
  AddPolynomialTerms(rho, T, c, dArdT);
  AddGaussianTerms(rho, T, c, dArdT);
  c.Sr = -dArdT / kR;
  c.Ur = c.Ar + c.Sr;
  c.ResRho = rho;
  c.ResT = T;
}

void kyv::SteamIdealParts(Real T) {
  SteamCoreCaches& c = Caches();
  if (T == c.IdealT) return;
  const SteamCoefficientBlock& k = Block();
  const Real t = T / 100.0L;
  const Real L = SafeLn(t);
  Real H = k.c[2] + k.c[1] * (1.0L - L) / t;
  Real Gi = -(k.c[1] / t + k.c[2]) * L;
  for (int i = 3; i <= 18; ++i) {
    const Real ti = IntPower(t, i - 6);
    H += k.c[i] * (i - 6) * ti;
    Gi -= k.c[i] * ti;
  }
  c.Ui = H - 1.0L;
  c.Si = H - Gi;
  c.IdealT = T;
}

kyv::SteamReduced kyv::SteamThermFunctions(Real T, Real rho) {
  SteamIdealParts(T);
  SteamResidual(rho, T);
  const SteamBaseTerms base = SteamBaseFunction(T, rho);
  const SteamCoreCaches& c = Caches();
  SteamReduced r;
  r.u = base.Ub + c.Ur + c.Ui + 4328.455039L / T;
  r.h = c.Pr / (rho * kR * T) + base.Zb + r.u;
  r.s = base.Sb + c.Sr + c.Si - 7.6180802L;
  return r;
}

Real kyv::SteamDensityFromPT(Real P, Real D, Real T, Real& dPdrho) {
  const Real RT = kR * T;
  Real d = D;
  Real DPD = 0.0L;
  for (int n = 1; n <= kDensityPasses + 1; ++n) {
    if (d <= 0.0L) d = 1e-8L;
    if (d > 1.9L) d = 1.9L;
    SteamResidual(d, T);
    const SteamBaseTerms base = SteamBaseFunction(T, d);
    const SteamCoreCaches& c = Caches();
    const Real PP = RT * d * base.Zb + c.Pr;
    DPD = RT * (base.Zb + base.y * base.DZb) + c.DPr;
    // A negative slope means a guess inside the unstable loop: walk out
    // towards the branch the guess belongs to.
    if (DPD <= 0.0L) {
      d *= D < 0.2967L ? 0.98L : 1.02L;
      if (n <= kDensityRetries) continue;
    }
    const Real DPDX = std::max(1.1L * DPD, 0.1L);
    const Real DP = std::fabs(1.0L - PP / P);
    if (DP < 1e-8L || (D > 0.3L && DP < 1e-7L) || (D > 0.7L && DP < 1e-6L))
      break;
    Real X = (P - PP) / DPDX;
    if (std::fabs(X) > 0.1L) X = X * 0.1L / std::fabs(X);
    d += X;
    if (d <= 0.0L) d = 1e-8L;
  }
  dPdrho = DPD;
  return d;
}

namespace kyv {

// P [MPa] at (T, rho) of the equation.
static Real PressureAt(Real T, Real rho) {
  SteamResidual(rho, T);
  const SteamBaseTerms base = SteamBaseFunction(T, rho);
  return kR * T * rho * base.Zb + Caches().Pr;
}

}  // namespace kyv

namespace kyv {

// The derivatives of the equation at (T, rho) that cp and the sound speed
// are made of. (dP/drho)_T is the equation's own; the T-derivatives are
// central differences of the explicit P(T, rho) and u(T, rho), step T
// eps^(1/3).
struct SteamDerivatives {
  Real dPdrho;  // [MPa cm3/g]
  Real dPdT;    // [MPa/K]
  Real cv;      // [J/g-K]
};

static SteamDerivatives DerivativesAt(Real T, Real rho) {
  SteamResidual(rho, T);
  const SteamBaseTerms base = SteamBaseFunction(T, rho);
  SteamDerivatives d;
  d.dPdrho = kR * T * (base.Zb + base.y * base.DZb) + Caches().DPr;
  const Real step = T * std::cbrt(std::numeric_limits<Real>::epsilon());
  const Real T_up = T + step;
  const Real T_down = T - step;
  const auto energy = [&](Real t) {  // [J/g]
    return SteamThermFunctions(t, rho).u * kR * t;
  };
  d.dPdT = (PressureAt(T_up, rho) - PressureAt(T_down, rho)) / (T_up - T_down);
  d.cv = (energy(T_up) - energy(T_down)) / (T_up - T_down);
  return d;
}

}  // namespace kyv

Real kyv::SteamSoundSpeedAt(Real T, Real rho) {
  // w^2 = (dP/drho)_T + T (dP/dT)_rho^2 / (rho^2 cv).
  const SteamDerivatives d = DerivativesAt(T, rho);
  // MPa cm3/g is kJ/kg.
  const Real w2 = d.dPdrho + T * d.dPdT * d.dPdT / (rho * rho * d.cv);
  return SafeSqrt(1000.0L * w2);
}

Real kyv::SteamSpecHeatAt(Real T, Real rho) {
  // cp = cv + T (dP/dT)_rho^2 / (rho^2 (dP/drho)_T); J/g-K is kJ/kg-K.
  const SteamDerivatives d = DerivativesAt(T, rho);
  return d.cv + T * d.dPdT * d.dPdT / (rho * rho * d.dPdrho);
}

Real kyv::SteamPsatEstimate(Real T) {
  if (T < kIceLimit) {
    return TryExp(-5674.5359L / T - 0.51523057L - 0.009677843L * T +
                  6.2215701E-7L * T * T + 2.0747825E-9L * T * T * T -
                  9.484024E-13L * T * T * T * T + 4.1635019L * SafeLn(T)) /
           1000.0L;
  }
  if (T <= 314.0L)
    return 0.1L * TryExp(6.3573118L - 8858.843L / T +
                         607.56335L * PowerReal(T, -0.6L));
  const SteamCoefficientBlock& k = Block();
  const Real V = T / kTcEstimate;
  const Real W = std::fabs(1.0L - V);
  Real sum = 0.0L;
  for (int i = 1; i <= 8; ++i)
    sum += k.a[i] * PowerReal(W, (i + 1) / 2.0L);
  return kPcMPa * TryExp(sum / V);
}

Real kyv::SteamTdPsdT(Real T) {
  const SteamCoefficientBlock& k = Block();
  const Real V = T / kTcEstimate;
  const Real W = 1.0L - V;
  Real S = 0.0L;
  Real C = 0.0L;
  for (int i = 1; i <= 8; ++i) {
    const Real Y = k.a[i] * PowerReal(W, (i + 1) / 2.0L);
    S += Y;
    C += Y / W * (0.5L - 0.5L * i - 1.0L / V);
  }
  return kPcMPa * TryExp(S / V) * C;
}

Real kyv::IceSublimationTemperature(Real P) {
  Real T0 = 268.15L;
  Real F0 = SteamPsatEstimate(T0) - P;
  Real T1 = T0 - 2.0L;
  Real result = T0;
  int n = 0;
  bool done = false;
  while (!HasError() && n <= kSublimationSteps && !done) {
    ++n;
    const Real F1 = SteamPsatEstimate(T1) - P;
    result = T1 - F1 / (F1 - F0) * (T1 - T0);
    if (std::fabs(F1) < kSublimationTol) {
      done = true;
      continue;
    }
    T0 = T1;
    T1 = result;
    F0 = F1;
  }
  if (n > kSublimationSteps) SetError(kErrPropertyNoConvergence);
  return result;
}

namespace kyv {
static bool TsatFromGrid(Real p, Real T0, Real& T);
}

Real kyv::SteamTsat(Real P) {
  const Real p = P / 1000.0L;
  if (p < 0.0L) {
    SetError(kErrPressureNotPositive);
    return kFailed;
  }
  if (p < kTriplePressure) return IceSublimationTemperature(p);
  if (p > kPcMPa) {
    SetError(kErrAboveCritical);
    return kFailed;
  }
  const Real L = SafeLn(p) + 2.302585L;
  Real Tg = (((0.0193855L * L + 0.24834L) * L + 2.3819L) * L + 22.7589L) * L +
            372.83L;
  // The grid's states around it start closer than the correlation.
  Real T_grid = 0.0L;
  if (TsatFromGrid(p, Tg, T_grid)) Tg = T_grid;
  for (int pass = 0; !HasError();) {
    Tg = std::clamp(Tg, kIceLimit, kTcCap);
    if (pass == kTsatPasses) break;
    ++pass;
    Real Ps = 0.0L, rhoL = 0.0L, rhoV = 0.0L;
    SteamPsat(Tg, Ps, rhoL, rhoV);
    const Real D = SteamTdPsdT(Tg);
    if (std::fabs(1.0L - Ps / p) < kTsatTol) break;
    // Newton on ln Ps: T' = T (1 + (p - Ps) / (T dPs/dT)).
    Tg = ((p - Ps) / D + 1.0L) * Tg;
  }
  return HasError() ? kFailed : Tg;
}

Real kyv::IceEnthalpy(Real p, Real T) {
  return -647.595L + 0.274292L * T + 0.002910583L * T * T +
         1.083437E-6L * T * T * T + 1.07L * p;
}

Real kyv::IceEntropy(Real p, Real T) {
  return 0.274292L * SafeLn(T) + 0.00582198L * T - 4.470727L +
         1.625155E-6L * T * T +
         (7.43288E-10L * T - 2.49936E-8L) * (101.325L - 1000.0L * p);
}

kyv::IceState kyv::IceProperties(Real& P, Real T) {
  IceState ice;
  Real p = P / 1000.0L;
  Real v = 0.001070003L - 2.49936E-8L * T + 3.71611E-10L * T * T;
  ice.Ps = SteamPsatEstimate(T);
  if (p < ice.Ps) p = ice.Ps;
  const Real kappa = (0.0165L * T + 8.875L) * 1e-5L;  // [1/MPa]
  ice.v = (1.0L - (p - ice.Ps) * kappa) * v;
  ice.h = IceEnthalpy(ice.Ps, T);
  ice.s = IceEntropy(ice.Ps, T);
  ice.u = ice.h - 1000.0L * p * ice.v;
  P = 1000.0L * p;
  return ice;
}

namespace kyv {

// Gibbs energy / RT of the phase of density `rho`.
static Real ReducedGibbs(Real T, Real rho) {
  const SteamReduced r = SteamThermFunctions(T, rho);
  return r.h - r.s;
}

}  // namespace kyv

Real kyv::SteamSatCorrection(Real T, Real P, Real& rhoL, Real& rhoV) {
  const Real RT = kR * T;
  if (T < kIceLimit) {
    Real no_pressure = -1.0L;
    const IceState ice = IceProperties(no_pressure, T);
    rhoL = 0.001L / ice.v;
    // Vapour slightly off ideal near the ice point.
    Real f = 1.0002355L + 0.000144734666L * T - 7.96709959E-7L * T * T -
             6.5253931E-8L * T * T * T;
    f = std::clamp(f, 0.997L, 1.0001L);
    rhoV = ice.Ps / RT * f;
    return 0.0L;
  }
  if (T > kNearCritical) {
    const Real Tc = std::min(T, kTcCap);
    const Real theta = 1.0L - Tc / kTcEstimate;
    rhoL = 0.32055176L + 1.3981L * PowerReal(theta, 0.43822L);
    rhoV = 0.32356942L - 1.29490281L * PowerReal(theta, 0.4282L);
    return 0.0L;
  }
  Real slope = 0.0L;
  const Real guess_l = rhoL > 0.0L ? rhoL : 1.11L - 0.0004L * T;
  SteamBaseCoefficients(T);
  rhoL = SteamDensityFromPT(P, guess_l, T, slope);
  const Real GL = ReducedGibbs(T, rhoL);
  const Real guess_v = rhoV > 0.0L ? rhoV : P / RT;
  rhoV = std::max(SteamDensityFromPT(P, guess_v, T, slope), 5e-7L);
  const Real GV = ReducedGibbs(T, rhoV);
  return GL - GV;
}

namespace kyv {

static SteamPsatMemo& LastPsat() { return SteamRecords().LastPsat; }

static void SolvePsat(Real T, Real& P, Real& rhoL, Real& rhoV);
static void SolvePsatFrom(Real T, Real& P, Real& rhoL, Real& rhoV);
static bool PsatSeedFromGrid(Real T, Real& P, Real& rhoL, Real& rhoV);

}  // namespace kyv

void kyv::SteamPsat(Real T, Real& P, Real& rhoL, Real& rhoV) {
  SteamPsatMemo& m = LastPsat();
  const bool fresh = rhoL == 0.0L && rhoV == 0.0L && !HasError();
  if (!fresh) return SolvePsat(T, P, rhoL, rhoV);
  if (m.valid && T == m.T) {
    P = m.P;
    rhoL = m.rhoL;
    rhoV = m.rhoV;
    if (m.flags != 0) std::feraiseexcept(m.flags);
    return;
  }
  std::fexcept_t before;
  std::fegetexceptflag(&before, FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  // The grid's states on either side start it next to the answer: one
  // pass or two instead of some five from the correlations.
  if (PsatSeedFromGrid(T, P, rhoL, rhoV))
    SolvePsatFrom(T, P, rhoL, rhoV);
  else
    SolvePsat(T, P, rhoL, rhoV);
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetexceptflag(&before, FE_ALL_EXCEPT);
  if (raised != 0) std::feraiseexcept(raised);
  m.valid = !HasError();
  m.T = T;
  m.P = P;
  m.rhoL = rhoL;
  m.rhoV = rhoV;
  m.flags = raised;
}

void kyv::SolvePsat(Real T, Real& P, Real& rhoL, Real& rhoV) {
  P = SteamPsatEstimate(T);
  SolvePsatFrom(T, P, rhoL, rhoV);
}

void kyv::SolvePsatFrom(Real T, Real& P, Real& rhoL, Real& rhoV) {
  int n = 0;
  Real dG = 0.0L;
  do {
    ++n;
    dG = SteamSatCorrection(T, P, rhoL, rhoV);
    if (T < kIceLimit && dG == 0.0L) break;
    // Equal Gibbs energies: dP = RT (GL - GV) / (1/rhoV - 1/rhoL).
    const Real d = 1.0L / rhoV - 1.0L / rhoL;
    if (std::fabs(d) > 1e-6L) P += T * dG * kR / d;
  } while (std::fabs(dG) >= kPsatTol && n <= kPsatPasses && !HasError());
  if (n > kPsatPasses) SetError(kErrPropertyNoConvergence);
}

namespace kyv {

// Volume, energies and entropy of the phase of density `rho`.
static void PhaseProperties(Real T, Real rho, Real& v, Real& u, Real& h,
                            Real& s) {
  const SteamReduced r = SteamThermFunctions(T, rho);
  const Real RT = kR * T;
  v = 0.001L / rho;
  u = r.u * RT;
  h = r.h * RT;
  s = r.s * kR;
}

static bool AllFinite(const SteamSaturation& s) {
  for (Real x : {s.P, s.vL, s.vV, s.uL, s.uV, s.hL, s.hV, s.sL, s.sV})
    if (!std::isfinite(x)) return false;
  return true;
}

}  // namespace kyv

kyv::SteamSaturation kyv::SteamSaturationState(Real T) {
  const SteamSaturation failed;
  if (T < kLowestSaturationT) {
    const DecForm form{DecStyle::Auto, 4};
    SetError(kMsgTemperatureRange, ">173 K", FormatValue(form, T),
             ". Try setting guess values or limits");
    return failed;
  }
  if (T > kTcCap) {
    SetError(kErrAboveCritical);
    return failed;
  }
  ForgetCaches();
  SteamBaseCoefficients(T);
  SteamSaturation sat;
  Real P = 0.0L, rhoL = 0.0L, rhoV = 0.0L, slope = 0.0L;
  SteamPsat(T, P, rhoL, rhoV);
  if (HasError()) return failed;
  if (T < kIceLimit) {
    Real no_pressure = -1.0L;
    const IceState ice = IceProperties(no_pressure, T);
    sat.vL = ice.v, sat.uL = ice.u, sat.hL = ice.h, sat.sL = ice.s;
    P = ice.Ps;
  } else {
    Real rho = rhoL;
    if (T <= kNearCritical) rho = SteamDensityFromPT(P, rhoL, T, slope);
    PhaseProperties(T, rho, sat.vL, sat.uL, sat.hL, sat.sL);
  }
  Real rho = rhoV;
  if (T <= kNearCritical) rho = SteamDensityFromPT(P, rhoV, T, slope);
  PhaseProperties(T, rho, sat.vV, sat.uV, sat.hV, sat.sV);
  sat.P = 1000.0L * P;
  if (!AllFinite(sat)) {
    SetErrorIfNone(kErrAboveCritical);
    return failed;
  }
  return sat;
}

namespace kyv {

// The saturation states at the grid temperatures 273.15 K + 0.25 K i up to
// kNearCritical, solved as asked; the vapour pressure rises with T, so
// those on either side of T bound its own.
static constexpr Real kGridStep = 0.25L;  // [K]
static constexpr std::size_t kGridNodes = 1493;  // up to 646.15 K
// Relative margin beyond the bounds: SteamPsat converges to 1e-6 in the
// Gibbs energy.
static constexpr Real kBoundsMargin = 1e-4L;

struct PsatNode {
  bool solved = false;
  bool ok = false;
  Real P = 0.0L;     // [MPa]
  Real rhoL = 0.0L;  // [g/cm3]
  Real rhoV = 0.0L;  // [g/cm3]
  Real hL = 0.0L;    // [kJ/kg] saturated liquid
  Real hV = 0.0L;    // [kJ/kg] saturated vapour
};

// The grid is a function of the equation alone: kept across documents
// until the shared area goes.
struct SteamPsatGrid {
  std::vector<PsatNode> nodes = std::vector<PsatNode>(kGridNodes);
  // A node's own solve starts from the correlations, not from the grid.
  bool solving_node = false;
};

static SteamPsatGrid& PsatGrid() { return OwnedState<SteamPsatGrid>(); }

static const PsatNode& PsatGridNode(std::size_t i) {
  SteamPsatGrid& grid = PsatGrid();
  PsatNode& n = grid.nodes[i];
  if (n.solved) return n;
  grid.solving_node = true;
  // A grid state is no part of the call: its floating-point flags and
  // errors are not the call's.
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  const bool error_before = HasError();
  Real rhoV = 0.0L;
  const Real T = kIceLimit + kGridStep * static_cast<Real>(i);
  SteamPsat(T, n.P, n.rhoL, rhoV);
  grid.solving_node = false;
  n.rhoV = rhoV;
  n.solved = true;
  n.ok = !HasError() && std::isfinite(n.P) && n.P > 0.0L && n.rhoL > 0.0L &&
         rhoV > 0.0L;
  if (n.ok) {
    Real v = 0.0L, u = 0.0L, s = 0.0L;
    PhaseProperties(T, n.rhoL, v, u, n.hL, s);
    PhaseProperties(T, rhoV, v, u, n.hV, s);
    n.ok = !HasError() && std::isfinite(n.hL) && std::isfinite(n.hV);
  }
  if (!error_before && HasError()) ClearError();
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
  return n;
}

// The solved grid states on either side of T, with T's place between
// them (0 at `low`, 1 at `high`); false where either has none.
struct PsatCell {
  const PsatNode* low = nullptr;
  const PsatNode* high = nullptr;
  Real T_low = 0.0L;  // [K]
  Real w = 0.0L;
};

static bool PsatCellAt(Real T, PsatCell& c) {
  if (HasError() || !(T >= kIceLimit)) return false;
  const Real cell = (T - kIceLimit) / kGridStep;
  const auto i = static_cast<std::size_t>(cell);
  if (i + 1 >= kGridNodes) return false;
  c.low = &PsatGridNode(i);
  if (!c.low->ok) return false;
  c.high = &PsatGridNode(i + 1);
  if (!c.high->ok) return false;
  c.T_low = kIceLimit + kGridStep * static_cast<Real>(i);
  c.w = cell - static_cast<Real>(i);
  return true;
}

static bool PsatSeedFromGrid(Real T, Real& P, Real& rhoL, Real& rhoV) {
  PsatCell c;
  if (PsatGrid().solving_node || !PsatCellAt(T, c)) return false;
  const PsatNode& low = *c.low;
  const PsatNode& high = *c.high;
  // ln P linear in 1/T (Clausius-Clapeyron), the densities in T.
  const Real u = (1.0L / T - 1.0L / c.T_low) /
                 (1.0L / (c.T_low + kGridStep) - 1.0L / c.T_low);
  P = low.P * std::exp(u * std::log(high.P / low.P));
  rhoL = low.rhoL + c.w * (high.rhoL - low.rhoL);
  rhoV = low.rhoV + c.w * (high.rhoV - low.rhoV);
  return std::isfinite(P) && P > 0.0L && rhoL > 0.0L && rhoV > 0.0L;
}

// When p [MPa] lies clearly above or below the saturation pressure at T,
// a saturation pressure on the same side of p as SteamPsat's, and for the
// liquid a start density between the grid's; false leaves it to SteamPsat.
static bool PsatSideFromGrid(Real T, Real p, Real& Ps, Real& rhoL) {
  PsatCell c;
  if (!PsatCellAt(T, c)) return false;
  const PsatNode& low = *c.low;
  const PsatNode& high = *c.high;
  if (p < low.P * (1.0L - kBoundsMargin)) {
    Ps = low.P;
    return true;
  }
  if (!(p > high.P * (1.0L + kBoundsMargin))) return false;
  Ps = high.P;
  rhoL = low.rhoL + (high.rhoL - low.rhoL) * c.w;
  return true;
}

static constexpr int kGridMoves = 8;  // cells a T_sat start may move
static constexpr int kEstimateSteps = 8;
static constexpr Real kEstimateTol = 1e-7L;  // |1 - Pe/p|

// T_sat of the vapour-pressure estimate from T0 by Newton: the
// correlation's T0 is some 20 K off at 10 MPa, the estimate within a cell.
static Real EstimateTsat(Real p, Real T0) {
  Real T = T0;
  for (int step = 0; step < kEstimateSteps; ++step) {
    const Real Pe = SteamPsatEstimate(T);
    if (std::fabs(1.0L - Pe / p) < kEstimateTol) break;
    T = std::clamp(((p - Pe) / SteamTdPsdT(T) + 1.0L) * T, kIceLimit,
                   kNearCritical);
  }
  return T;
}

// The saturation temperature of p [MPa] from the grid states that bracket
// it, searched from the cell of the estimate's T_sat (T0 the correlation's);
// false where they do not.
static bool TsatFromGrid(Real p, Real T0, Real& T) {
  if (HasError() || !(T0 >= kIceLimit) || !(p > 0.0L)) return false;
  T0 = EstimateTsat(p, T0);
  if (HasError() || !std::isfinite(T0)) {
    ClearError();
    return false;
  }
  auto i = static_cast<std::size_t>((T0 - kIceLimit) / kGridStep);
  for (int move = 0; move < kGridMoves && i + 1 < kGridNodes; ++move) {
    const PsatNode& low = PsatGridNode(i);
    const PsatNode& high = PsatGridNode(i + 1);
    if (!low.ok || !high.ok) return false;
    if (p < low.P) {
      if (i == 0) return false;
      --i;
    } else if (p > high.P) {
      ++i;
    } else {
      // ln P is nearly linear in 1/T (Clausius-Clapeyron).
      const Real T_low = kIceLimit + kGridStep * static_cast<Real>(i);
      const Real inv_low = 1.0L / T_low;
      const Real inv_high = 1.0L / (T_low + kGridStep);
      const Real w = std::log(p / low.P) / std::log(high.P / low.P);
      T = 1.0L / (inv_low + w * (inv_high - inv_low));
      return std::isfinite(T);
    }
  }
  return false;
}

}  // namespace kyv

bool kyv::SteamSaturationCellOf(Real P, SteamSaturationCell& cell) {
  const Real p = P / 1000.0L;
  if (HasError() || !(p > 0.0L)) return false;
  // Room for a trial in the cell below and in the cell above.
  std::size_t lo = 1;
  std::size_t hi = kGridNodes - 2;
  if (!PsatGridNode(lo).ok || !(PsatGridNode(lo).P <= p) ||
      !PsatGridNode(hi).ok || !(p < PsatGridNode(hi).P))
    return false;
  // The vapour pressure rises with T: P(lo) <= p < P(hi) throughout.
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const PsatNode& n = PsatGridNode(mid);
    if (!n.ok) return false;
    (n.P <= p ? lo : hi) = mid;
  }
  const PsatNode& low = PsatGridNode(lo);
  const PsatNode& high = PsatGridNode(hi);
  cell.T_low = kIceLimit + kGridStep * static_cast<Real>(lo);
  cell.T_high = kIceLimit + kGridStep * static_cast<Real>(hi);
  cell.hL = std::min(low.hL, high.hL);
  cell.hV = std::max(low.hV, high.hV);
  return true;
}

namespace kyv {

// A near start taken closer by plain Newton steps on P(rho) = p [MPa]:
// SteamDensityFromPT damps every step by 1.1, which from 2 % off takes a
// vapour seven passes to its 1e-8. Stops before a step that leaves the
// start's side of the critical density or an unstable slope, and where
// |1 - P/p| < 1e-10.
static constexpr int kPolishSteps = 4;
static constexpr Real kPolishTol = 1e-10L;

static Real PolishedDensity(Real p, Real rho, Real T) {
  const Real RT = kR * T;
  const bool dense = rho > kCriticalDensity;
  for (int step = 0; step < kPolishSteps; ++step) {
    SteamResidual(rho, T);
    const SteamBaseTerms base = SteamBaseFunction(T, rho);
    const SteamCoreCaches& c = Caches();
    const Real PP = RT * rho * base.Zb + c.Pr;
    const Real DPD = RT * (base.Zb + base.y * base.DZb) + c.DPr;
    if (!(DPD > 0.0L) || std::fabs(1.0L - PP / p) < kPolishTol) break;
    const Real next = rho + (p - PP) / DPD;
    if (!(next > 0.0L) || (next > kCriticalDensity) != dense) break;
    rho = next;
  }
  return rho;
}

}  // namespace kyv

kyv::SteamPhaseState kyv::SteamStateTRho(Real T, Real rho, Real& P) {
  SteamPhaseState state;
  ForgetCaches();
  P = 1000.0L * PressureAt(T, rho);
  PhaseProperties(T, rho, state.v, state.u, state.h, state.s);
  state.x = kSteamVapourMark;
  return state;
}

kyv::SteamPhaseState kyv::SteamStateTP(Real T, Real P) {
  return SteamStateTPFrom(T, P, 0.0L);
}

kyv::SteamPhaseState kyv::SteamStateTPFrom(Real T, Real P, Real start) {
  SteamPhaseState state;
  const Real p = P / 1000.0L;
  Real Ps = 20000.0L, rhoL = 0.0L, rhoV = 0.0L;
  const bool deep_ice = T < kIceLimit && p >= 20000.0L;
  // The grid's saturation states first: they move the caches.
  const bool sided =
      T < kTcCap && !deep_ice && PsatSideFromGrid(T, p, Ps, rhoL);
  ForgetCaches();
  SteamBaseCoefficients(T);
  const Real rho_vapour = p / T / 0.4L;
  if (T < kTcCap && !deep_ice && !sided) SteamPsat(T, Ps, rhoL, rhoV);
  if (HasError()) return state;
  Real guess = rho_vapour;
  state.x = kSteamVapourMark;
  if (p > Ps) {
    state.x = kSteamLiquidMark;
    guess = rhoL;
    if (T < kIceLimit) {
      Real P_ice = P;
      const IceState ice = IceProperties(P_ice, T);
      state.v = ice.v;
      state.u = ice.u;
      state.s = ice.s;
      state.h = ice.u + P_ice * ice.v;
      return state;
    }
  }
  // A start on the other side of the critical density is the other
  // phase's.
  if (start > 0.0L && (start > kCriticalDensity) == (p > Ps))
    guess = PolishedDensity(p, start, T);
  Real slope = 0.0L;
  const Real rho1 = SteamDensityFromPT(p, guess, T, slope);
  const Real rho = SteamDensityFromPT(p, rho1, T, slope);
  PhaseProperties(T, rho, state.v, state.u, state.h, state.s);
  return state;
}
