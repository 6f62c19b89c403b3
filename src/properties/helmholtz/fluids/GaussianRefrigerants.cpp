// GaussianRefrigerants.cpp - R236ea, R236fa and R365mfc: term tables,
// saturation ancillaries and the own transport of the R236 pair.
#include "properties/helmholtz/fluids/GaussianRefrigerants.h"

#include <array>
#include <cmath>
#include <span>

#include "core/math/GuardedMath.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/helmholtz/fluids/CorrespondingStatesViscosity.h"

namespace kyv {

// Supplies three refrigerants with constant tables and saturation curves for the Helmholtz frame
// they derive from. Each constructor passes its residual and ideal tables to the base, fills in
// critical, range and transport constants, then calls ShiftReference. The saturation methods work
// in theta = 1 - T/TCC and scale by PCC or 1/VCC, so those members must be set before any of them
// runs. R236fa derives from R236ea: both go through one protected constructor with shared
// transport polynomials, and R236fa replaces the viscosity and the saturation curves but inherits
// the conductivity, which reads the object's own TCC and MW.
static constexpr Real kTrClip = 0.999999L;

// Terms 1..5 polynomial, 6..10 exp(-delta^l); 11..15 below.
static constexpr std::array<PowerTerm, 10> kR236eaTerms{{
    {0.051074L, 1.0L, 4},
    {2.5584L, 0.264L, 1},
    {-2.918L, 0.5638L, 1},
    {-0.71485L, 1.306L, 2},
    {0.15534L, 0.2062L, 3},
    {-1.5894L, 2.207L, 1, 2},
    {-0.784L, 2.283L, 3, 2},
    {0.85767L, 1.373L, 2, 1},
    {-0.67235L, 2.33L, 2, 2},
    {-0.017953L, 0.6376L, 7, 1},
}};
static constexpr std::array<GaussianTerm, 5> kR236eaGaussian{{
    {1.3165L, 1.08L, 1, 1.019L, 1.3L, 1.13L, 0.7119L},
    {-0.42023L, 1.67L, 1, 1.341L, 2.479L, 0.6691L, 0.9102L},
    {-0.28053L, 3.502L, 3, 1.034L, 1.068L, 0.465L, 0.678L},
    {-1.4134L, 4.357L, 3, 5.264L, 79.85L, 1.28L, 0.7091L},
    {-0.0000062617L, 0.6945L, 2, 24.44L, 49.06L, 0.8781L, 1.727L},
}};
// Defined ahead of the Planck-Einstein rows because they divide temperatures in kelvin by it: 385
// / 412.44 = 0.9335. The constructor copies the same constant into TCC, which keeps both
// reductions equal.
static constexpr Real kR236eaTCC = 412.44L;
static constexpr std::array<PlanckEinsteinTerm, 4> kR236eaPlanck{{
    {0.7762L, 144.0L / kR236eaTCC},
    {10.41L, 385.0L / kR236eaTCC},
    {12.18L, 1536.0L / kR236eaTCC},
    {3.332L, 7121.0L / kR236eaTCC},
}};
static const ResidualTable kR236eaResidual{.power = kR236eaTerms,
                                           .gaussian = kR236eaGaussian};
static const IdealTable kR236eaIdeal{.a1 = -14.121424135L,
                                     .a2 = 10.2355589225L,
                                     .ln_tau = 2.762L,
                                     .planck_einstein = kR236eaPlanck};
// Coefficients and powers of theta; the sum is divided by T/TCC before the exponential. At T/TCC =
// 0.7 the sum is -2.206, the exponent -3.152 and the pressure 0.0428 * 3429 = about 147 kPa.
static constexpr std::array<AncillaryPower, 4> kR236eaPsat{{
    {-7.847823L, 1.0L},
    {1.823874L, 1.5L},
    {-2.830788L, 2.5L},
    {-4.947645L, 5.0L},
}};
// Enters as 1 + sum, in units of 1/VCC. The power 12 term matters only when cold: about -0.05 at
// 170 K, but -0.000016 at T/TCC = 0.7.
static constexpr std::array<AncillaryPower, 5> kR236eaLiquid{{
    {-29.44724L, 12.0L},
    {1.557435L, 0.33L},
    {0.8607987L, 0.5L},
    {0.307935L, 1.5L},
    {0.1641748L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kR236eaVapour{{
    {0.6683842L, 0.1L},
    {-4041.334L, 13.9L},
    {-2.028214L, 0.2L},
    {-16.46135L, 2.4L},
    {-55.52886L, 5.8L},
    {-5.461405L, 0.8L},
}};
// The vapour forms of the R236 pair: VisCoef[3..6] on T^(k/2) and
// ConCoef[3..5] on T^k; the liquid conductivity's constants.
static constexpr std::array<Real, 13> kR236VisCoef{
    55.0L, 0.0L, 370.0L, -0.0001954669L, 0.00003710696L, -0.00000230052L,
    4.883258e-8L};
// Six values are given; slots 6 to 12 are zero by aggregate initialization.
static constexpr std::array<Real, 13> kR236ConCoef{
    2.2L, 180.0L, 370.0L, 0.01593952L, -0.0001217531L, 3.736599e-7L};
static constexpr Real kLiquidConductivityA = 0.92L;
static constexpr Real kLiquidConductivityB = 0.75L;

static constexpr std::array<PowerTerm, 10> kR236faTerms{{
    {0.04453255L, 1.07L, 4},
    {1.777017L, 0.222L, 1},
    {-2.230519L, 0.66L, 1},
    {-0.6708606L, 1.33L, 2},
    {0.1587907L, 0.227L, 3},
    {-1.425119L, 2.33L, 1, 2},
    {-0.6461628L, 1.94L, 3, 2},
    {0.8469985L, 1.53L, 2, 1},
    {-0.5635356L, 2.65L, 2, 2},
    {-0.01535611L, 0.722L, 7, 1},
}};
static constexpr std::array<GaussianTerm, 5> kR236faGaussian{{
    {1.156362L, 1.11L, 1, 1.02L, 1.42L, 1.13L, 0.712L},
    {-0.407031L, 2.31L, 1, 1.336L, 2.31L, 0.67L, 0.91L},
    {-0.2172753L, 3.68L, 3, 1.055L, 0.89L, 0.46L, 0.677L},
    {-1.007176L, 4.23L, 3, 5.84L, 80.0L, 1.28L, 0.718L},
    {-0.00006902909L, 0.614L, 2, 16.2L, 108.0L, 1.2L, 1.64L},
}};
static constexpr Real kR236faTCC = 398.07L;
static constexpr std::array<PlanckEinsteinTerm, 3> kR236faPlanck{{
    {9.8782L, 962.0L / kR236faTCC},
    {18.236L, 2394.0L / kR236faTCC},
    {49.934L, 5188.0L / kR236faTCC},
}};
static const ResidualTable kR236faResidual{.power = kR236faTerms,
                                           .gaussian = kR236faGaussian};
static const IdealTable kR236faIdeal{.a1 = -17.5983849L,
                                     .a2 = 8.87150449L,
                                     .ln_tau = 9.175L,
                                     .planck_einstein = kR236faPlanck};
// Unlike R236ea's curve this one has a 0.2 power, whose slope grows without limit towards TCC. The
// sum still vanishes at theta = 0, so the curve meets the PCC that VapourPressure returns there.
static constexpr std::array<AncillaryPower, 6> kR236faPsat{{
    {-0.009719863L, 0.2L},
    {-7.821132L, 1.0L},
    {1.705826L, 1.5L},
    {-2.700343L, 2.5L},
    {-5.180336L, 5.0L},
    {0.160132L, 8.0L},
}};
static constexpr std::array<AncillaryPower, 5> kR236faLiquid{{
    {-1.515982L, 12.0L},
    {1.494043L, 0.33L},
    {0.9606561L, 0.5L},
    {0.2313947L, 1.5L},
    {0.3041087L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kR236faVapour{{
    {0.7054894L, 0.1L},
    {-191.3921L, 13.9L},
    {-2.057567L, 0.2L},
    {-15.97062L, 2.4L},
    {-63.8547L, 5.8L},
    {-5.604428L, 0.8L},
}};

// Terms 1..5 polynomial, 6..11 exp(-delta^l), 12..15 Gaussian.
static constexpr std::array<PowerTerm, 11> kR365mfcTerms{{
    {2.20027L, 0.24L, 1},
    {-2.8624L, 0.67L, 1},
    {0.384559L, 0.5L, 2},
    {-0.621227L, 1.25L, 2},
    {0.0665967L, 1.0L, 4},
    {-1.19383L, 3.35L, 1, 1},
    {0.635935L, 2.5L, 3, 1},
    {0.461728L, 0.96L, 6, 1},
    {-0.533472L, 1.07L, 6, 1},
    {-1.07101L, 5.6L, 2, 2},
    {0.13929L, 6.9L, 3, 2},
}};
// Four rows here instead of five, as the power table above has eleven instead of ten.
static constexpr std::array<GaussianTerm, 4> kR365mfcGaussian{{
    {-0.385506L, 3.0L, 1, 0.97L, 1.07L, 1.48L, 1.02L},
    {0.885653L, 3.6L, 1, 0.94L, 1.08L, 1.49L, 0.62L},
    {0.226303L, 5.0L, 1, 2.15L, 10.9L, 1.01L, 0.53L},
    {-0.166116L, 1.25L, 2, 2.66L, 22.6L, 1.16L, 0.48L},
}};
static constexpr Real kR365mfcTCC = 460.0L;
static constexpr std::array<PlanckEinsteinTerm, 2> kR365mfcPlanck{{
    {17.47L, 569.0L / kR365mfcTCC},
    {16.29L, 2232.0L / kR365mfcTCC},
}};
static const ResidualTable kR365mfcResidual{.power = kR365mfcTerms,
                                            .gaussian = kR365mfcGaussian};
static const IdealTable kR365mfcIdeal{.a1 = -16.33656917L,
                                      .a2 = 10.285528L,
                                      .ln_tau = 3.0L,
                                      .planck_einstein = kR365mfcPlanck};
static constexpr std::array<AncillaryPower, 4> kR365mfcPsat{{
    {-8.172984L, 1.0L},
    {2.51192L, 1.5L},
    {-3.518597L, 2.5L},
    {-3.097815L, 5.0L},
}};
static constexpr std::array<AncillaryPower, 5> kR365mfcLiquid{{
    {137.3841L, 12.0L},
    {1.626101L, 0.33L},
    {0.6018729L, 0.5L},
    {0.9978748L, 1.5L},
    {-0.8672347L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kR365mfcVapour{{
    {0.294583L, 0.1L},
    {865.7672L, 13.9L},
    {-1.459226L, 0.2L},
    {-15.05585L, 2.4L},
    {-67.20451L, 5.8L},
    {-6.00736L, 0.8L},
}};

// PCC exp(sum / Tr), Tr held at 0.999999 above TCC.
static Real ClippedVapourPressure(std::span<const AncillaryPower> terms,
                                  Real T, Real TCC, Real PCC) {
  // T = TCC itself is not held: theta is 0 and the result is PCC. Anything hotter gets theta =
  // 1e-6, which for R236ea gives a pressure about 0.027 kPa below its PCC of 3429 kPa. The held Tr
  // must serve both theta and the divisor.
  Real Tr = T / TCC;
  if (Tr > 1.0L) Tr = kTrClip;
  return PCC * TryExp(AncillarySum(terms, 1.0L - Tr) / Tr);
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// --------------------------------------------------------------- R236ea

kyv::R236ea::R236ea(const ResidualTable* residual, const IdealTable* ideal)
    : HelmholtzFluid(residual, ideal) {
  // Holds only what the R236 pair shares. ShiftReference is left to the public constructors,
  // because TCC, VCC and MW are not yet set here and a virtual call would not reach R236fa's
  // overrides during base construction.
  isBlend = false;
  R = 8.314472L;
  VisCoef = kR236VisCoef;
  ConCoef = kR236ConCoef;
}

kyv::R236ea::R236ea() : R236ea(&kR236eaResidual, &kR236eaIdeal) {
  ID = 153;
  TCC = kR236eaTCC;
  Tf = 170.0L;
  DipoleV = 1.129L;
  DELTAH_Fusion = -999.0L;
  PCC = 3429.0L;
  MW = 152.0384L;
  VCC = 0.2691L / MW;
  TCorrMin = 240.0L;
  TCorrMax = 415.0L;
  PCorrMax = 6000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 415.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.3069L, -0.2473L, 0.0L};
  SurTenX = {1.126L, 1.099L, 2.26L};
  // The shared table has 0 in this slot, so each fluid writes its own Tf after the delegated
  // constructor has copied the table.
  VisCoef[1] = Tf;
  beta1 = 3.83705e-8L;
  beta6 = 0.000347003L;
  rho0 = 1836.3L;
  ShiftReference();
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

Real kyv::R236ea::VapourPressure(Real T, Real) {
  return ClippedVapourPressure(kR236eaPsat, T, TCC, PCC);
}

Real kyv::R236ea::rho_f(Real T) {
  return (1.0L + AncillarySum(kR236eaLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R236ea::rho_g(Real T) {
  return TryExp(AncillarySum(kR236eaVapour, 1.0L - T / TCC)) / VCC;
}

// The sign of the quality picks the phase: above 0 is vapour, where rho is ignored, and 0 or below
// is liquid, where rho must be positive. An interior value such as 0.5 would count as vapour here.
Real kyv::R236ea::ViscosityAt(Real T, Real rho, Real x) {
  if (x > 0.0L) {
    // At 300 K the four terms sum to 1.08e-5 Pa s although the largest is 6.9e-4, so rounding the
    // coefficients would spoil the result.
    const Real r = std::sqrt(T);
    return VisCoef[3] + VisCoef[4] * r + VisCoef[5] * T + VisCoef[6] * T * r;
  }
  // Specific volume less a close-packed volume that grows with T. For R236ea at 300 K and 1430
  // kg/m3 this is 6.993e-4 - 6.013e-4 = 9.80e-5 m3/kg, which gives 3.91e-4 Pa s.
  const Real free_volume = 1.0L / rho - (1.0L + beta6 * T) / rho0;
  // Denser than the close-packed volume: the form has no value there.
  if (free_volume <= 0.0L) {
    SetError(kErrDataNotAvailable, "Viscosity");
    return kNoProperty;
  }
  return beta1 / free_volume;
}

Real kyv::R236ea::ConductivityAt(Real T, Real x) const {
  if (x > 0.0L) return ConCoef[3] + T * (ConCoef[4] + T * ConCoef[5]);
  // Density plays no part. For R236ea at 300 K the prefactor is 0.1582 and the bracket 0.4545,
  // giving 0.0719 W/m-K. The bracket falls to 0.25 at TCC and would reach zero only at TCC / 0.75.
  return kLiquidConductivityA * PowerReal(TCC, 1.0L / 3.0L) /
         PowerReal(MW, kLiquidConductivityB) *
         (1.0L - kLiquidConductivityB * T / TCC);
}

Real kyv::R236ea::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true,
                      [this](Real T, Real rho, Real x) {
                        return ViscosityAt(T, rho, x);
                      });
}

Real kyv::R236ea::Conductivity(const PropInfoItems& Value) {
  // ConductivityAt needs no density, so the lambda drops it and only keeps the signature that
  // OwnTransport shares with the viscosity.
  return OwnTransport(Value, /*viscosity=*/false,
                      [this](Real T, Real, Real x) {
                        return ConductivityAt(T, x);
                      });
}

// --------------------------------------------------------------- R236fa

kyv::R236fa::R236fa() : R236ea(&kR236faResidual, &kR236faIdeal) {
  ID = 150;
  TCC = kR236faTCC;
  Tf = 179.6L;
  DipoleV = -999.0L;
  DELTAH_Fusion = -999.0L;
  PCC = 3200.0L;
  MW = 152.0384L;
  // 3.626 kmol/m3 times MW is a critical density of 551.3 kg/m3; the viscosity model repeats the
  // 3.626 as rho_r, so the two change together.
  VCC = 1.0L / (3.626L * MW);
  TCorrMin = Tf;
  TCorrMax = 400.0L;
  PCorrMax = 70000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.05389L, 0.0L, 0.0L};
  SurTenX = {1.249L, 1.76L, 2.26L};
  VisCoef[1] = Tf;
  beta1 = 3.54506e-8L;
  beta6 = 0.000469278L;
  rho0 = 1860.24L;
  ShiftReference();
  ek = 307.2L;
  // The same length stands in the viscosity model as 0.5644, in a unit ten times larger.
  sigmaLJ = 5.64L;
}

Real kyv::R236fa::Viscosity(const PropInfoItems& Value) {
  // Huber, Laesecke and Perkins (2003).
  static constexpr CorrespondingStatesViscosity kModel{
      .reference = &kR134aViscosityReference,
      .epsilon_over_k = 307.24L,
      .sigma = 0.5644L,
      .psi = {1.10195L, -0.0294253L},
      .rho_r = 3.626L};
  return ViscosityOverReference(Value, kModel);
}

Real kyv::R236fa::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  // Returns PCC exactly, where the other two fluids hold T/TCC just below 1, and keeps negative
  // theta out of the fractional powers. At 400 K theta is -0.0048 and the answer is 3200 kPa.
  if (theta <= 0.0L) return PCC;
  return PCC * TryExp(AncillarySum(kR236faPsat, theta) / (T / TCC));
}

Real kyv::R236fa::rho_f(Real T) {
  return (1.0L + AncillarySum(kR236faLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R236fa::rho_g(Real T) {
  return TryExp(AncillarySum(kR236faVapour, 1.0L - T / TCC)) / VCC;
}

// -------------------------------------------------------------- R365mfc

kyv::R365mfc::R365mfc() : HelmholtzFluid(&kR365mfcResidual, &kR365mfcIdeal) {
  ID = 154;
  isBlend = false;
  R = 8.314472L;
  TCC = kR365mfcTCC;
  Tf = 239.0L;
  DipoleV = -999.0L;
  DELTAH_Fusion = -999.0L;
  PCC = 3266.0L;
  MW = 148.07452L;
  VCC = 1.0L / (3.2L * MW);
  TCorrMin = Tf;
  TCorrMax = 500.0L;
  PCorrMax = 35000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 500.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0534L, 0.0L, 0.0L};
  SurTenX = {1.21L, 1.76L, 2.26L};
  // Two blocks, each a temperature range followed by four coefficients: slots 1 to 6 cover 253 to
  // 373 K, and slots 7 to 12 the same range. ConCoef follows the same layout.
  VisCoef = {21.0L,   253.0L,     373.0L,    695788.3L, 25699.52L,
             23.92607L, 0.0L,     253.0L,    373.0L,    20269.73L,
             -165.0793L, 0.4623479L, -0.0004397565L};
  ConCoef = {2.0L,  330.0L, 380.0L,  -0.01474116L, 0.0000916973L,
             0.0L,  0.0L,   260.0L,  340.0L,       0.2364L,
             -0.000494L, 0.0L, 0.0L};
  ShiftReference();
  ek = 355.039L;
  sigmaLJ = 5.8L;
}

Real kyv::R365mfc::VapourPressure(Real T, Real) {
  return ClippedVapourPressure(kR365mfcPsat, T, TCC, PCC);
}

Real kyv::R365mfc::rho_f(Real T) {
  return (1.0L + AncillarySum(kR365mfcLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R365mfc::rho_g(Real T) {
  return TryExp(AncillarySum(kR365mfcVapour, 1.0L - T / TCC)) / VCC;
}
