// Cycloalkanes.cpp - the term tables, ancillaries and generic transport
// coefficients of cyclopentane, cyclohexane, deuterium and ethanol.
#include "properties/helmholtz/fluids/Cycloalkanes.h"

#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"

namespace kyv {

// Deuterium's Gaussian terms as published: exp(phi (delta - D)^2 + beta
// (tau - gamma)^2) with phi and beta negative.
static constexpr GaussianTerm StoredNegative(GaussianTerm term) {
  // The term arrives by value. Flipping both signs turns the -0.868 and -0.613 of the first
  // deuterium term into 0.868 and 0.613, the positive form in which the other fluids' tables are
  // written. Apply it once per term: a second pass would bring the minus signs back.
  term.alpha = -term.alpha;
  term.beta = -term.beta;
  return term;
}

// Cyclopentane: terms 1..5 polynomial, 6..10 exp(-delta^l), 11..14 Gaussian.
static constexpr std::array<PowerTerm, 10> kCyclopentaneTerms{{
    {0.0536938L, 1.0L, 4},
    {1.60394L, 0.29L, 1},
    {-2.41244L, 0.8L, 1},
    {-0.474009L, 1.14L, 2},
    {0.203482L, 0.5L, 3},
    {-0.965616L, 2.0L, 1, 2},
    {-0.344543L, 1.5L, 3, 2},
    {0.353975L, 1.0L, 2, 1},
    {-0.231373L, 3.36L, 2, 2},
    {-0.0379099L, 0.95L, 7, 1},
}};
// After coefficient, tau exponent and delta exponent come the widths alpha (in delta) and beta (in
// tau), both positive, then the centres gamma (in tau) and D (in delta).
static constexpr std::array<GaussianTerm, 4> kCyclopentaneGaussian{{
    {0.867586L, 1.0L, 1, 0.82L, 1.15L, 1.08L, 0.68L},
    {-0.381827L, 2.5L, 1, 1.19L, 1.61L, 0.36L, 0.97L},
    {-0.108741L, 2.5L, 3, 0.79L, 0.66L, 0.09L, 0.84L},
    {-0.0976984L, 1.5L, 3, 1.52L, 2.72L, 1.48L, 0.66L},
}};
// Named here because both the Planck-Einstein exponents and the constructor need it. A change
// therefore moves the reduced temperature and the ideal-gas terms together.
static constexpr Real kCyclopentaneTCC = 511.72L;
// Each exponent is a temperature in kelvin over the critical one, so that multiplied by tau =
// TCC/T it gives that temperature over T: 120/511.72 = 0.2345, and 0.2345 tau = 120/T.
static constexpr std::array<PlanckEinsteinTerm, 4> kCyclopentanePlanck{{
    {3.34L, 120.0L / kCyclopentaneTCC},
    {18.6L, 1300.0L / kCyclopentaneTCC},
    {13.9L, 2700.0L / kCyclopentaneTCC},
    {4.86L, 5300.0L / kCyclopentaneTCC},
}};
// The constructor hands this table on by address, so it needs static storage and must outlive
// every fluid object built on it.
static const ResidualTable kCyclopentaneResidual{.power = kCyclopentaneTerms,
    .gaussian = kCyclopentaneGaussian};
static const IdealTable kCyclopentaneIdeal{.a1 = 3.2489131288L, .a2 = 2.6444166315L, .ln_tau = 0.96L,
    .planck_einstein = kCyclopentanePlanck};
// Pairs of coefficient and exponent in 1 - T/TCC. All exponents are positive, so the sum vanishes
// at the critical point and the curve ends exactly at PCC.
static constexpr std::array<AncillaryPower, 4> kCyclopentanePsat{{
    {-7.269273L, 1.0L},
    {2.243045L, 1.5L},
    {-2.399598L, 2.5L},
    {-2.277655L, 5.0L},
}};
// The exponent 12 term matters only at the cold end: at Tf, where 1 - T/TCC = 0.649, it
// contributes about -0.041, while at 0.3 it is below 1e-5.
static constexpr std::array<AncillaryPower, 5> kCyclopentaneLiquid{{
    {-7.437784L, 12.0L},
    {0.2220498L, 0.33L},
    {2.8478L, 0.5L},
    {-1.596648L, 1.5L},
    {1.633822L, 2.5L},
}};
// This sum is the logarithm of the reduced vapour density, unlike the liquid's, which is added to
// 1. The two kinds of table are not interchangeable.
static constexpr std::array<AncillaryPower, 6> kCyclopentaneVapour{{
    {0.9818194L, 0.1L},
    {-92.19135L, 13.9L},
    {-2.17733L, 0.2L},
    {-12.05824L, 2.4L},
    {-49.43103L, 5.8L},
    {-5.369019L, 0.8L},
}};

// Cyclohexane: terms 1..5 polynomial, 6..10 exp(-delta^l), 11..20 Gaussian.
static constexpr std::array<PowerTerm, 10> kCyclohexaneTerms{{
    {0.05483581L, 1.0L, 4},
    {1.607734L, 0.37L, 1},
    {-2.375928L, 0.79L, 1},
    {-0.5137709L, 1.075L, 2},
    {0.1858417L, 0.37L, 3},
    {-0.9007515L, 2.4L, 1, 2},
    {-0.5628776L, 2.5L, 3, 2},
    {0.2903717L, 0.5L, 2, 1},
    {-0.3279141L, 3.0L, 2, 2},
    {-0.03177644L, 1.06L, 7, 1},
}};
// The last bell is narrow in tau: with beta = 25 it falls to exp(-1) = 0.37 of its height at a
// distance of 0.2 from its centre 0.86, so it acts only near the critical temperature.
static constexpr std::array<GaussianTerm, 10> kCyclohexaneGaussian{{
    {0.8668676L, 1.6L, 1, 0.99L, 0.38L, 0.65L, 0.73L},
    {-0.1962725L, 0.37L, 1, 1.43L, 4.2L, 0.63L, 0.75L},
    {-0.1425992L, 1.33L, 3, 0.97L, 1.2L, 1.14L, 0.48L},
    {0.004197016L, 2.5L, 3, 1.93L, 0.9L, 0.09L, 2.32L},
    {0.1776584L, 0.9L, 2, 0.92L, 1.2L, 0.56L, 0.2L},
    {-0.04433903L, 0.5L, 2, 1.27L, 2.6L, 0.4L, 1.33L},
    {-0.03861246L, 0.73L, 3, 0.87L, 5.3L, 1.01L, 0.68L},
    {0.07399692L, 0.2L, 2, 0.82L, 4.4L, 0.45L, 1.11L},
    {0.02036006L, 1.5L, 3, 1.4L, 4.2L, 0.85L, 1.47L},
    {0.00272825L, 1.5L, 2, 3.0L, 25.0L, 0.86L, 0.99L},
}};
static constexpr Real kCyclohexaneTCC = 553.6L;
static constexpr std::array<PlanckEinsteinTerm, 4> kCyclohexanePlanck{{
    {0.83775L, 773.0L / kCyclohexaneTCC},
    {16.036L, 941.0L / kCyclohexaneTCC},
    {24.636L, 2185.0L / kCyclohexaneTCC},
    {7.1715L, 4495.0L / kCyclohexaneTCC},
}};
static const ResidualTable kCyclohexaneResidual{.power = kCyclohexaneTerms,
    .gaussian = kCyclohexaneGaussian};
static const IdealTable kCyclohexaneIdeal{.a1 = 0.9891140602L, .a2 = 1.6359660572L, .ln_tau = 3.0L,
    .planck_einstein = kCyclohexanePlanck};
// The three cyclohexane ancillaries use the same exponents, in the same order, as cyclopentane's;
// only the coefficients differ.
static constexpr std::array<AncillaryPower, 4> kCyclohexanePsat{{
    {-7.05294L, 1.0L},
    {1.697241L, 1.5L},
    {-2.132653L, 2.5L},
    {-3.080581L, 5.0L},
}};
static constexpr std::array<AncillaryPower, 5> kCyclohexaneLiquid{{
    {-31.13037L, 12.0L},
    {1.271434L, 0.33L},
    {1.195957L, 0.5L},
    {-0.1361522L, 1.5L},
    {0.6954909L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kCyclohexaneVapour{{
    {0.6671919L, 0.1L},
    {111.4449L, 13.9L},
    {-1.924771L, 0.2L},
    {-13.18207L, 2.4L},
    {-51.44954L, 5.8L},
    {-5.093258L, 0.8L},
}};

// Deuterium: terms 1..8 polynomial, 9..14 exp(-delta^l), 15..21 Gaussian.
static constexpr std::array<PowerTerm, 14> kDeuteriumTerms{{
    {0.006267958L, 1.0L, 4},
    {10.53609L, 0.462L, 1},
    {-10.14149L, 0.5584L, 1},
    {0.356061L, 0.627L, 2},
    {0.1824472L, 1.201L, 3},
    {-1.129638L, 0.309L, 1},
    {-0.0549812L, 1.314L, 3},
    {-0.6791329L, 1.1166L, 2},
    {1.347918L, 1.25L, 2, 1},
    {-0.8657582L, 1.25L, 2, 1},
    {1.719146L, 1.395L, 1, 2},
    {-1.917977L, 1.627L, 1, 2},
    {0.1233365L, 1.0L, 3, 2},
    {-0.07936891L, 2.5L, 2, 2},
}};
// Every row goes through StoredNegative, so the signs can stay as published. A row added without
// it would carry negative widths.
static constexpr std::array<GaussianTerm, 7> kDeuteriumGaussian{{
    StoredNegative({1.686617L, 0.635L, 1, -0.868L, -0.613L, 0.6306L, 1.46L}),
    StoredNegative({-4.240326L, 0.664L, 1, -0.636L, -0.584L, 0.711L, 1.7864L}),
    StoredNegative({1.857114L, 0.7082L, 2, -0.668L, -0.57L, 0.6446L, 1.647L}),
    StoredNegative({-0.5903705L, 2.25L, 3, -0.65L, -1.056L, 0.8226L, 0.541L}),
    StoredNegative({1.520171L, 1.524L, 3, -0.745L, -1.01L, 0.992L, 0.969L}),
    StoredNegative({2.361373L, 0.67L, 1, -0.782L, -1.025L, 1.2184L, 1.892L}),
    StoredNegative({-2.297315L, 0.709L, 3, -0.693L, -1.029L, 1.203L, 1.076L}),
}};
static constexpr Real kDeuteriumTCC = 38.34L;
// The coefficients have both signs and largely cancel. They are a joint fit, not single
// vibrations, so no term can be dropped or altered alone.
static constexpr std::array<PlanckEinsteinTerm, 12> kDeuteriumPlanck{{
    {-3.54145L, 7174.1L / kDeuteriumTCC},
    {3.0326L, 8635.0L / kDeuteriumTCC},
    {-3.52422L, 902.7L / kDeuteriumTCC},
    {-1.73421L, 181.1L / kDeuteriumTCC},
    {-3.57135L, 438.5L / kDeuteriumTCC},
    {2.14858L, 5034.2L / kDeuteriumTCC},
    {6.23107L, 269.9L / kDeuteriumTCC},
    {-3.30425L, 229.9L / kDeuteriumTCC},
    {6.23098L, 666.4L / kDeuteriumTCC},
    {-3.57137L, 452.8L / kDeuteriumTCC},
    {3.32901L, 192.0L / kDeuteriumTCC},
    {0.97782L, 1187.6L / kDeuteriumTCC},
}};
static const ResidualTable kDeuteriumResidual{.power = kDeuteriumTerms,
    .gaussian = kDeuteriumGaussian};
static const IdealTable kDeuteriumIdeal{.a1 = -2.0677351753L, .a2 = 2.4237151502L, .ln_tau = 1.5L,
    .planck_einstein = kDeuteriumPlanck};
static constexpr std::array<AncillaryPower, 5> kDeuteriumPsat{{
    {-5.5706L, 1.0L},
    {1.7631L, 1.5L},
    {-0.5458L, 2.83L},
    {1.2154L, 4.06L},
    {-1.1556L, 5.4L},
}};
// Large terms of alternating sign cancel, so the digits matter. At 1 - T/TCC = 0.5 they are 2.37,
// -2.47, 3.43, -2.96, 1.44 and -0.30, which sum to 1.50. The density is then 2.50 times the
// critical 69.4 kg/m3, about 174 kg/m3.
static constexpr std::array<AncillaryPower, 6> kDeuteriumLiquid{{
    {3.3769L, 0.512L},
    {-5.3693L, 1.12L},
    {11.943L, 1.8L},
    {-17.361L, 2.55L},
    {15.17L, 3.4L},
    {-6.3079L, 4.4L},
}};
static constexpr std::array<AncillaryPower, 6> kDeuteriumVapour{{
    {-3.8111L, 0.528L},
    {-7.3624L, 2.03L},
    {2.2294L, 3.6L},
    {-21.443L, 5.0L},
    {12.796L, 6.5L},
    {-31.334L, 9.0L},
}};

// Ethanol: terms 1..6 polynomial, 7..16 exp(-delta^l), 17..25 Gaussian.
static constexpr std::array<PowerTerm, 16> kEthanolTerms{{
    {0.058200796L, 1.0L, 4},
    {0.94391227L, 1.04L, 1},
    {-0.80941908L, 2.72L, 1},
    {0.55359038L, 1.174L, 2},
    {-1.4269032L, 1.329L, 2},
    {0.13448717L, 0.195L, 3},
    {0.42671978L, 2.43L, 1, 1},
    {-1.1700261L, 1.274L, 1, 1},
    {-0.92405872L, 4.16L, 1, 2},
    {0.34891808L, 3.3L, 3, 1},
    {-0.9132772L, 4.177L, 3, 2},
    {0.022629481L, 2.5L, 2, 1},
    {-0.15513423L, 0.81L, 2, 2},
    {0.21055146L, 2.02L, 6, 1},
    {-0.2199769L, 1.606L, 6, 1},
    {-0.0065857238L, 0.86L, 8, 1},
}};
static constexpr std::array<GaussianTerm, 9> kEthanolGaussian{{
    {0.75564749L, 2.5L, 1, 1.075L, 1.207L, 1.194L, 0.779L},
    {0.1069411L, 3.72L, 1, 0.463L, 0.0895L, 1.986L, 0.805L},
    {-0.069533844L, 1.19L, 2, 0.876L, 0.581L, 1.583L, 1.869L},
    {-0.24947395L, 3.25L, 3, 1.108L, 0.947L, 0.756L, 0.694L},
    {0.027177891L, 3.0L, 3, 0.741L, 2.356L, 0.495L, 1.312L},
    {-0.0009053953L, 2.0L, 2, 4.032L, 27.01L, 1.002L, 2.054L},
    {-0.12310953L, 2.0L, 2, 2.453L, 4.542L, 1.077L, 0.441L},
    {-0.08977971L, 1.0L, 2, 2.3L, 1.287L, 1.493L, 0.793L},
    {-0.39512601L, 1.0L, 1, 3.143L, 3.09L, 1.542L, 0.313L},
}};
// These exponents are already reduced, unlike those of the other three fluids, and must not be
// divided by TCC again: 0.816771 stands for 0.816771 * 514.71 = 420.4 K.
static constexpr std::array<PlanckEinsteinTerm, 4> kEthanolPlanck{{
    {2.14326L, 0.816771L},
    {5.09206L, 2.59175L},
    {6.60138L, 3.80408L},
    {5.70777L, 8.58736L},
}};
static const ResidualTable kEthanolResidual{.power = kEthanolTerms,
    .gaussian = kEthanolGaussian};
static const IdealTable kEthanolIdeal{.a1 = -12.7531L, .a2 = 9.39094L, .ln_tau = 3.43069L,
    .planck_einstein = kEthanolPlanck};
// The last two terms are large, opposite and close in exponent, so they work as a pair: at 1 -
// T/TCC = 0.3 they give -0.853 and 0.618.
static constexpr std::array<AncillaryPower, 4> kEthanolPsat{{
    {-8.94161L, 1.0L},
    {1.61761L, 1.5L},
    {-51.1428L, 3.4L},
    {53.136L, 3.7L},
}};
static constexpr std::array<AncillaryPower, 5> kEthanolLiquid{{
    {9.00921L, 0.5L},
    {-23.1668L, 0.8L},
    {30.9092L, 1.1L},
    {-16.5459L, 1.5L},
    {3.64294L, 3.3L},
}};
static constexpr std::array<AncillaryPower, 4> kEthanolVapour{{
    {-1.75362L, 0.21L},
    {-10.5323L, 1.1L},
    {-37.6407L, 3.4L},
    {-129.762L, 10.0L},
}};


// The order is vapour pressure, liquid density, vapour density. All three groups have the same
// element type, so a swapped pair would still compile. The flag decides whether rho_f corrects the
// liquid curve on the equation of state.
static const ThreeGroupAncillaries kCyclopentaneAncillaries{
    kCyclopentanePsat, kCyclopentaneLiquid, kCyclopentaneVapour,
    /*refines_liquid=*/false};
static const ThreeGroupAncillaries kCyclohexaneAncillaries{
    kCyclohexanePsat, kCyclohexaneLiquid, kCyclohexaneVapour,
    /*refines_liquid=*/true};
static const ThreeGroupAncillaries kDeuteriumAncillaries{
    kDeuteriumPsat, kDeuteriumLiquid, kDeuteriumVapour,
    /*refines_liquid=*/false};
static const ThreeGroupAncillaries kEthanolAncillaries{
    kEthanolPsat, kEthanolLiquid, kEthanolVapour, /*refines_liquid=*/true};

}  // namespace kyv

using kyv::Real;

// Only the tables and ancillaries are set here. The curves below also read TCC, PCC and VCC, which
// each derived constructor assigns in its body, so they must not be called before that.
kyv::ThreeGroupFluid::ThreeGroupFluid(const ResidualTable* residual,
                                      const IdealTable* ideal,
                                      const ThreeGroupAncillaries& ancillaries)
    : HelmholtzFluid(residual, ideal), ancillaries_(ancillaries) {}

// The second argument is ignored: a pure fluid has one saturation pressure at a given temperature,
// for liquid and vapour alike.
Real kyv::ThreeGroupFluid::VapourPressure(Real T, Real) {
  // The held value serves both as the argument of the sum and as the divisor, so the two stay
  // consistent.
  const Real Tr = HeldReducedTemperature(T, TCC);
  // For ethanol at Tr = 0.7 (360.3 K) the sum is -2.652, divided by 0.7 gives -3.789, and 6268
  // exp(-3.789) is about 142 kPa.
  return PCC *
         std::exp(AncillarySum(ancillaries_.vapour_pressure, 1.0L - Tr) / Tr);
}

Real kyv::ThreeGroupFluid::LiquidDensityAncillary(Real T) const {
  return (1.0L + AncillarySum(ancillaries_.liquid_density, 1.0L - T / TCC)) /
         VCC;
}

Real kyv::ThreeGroupFluid::rho_f(Real T) {
  const Real rho = LiquidDensityAncillary(T);
  if (!ancillaries_.refines_liquid) return rho;
  // The ancillary value is the starting density for the refinement, so a poor curve would affect
  // this path as well.
  return Improve_rho(T, rho, 0.0L);
}

// The vapour curve is returned as it stands for all four fluids; refines_liquid has no influence
// here. For ethanol at 0.7 TCC the sum is -4.792, which gives 273.19 * 0.0083, about 2.27 kg/m3.
Real kyv::ThreeGroupFluid::rho_g(Real T) {
  return std::exp(AncillarySum(ancillaries_.vapour_density, 1.0L - T / TCC)) /
         VCC;
}

// --------------------------------------------------------- Cyclopentane

kyv::Cyclopentane::Cyclopentane()
    : ThreeGroupFluid(&kCyclopentaneResidual, &kCyclopentaneIdeal,
                      kCyclopentaneAncillaries) {
  ID = 151;
  isBlend = false;
  // [kJ/kmol-K]. The gas constant belongs to the equation's fit, which is why cyclohexane and
  // deuterium carry 8.3144621 instead. Unifying the values would shift the pressures and heat
  // capacities.
  R = 8.314472L;
  TCC = kCyclopentaneTCC;
  Tf = 179.7L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 609.0L;
  PCC = 4571.2L;
  MW = 70.1329L;
  // The critical density is given in kmol/m3, so MW must be assigned first: 3.82 * 70.1329 = 267.9
  // kg/m3, whose inverse is the critical volume in m3/kg.
  VCC = 1.0L / (3.82L * MW);
  TCorrMin = Tf;
  TCorrMax = 550.0L;
  // In kPa like PCC, hence 250 MPa.
  PCorrMax = 250000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 540.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  // With zero second and third coefficients one power of the distance to TCC remains; the
  // exponents 1.0 beside them have no effect.
  SurTenC = {0.07205L, 0.0L, 0.0L};
  SurTenX = {1.373L, 1.0L, 1.0L};
  // The second and third entries and the eighth and ninth are the temperature limits of the two
  // phases' correlations. The ninth reads the member TCC, so this must follow its assignment.
  VisCoef = {25.0L,    220.0L,     550.0L, -232100.0L, 30131.0L,
             -12.23L,  0.0L,       220.0L, TCC,        -3.5385L,
             252.55L,  -0.0023007L, -2.3062e-7L};
  ConCoef = {2.1L,       270.0L,  1000.0L, -0.02062L, 0.000094739L,
             3.556e-8L,  0.0L,    Tf,      486.0L,    -1.6175L,
             0.924L,     TCC,     0.0L};
  // Called once the gas constant, critical constants and molar mass are in place; keep those
  // assignments above it.
  ShiftReference();
  ek = 406.33L;
  sigmaLJ = 5.18L;
}

// ---------------------------------------------------------- Cyclohexane

kyv::Cyclohexane::Cyclohexane()
    : ThreeGroupFluid(&kCyclohexaneResidual, &kCyclohexaneIdeal,
                      kCyclohexaneAncillaries) {
  ID = 78;
  isBlend = false;
  R = 8.3144621L;
  TCC = kCyclohexaneTCC;
  Tf = 279.86L;
  DipoleV = 0.3L;
  DELTAH_Fusion = 2630.0L;
  PCC = 4080.5L;
  MW = 84.15948L;
  // Uses the molar mass set just above: 3.224 * 84.15948 = 271.3 kg/m3.
  VCC = 1.0L / (3.224L * MW);
  TCorrMin = Tf;
  TCorrMax = 700.0L;
  PCorrMax = 250000.0L;
  TPlotLow = 280.0L;
  TPLotHigh = 650.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0653L, 0.0L, 0.0L};
  SurTenX = {1.26L, 1.0L, 1.0L};
  VisCoef = {23.0L,   273.15L,  1273.15L, -470500.0L, 26320.0L,
             -4.41L,  0.0L,     279.47L,  TCC,        -4.398L,
             1380.0L, -0.00155L, 0.000001157L};
  ConCoef = {2.0L,       273.0L,       1070.0L, -0.008614L, 0.00001863L,
             1.704e-7L,  -7.249e-11L,  267.0L,  527.0L,     0.1626L,
             -0.00009513L, -1.382e-7L, 0.0L};
  ShiftReference();
  ek = 297.1L;
  sigmaLJ = 6.182L;
}

// ------------------------------------------------------------ Deuterium

kyv::Deuterium::Deuterium()
    : ThreeGroupFluid(&kDeuteriumResidual, &kDeuteriumIdeal,
                      kDeuteriumAncillaries) {
  ID = 79;
  isBlend = false;
  R = 8.3144621L;
  TCC = kDeuteriumTCC;
  Tf = 18.724L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 199.0L;
  PCC = 1679.6L;
  MW = 4.0282L;
  VCC = 1.0L / (17.23L * MW);
  TCorrMin = Tf;
  TCorrMax = 600.0L;
  PCorrMax = 2000000.0L;
  TPlotLow = 20.0L;
  TPLotHigh = 60.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.009376L, 0.0L, 0.0L};
  SurTenX = {1.258L, 1.0L, 1.0L};
  // Negative ranges: no viscosity in either phase.
  VisCoef = {23.0L,   -1.0L,    -1.0L,  -470500.0L, 26320.0L,
             -4.41L,  0.0L,     -1.0L,  -2.0L,      -4.398L,
             1380.0L, -0.00155L, 0.000001157L};
  // Conductivity, unlike viscosity, keeps positive ranges: 20 to 1400 K in one phase and only 20
  // to 24 K in the other.
  ConCoef = {2.0L,           20.0L,           1400.0L,
             0.0113405656L,  0.000482506821L, -2.91987133e-7L,
             1.12418701e-10L, 20.0L,          24.0L,
             0.001656079L,   -0.0000485095L,  0.000001480077L,
             0.0L};
  ShiftReference();
  ek = 39.3L;
  sigmaLJ = 2.948L;
}

// -------------------------------------------------------------- Ethanol

kyv::Ethanol::Ethanol()
    : ThreeGroupFluid(&kEthanolResidual, &kEthanolIdeal, kEthanolAncillaries) {
  ID = 80;
  isBlend = false;
  R = 8.314472L;
  TCC = 514.71L;
  Tf = 159.1L;
  DipoleV = 1.7L;
  DELTAH_Fusion = 5020.0L;
  PCC = 6268.0L;
  MW = 46.06904L;
  VCC = 1.0L / (5.93L * MW);
  // Set slightly above the 159.1 K of Tf, whereas the other three fluids start their range at Tf
  // itself.
  TCorrMin = 160.0L;
  TCorrMax = 650.0L;
  PCorrMax = 280000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 650.0L;
  TSurTenMin = 159.0L;
  TSurTenMax = TCC;
  // All three terms count here, and the middle one is negative, so coefficients and exponents must
  // stay paired by position.
  SurTenC = {0.1114452L, -0.1460229L, 0.0895703L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {25.0L,    200.0L,    1000.0L, 149900.0L,   30741.0L,
             -4.4479L, 0.0L,      240.0L,  516.0L,      -9.4406L,
             1117.6L,  0.013721L, -0.000015465L};
  ConCoef = {2.1L,       351.0L,  991.0L,  -0.00556L, 0.00004362L,
             8.5033e-8L, 0.0L,    159.0L,  450.0L,    -1.3172L,
             0.6987L,    516.25L, 0.0L};
  ShiftReference();
  ek = 362.6L;
  sigmaLJ = 4.53L;
}
