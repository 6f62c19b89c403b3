// SteamIAPWS.cpp - water on the Helmholtz engine. The equation of state is
// IAPWS-95 (Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387;
// IAPWS R6-95(2018)), its derivatives those of the release's Tables 4 and
// 5. The ancillaries are those of the IAPWS supplementary release on
// saturation properties of ordinary water substance (Wagner and Pruss,
// J. Phys. Chem. Ref. Data 22 (1993) 783); the surface tension is the
// IAPWS equation in the form this program has always used.
#include "properties/helmholtz/SteamIAPWS.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/framework/SteamTransport.h"
#include "properties/helmholtz/SteamIAPWSData.h"

namespace kyv {

// Water's constants.
static constexpr std::int32_t kWaterID = 56;
static constexpr Real kMolarMass = 18.015268L;   // [kg/kmol]
static constexpr Real kSpecificR = 0.46151805L;  // [kJ/kg-K] IAPWS-95
static constexpr Real kTc = 647.096L;            // [K]
static constexpr Real kPc = 22064.0L;            // [kPa]
static constexpr Real kRhoc = 322.0L;            // [kg/m3]
static constexpr Real kTriple = 273.16L;         // [K]
static constexpr Real kHeatOfFusion = 6010.0L;   // [kJ/kmol]
// Vapour pressure: ln(p/pc) = (Tc/T)(a1 th + a2 th^1.5 + a3 th^3
//   + a4 th^3.5 + a5 th^4 + a6 th^7.5), th = 1 - T/Tc.
static constexpr std::array<Real, 6> kPsatA{-7.85951783L, 1.84408259L,
                                            -11.7866497L, 22.6807411L,
                                            -15.9618719L, 1.80122502L};
static constexpr std::array<Real, 6> kPsatExp{1.0L, 1.5L, 3.0L,
                                              3.5L, 4.0L, 7.5L};
// Saturated liquid: rho'/rhoc = 1 + sum b_i th^(k_i / 3).
static constexpr std::array<Real, 6> kLiquidB{1.99274064L,   1.09965342L,
                                              -0.510839303L, -1.75493479L,
                                              -45.5170352L,  -674694.45L};
static constexpr std::array<std::int32_t, 6> kLiquidThirds{1,  2,  5,
                                                           16, 43, 110};
// Saturated vapour: ln(rho''/rhoc) = sum c_i th^(k_i / 6).
static constexpr std::array<Real, 6> kVapourC{-2.0315024L,  -2.6830294L,
                                              -5.38626492L, -17.2991605L,
                                              -44.7586581L, -63.9201063L};
static constexpr std::array<std::int32_t, 6> kVapourSixths{2, 4, 8, 18, 37, 71};
// Saturation temperature.
static constexpr Real kTSatTol = 8E-6L;  // |p(Tr)/pc - pr| / pr
static constexpr int kTSatEvaluations = 201;
static constexpr Real kTrLow = 0.422L;  // start estimate's range
static constexpr Real kTrHigh = 0.9996L;
static constexpr Real kTrBelowOne = 0.999999L;
// Residual part.
static constexpr Real kPsiExponentFloor = -700.0L;
// Surface tension: sigma = 0.2358 t^1.256 (1 - 0.625 t),
// t = (0.999686 - T/647.27) / 0.999686.
static constexpr Real kTensionTr = 647.27L;  // [K]
static constexpr Real kTensionShift = 0.999686L;
static constexpr Real kTensionB = 0.2358L;  // [N/m]
static constexpr Real kTensionMu = 1.256L;
static constexpr Real kTensionC = -0.625L;
static constexpr std::int32_t kSteamIAPWSKindSurfaceTension = 16;
static constexpr std::int32_t kKindViscosity = 9;
static constexpr std::int32_t kKindConductivity = 10;
static constexpr std::int32_t kSteamIAPWSHelpSpecHeat = 139;
// The transport formulations hold up to this pressure.
static constexpr Real kTransportPMax = 1E7L;  // [kPa]

// Sums of the residual terms: sum of phi and of its derivatives times the
// factors that the final division by delta and tau completes.
struct ResidualSums {
  Real phi = 0.0L;
  Real d = 0.0L;   // delta phir_delta
  Real dd = 0.0L;  // delta^2 phir_delta_delta
  Real t = 0.0L;   // tau phir_tau
  Real tt = 0.0L;  // tau^2 phir_tau_tau
  Real dt = 0.0L;  // delta tau phir_delta_tau
};

// Adds n delta^d tau^t exp(-delta^c) (c = 0: no exponential), with
// g = d - c delta^c:
//   delta phi_delta = phi g, delta^2 phi_dd = phi (g (g - 1) - c^2 delta^c),
//   tau phi_tau = phi t, tau^2 phi_tt = phi t (t - 1),
//   delta tau phi_dt = phi g t.
// kAll false: phi and its delta derivative only (the density search).
template <bool kAll>
static void AddPowerTerm(Real base, Real d, Real t, Real c, Real delta_c,
                         ResidualSums& sums) {
  const Real g = d - c * delta_c;
  sums.phi += base;
  sums.d += base * g;
  if constexpr (!kAll) return;
  sums.dd += base * (g * (g - 1.0L) - c * c * delta_c);
  sums.t += base * t;
  sums.tt += base * t * (t - 1.0L);
  sums.dt += base * g * t;
}

// The tau exponents of the first terms are multiples of 1/8: their powers
// come from tau^(1/8) by three square roots instead of seven pow calls.
static constexpr bool HasEighthExponents() {
  for (const auto& term : iapws95::kPolynomialTerms) {
    const Real eighths = term.t * 8.0L;
    if (eighths != static_cast<Real>(static_cast<std::int32_t>(eighths)))
      return false;
  }
  return true;
}
static_assert(HasEighthExponents());

template <bool kAll>
static void AddPolynomialTerms(Real tau, Real delta, ResidualSums& sums) {
  const Real tau_eighth = std::sqrt(std::sqrt(std::sqrt(tau)));
  for (const auto& term : iapws95::kPolynomialTerms) {
    const auto eighths = static_cast<std::int32_t>(term.t * 8.0L);
    const Real base =
        term.n * IntPower(delta, term.d) * IntPower(tau_eighth, eighths);
    AddPowerTerm<kAll>(base, term.d, term.t, 0.0L, 0.0L, sums);
  }
}

template <bool kAll>
static void AddExponentialTerms(Real tau, Real delta, ResidualSums& sums) {
  std::array<Real, 16> delta_pow{};
  delta_pow[0] = 1.0L;
  for (std::size_t i = 1; i < delta_pow.size(); ++i)
    delta_pow[i] = delta_pow[i - 1] * delta;
  std::array<Real, 51> tau_pow{};
  tau_pow[0] = 1.0L;
  for (std::size_t i = 1; i < tau_pow.size(); ++i)
    tau_pow[i] = tau_pow[i - 1] * tau;
  std::array<Real, 7> damping{};  // exp(-delta^c)
  for (std::int32_t c : {1, 2, 3, 4, 6}) damping[c] = std::exp(-delta_pow[c]);
  for (const auto& term : iapws95::kExponentialTerms) {
    const Real base =
        term.n * delta_pow[term.d] * tau_pow[term.t] * damping[term.c];
    AddPowerTerm<kAll>(base, term.d, term.t, term.c, delta_pow[term.c], sums);
  }
}

// phi = n delta^d tau^t exp(-alpha (delta - eps)^2 - beta (tau - gamma)^2),
// with gd = d/delta - 2 alpha (delta - eps), gt = t/tau - 2 beta (tau - gamma):
//   phi_delta = phi gd, phi_dd = phi (gd^2 - d/delta^2 - 2 alpha),
//   phi_tau = phi gt, phi_tt = phi (gt^2 - t/tau^2 - 2 beta),
//   phi_dt = phi gd gt.
template <bool kAll>
static void AddGaussianTerms(Real tau, Real delta, ResidualSums& sums) {
  for (const auto& term : iapws95::kGaussianTerms) {
    const Real dd = delta - term.epsilon;
    const Real dt = tau - term.gamma;
    const Real base = term.n * IntPower(delta, term.d) * IntPower(tau, term.t) *
                      std::exp(-term.alpha * dd * dd - term.beta * dt * dt);
    const Real gd = term.d / delta - 2.0L * term.alpha * dd;
    const Real gt = term.t / tau - 2.0L * term.beta * dt;
    sums.phi += base;
    sums.d += delta * base * gd;
    if constexpr (!kAll) continue;
    sums.dd += delta * delta * base *
               (gd * gd - term.d / (delta * delta) - 2.0L * term.alpha);
    sums.t += tau * base * gt;
    sums.tt +=
        tau * tau * base * (gt * gt - term.t / (tau * tau) - 2.0L * term.beta);
    sums.dt += delta * tau * base * gd * gt;
  }
}

// The powers of (delta - 1)^2 in the non-analytic terms are 2/3
// (1/(2 beta) - 1 with beta = 0.3) and 5/2 (a - 1 with a = 3.5): a cube
// and a square root serve for pow.
static constexpr bool HasSimpleNonAnalyticPowers() {
  for (const auto& term : iapws95::kNonAnalyticTerms) {
    const Real thirds = 3.0L * (1.0L / (2.0L * term.beta) - 1.0L) - 2.0L;
    if (thirds > 1E-15L || thirds < -1E-15L) return false;
    if (2.0L * (term.a - 1.0L) != 5.0L) return false;
  }
  return true;
}
static_assert(HasSimpleNonAnalyticPowers());

// One non-analytic term and its derivatives (IAPWS R6-95(2018), Table 5),
// written so that delta = 1 needs no division by delta - 1.
template <bool kAll>
static void AddNonAnalyticTerm(const iapws95::NonAnalyticTerm& term, Real tau,
                               Real delta, ResidualSums& sums) {
  const Real dm1 = delta - 1.0L;
  const Real tm1 = tau - 1.0L;
  const Real x = dm1 * dm1;
  const Real psi_exponent = -term.C * x - term.D * tm1 * tm1;
  // Every part of the term carries psi: far from the critical point the
  // term is 0 with all its derivatives.
  if (psi_exponent < kPsiExponentFloor) return;
  const Real psi = std::exp(psi_exponent);
  const Real half_inv_beta = 1.0L / (2.0L * term.beta);
  const Real cbrt_x = std::cbrt(x);
  const Real p1 = cbrt_x * cbrt_x;             // x^(1/(2 beta) - 1)
  const Real xa1 = IntPower(std::sqrt(x), 5);  // x^(a - 1)
  const Real theta = (1.0L - tau) + term.A * p1 * x;
  const Real Delta = theta * theta + term.B * xa1 * x;
  // Delta^b as exp(b ln Delta): the long double pow costs as much as the
  // rest of the term.
  const Real Db = Delta > 0.0L ? std::exp(term.b * std::log(Delta)) : 0.0L;
  const Real Db1 = Delta == 0.0L ? 0.0L : Db / Delta;   // Delta^(b - 1)
  const Real Db2 = Delta == 0.0L ? 0.0L : Db1 / Delta;  // Delta^(b - 2)
  // dDelta/ddelta = (delta - 1) bracket.
  const Real bracket =
      term.A * theta * (2.0L / term.beta) * p1 + 2.0L * term.B * term.a * xa1;
  const Real dDelta_d = dm1 * bracket;
  const Real b = term.b;
  const Real dDb_d = b * Db1 * dDelta_d;
  const Real psi_d = -2.0L * term.C * dm1 * psi;
  const Real n = term.n;
  sums.phi += n * Db * delta * psi;
  sums.d += delta * n * (Db * (psi + delta * psi_d) + dDb_d * delta * psi);
  if constexpr (!kAll) return;
  const Real d2Delta_d2 =
      bracket + 4.0L * term.B * term.a * (term.a - 1.0L) * xa1 +
      2.0L * term.A * term.A / (term.beta * term.beta) * p1 * p1 * x +
      term.A * theta * (4.0L / term.beta) * (half_inv_beta - 1.0L) * p1;
  const Real d2Db_d2 =
      b * (Db1 * d2Delta_d2 + (b - 1.0L) * Db2 * dDelta_d * dDelta_d);
  const Real dDb_t = -2.0L * theta * b * Db1;
  const Real d2Db_t2 =
      2.0L * b * Db1 + 4.0L * theta * theta * b * (b - 1.0L) * Db2;
  const Real d2Db_dt = -term.A * b * (2.0L / term.beta) * Db1 * dm1 * p1 -
                       2.0L * theta * b * (b - 1.0L) * Db2 * dDelta_d;
  const Real psi_dd = (2.0L * term.C * x - 1.0L) * 2.0L * term.C * psi;
  const Real psi_t = -2.0L * term.D * tm1 * psi;
  const Real psi_tt = (2.0L * term.D * tm1 * tm1 - 1.0L) * 2.0L * term.D * psi;
  const Real psi_dt = 4.0L * term.C * term.D * dm1 * tm1 * psi;
  sums.dd += delta * delta * n *
             (Db * (2.0L * psi_d + delta * psi_dd) +
              2.0L * dDb_d * (psi + delta * psi_d) + d2Db_d2 * delta * psi);
  sums.t += tau * n * delta * (dDb_t * psi + Db * psi_t);
  sums.tt += tau * tau * n * delta *
             (d2Db_t2 * psi + 2.0L * dDb_t * psi_t + Db * psi_tt);
  sums.dt += delta * tau * n *
             (Db * (psi_t + delta * psi_dt) + delta * dDb_d * psi_t +
              dDb_t * (psi + delta * psi_d) + d2Db_dt * delta * psi);
}

// The vapour-pressure ancillary's sum S(th), ln(p/pc) = S(th) / Tr, and
// its derivative S'(th).
static void VapourPressureSum(Real theta, Real& S, Real& dS) {
  S = 0.0L;
  dS = 0.0L;
  for (std::size_t i = 0; i < kPsatA.size(); ++i) {
    const Real power = std::pow(theta, kPsatExp[i] - 1.0L);
    S += kPsatA[i] * power * theta;
    dS += kPsatA[i] * kPsatExp[i] * power;
  }
}

}  // namespace kyv

using kyv::HelmholtzParts;
using kyv::HelmholtzWanted;
using kyv::PropInfoItems;
using kyv::Real;
using kyv::stm_IAPWS;

HelmholtzParts kyv::AIDEAL(const HelmholtzWanted& wanted, Real TAU, Real DEL) {
  HelmholtzParts out;
  Real phi = std::log(DEL) + iapws95::kIdealN1 + iapws95::kIdealN2 * TAU +
             iapws95::kIdealN3 * std::log(TAU);
  Real phi_t = iapws95::kIdealN2 + iapws95::kIdealN3 / TAU;
  Real phi_tt = -iapws95::kIdealN3 / (TAU * TAU);
  for (std::size_t i = 0; i < iapws95::kIdealN.size(); ++i) {
    const Real n = iapws95::kIdealN[i];
    const Real gamma = iapws95::kIdealGamma[i];
    const Real e = std::exp(-gamma * TAU);
    const Real one_minus_e = 1.0L - e;
    phi += n * std::log1p(-e);
    phi_t += n * gamma * e / one_minus_e;  // n gamma (1/(1 - e) - 1)
    phi_tt -= n * gamma * gamma * e / (one_minus_e * one_minus_e);
  }
  if (wanted.LPHI) out.PHI = phi;
  if (wanted.LPHID) out.PHID = 1.0L / DEL;
  if (wanted.LPHIDD) out.PHIDD = -1.0L / (DEL * DEL);
  if (wanted.LPHIT) out.PHIT = phi_t;
  if (wanted.LPHITT) out.PHITT = phi_tt;
  return out;
}

namespace kyv {

template <bool kAll>
static ResidualSums SumsAt(Real tau, Real delta) {
  ResidualSums sums;
  AddPolynomialTerms<kAll>(tau, delta, sums);
  AddExponentialTerms<kAll>(tau, delta, sums);
  AddGaussianTerms<kAll>(tau, delta, sums);
  for (const auto& term : iapws95::kNonAnalyticTerms)
    AddNonAnalyticTerm<kAll>(term, tau, delta, sums);
  return sums;
}

}  // namespace kyv

HelmholtzParts kyv::ARESID(const HelmholtzWanted& wanted, Real TAU, Real DEL) {
  const bool all =
      wanted.LPHIDD || wanted.LPHIT || wanted.LPHITT || wanted.LPHIDT;
  const ResidualSums sums =
      all ? SumsAt<true>(TAU, DEL) : SumsAt<false>(TAU, DEL);
  HelmholtzParts out;
  if (wanted.LPHI) out.PHI = sums.phi;
  if (wanted.LPHID) out.PHID = sums.d / DEL;
  if (wanted.LPHIDD) out.PHIDD = sums.dd / (DEL * DEL);
  if (wanted.LPHIT) out.PHIT = sums.t / TAU;
  if (wanted.LPHITT) out.PHITT = sums.tt / (TAU * TAU);
  if (wanted.LPHIDT) out.PHIDT = sums.dt / (DEL * TAU);
  return out;
}

stm_IAPWS::stm_IAPWS() : GenEOST1(FluidConstants{}) {
  ID = kWaterID;
  // The gas constant of IAPWS-95 itself, so that R/MW is its specific
  // value exactly as the specific heats and transport use it.
  R = kSpecificR * kMolarMass;
  TCC = kTc;
  Tf = kTriple;
  TPlotLow = 300.0L;
  TPLotHigh = 900.0L;
  TCorrMin = 273.149L;
  TCorrMax = 5000.0L;
  PCorrMax = 1000000.0L;
  PCC = kPc;
  VCC = 1.0L / kRhoc;
  MW = kMolarMass;
  isBlend = false;
  ShiftReference();
  DipoleV = 1.8L;
  DELTAH_Fusion = kHeatOfFusion;
  ek = 809.1L;
  sigmaLJ = 2.641L;
}

const HelmholtzParts& stm_IAPWS::IdealAt(Real tau, Real delta) {
  if (tau != ideal_tau_ || delta != ideal_delta_) {
    ideal_memo_ = AIDEAL(
        HelmholtzWanted{.LPHI = true, .LPHIT = true, .LPHITT = true}, tau,
        delta);
    ideal_tau_ = tau;
    ideal_delta_ = delta;
  }
  return ideal_memo_;
}

const HelmholtzParts& stm_IAPWS::ResidualAt(Real tau, Real delta, bool all) {
  if (tau != residual_tau_ || delta != residual_delta_ ||
      (all && !residual_all_)) {
    residual_memo_ = ARESID(HelmholtzWanted{.LPHI = true,
                                            .LPHID = true,
                                            .LPHIDD = all,
                                            .LPHIT = all,
                                            .LPHITT = all,
                                            .LPHIDT = all},
                            tau, delta);
    residual_tau_ = tau;
    residual_delta_ = delta;
    residual_all_ = all;
  }
  return residual_memo_;
}

Real stm_IAPWS::Phi_id(Real tau, Real delta) {
  return IdealAt(tau, delta).PHI;
}

Real stm_IAPWS::dPhi_id_tau(Real tau, Real delta) {
  return IdealAt(tau, delta).PHIT;
}

Real stm_IAPWS::dPhi_id_tau_tau(Real tau, Real delta) {
  return IdealAt(tau, delta).PHITT;
}

Real stm_IAPWS::phi_res(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/false).PHI;
}

Real stm_IAPWS::dPhi_res_delta(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/false).PHID;
}

// Still the engine's difference of phir_delta: the saturation Newton
// takes its Jacobian from it, and the saturated states keep their last
// bits.
Real stm_IAPWS::dPhi_res_delta_delta(Real tau, Real delta) {
  return GenEOST1::dPhi_res_delta_delta(tau, delta);
}

Real stm_IAPWS::dPhi_res_delta_delta_step(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/true).PHIDD;
}

Real stm_IAPWS::dPhi_res_delta_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/true).PHIDT;
}

Real stm_IAPWS::dPhi_res_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/true).PHIT;
}

Real stm_IAPWS::dPhi_res_tau_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta, /*all=*/true).PHITT;
}

Real stm_IAPWS::PSat(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  Real S = 0.0L;
  Real dS = 0.0L;
  VapourPressureSum(theta, S, dS);
  return PCC * std::exp(TCC / T * S);
}

Real stm_IAPWS::TSat(Real P, Real Q) {
  const Real pr = P / PCC;
  const Real y = 2.302585L * std::log(pr) + 7.1226152L;
  Real Tr = (((3E-5L * y + 3.837E-4L) * y + 3.68E-3L) * y + 4.2887E-2L) * y +
            0.57602L;
  Tr = std::clamp(Tr, kTrLow, kTrHigh);
  for (int evaluation = 1; evaluation <= kTSatEvaluations; ++evaluation) {
    Real S = 0.0L;
    Real dS = 0.0L;
    VapourPressureSum(1.0L - Tr, S, dS);
    const Real ln_ratio = S / Tr;
    if (std::fabs(std::exp(ln_ratio) - pr) / pr < kTSatTol) return Tr * TCC;
    // Newton on ln p in 1/Tr: d ln p / d(1/Tr) = S + Tr S'.
    const Real inv_Tr = 1.0L / Tr + (std::log(pr) - ln_ratio) / (S + Tr * dS);
    Tr = 1.0L / inv_Tr;
    if (Tr >= 1.0L) Tr = kTrBelowOne;
  }
  Real P_user = P;
  FromSIUnits(kInP, P_user);
  const DecForm& form = G().MessageDecForm;
  SetError(kErrPropertyNoConvergenceAt, "P",
           FormatValue(form, P_user) + " " + PropUnitsText(kInP), "x",
           FormatValue(form, Q));
  return TCC;
}

Real stm_IAPWS::rho_f(Real T) {
  const Real c = std::cbrt(1.0L - T / TCC);  // th^(1/3)
  Real ratio = 1.0L;
  for (std::size_t i = 0; i < kLiquidB.size(); ++i)
    ratio += kLiquidB[i] * IntPower(c, kLiquidThirds[i]);
  return ratio / VCC;
}

Real stm_IAPWS::rho_g(Real T) {
  const Real s = std::pow(1.0L - T / TCC, 1.0L / 6.0L);  // th^(1/6)
  Real ln_ratio = 0.0L;
  for (std::size_t i = 0; i < kVapourC.size(); ++i)
    ln_ratio += kVapourC[i] * IntPower(s, kVapourSixths[i]);
  return std::exp(ln_ratio) / VCC;
}

Real stm_IAPWS::SurfaceTension(const PropInfoItems& Value) {
  if (NIndVar != 1 || VarType[0] != kInT) {
    SetError(kErrTemperatureOnly, "SurfaceTension");
    return kNoProperty;
  }
  Real T = Value[0];
  ToSIUnits(kInT, T);
  if (T < TCorrMin || T > TCC) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    if (WarningsAsked())
      AddWarning(
          MessageWithArgs(kMsgTemperatureRange, "273.15 K < T < 647.09 K",
                          FormatValue(DecForm{DecStyle::Auto, 3}, T) + " K",
                          " for the surface tension of Steam_IAPWS"));
  }
  const Real t = (kTensionShift - T / kTensionTr) / kTensionShift;
  Real sigma = kTensionB * PowerReal(t, kTensionMu) * (1.0L + kTensionC * t);
  FromSIUnits(kSteamIAPWSKindSurfaceTension, sigma);
  return sigma;
}

Real stm_IAPWS::SpecHeat(const PropInfoItems& Value) {
  if (Checking) return kNoProperty;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/false))
    return kNoProperty;
  if (RefusesTwoPhase("SpecHeat", kSteamIAPWSHelpSpecHeat)) return kNoProperty;
  const ReducedState r = CachedReducedState();
  const HelmholtzParts ideal =
      AIDEAL(HelmholtzWanted{.LPHITT = true}, r.tau, r.delta);
  const HelmholtzParts res = ARESID(
      HelmholtzWanted{
          .LPHID = true, .LPHIDD = true, .LPHITT = true, .LPHIDT = true},
      r.tau, r.delta);
  const Real delta = r.delta;
  const Real tau = r.tau;
  const Real A = 1.0L + delta * res.PHID - delta * tau * res.PHIDT;
  const Real B = 1.0L + 2.0L * delta * res.PHID + delta * delta * res.PHIDD;
  const Real C = tau * tau * (ideal.PHITT + res.PHITT);
  const bool molar = PropertyUnitsInForce().Specific == Molar;
  Real cp = kSpecificR * (A * A / B - C);
  Real cv = -kSpecificR * C;
  if (molar) {
    cp *= MW;
    cv *= MW;
  }
  FromSIUnits(kInS, cp);
  FromSIUnits(kInS, cv);
  CV = cv;
  return cp;
}

Real stm_IAPWS::CVF(const PropInfoItems& Value) {
  SpecHeat(Value);
  ErrorState().MessageArgs[0] = "Cv";
  // A failed SpecHeat leaves CV of an earlier state.
  if (HasError()) return kNoProperty;
  return CV;
}

void stm_IAPWS::Transport(const PropInfoItems& Value, Real& Vis,
                          Real& THCond) {
  Vis = kNoProperty;
  THCond = kNoProperty;
  if (Checking) return;
  Real T = 0.0L;
  Real rho = 0.0L;
  Real P = 0.0L;
  GetTrhoP("Viscosity", Value, T, rho, P);
  if (HasError()) return;
  if (P > kTransportPMax) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    if (WarningsAsked())
      AddWarning(MessageWithArgs(kErrPressureRange, "P <= 10000 MPa"));
  }
  if (PropertyUnitsInForce().Specific == Molar) rho *= MW;
  const Real delta = rho * VCC;
  const Real tau = TCC / T;
  const HelmholtzParts res = ARESID(
      HelmholtzWanted{.LPHID = true, .LPHIDD = true, .LPHIDT = true}, tau,
      delta);
  // kappa_T = 1 / (rho (dp/drho)_T) [1/MPa], (dp/dT)_rho [MPa/K].
  Iaps85State state;
  state.T = T;
  state.rho = rho;
  state.kappa_T =
      1000.0L / (rho * kSpecificR * T *
                 (1.0L + 2.0L * delta * res.PHID + delta * delta * res.PHIDD));
  state.dp_dT = 0.001L * rho * kSpecificR *
                (1.0L + delta * res.PHID - delta * tau * res.PHIDT);
  const Iaps85Transport t = Iaps85TransportOf(kIaps85Revised, state);
  Vis = t.viscosity;
  THCond = t.conductivity;
}

Real stm_IAPWS::Viscosity(const PropInfoItems& Value) {
  Real mu = 0.0L;
  Real lambda = 0.0L;
  Transport(Value, mu, lambda);
  if (!HasError() && !Checking) FromSIUnits(kKindViscosity, mu);
  return mu;
}

Real stm_IAPWS::Conductivity(const PropInfoItems& Value) {
  Real mu = 0.0L;
  Real lambda = 0.0L;
  Transport(Value, mu, lambda);
  if (!HasError() && !Checking) FromSIUnits(kKindConductivity, lambda);
  return lambda;
}
