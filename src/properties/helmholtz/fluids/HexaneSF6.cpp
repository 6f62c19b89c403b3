// HexaneSF6.cpp - sulfur hexafluoride and n-hexane: Span and Wagner, Int.
// J. Thermophys. 24 (2003) 41 (residual parts); SF6's Planck-Einstein and
// hexane's polynomial ideal-gas heat capacities, their ancillaries and
// generic transport coefficients.
#include "properties/helmholtz/fluids/HexaneSF6.h"

#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/ShortFormFluid.h"

namespace kyv {

// Supplies the tables, constants and saturation fits for two fluids whose shared behaviour comes
// from IntegratedIdealFluid. Each constructor hands its residual and ideal tables to that base by
// address, fills in the critical data, limits and transport coefficients, then calls
// ShiftReference. The saturation methods evaluate empirical fits in theta = 1 - T/TCC, scaled by
// PCC or 1/VCC. Densities from the fits serve as starting values for Improve_rho, which takes 0
// for the liquid and 1 for the vapour.
static constexpr std::array<PowerTerm, 12> kSF6Terms = ShortFormTerms(
    {1.2279403L, -3.3035623L, 1.2094019L, -0.12316L, 0.11044657L,
     0.00032952153L, 0.27017629L, -0.062910351L, -0.3182889L,
     -0.099557419L, -0.036909694L, 0.019136427L});
static const ResidualTable kSF6Residual{.power = kSF6Terms};
static constexpr std::array<HeatCapacityPower, 1> kSF6CpConstant{{
    {3.9837756784L, 0},
}};
// The rows at 925.64 and 884.9 carry opposite signs and partly cancel, so no single row has
// meaning alone. At high temperature the weights sum to 15.016, which with the constant gives cp/R
// near 19.0.
static constexpr std::array<HeatCapacityPlanck, 5> kSF6CpPlanck{{
    {2.2181851L, 1114.38L},
    {-10.9213373L, 925.64L},
    {3.31024979L, 499.26L},
    {17.5189671L, 884.9L},
    {2.89035238L, 1363.93L},
}};
// The reference enthalpy and entropy are per kilogram here but per kilomole for hexane; h0_basis
// has to change with the numbers.
static const IntegratedIdeal kSF6Ideal{
    .T0 = 273.15L,
    .P0 = 101.325L,
    .cp = {kSF6CpConstant, kSF6CpPlanck},
    .cp_basis = EnergyBasis::PerR,
    .h0 = -37.09666672L,  // [kJ/kg]
    .s0 = -0.19148923L,   // [kJ/kg-K]
    .h0_basis = EnergyBasis::PerKg,
};
// The second column counts powers of the square root of theta, so 3 means theta^1.5. The two
// density tables below count cube roots instead, where 3 means theta itself.
static constexpr std::array<AncillaryTerm, 7> kSF6Psat{{
    {-7.13417624571L, 2},
    {2.30267603313L, 3},
    {-2.67465005324L, 4},
    {1.76644904503L, 5},
    {-4.88929171474L, 8},
    {-16.9230818417L, 13},
    {92.9281453623L, 15},
}};
static constexpr std::array<AncillaryTerm, 7> kSF6Liquid{{
    {2.27145196243L, 1},
    {-5.11437526135L, 2},
    {22.4450926729L, 3},
    {-37.9404480648L, 4},
    {24.0640235055L, 5},
    {-4.64501351788L, 10},
    {-28.1529996663L, 20},
}};
static constexpr std::array<AncillaryTerm, 5> kSF6Vapour{{
    {-1.81388687647L, 1},
    {-1.80982173953L, 2},
    {-7.3243316212L, 4},
    {4.85166253058L, 6},
    {-21.4379599036L, 9},
}};

static constexpr std::array<PowerTerm, 12> kHexaneTerms = ShortFormTerms(
    {1.0553238L, -2.6120616L, 0.76613883L, -0.29770321L, 0.11879908L,
     0.00027922861L, 0.4634759L, 0.011433197L, -0.48256969L,
     -0.093750559L, -0.0067273247L, -0.0051141584L});
static const ResidualTable kHexaneResidual{.power = kHexaneTerms};
// Coefficient and power of T in kelvin, giving cp/R. At 298.15 K the rows add up to 14.982 -
// 18.775 + 32.921 - 14.020 + 2.046 = 17.155.
static constexpr std::array<HeatCapacityPower, 5> kHexaneCp{{
    {14.98189L, 0},
    {-0.06297024L, 1},
    {0.0003703404L, 2},
    {-5.289704e-7L, 3},
    {2.589765e-10L, 4},
}};
static const IntegratedIdeal kHexaneIdeal{
    .T0 = 298.15L,
    .P0 = 101.325L,
    .cp = {kHexaneCp},
    .cp_basis = EnergyBasis::PerR,
    .h0 = 31286.953L,  // [kJ/kmol]
    .s0 = 91.449L,     // [kJ/kmol-K]
    .h0_basis = EnergyBasis::PerKmol,
};
static constexpr std::array<AncillaryTerm, 6> kHexanePsat{{
    {-8.35955469293L, 2},
    {6.72656762496L, 3},
    {-13.704280473L, 4},
    {12.0770395265L, 5},
    {-9.07486800833L, 8},
    {-107.553828218L, 26},
}};
static constexpr Real kHexaneVapourC0 = -19.4685887152L;
static constexpr std::array<AncillaryTerm, 4> kHexaneVapour{{
    {-13.9741253403L, 2},
    {-32.5619125064L, 5},
    {-39.5259820129L, 13},
    {-114.576263027L, 24},
}};
// A refinement that moves the vapour ancillary this much is discarded.
static constexpr Real kHexaneRefineLimit = 0.05L;

// Both fluids' density fits use this variable. At T = 0.875 TCC, theta is 0.125 and the result
// 0.5.
static Real CubeRootOfTheta(Real T, Real TCC) {
  return PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
}

}  // namespace kyv

using kyv::Real;

// ------------------------------------------------------------------ SF6

kyv::SF6::SF6() : IntegratedIdealFluid(&kSF6Residual, &kSF6Ideal) {
  ID = 83;
  isBlend = false;
  R = 8.31451L;
  TCC = 318.7232L;
  Tf = 222.38L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 5024.0L;
  PCC = 3755.0L;
  MW = 146.054L;
  VCC = 1.0L / 742.15L;
  // Tf, TCorrMin, TCorrMax and TCC must be assigned before the lines that copy them, including the
  // coefficient lists below.
  TCorrMin = Tf;
  TCorrMax = 750.0L;
  PCorrMax = 60000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0538L, -0.00004064L, 0.0L};
  SurTenX = {1.271L, 0.2116L, 3.25L};
  VisCoef = {21.0L,      TCorrMin,     TCorrMax,   1165862.0L, 52887.51L,
             -14.59768L, 0.0L,         230.0L,     TCC,        9701.674L,
             -93.95634L, 0.3165734L,   -0.0003667276L};
  ConCoef = {2.0L,          200.0L,        TCorrMax,      -0.01069246L,
             0.00008470728L, -2.070267e-8L, 0.0L,          240.0L,
             TCC,           0.1467608L,    -0.0003531605L, 1.684377e-8L,
             0.0L};
  ShiftReference();
  ek = 222.1L;
  sigmaLJ = 4.112L;
}

Real kyv::SF6::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  // The clamp makes s zero from TCC upwards, so the exponent vanishes and the result is PCC
  // instead of the root of a negative number.
  const Real s = std::sqrt(std::fmax(1.0L - Tr, 0.0L));
  return PCC * std::exp(AncillaryRootSum(kSF6Psat, s) / Tr);
}

Real kyv::SF6::rho_f(Real T) {
  const Real s = CubeRootOfTheta(T, TCC);
  return Improve_rho(T, (1.0L + AncillaryRootSum(kSF6Liquid, s)) / VCC, 0.0L);
}

Real kyv::SF6::rho_g(Real T) {
  const Real s = CubeRootOfTheta(T, TCC);
  return Improve_rho(T, std::exp(AncillaryRootSum(kSF6Vapour, s)) / VCC, 1.0L);
}

// --------------------------------------------------------------- Hexane

kyv::Hexane::Hexane() : IntegratedIdealFluid(&kHexaneResidual, &kHexaneIdeal) {
  ID = 68;
  isBlend = false;
  // The constants of the equation's own paper (Span and Wagner 2003):
  // 507.85 K and 2.715922819 kmol/m3 put its vapour pressure 0.37 % off.
  R = 8.31451L;
  TCC = 507.82L;
  Tf = 177.83L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 13100.0L;
  PCC = 3034.0L;
  MW = 86.17536L;
  // The molar critical density times MW gives 233.18 kg/m3, so VCC is a mass-based 0.0042885
  // m3/kg. MW must already be set.
  VCC = 1.0L / (2.705877875L * MW);
  TCorrMin = 222.04L;
  TCorrMax = 644.0L;
  PCorrMax = 55000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 550.0L;
  TSurTenMin = 177.83L;
  TSurTenMax = TCC;
  SurTenC = {0.0522937L, 0.0061685L, -0.0035869L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,       222.01L,     644.0L,      -534829.9L, 24729.61L,
             -3.438549L,  0.0L,        222.0L,      505.0L,     5970.291L,
             -41.38045L,  0.09860561L, -0.00007923934L};
  ConCoef = {2.0L,           222.0L,       644.0L,        -0.005009562L,
             0.00003464424L, 8.988663e-8L, 0.0L,          222.0L,
             505.0L,         0.2700711L,   -0.0007038558L, 9.127346e-7L,
             -5.91038e-10L};
  ShiftReference();
  ek = 399.3L;
  sigmaLJ = 5.949L;
}

Real kyv::Hexane::VapourPressure(Real T, Real) {
  const Real Tr = HeldReducedTemperature(T, TCC);
  // Tr is held below 1, so the root stays real; at the held 0.999999, s is 0.001 and the pressure
  // is about 3033.97 kPa.
  const Real s = std::sqrt(1.0L - Tr);
  return PCC * std::exp(AncillaryRootSum(kHexanePsat, s) / Tr);
}

Real kyv::Hexane::LiquidDensityAncillary(Real T) const {
  const Real s = CubeRootOfTheta(T, TCC);
  // Horner form of a cubic in s. For s = 0.5 (444.34 K) the bracket is 2.096, or about 488.7
  // kg/m3.
  return (0.788251033L +
          s * (3.28936075L + s * (-2.48167821L + s * 2.2676225L))) /
         VCC;
}

Real kyv::Hexane::VapourDensityAncillary(Real T) const {
  const Real s = CubeRootOfTheta(T, TCC);
  // Below TCC the logarithmic term is positive and offsets the negative sum: at 444.34 K, 2.600 -
  // 4.516 = -1.916, or about 34.3 kg/m3.
  return std::exp(kHexaneVapourC0 * std::log(T / TCC) +
                  AncillaryRootSum(kHexaneVapour, s)) /
         VCC;
}

Real kyv::Hexane::rho_f(Real T) {
  return Improve_rho(T, LiquidDensityAncillary(T), 0.0L);
}

Real kyv::Hexane::rho_g(Real T) {
  const Real rho = VapourDensityAncillary(T);
  const Real refined = Improve_rho(T, rho, 1.0L);
  // The shift is measured relative to the ancillary. A NaN from the refinement fails this
  // comparison too, so the ancillary is returned then as well.
  if (std::fabs(rho - refined) / rho < kHexaneRefineLimit) return refined;
  return rho;
}
