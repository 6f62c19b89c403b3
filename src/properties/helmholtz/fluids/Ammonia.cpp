// Ammonia.cpp - ammonia on the Helmholtz engine. Equation of state:
// Tillner-Roth, Harms-Watzenberg and Baehr, DKV-Tagungsbericht 20 (1993)
// 167; viscosity: Fenghour, Wakeham, Vesovic, Watson, Millat and Vogel,
// J. Phys. Chem. Ref. Data 24 (1995) 1649.
#include "properties/helmholtz/fluids/Ammonia.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/Polynomial.h"

namespace kyv {

// Describes ammonia to the Helmholtz engine through two term tables, a set of constants and its
// own saturation and transport correlations. The constructor hands the tables to the base by
// address and fills in the constants before it calls ShiftReference. The vapour density starts
// from an estimate built on the saturation pressure and is then refined on the equation of state,
// while the liquid density is used as computed. Viscosity and conductivity go through
// OwnTransport, which receives static functions of temperature and density.
static constexpr std::int32_t kAmmoniaID = 50;
static constexpr Real kAmmoniaMolarMass = 17.03L;  // [kg/kmol]

// Residual part: terms 1..5 polynomial, 6..10 exp(-delta), 11..17
// exp(-delta^2), 18..21 exp(-delta^3).
static constexpr std::array<PowerTerm, 21> kResidualTerms{{
    {0.04554431L, -0.5L, 2},         {0.7238548L, 0.5L, 1},
    {0.0122947L, 1.0L, 4},           {-1.858814L, 1.5L, 1},
    {2.141882E-11L, 3.0L, 15},       {-0.0143002L, 0.0L, 3, 1},
    {0.3441324L, 3.0L, 3, 1},        {-0.2873571L, 4.0L, 1, 1},
    {2.352589E-05L, 4.0L, 8, 1},     {-0.03497111L, 5.0L, 2, 1},
    {0.02397852L, 3.0L, 1, 2},       {0.001831117L, 5.0L, 8, 2},
    {-0.04085375L, 6.0L, 1, 2},      {0.2379275L, 8.0L, 2, 2},
    {-0.03548972L, 8.0L, 3, 2},      {-0.1823729L, 10.0L, 2, 2},
    {0.02281556L, 10.0L, 4, 2},      {-0.006663444L, 5.0L, 3, 3},
    {-0.008847486L, 7.5L, 1, 3},     {0.002272635L, 15.0L, 2, 3},
    {-0.0005588655L, 30.0L, 4, 3},
}};

// Ideal-gas part: ln delta + a1 + a2 tau - ln tau + a3 tau^(1/3)
//   + a4 tau^(-3/2) + a5 tau^(-7/4).
static constexpr std::array<IdealPowerTerm, 3> kIdealPowers{{
    {11.47434L, 1.0L / 3.0L},
    {-1.296211L, -1.5L},
    {0.5706757L, -1.75L},
}};

// Saturation ancillaries.
static constexpr Real kPsatA = 14.23649L;
// The exponent is fitted in T itself, so it does not vanish at TCC: there the terms add up to
// about -0.0011, which gives about 11320 kPa instead of PCC.
static constexpr Real kPsatB = -3592.871L;       // [K]
static constexpr Real kPsatC = -0.02202347L;     // [1/K]
static constexpr Real kPsatD = 2.162013E-05L;    // [1/K^2]
static constexpr Real kPsatE = 0.2515515L;       // of th^1.5
static constexpr std::array<Real, 4> kLiquid{224.7745L, 470.4293L, 110.8694L,
                                             115.0308L};  // [kg/m3]
static constexpr std::array<Real, 4> kVapourZ{0.3785464L, -0.8049173L,
                                              4.48494L, -3.132017L};

// Viscosity.
static constexpr Real kViscosityT = 386.0L;   // [K] eps/k
// The viscosity keeps its own length and energy scales, 0.2957 nm and 386 K. They are separate
// from sigmaLJ (2.9) and ek (558.3) in the constructor, so changing one pair does not change the
// other.
static constexpr Real kSigma = 0.2957L;       // [nm]
static constexpr Real kDiluteFactor = 0.021357L;
static constexpr Real kDiluteScale = 100.0L;
// Avogadro's number times 1e-24 dm3 per nm3, so that sigma cubed in nm3 becomes a virial
// coefficient in dm3/mol and its product with mol/dm3 has no unit.
static constexpr Real kAvogadroFactor = 0.6022137L;
static constexpr std::array<Real, 5> kCollision{4.9931822L, -0.61122364L, 0.0L,
                                                0.18535124L, -0.11160946L};
static constexpr std::array<Real, 13> kSecondVirial{
    -1.7999496L,  46.692621L,   -534.60794L, 3360.4074L,  -13019.164L,
    33414.230L,   -58711.743L,  71426.686L,  -59834.012L, 33652.741L,
    -12027.350L,  2434.8205L,   -208.07957L};
// d_ij, i = 2..4 powers of the density, j = 0..4 powers of 1/T*.
static constexpr std::array<std::array<Real, 5>, 3> kExcess{{
    {0.0L, 0.0L, 0.219664285L, 0.0L, -0.083651107L},
    {0.0017366936L, -0.0064250359L, 0.0L, 0.0L, 0.0L},
    {0.0L, 0.0L, 1.67668649E-04L, -1.49710093E-04L, 7.7012274E-05L},
}};
// Thermal conductivity: sum a_i T^i + sum b_i rho^i, i = 1..4.
static constexpr std::array<Real, 5> kConductivityT{
    0.03589L, -1.75E-04L, 4.551E-07L, 1.685E-10L, -4.828E-13L};
static constexpr std::array<Real, 5> kConductivityRho{
    0.0L, 1.6207E-04L, 1.2038E-06L, -2.3139E-09L, 3.2749E-12L};

extern const ResidualTable kAmmoniaResidual{kResidualTerms};
extern const IdealTable kAmmoniaIdeal{
    .a1 = -15.81502L, .a2 = 4.255726L, .ln_tau = -1.0L, .powers = kIdealPowers};

}  // namespace kyv

using kyv::ammonia;
using kyv::PropInfoItems;
using kyv::Real;

ammonia::ammonia() : HelmholtzFluid(&kAmmoniaResidual, &kAmmoniaIdeal) {
  ID = kAmmoniaID;
  isBlend = false;
  R = 8.3144L;
  TCC = 405.4L;
  PCC = 11333.0L;
  VCC = 1.0L / 225.0L;
  MW = kAmmoniaMolarMass;
  TCorrMin = 195.495L;
  TCorrMax = 700.0L;
  PCorrMax = 100000.0L;
  Tf = 195.5L;
  TPlotLow = 220.0L;
  TPLotHigh = 550.0L;
  DipoleV = 1.5L;
  DELTAH_Fusion = 5660.0L;
  TSurTenMin = 195.4L;
  TSurTenMax = 405.6L;
  SurTenC = {0.1028L, -0.09453L, 0.0L};
  SurTenX = {1.211L, 5.585L, 1.0L};
  ShiftReference();
  sigmaLJ = 2.9L;
  ek = 558.3L;
}

Real ammonia::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * TryExp(kPsatA + kPsatB / T + kPsatC * T + kPsatD * T * T +
                      kPsatE * PowerReal(theta, 1.5L));
}

// Since x cubed is theta, this is a cubic in x. At theta = 0.125, x is 0.5 and the sum is 224.77 +
// 235.21 + 27.72 + 14.38 = 502.1 kg/m3.
Real ammonia::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real x = PowerReal(theta, 1.0L / 3.0L);
  return kLiquid[0] + kLiquid[1] * x + kLiquid[2] * x * x + kLiquid[3] * theta;
}

// The estimate needs a compressibility because saturated vapour is far from ideal: at theta =
// 0.125 the polynomial gives Z of about 0.706. The result only starts Improve_rho, whose last
// argument 1 stands for the vapour side.
Real ammonia::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real x = PowerReal(theta, 1.0L / 3.0L);
  const Real Z =
      kVapourZ[0] + kVapourZ[1] * x + kVapourZ[2] * x * x + kVapourZ[3] * theta;
  const Real rho = PSat(T, 0.0L) * MW / (Z * R * T);
  return Improve_rho(T, rho, 1.0L);
}

// Adds the dilute-gas value, its first density correction through B and an excess part, all in
// micro Pa s until the final factor 1E-6.
Real ammonia::ViscosityAt(Real T, Real rho_molar) {
  const Real T_star = T / kViscosityT;
  const Real S = std::exp(Polynomial(kCollision, std::log(T_star)));
  const Real eta0 = kDiluteScale * kDiluteFactor *
                    std::sqrt(kAmmoniaMolarMass * T) /
                    (kSigma * kSigma * S);  // [micro Pa s]
  // B* = sum b_i T*^(-i/2).
  const Real B_star = Polynomial(kSecondVirial, 1.0L / std::sqrt(T_star));
  const Real B = kAvogadroFactor * kSigma * kSigma * kSigma * B_star;
  Real excess = 0.0L;
  // Starts at the square because the first row of kExcess belongs to the second power of the
  // density; each pass raises the power by one, so the row order matters.
  Real rho_i = rho_molar * rho_molar;
  for (const auto& row : kExcess) {
    excess += rho_i * Polynomial(row, 1.0L / T_star);
    rho_i *= rho_molar;
  }
  return (eta0 + eta0 * B * rho_molar + excess) * 1E-6L;
}

// The density polynomial has a zero constant term, so at vanishing density only the temperature
// part is left, about 0.025 W/m-K at 300 K.
Real ammonia::ConductivityAt(Real T, Real rho) {
  return Polynomial(kConductivityT, T) + Polynomial(kConductivityRho, rho);
}

// Dividing kg/m3 by kg/kmol gives the mol/dm3 that ViscosityAt expects: 681.2 kg/m3 becomes 40
// mol/dm3.
Real ammonia::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true, [](Real T, Real rho) {
    return ViscosityAt(T, rho / kAmmoniaMolarMass);
  });
}

Real ammonia::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, ConductivityAt);
}
