// HeavyWater.cpp - heavy water: the reduced Helmholtz energy of the IAPS
// 1984 formulation with its exact derivatives, its ancillaries, and the
// viscosity and thermal conductivity of the IAPWS release on heavy water's
// transport properties (revised 2007).
#include "properties/helmholtz/fluids/HeavyWater.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/math/GuardedMath.h"

namespace kyv {

// Computes heavy water's Helmholtz energy, saturation ancillaries and transport properties from
// constant tables. The formulation gives an energy per mass in reduced temperature and density;
// Scale turns it into the dimensionless alpha in tau = TCC/T and delta = rho VCC. The residual
// functions all go through ResidualAt, which combines the density part from RowAt with the
// temperature part from TauFactorOf and keeps the last point. Viscosity and Conductivity reduce T
// and rho before calling the static correlations, which hold no state.
static constexpr Real kTCC = 643.85L;  // [K]
static constexpr Real kHeavyWaterR = 8.31434L;  // [kJ/kmol-K]
static constexpr Real kHeavyWaterMW = 20.027508L;
// p*/rho* [kJ/kg], PCC VCC to seven digits.
static constexpr Real kPStarOverRhoStar = 60.53352L;

// Ideal part: (C0 + C1 T-bar) ln T-bar + sum C_i T-bar^(i-2), i = 2..7,
// + C8 T-bar ln rho-bar.
static constexpr Real kC0 = 0.005399322597L;
static constexpr Real kC1 = -12.88399716L;
static constexpr std::array<Real, 6> kC{30.87284587L,  -38.27563059L,
                                        0.4424799189L, -1.256336874L,
                                        0.284334347L,  -0.02401555088L};
static constexpr Real kC8 = 4.415884023L;

// Residual part: row i has Y_i = sum A_ij (delta - rho_i)^(j-1), j =
// 1..8, and X_i = exp(-E delta) (delta A_i10 + A_i9); it enters with
// (tau - 1/T_i)^(i-2) (tau - tau_c). 1/T_1 is tau_c, so row 1's factor
// is 1.
static constexpr Real kTauC = 0.999961171507710356L;
static constexpr Real kE = 1.5394L;
static constexpr Real kRho1 = 1.95530726L;
static constexpr Real kRhoRows = 3.0726257L;  // rows 2..7
static constexpr Real kTRows = 0.613857828L;  // rows 2..7
static constexpr std::size_t kRows = 7;
// Columns 0 to 7 are the polynomial in rising powers, column 8 the constant and column 9 the slope
// of the factor on the exponential. From the third row on the polynomial stops at the cube, and
// zeros fill columns 4 to 7.
static constexpr std::array<std::array<Real, 10>, kRows> kA{{
    {115.623644L, -161.413393L, 108.543004L, -47.1342021L, 14.9218685L,
     -3.6062826L, 0.686743026L, -0.0951913721L, -1575.13473L, -433.677787L},
    {60.744606L, -92.795219L, 63.208675L, -26.4943219L, 9.05675052L,
     -0.578949005L, 0.665590448L, -0.0525687146L, -3410.48602L,
     -1469.71631L},
    {44.4139704L, -58.0410483L, 35.4090439L, -14.443221L, 0.0L, 0.0L, 0.0L,
     0.0L, -1021.35519L, -1363.24396L},
    {15.7859763L, -19.4973174L, 11.4841391L, -1.96956103L, 0.0L, 0.0L, 0.0L,
     0.0L, -277.379052L, -481.991835L},
    {-61.9344658L, 79.1406412L, -48.4238028L, 19.1546335L, 0.0L, 0.0L, 0.0L,
     0.0L, 1280.39794L, 1863.67899L},
    {-74.9615506L, 94.7388735L, -57.5266971L, 17.3229892L, 0.0L, 0.0L, 0.0L,
     0.0L, 1375.72688L, 2317.49019L},
    {-26.0841561L, 32.8640711L, -18.6464444L, 4.84262639L, 0.0L, 0.0L, 0.0L,
     0.0L, 430.179479L, 822.507844L},
}};

// Ancillaries in theta = 1 - T/TCC.
static constexpr std::array<AncillaryPower, 5> kHeavyWaterPsat{
    {{-7.909416L, 1.0L},
     {1.675226L, 1.5L},
     {-0.7318865L, 2.5L},
     {-2.3954L, 3.0L},
     {-2.476961L, 6.5L}}};
// The exponent 0.33 is 0.33, not a third.
static constexpr std::array<AncillaryPower, 5> kHeavyWaterLiquid{
    {{-44.56388L, 12.0L},
     {1.631797L, 0.33L},
     {1.196684L, 0.5L},
     {0.3479296L, 1.5L},
     {-1.096853L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kHeavyWaterVapour{
    {{0.5966036L, 0.1L},
     {-100.605L, 13.9L},
     {-2.061059L, 0.2L},
     {-15.07308L, 2.4L},
     {-54.86147L, 5.8L},
     {-5.818061L, 0.8L}}};

// Viscosity [Pa s].
static constexpr Real kEtaStar = 5.52651E-5L;
static constexpr std::array<Real, 4> kViscosityA{1.0L, 0.940695L, 0.578377L,
                                                 -0.202044L};
// b[i][j]: i the power of 1/T-bar - 1, j of rho-bar - 1.
static constexpr std::array<std::array<Real, 7>, 6> kViscosityB{{
    {0.4864192L, 0.3509007L, -0.2847572L, 0.07013759L, 0.0164122L,
     -0.01163815L, 0.0L},
    {-0.2448372L, 1.315436L, -1.037026L, 0.4660127L, -0.02884911L,
     -0.008239587L, 0.0L},
    {-0.8702035L, 1.297752L, -1.287846L, 0.2292075L, 0.0L, 0.0L, 0.0L},
    {0.8716056L, 1.353448L, 0.0L, -0.4857462L, 0.1607171L, 0.0L,
     -0.003886659L},
    {-1.051126L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L},
    {0.3458395L, 0.0L, -0.02148229L, 0.0L, -0.009603846L, 0.004559914L,
     0.0L},
}};

// Thermal conductivity [W/m-K].
static constexpr Real kLambdaStar = 7.42128E-4L;
static constexpr std::array<Real, 6> kConductivityA{
    1.0L, 37.3223L, 22.5485L, 13.0465L, 0.0L, -2.60735L};
static constexpr Real kB0 = -167.31L;
static constexpr std::array<Real, 4> kHeavyWaterConductivityB{
    483.656L, -191.039L, 73.0358L, -7.57467L};
static constexpr Real kBe = -2.506L;
static constexpr Real kC1c = 35429.6L;
static constexpr Real kC2c = 5.0E9L;
static constexpr Real kC3c = 3.5L;
static constexpr Real kCT1 = 0.144847L;
static constexpr Real kCT2 = -5.64493L;
static constexpr Real kCR1 = -2.8L;
static constexpr Real kCR2 = -0.080738543L;
static constexpr Real kCR3 = -17.943L;
static constexpr Real kRhoR1 = 0.125698L;
static constexpr Real kTR1 = 1.1L;
static constexpr Real kCT3 = 1.1L;
static constexpr Real kD1 = -741.112L;

// A row's density part G = Y + X with its first two delta derivatives.
struct RowPart {
  Real g = 0.0L;
  Real g_d = 0.0L;
  Real g_dd = 0.0L;
};

static RowPart RowAt(std::size_t i, Real delta) {
  const std::array<Real, 10>& a = kA[i];
  // The first row is expanded about a density of its own; the other six share kRhoRows.
  const Real x = delta - (i == 0 ? kRho1 : kRhoRows);
  RowPart r;
  // Horner on the polynomial and its two derivatives.
  for (std::size_t j = 8; j-- > 0;) {
    // Each line uses the value the line below it has not yet updated, so the order second
    // derivative, first derivative, value must stay. For x^2 the passes give g = 1, then g = x
    // with g_d = 1, then g_dd = 2, g_d = 2x and g = x^2.
    r.g_dd = r.g_dd * x + 2.0L * r.g_d;
    r.g_d = r.g_d * x + r.g;
    r.g = r.g * x + a[j];
  }
  const Real e = std::exp(-kE * delta);
  const Real lin = delta * a[9] + a[8];
  r.g += e * lin;
  // Product rule on exp(-E delta) lin, where lin has slope a[9] and no curvature; the next line
  // applies it once more, which gives the factor 2 on the cross term.
  r.g_d += e * (a[9] - kE * lin);
  r.g_dd += e * (kE * kE * lin - 2.0L * kE * a[9]);
  return r;
}

// (tau - tau_c)(tau - 1/T_i)^m with its first two tau derivatives.
struct TauFactor {
  Real p = 0.0L;
  Real p_t = 0.0L;
  Real p_tt = 0.0L;
};

static TauFactor TauFactorOf(std::int32_t m, Real tau) {
  const Real u = tau - kTauC;
  const Real v = tau - 1.0L / kTRows;
  TauFactor f;
  const Real vm = IntPower(v, m);
  f.p = u * vm;
  // With m = 0 the product is just tau - tau_c: slope 1, and the curvature keeps its default 0.
  // Returning here also avoids asking for v^-1, which has no value at v = 0.
  if (m == 0) {
    f.p_t = 1.0L;
    return f;
  }
  const Real vm1 = IntPower(v, m - 1);
  f.p_t = vm + u * m * vm1;
  // For m = 1 the curvature is 2 and the last term is left out, as it would need v^-1. ResidualAt
  // passes m from 0 to 5.
  f.p_tt = 2.0L * m * vm1 + (m >= 2 ? u * m * (m - 1) * IntPower(v, m - 2)
                                    : 0.0L);
  return f;
}

}  // namespace kyv

using kyv::D2O;
using kyv::PropInfoItems;
using kyv::Real;

// The base gets no term tables, because this class overrides the ideal and residual functions and
// evaluates them from the arrays above.
D2O::D2O() : HelmholtzFluid(nullptr, nullptr) {
  ID = 161;
  isBlend = false;
  R = kHeavyWaterR;
  TCC = kTCC;
  Tf = 276.97L;
  DipoleV = 1.88L;
  DELTAH_Fusion = 6339.0L;
  PCC = 21671.0L;
  MW = kHeavyWaterMW;
  VCC = 0.00279329608938547486L;  // 1/358
  TCorrMin = 276.95L;
  TCorrMax = 800.0L;
  PCorrMax = 100000.0L;
  TPlotLow = 280.0L;
  TPLotHigh = 700.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.238L, -0.152082L, 0.0L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  // Comes after R, TCC, MW and VCC are set, since Scale and the ancillaries read them.
  ShiftReference();
  ek = 809.1L;
  // Water's 2.641 A (this field is in 1E-10 m).
  sigmaLJ = 2.641L;
}

// About 60.53352 * 20.027508 / (8.31434 * 643.85) = 0.2265. It has no T in it, so the tau
// derivatives can treat it as a constant factor.
Real D2O::Scale() const { return kPStarOverRhoStar * MW / (R * TCC); }

Real D2O::Phi_id(Real tau, Real delta) {
  const Real T_bar = 1.0L / tau;
  const Real T = T_bar * TCC;
  const Real ln_t = std::log(T_bar);
  // Both tau and delta must be positive for the logarithms.
  Real a0 = (kC0 + kC1 * T_bar) * ln_t + kC8 * T_bar * std::log(delta);
  Real power = 1.0L;
  for (const Real c : kC) {
    a0 += c * power;
    power *= T_bar;
  }
  // The same as Scale() * tau * a0; the extra tau is why the derivatives below start from the form
  // multiplied through by tau.
  return a0 * kPStarOverRhoStar / (R * T) * MW;
}

// In tau: alpha0 = k (-(C0 tau + C1) ln tau + sum C_i tau^(3-i) + C8 ln
// delta), i = 2..7.
Real D2O::dPhi_id_tau(Real tau, Real) {
  // Derivative of -(C0 tau + C1) ln tau. Delta is not needed: multiplying by tau cancels the T-bar
  // on the C8 term, leaving C8 ln delta, which does not depend on tau.
  Real sum = -kC0 * std::log(tau) - kC0 - kC1 / tau;
  for (std::size_t k = 0; k < kC.size(); ++k) {
    // kC[k] stands with tau^(1-k), so m runs from 1 down to -4. The k = 1 term is constant in tau
    // and drops out.
    const auto m = static_cast<std::int32_t>(1 - static_cast<int>(k));
    if (m != 0) sum += m * kC[k] * IntPower(tau, m - 1);
  }
  return Scale() * sum;
}

Real D2O::dPhi_id_tau_tau(Real tau, Real) {
  Real sum = -kC0 / tau + kC1 / (tau * tau);
  for (std::size_t k = 0; k < kC.size(); ++k) {
    const auto m = static_cast<std::int32_t>(1 - static_cast<int>(k));
    // The linear and constant terms (k = 0 and 1) have no curvature. For k = 2, m = -1 and the
    // term is 2 kC[2] tau^-3.
    if (m != 0 && m != 1) sum += m * (m - 1) * kC[k] * IntPower(tau, m - 2);
  }
  return Scale() * sum;
}

// alphar = k delta H, H = G_1 + sum (tau - tau_c)(tau - 1/T_i)^(i-2) G_i
// over rows 2..7.
const kyv::HelmholtzDerivatives& D2O::ResidualAt(Real tau, Real delta) {
  // An exact match on both arguments is meant: the engine asks for several derivatives at one
  // point. The starting value -1 cannot match a physical state. The reference returned is to the
  // member itself, so a call at another point overwrites what it refers to. The key holds only tau
  // and delta, so a change to R, TCC or MW after the first call would not be noticed.
  if (tau == residual_tau_ && delta == residual_delta_) return residual_memo_;
  // Row 1 has a tau factor of 1, so it feeds h and its delta derivatives but none of the tau sums,
  // which start at zero.
  const RowPart first = RowAt(0, delta);
  Real h = first.g, h_d = first.g_d, h_dd = first.g_dd;
  Real h_t = 0.0L, h_tt = 0.0L, h_dt = 0.0L;
  for (std::size_t i = 1; i < kRows; ++i) {
    const RowPart g = RowAt(i, delta);
    // Index i = 1 is row 2, whose exponent is 0; the last index, 6, gives 5.
    const TauFactor f = TauFactorOf(static_cast<std::int32_t>(i) - 1, tau);
    h += f.p * g.g;
    h_d += f.p * g.g_d;
    h_dd += f.p * g.g_dd;
    h_t += f.p_t * g.g;
    h_tt += f.p_tt * g.g;
    h_dt += f.p_t * g.g_d;
  }
  const Real k = Scale();
  HelmholtzDerivatives& r = residual_memo_;
  r.phi = k * delta * h;
  r.phi_d = k * (h + delta * h_d);
  // The second derivative of delta H: the two first-order cross terms give 2 h_d, and delta itself
  // has no curvature.
  r.phi_dd = k * (2.0L * h_d + delta * h_dd);
  r.phi_t = k * delta * h_t;
  r.phi_tt = k * delta * h_tt;
  r.phi_dt = k * (h_t + delta * h_dt);
  residual_tau_ = tau;
  residual_delta_ = delta;
  return r;
}

Real D2O::phi_res(Real tau, Real delta) { return ResidualAt(tau, delta).phi; }
Real D2O::dPhi_res_delta(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_d;
}
Real D2O::dPhi_res_delta_delta(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_dd;
}
Real D2O::dPhi_res_delta_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_dt;
}
Real D2O::dPhi_res_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_t;
}
Real D2O::dPhi_res_tau_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_tt;
}

Real D2O::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real theta = 1.0L - Tr;
  // Keeps negative theta away from the fractional exponents of the ancillary, which have no real
  // value there.
  if (theta <= 0.0L) return PCC;
  // The sum is ln(P/PCC) times T/TCC, hence the division by Tr before the exponential.
  return PCC * TryExp(AncillarySum(kHeavyWaterPsat, theta) / Tr);
}

Real D2O::rho_f(Real T) {
  // At TCC theta is 0 and the sum vanishes, leaving 1/VCC = 358 kg/m3; rho_g meets the same value
  // there, as its exponential becomes 1.
  return (1.0L + AncillarySum(kHeavyWaterLiquid, 1.0L - T / TCC)) / VCC;
}

Real D2O::rho_g(Real T) {
  return TryExp(AncillarySum(kHeavyWaterVapour, 1.0L - T / TCC)) * (1.0L / VCC);
}

Real D2O::DiluteViscosity(Real T_bar) {
  Real sum = 0.0L;
  for (std::size_t i = 0; i < kViscosityA.size(); ++i)
    sum += kViscosityA[i] * IntPower(T_bar, -static_cast<std::int32_t>(i));
  // The sum runs over powers of 1/T-bar, so at T-bar = 1 it is simply the sum of the four
  // coefficients.
  return kEtaStar * std::sqrt(T_bar) / sum;
}

Real D2O::ViscositySum(Real T_bar, Real rho_bar) {
  // Both variables are offsets from the critical point, so there S reduces to kViscosityB[0][0].
  const Real x = 1.0L / T_bar - 1.0L;
  const Real y = rho_bar - 1.0L;
  Real S = 0.0L;
  for (std::size_t i = 0; i < kViscosityB.size(); ++i) {
    Real inner = 0.0L;
    for (std::size_t j = 0; j < kViscosityB[i].size(); ++j)
      inner += kViscosityB[i][j] * IntPower(y, static_cast<std::int32_t>(j));
    S += inner * IntPower(x, static_cast<std::int32_t>(i));
  }
  return S;
}

Real D2O::ViscosityAt(Real T_bar, Real rho_bar) {
  // At zero density the exponential is 1 and the dilute viscosity remains.
  return DiluteViscosity(T_bar) * TryExp(rho_bar * ViscositySum(T_bar, rho_bar));
}

Real D2O::SwitchingTau(Real T_bar) {
  // From T-bar = 1.1 upward numerator and denominator agree and the result is 1. Below that it is
  // T-bar/(2.2 - T-bar), for example 1/1.2 = 0.833 at T-bar = 1.
  return T_bar / (std::fabs(T_bar - kTR1) + kCT3);
}

Real D2O::ConductivityAt(Real T_bar, Real rho_bar) {
  Real lambda0 = 0.0L;
  for (std::size_t i = 0; i < kConductivityA.size(); ++i)
    lambda0 += kConductivityA[i] * IntPower(T_bar, static_cast<std::int32_t>(i));
  // This term and the powers below, which start at rho-bar^1, vanish at zero density, so lambda0
  // alone is the dilute part.
  Real lambda_r = kB0 * (1.0L - std::exp(kBe * rho_bar));
  for (std::size_t j = 0; j < kHeavyWaterConductivityB.size(); ++j)
    lambda_r += kHeavyWaterConductivityB[j] *
                IntPower(rho_bar, static_cast<std::int32_t>(j + 1));
  const Real f1 = std::exp(kCT1 * T_bar + kCT2 * T_bar * T_bar);
  const Real f2 =
      std::exp(kCR1 * (rho_bar - 1.0L) * (rho_bar - 1.0L)) +
      kCR2 * std::exp(kCR3 * (rho_bar - kRhoR1) * (rho_bar - kRhoR1));
  const Real tau_s = SwitchingTau(T_bar);
  // The two fractions are smooth switches in tau_s. At T-bar = 1, tau_s = 0.833 makes the first
  // exponent 10, which divides by about 22000, and the second -1.67, which divides by about 1.19.
  const Real lambda_c =
      kC1c * f1 * f2 *
      (1.0L + f2 * f2 *
                  (kC2c * IntPower(f1, 4) /
                       (1.0L + std::exp(60.0L * (tau_s - 1.0L) + 20.0L)) +
                   kC3c * f2 / (1.0L + std::exp(100.0L * (tau_s - 1.0L) + 15.0L))));
  // The bracket turns this term on only in dense fluid: at rho-bar = 1 it is about 0.0001, at
  // rho-bar = 2.5 it is 0.63.
  const Real lambda_l = kD1 * PowerReal(f1, 1.2L) *
                        (1.0L - std::exp(-IntPower(rho_bar / 2.5L, 10)));
  return kLambdaStar * (lambda0 + lambda_r + lambda_c + lambda_l);
}

Real D2O::Viscosity(const PropInfoItems& Value) {
  // The correlations take reduced arguments, so the lambda divides T by TCC and multiplies rho
  // [kg/m3] by VCC.
  return OwnTransport(Value, /*viscosity=*/true, [this](Real T, Real rho) {
    return ViscosityAt(T / TCC, rho * VCC);
  });
}

Real D2O::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return ConductivityAt(T / TCC, rho * VCC);
  });
}
