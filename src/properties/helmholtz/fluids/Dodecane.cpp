// Dodecane.cpp - n-dodecane: the equation of state of Lemmon and Huber,
// Energy Fuels 18 (2004) 960, its ancillaries, the viscosity of Huber,
// Laesecke and Perkins, Energy Fuels 18 (2004) 968 (dilute gas by a
// collision integral, the second viscosity virial coefficient and a
// residual term) and a thermal conductivity of a cubic dilute-gas part and
// a density polynomial.
#include "properties/helmholtz/fluids/Dodecane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/math/GuardedMath.h"

namespace kyv {

static constexpr Real kDodecaneTc = 658.1L;  // [K]

// Terms 1..6 polynomial, 7..12 exp(-delta^l).
static constexpr std::array<PowerTerm, 12> kDodecaneTerms{{
    {1.38031L, 0.32L, 1},
    {-2.85352L, 1.23L, 1},
    {0.288897L, 1.5L, 1},
    {-0.165993L, 1.4L, 2},
    {0.0923993L, 0.07L, 3},
    {0.000282772L, 0.8L, 7},
    {0.956627L, 2.16L, 2, 1},
    {0.0353076L, 1.1L, 5, 1},
    {-0.445008L, 4.1L, 1, 2},
    {-0.118911L, 5.6L, 4, 2},
    {-0.0366475L, 14.5L, 3, 3},
    {0.0184223L, 12.0L, 4, 3},
}};
// v ln(1 - exp(-u tau / TCC)), u [K].
static constexpr std::array<PlanckEinsteinTerm, 4> kDodecanePlanck{{
    {37.776L, 1280.0L / kDodecaneTc},
    {29.369L, 2399.0L / kDodecaneTc},
    {12.461L, 5700.0L / kDodecaneTc},
    {7.7733L, 13869.0L / kDodecaneTc},
}};

extern const ResidualTable kDodecaneResidual{kDodecaneTerms};
// (c0 - 1) ln tau with c0 = 23.085.
extern const IdealTable kDodecaneIdeal{.a1 = -5.26408884L,
                                       .a2 = -0.261482703L,
                                       .ln_tau = 23.085L - 1.0L,
                                       .planck_einstein = kDodecanePlanck};

// Powers 0..5 of sqrt(theta).
static constexpr std::array<Real, 6> kDodecanePsat{
    0.08482288L, -1.589759L, 1.867645L, -31.99315L, 51.8547L, -34.92149L};
// Powers 0..3 of theta^(1/3) [kg/m3].
static constexpr std::array<Real, 4> kDodecaneLiquid{
    217.9131L, 523.2632L, -39.63661L, 230.4463L};
// c0, c1..c4 of the powers 1..4 of theta^(1/3), c5 of ln Tr.
static constexpr std::array<Real, 6> kDodecaneVapour{
    0.9424839L, -16.4278L, 71.87494L, -96.47689L, 128.289L, 66.10872L};

// Viscosity: Lennard-Jones eps/k [K] and sigma [nm] of the correlation.
static constexpr Real kViscosityEk = 522.592L;
static constexpr Real kViscositySigma = 0.735639L;
// B* = sum b_i T*^t_i.
static constexpr std::array<Real, 9> kVirialT{
    0.0L, -0.25L, -0.5L, -0.75L, -1.0L, -1.25L, -1.5L, -2.5L, -5.5L};
static constexpr std::array<Real, 9> kVirialB{
    -19.572881L, 219.73999L, -1015.3226L, 2471.0125L, -3375.1717L,
    2491.6597L,  -787.26086L, 14.085455L, -0.34664158L};
// N_A sigma^3 of the virial in L/mol per nm^2: 0.6022137 x 0.735639.
static constexpr Real kVirialScale = 0.4430118840543L;
// Conductivity: dilute gas in Tr, residual (B1_i + B2_i Tr) (rho/rho_c)^i.
static constexpr std::array<Real, 4> kConductivityDilute{
    0.00436343L, -0.0264054L, 0.0922394L, -0.0291756L};
static constexpr std::array<Real, 3> kConductivityB1{
    0.0693347L, -0.0331695L, 0.00676165L};
static constexpr std::array<Real, 3> kConductivityB2{
    -0.0280792L, 0.00173922L, 0.00309558L};

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

kyv::n_dodecane::n_dodecane()
    : HelmholtzFluid(&kDodecaneResidual, &kDodecaneIdeal) {
  ID = 89;
  isBlend = false;
  R = 8.314472L;
  TCC = kDodecaneTc;
  Tf = 263.6L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 36820.0L;
  PCC = 1817.0L;
  MW = 170.33484L;
  VCC = (1.0L / 1.33L) / MW;
  TCorrMin = Tf;
  TCorrMax = 800.0L;
  PCorrMax = 700000.0L;
  TPlotLow = 270.0L;
  TPLotHigh = 700.0L;
  TSurTenMin = Tf;
  TSurTenMax = 658.1L;
  // Mulero et al., J. Phys. Chem. Ref. Data 41 (2012) 043105.
  SurTenC = {0.0154L, 0.048L, 0.0L};
  SurTenX = {4.18L, 1.17L, 1.0L};
  ShiftReference();
  ek = 522.6L;
  sigmaLJ = 7.356L;
}

Real kyv::n_dodecane::VapourPressure(Real T, Real) {
  const Real Tr = std::min(T / TCC, 1.0L);
  const Real s = std::sqrt(1.0L - Tr);
  Real sum = 0.0L;
  for (std::size_t k = kDodecanePsat.size(); k-- > 0;)
    sum = sum * s + kDodecanePsat[k];
  return PCC * TryExp(sum / Tr);
}

Real kyv::n_dodecane::LiquidDensityStart(Real T) const {
  const Real s = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  const auto& b = kDodecaneLiquid;
  return b[0] + s * (b[1] + s * (b[2] + s * b[3]));
}

Real kyv::n_dodecane::rho_f(Real T) {
  const Real start = LiquidDensityStart(T);
  const Real rho = Improve_rho(T, start, 0.0L);
  return HasError() ? start : rho;
}

Real kyv::n_dodecane::rho_g(Real T) {
  const Real Tr = T / TCC;
  const Real s = PowerReal(1.0L - Tr, 1.0L / 3.0L);
  const auto& c = kDodecaneVapour;
  const Real ln_rho_r = c[0] + c[5] * std::log(Tr) +
                        s * (c[1] + s * (c[2] + s * (c[3] + s * c[4])));
  return TryExp(ln_rho_r) / VCC;
}

Real kyv::n_dodecane::DiluteGasViscosity(Real T) const {
  const Real L = std::log(T / kViscosityEk);
  const Real omega = std::exp(0.382987L - 0.56105L * L + 0.0313962L * L * L);
  // [micro-Pa s]
  const Real eta0 = 0.021357L * std::sqrt(MW * T) /
                    (kViscositySigma * kViscositySigma * omega);
  return eta0 * 1E-6L;
}

Real kyv::n_dodecane::ViscosityAt(Real T, Real rho_molar) const {
  const Real T_star = T / kViscosityEk;
  Real B_star = 0.0L;
  for (std::size_t i = 0; i < kVirialB.size(); ++i)
    B_star += kVirialB[i] * PowerReal(T_star, kVirialT[i]);
  // [L/mol]; the molar density in kmol/m3 is mol/L.
  const Real B_eta =
      B_star * kViscositySigma * kViscositySigma * kVirialScale;
  const Real eta_low = DiluteGasViscosity(T) * 1E6L * (1.0L + B_eta * rho_molar);
  // Residual [mPa s] in Tr and the reduced density.
  const Real Tr = T / TCC;
  const Real dr = rho_molar * VCC * MW;
  const Real d0 = 2.32661L + 2.23089L * std::sqrt(Tr);
  const Real D = -0.0471703L * dr * dr / Tr + 0.0298429L * dr * dr / (Tr * Tr) +
                 0.00827816L * dr * dr * dr / Tr -
                 0.0134156L * dr * dr * dr / (Tr * Tr) +
                 0.503109L * dr * (1.0L / (d0 - dr) - 1.0L / d0);
  return (eta_low + 1000.0L * D) / 1E6L;
}

Real kyv::n_dodecane::DiluteGasConductivity(Real T) const {
  const Real Tr = T / TCC;
  const auto& a = kConductivityDilute;
  return a[0] + Tr * (a[1] + Tr * (a[2] + Tr * a[3]));
}

Real kyv::n_dodecane::ConductivityAt(Real T, Real rho_molar) const {
  const Real Tr = T / TCC;
  const Real dr = rho_molar * VCC * MW;
  Real residual = 0.0L;
  Real dr_i = 1.0L;
  for (std::size_t i = 0; i < kConductivityB1.size(); ++i) {
    dr_i *= dr;
    residual += (kConductivityB1[i] + kConductivityB2[i] * Tr) * dr_i;
  }
  return DiluteGasConductivity(T) + residual;
}

Real kyv::n_dodecane::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true, [this](Real T, Real rho) {
    return ViscosityAt(T, rho / MW);
  });
}

Real kyv::n_dodecane::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return ConductivityAt(T, rho / MW);
  });
}
