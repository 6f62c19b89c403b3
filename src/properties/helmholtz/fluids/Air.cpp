// Air.cpp - dry air on the Helmholtz engine: Lemmon, Jacobsen, Penoncello
// and Friend, J. Phys. Chem. Ref. Data 29 (2000) 331, with the viscosity
// and conductivity coefficients of Lemmon and Jacobsen, Int. J. Thermophys.
// 25 (2004) 21.
#include "properties/helmholtz/fluids/Air.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/helmholtz/Polynomial.h"

namespace kyv {

// Terms 1..10 polynomial, 11..19 exp(-delta^c), c = 1, 2, 3.
static constexpr std::array<PowerTerm, 19> kAirPower{{
    {0.118160747229L, 0.0L, 1},
    {0.713116392079L, 0.33L, 1},
    {-1.61824192067L, 1.01L, 1},
    {0.0714140178971L, 0.0L, 2},
    {-0.0865421396646L, 0.0L, 3},
    {0.134211176704L, 0.15L, 3},
    {0.0112626704218L, 0.0L, 4},
    {-0.0420533228842L, 0.2L, 4},
    {0.0349008431982L, 0.35L, 4},
    {0.000164957183186L, 1.35L, 6},
    {-0.101365037912L, 1.6L, 1, 1},
    {-0.17381369097L, 0.8L, 3, 1},
    {-0.0472103183731L, 0.95L, 5, 1},
    {-0.0122523554253L, 1.25L, 6, 1},
    {-0.146629609713L, 3.6L, 1, 2},
    {-0.0316055879821L, 6.0L, 3, 2},
    {0.000233594806142L, 3.25L, 11, 2},
    {0.0148287891978L, 3.5L, 1, 3},
    {-0.00938782884667L, 15.0L, 3, 3},
}};

// Ideal-gas part: N1..N6 tau^(i-4) and tau^1.5, N7 ln tau, N8 and N9
// ln(1 - exp(-N tau)); the term N10 ln(2/3 + exp(N13 tau)) is added by the
// class.
static constexpr std::array<IdealPowerTerm, 5> kAirIdealPowers{{
    {6.057194E-08L, -3.0L},
    {-2.10274769E-05L, -2.0L},
    {-1.58860716E-04L, -1.0L},
    {17.275266575L, 1.0L},
    {-1.9536342E-04L, 1.5L},
}};
static constexpr std::array<PlanckEinsteinTerm, 2> kAirPlanck{{
    {0.791309509L, 25.36365L},
    {0.212236768L, 16.90741L},
}};
static constexpr Real kN10 = -0.197938904L;
static constexpr Real kN13 = 87.31279L;
static constexpr Real kTwoThirds = 2.0L / 3.0L;

// The maxcondentherm, which reduces the equation.
static constexpr Real kTj = 132.6312L;     // [K]
static constexpr Real kPj = 3785.02L;      // [kPa]
static constexpr Real kRhoj = 10.4477L;    // [mol/dm3]
// The critical point.
static constexpr Real kTc = 132.5306L;     // [K]
static constexpr Real kPc = 3786.0L;       // [kPa]
static constexpr Real kRhoc = 11.8398L;    // [mol/dm3]
static constexpr Real kMolarMass = 28.9586L;  // [kg/kmol]

// ln(P/Pj) = Tj/T sum c_k s^k, s = th^(1/2): dew k = 1, 2, 5, 8; bubble
// k = 1..6.
static constexpr std::array<Real, 9> kDew{0.0L, -0.1567266L, -5.539635L, 0.0L,
                                          0.0L, 0.7567212L, 0.0L, 0.0L,
                                          -3.514322L};
static constexpr std::array<Real, 7> kBubble{0.0L,       0.2260724L,
                                             -7.080499L, 5.700283L,
                                             -12.44017L, 17.81926L,
                                             -10.81364L};

extern const ResidualTable kAirResidual{kAirPower};
extern const IdealTable kAirIdeal{.a1 = -13.841928076L,
                                  .ln_tau = 2.490888032L,
                                  .powers = kAirIdealPowers,
                                  .planck_einstein = kAirPlanck};

// A constant in the user's units; the evaluator has no inputs to convert.
static Real ConstantInUserUnits(std::int32_t kind, Real x) {
  FromSIUnits(kind, x, PropertyUnitsInForce());
  return x;
}

}  // namespace kyv

using kyv::Air_ha;
using kyv::PropInfoItems;
using kyv::Real;

Air_ha::Air_ha() : Nitrogen(&kAirResidual, &kAirIdeal) {
  ID = 74;
  isBlend = true;
  R = 8.31451L;
  TCC = kTj;
  PCC = kPj;
  MW = kMolarMass;
  VCC = 1.0L / (kRhoj * MW);
  TCorrMin = 60.0L;
  TCorrMax = 2000.0L;
  PCorrMax = 2000000.0L;
  Tf = -999.0L;
  TPlotLow = 70.0L;
  TPLotHigh = 240.0L;
  DipoleV = 0.0L;
  sigmaLJ = 3.6L;
  ek = 103.3L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = 70.0L;
  TSurTenMax = 130.0L;
  SurTenC = {0.037L, 0.0L, 0.0L};
  SurTenX = {1.25L, 1.0L, 1.0L};
  // N5 is negative in the correlation; with +0.02916 the dense liquid's
  // viscosity comes out 27 % high.
  Nmu = {0.0L, 10.72L, 1.122L, 0.002019L, -8.876L, -0.02916L, 0.0L};
  ptmu = {0.0L, 0.2L, 0.05L, 2.4L, 0.6L, 3.6L, 0.0L};
  pdmu = {0, 1, 4, 9, 1, 8, 0};
  plmu = {0, 0, 0, 0, 1, 1, 0};
  Nk = {0.0L, 1.308L, 1.405L, -1.036L, 8.743L, 14.76L, -16.62L, 3.793L,
        -6.142L, -0.3778L, 0.0L};
  ptk = {0.0L, 0.0L, -1.1L, -0.3L, 0.1L, 0.0L, 0.5L, 2.7L, 0.3L, 1.3L, 0.0L};
  pdk = {0, 0, 0, 0, 1, 2, 3, 7, 7, 11, 0};
  plk = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0};
  DeriveExponentialFlags();
  xi0 = 0.11L;
  qd = 0.31L;
  Tref = 265.262L;
  ShiftReference();
}

Real Air_ha::Tcrit() { return ConstantInUserUnits(kInT, kTc); }
Real Air_ha::Pcrit() { return ConstantInUserUnits(kInP, kPc); }

Real Air_ha::vcrit() {
  Real v = ConstantInUserUnits(kInV, 1.0L / (kRhoc * MW));
  if (PropertyUnitsInForce().Specific == Molar) v *= MW;
  return v;
}

Real Air_ha::Ttriple() {
  SetError(kErrNotAvailable, "Triple point");
  return kNoProperty;
}

Real Air_ha::T_sat(const PropInfoItems&) { return NotApplicable("T_sat"); }
Real Air_ha::P_sat(const PropInfoItems&) { return NotApplicable("P_sat"); }

// g = N10 ln(c + exp(k tau)) = N10 (k tau + ln(1 + c exp(-k tau))), the
// second form for large k tau; g' = N10 k / (1 + c exp(-k tau)),
// g'' = N10 k^2 c exp(-k tau) / (1 + c exp(-k tau))^2.
Real Air_ha::Phi_id(Real tau, Real delta) {
  const Real e = kTwoThirds * std::exp(-kN13 * tau);
  return HelmholtzFluid::Phi_id(tau, delta) +
         kN10 * (kN13 * tau + std::log1p(e));
}

Real Air_ha::dPhi_id_tau(Real tau, Real delta) {
  const Real e = kTwoThirds * std::exp(-kN13 * tau);
  return HelmholtzFluid::dPhi_id_tau(tau, delta) + kN10 * kN13 / (1.0L + e);
}

Real Air_ha::dPhi_id_tau_tau(Real tau, Real delta) {
  const Real e = kTwoThirds * std::exp(-kN13 * tau);
  return HelmholtzFluid::dPhi_id_tau_tau(tau, delta) +
         kN10 * kN13 * kN13 * e / ((1.0L + e) * (1.0L + e));
}

Real Air_ha::PDew(Real T) {
  if (T >= kTj) return kPj;
  const Real s = std::sqrt(1.0L - T / kTj);
  return kPj * std::exp(kTj / T * Polynomial(kDew, s));
}

Real Air_ha::PBub(Real T) {
  if (T > kTj) return PCC;
  const Real s = std::sqrt(1.0L - T / kTj);
  return kPj * std::exp(kTj / T * Polynomial(kBubble, s));
}

Real Air_ha::VapourPressure(Real T, Real Q) {
  return (1.0L - Q) * PBub(T) + Q * PDew(T);
}

Real Air_ha::rho_f(Real T) {
  const Real rho_j = kRhoj * MW;
  if (T > kTj) return rho_j;
  const Real theta = 1.0L - T / kTj;
  return rho_j * (1.0L + 44.3413L * PowerReal(theta, 0.65L) -
                  240.073L * PowerReal(theta, 0.85L) +
                  285.139L * PowerReal(theta, 0.95L) -
                  88.3366L * PowerReal(theta, 1.1L) -
                  0.892181L * std::log(T / kTj));
}

Real Air_ha::rho_g(Real T) {
  const Real rho_j = kRhoj * MW;
  if (T > kTj) return rho_j;
  const Real theta = 1.0L - T / kTj;
  return rho_j * std::exp(-2.0466L * PowerReal(theta, 0.41L) - 4.752L * theta -
                          13.259L * PowerReal(theta, 2.8L) -
                          47.652L * PowerReal(theta, 6.5L));
}
