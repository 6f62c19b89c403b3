// SmallMolecules.cpp - the term tables, ideal parts, ancillaries and
// generic transport coefficients of n-undecane, R143a, R116 and carbon
// monoxide.
#include "properties/helmholtz/fluids/SmallMolecules.h"

#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ShortFormFluid.h"

namespace kyv {

// Terms 1..6 polynomial, 7..14 exp(-delta^l).
static constexpr std::array<PowerTerm, 14> kUndecaneTerms{{
    {-0.66172706L, 1.5L, 1},
    {1.3375396L, 0.25L, 1},
    {-2.5608399L, 1.25L, 1},
    {0.1067891L, 0.25L, 3},
    {0.00028873614L, 0.875L, 7},
    {0.049587209L, 1.375L, 2},
    {5.5407101e-8L, 0.0L, 1, 1},
    {0.99754712L, 2.375L, 1, 1},
    {1.5774025L, 2.0L, 2, 1},
    {0.0013108354L, 2.125L, 5, 1},
    {-0.59326961L, 3.5L, 1, 2},
    {-0.093001876L, 6.5L, 1, 2},
    {-0.17960228L, 4.75L, 4, 2},
    {-0.022560853L, 12.5L, 2, 3},
}};
// The seventh term has tau^0, so it adds to the pressure but nothing to the derivatives in tau.
static const ResidualTable kUndecaneResidual{.power = kUndecaneTerms};

// Terms 1..5 polynomial, 6..17 exp(-delta^l).
static constexpr std::array<PowerTerm, 17> kR143aTerms{{
    {7.7736443L, 0.67L, 1},
    {-8.70185L, 0.833L, 1},
    {-0.27779799L, 1.7L, 1},
    {0.1460922L, 1.82L, 2},
    {0.0089581616L, 0.35L, 5},
    {-0.20552116L, 3.9L, 1, 1},
    {0.10653258L, 0.95L, 3, 1},
    {0.023270816L, 0.0L, 5, 1},
    {-0.013247542L, 1.19L, 7, 1},
    {-0.04279387L, 7.2L, 1, 2},
    {0.36221685L, 5.9L, 2, 2},
    {-0.25671899L, 7.65L, 2, 2},
    {-0.092326113L, 7.5L, 3, 2},
    {0.083774837L, 7.45L, 4, 2},
    {0.017128445L, 15.5L, 2, 3},
    {-0.01725611L, 22.0L, 3, 3},
    {0.0049080492L, 19.0L, 5, 3},
}};
static const ResidualTable kR143aResidual{.power = kR143aTerms};

// Terms 1..15 polynomial, 16..23 exp(-delta^l).
static constexpr std::array<PowerTerm, 23> kR116Terms{{
    {2.1775273L, 0.25L, 1},
    {-5.5052198L, 1.0L, 1},
    {-1.3675742L, 3.0L, 1},
    {-0.81284229L, 4.0L, 1},
    {-0.40207525L, 0.25L, 2},
    {2.5890073L, 1.0L, 2},
    {1.4500537L, 3.5L, 2},
    {-1.0445036L, 1.5L, 3},
    {0.98965288L, 2.5L, 3},
    {-0.86794888L, 3.0L, 4},
    {0.28240917L, 3.0L, 5},
    {0.04515422L, 1.0L, 6},
    {-0.030294024L, 3.0L, 6},
    {-0.017668398L, 1.0L, 7},
    {0.0020592774L, 1.0L, 8},
    {4.2059839L, 2.0L, 1, 1},
    {0.2150038L, 5.0L, 1, 2},
    {-0.16449561L, 2.0L, 4, 2},
    {-0.12396086L, 4.0L, 4, 2},
    {0.15814552L, 8.0L, 5, 3},
    {-0.14362345L, 10.0L, 5, 3},
    {0.018637877L, 10.0L, 8, 3},
    {0.016342835L, 18.0L, 4, 4},
}};
static const ResidualTable kR116Residual{.power = kR116Terms};

// Terms 1..22 polynomial, 23..40 exp(-delta^l).
static constexpr std::array<PowerTerm, 40> kCOTerms{{
    {-17.2096587419L, 3.0L, 0},
    {-3.52587374754L, 4.0L, 0},
    {0.464676374273L, 5.0L, 0},
    {1.154329895L, 0.0L, 1},
    {-2.5329131347L, 0.5L, 1},
    {1.71207329605L, 1.0L, 1},
    {-1.605078802L, 2.0L, 1},
    {0.0959218184634L, 3.0L, 1},
    {-0.0282508936457L, 0.0L, 2},
    {0.55275630753L, 1.0L, 2},
    {-1.35534293566L, 2.0L, 2},
    {6.23269136678L, 3.0L, 2},
    {0.0153303374625L, 0.0L, 3},
    {0.071568593971L, 1.0L, 3},
    {-0.0613955346596L, 2.0L, 3},
    {-0.000764694337181L, 1.0L, 4},
    {-0.0381073679928L, 2.0L, 5},
    {-0.267885090951L, 3.0L, 5},
    {0.0280009893044L, 2.0L, 6},
    {-0.00393677578401L, 2.0L, 7},
    {0.0286062461922L, 3.0L, 7},
    {-0.00408503531555L, 3.0L, 8},
    {17.2096587419L, 3.0L, 0, 2},
    {3.52587374754L, 4.0L, 0, 2},
    {-0.464676374273L, 5.0L, 0, 2},
    {12.7558323746L, 3.0L, 2, 2},
    {2.81088731689L, 4.0L, 2, 2},
    {-0.464676373837L, 5.0L, 2, 2},
    {3.79591453245L, 3.0L, 4, 2},
    {1.40544365712L, 4.0L, 4, 2},
    {-0.168541832724L, 5.0L, 4, 2},
    {0.957601845354L, 3.0L, 6, 2},
    {0.248955844623L, 4.0L, 6, 2},
    {-0.0561806108551L, 5.0L, 6, 2},
    {0.0534589321097L, 3.0L, 8, 2},
    {0.0622389610974L, 4.0L, 8, 2},
    {0.00511501336085L, 5.0L, 8, 2},
    {0.0207792309235L, 3.0L, 10, 2},
    {-0.000242503669185L, 4.0L, 10, 2},
    {0.00102300267121L, 5.0L, 10, 2},
}};
// The first three terms have delta^0 and do not vanish at zero density by themselves. Terms 23 to
// 25 repeat them with opposite sign and exp(-delta^2), so each pair is n tau^t (1 -
// exp(-delta^2)), which goes to 0 with delta. Change a coefficient of one and its partner has to
// follow, or the residual part no longer vanishes in the ideal-gas limit.
static const ResidualTable kCOResidual{.power = kCOTerms};

// n-undecane's ideal part: c_-3 .. c_2 on tau^i (c_0 and c_1 as a1 and
// a2), c_3 on ln tau; c_4 tau ln tau is added by the class.
static constexpr std::array<IdealPowerTerm, 4> kUndecaneIdealPowers{{
    {-3.515339L, -3.0L},
    {28.27708L, -2.0L},
    {-136.8378L, -1.0L},
    {1.419929L, 2.0L},
}};
// This table is not the whole ideal part: the tau ln tau term is missing from it and has to be
// added wherever the table is evaluated.
static const IdealTable kUndecaneIdeal{.a1 = -46.40384L,
                                       .a2 = 107.1876L,
                                       .ln_tau = -120.4274L,
                                       .powers = kUndecaneIdealPowers};
// Enters the ideal part and both its tau derivatives; leaving it out of one of the three overrides
// would make enthalpy, entropy and heat capacity disagree.
static constexpr Real kUndecaneTauLnTau = -31.81246L;
static constexpr std::array<AncillaryPower, 4> kUndecanePsat{{
    {-9.327699L, 1.0L},
    {3.749298L, 1.5L},
    {-5.875495L, 2.5L},
    {-3.391925L, 5.0L},
}};
static constexpr std::array<AncillaryPower, 5> kUndecaneLiquid{{
    {-2.666771L, 12.0L},
    {1.262203L, 0.33L},
    {1.413453L, 0.5L},
    {-0.3329897L, 1.5L},
    {0.8885705L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kUndecaneVapour{{
    {1.246589L, 0.1L},
    {-147.9652L, 13.9L},
    {-2.967933L, 0.2L},
    {-18.87139L, 2.4L},
    {-75.38183L, 5.8L},
    {-5.745253L, 0.8L},
}};

static constexpr std::array<IdealPowerTerm, 1> kR143aIdealPowers{{
    {-16.59105L, -0.33L},
}};
// The second members are already divided by TCC = 345.857 K: they are 1791 K and 823 K. Another
// TCC would call for new numbers here.
static constexpr std::array<PlanckEinsteinTerm, 2> kR143aPlanck{{
    {4.4402L, 5.1784408L},
    {3.7515L, 2.3795962L},
}};
// The -1 on ln tau cancels the 1 in cp0/R = 1 - tau^2 (alpha0)_tau,tau apart from the density
// part, so the heat capacity has no constant. The tau^-0.33 term contributes 16.59105 * 0.33 *
// 1.33 = 7.282 times (T/TCC)^0.33.
static const IdealTable kR143aIdeal{.a1 = 5.903087L,
                                    .a2 = 7.307253L,
                                    .ln_tau = -1.0L,
                                    .powers = kR143aIdealPowers,
                                    .planck_einstein = kR143aPlanck};
static constexpr std::array<AncillaryPower, 5> kR143aPsat{{
    {-7.3526L, 1.0L},
    {1.9162L, 1.5L},
    {-1.2203L, 2.0L},
    {-2.0532L, 3.5L},
    {-1.7354L, 5.5L},
}};
// Whole powers of s = theta^(1/3), so 1, 2 and 8 stand for theta^(1/3), theta^(2/3) and
// theta^(8/3). The vapour table below holds powers of theta itself and needs the other sum
// function.
static constexpr std::array<AncillaryTerm, 3> kR143aLiquid{{
    {1.795L, 1},
    {0.8709L, 2},
    {0.3116L, 8},
}};
static constexpr std::array<AncillaryPower, 4> kR143aVapour{{
    {-3.072L, 0.39L},
    {-8.061L, 1.333333L},
    {-23.74L, 3.66666667L},
    {-61.37L, 7.6666667L},
}};

// cp0/R in powers of T in K. The negative powers are large and cancel in part: at 273.15 K they
// add -24.01 + 10.56 - 1.68 to 27.40, which with the small positive powers gives 12.10.
static constexpr std::array<HeatCapacityPower, 6> kR116Cp{{
    {27.4009901L, 0},
    {-2.6057376855e-6L, 2},
    {9.7501305219e-10L, 3},
    {-6559.250418L, -1},
    {787904.9649L, -2},
    {-34166787.86L, -3},
}};
// No h0 or s0 is given, unlike in carbon monoxide's table.
static const IntegratedIdeal kR116Ideal{
    .T0 = 273.15L,
    .P0 = 1.0L,
    .cp = {kR116Cp},
    .cp_basis = EnergyBasis::PerR,
};
// N_1 theta, then N_k theta^m.
static constexpr std::array<AncillaryPower, 7> kR116Psat{{
    {-7.15981111L, 1.0L},
    {-46.8130016L, 3.0L},
    {17154.7725L, 6.0L},
    {-160157.514L, 7.0L},
    {604197.585L, 8.0L},
    {-1055775.12L, 9.0L},
    {708009.241L, 10.0L},
}};
// Strong cancellation: at theta = 0.1 single terms reach about 1300 while the nine together give
// 0.96, that is 1.96 times the critical density. The digits and the full set of terms are needed.
static constexpr std::array<AncillaryTerm, 9> kR116Liquid{{
    {78.3785283L, 2},
    {-1249.47655L, 3},
    {10064.8926L, 4},
    {-46309.788L, 5},
    {129659.802L, 6},
    {-225321.504L, 7},
    {237730.944L, 8},
    {-139631.455L, 9},
    {35055.6405L, 10},
}};
static constexpr std::array<AncillaryTerm, 6> kR116Vapour{{
    {-1.7827806L, 1},
    {-16.571944L, 3},
    {29.2216954L, 4},
    {-292.660238L, 7},
    {581.605573L, 8},
    {-343.629641L, 9},
}};

// cp0 [kJ/kg-K] in powers of T; h0 [kJ/kmol], s0 [kJ/kmol-K].
static constexpr std::array<HeatCapacityPower, 5> kCOCp{{
    {1.0394L, 0},
    {4.6275e-6L, 1},
    {-5.7057e-8L, 2},
    {1.2025e-10L, 3},
    {-5.5409e-14L, 4},
}};
// Two bases in one table: cp is per kg, h0 and s0 are per kmol. At 298.15 K cp is 1.0385 kJ/kg-K,
// times 28.001 gives 29.08 kJ/kmol-K, or 3.497 R, so the flags have to match the numbers.
static const IntegratedIdeal kCOIdeal{
    .T0 = 298.15L,
    .P0 = 101.325L,
    .cp = {kCOCp},
    .cp_basis = EnergyBasis::PerKg,
    .h0 = 8141.65L,
    .s0 = 197.3312L,
    .h0_basis = EnergyBasis::PerKmol,
};
// Powers of the square root of theta: 2, 3, 4, 13 and 25 stand for theta^1, 1.5, 2, 6.5 and 12.5.
// The two density tables below use the cube root instead.
static constexpr std::array<AncillaryTerm, 5> kCOPsat{{
    {-6.27000552237L, 2},
    {1.799270908L, 3},
    {-1.16588167897L, 4},
    {-9.27630581077L, 13},
    {186.20242319L, 25},
}};
static constexpr std::array<AncillaryTerm, 6> kCOLiquid{{
    {-2.93727295676L, 1},
    {38.0209920513L, 2},
    {-92.2665713853L, 3},
    {329.828706832L, 5},
    {-479.216543175L, 6},
    {212.98817665L, 7},
}};
// Belongs with the three powers below and makes no sense alone: at theta = 0.1 it gives -10.21 and
// they give +8.85, which leaves -1.357.
static constexpr Real kCOVapourLnTr = 96.8831781938L;
static constexpr std::array<AncillaryTerm, 3> kCOVapour{{
    {405.315805386L, 4},
    {-666.27003194L, 5},
    {439.241025441L, 6},
}};

// T = 0.992 TCC gives theta = 0.008 and s = 0.2; at TCC s is 0, and the density sums vanish. Above
// TCC the base is negative and the outcome is up to PowerReal.
static Real SmallMoleculesCubeRootOfTheta(Real T, Real TCC) {
  return PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
}

// PCC exp(sum N theta^e / Tr), Tr held at 0.999999 above TCC.
static Real HeldVapourPressure(std::span<const AncillaryPower> terms, Real T,
                               Real TCC, Real PCC) {
  // Holding Tr keeps theta at or above 1e-6, so the fractional powers stay defined. Above TCC the
  // result is constant and a hair under PCC, for n-undecane 1990.38 against 1990.4 kPa.
  const Real Tr = HeldReducedTemperature(T, TCC);
  return PCC * std::exp(AncillarySum(terms, 1.0L - Tr) / Tr);
}

}  // namespace kyv

using kyv::Real;

// ----------------------------------------------------------- n_undecane

kyv::n_undecane::n_undecane()
    : HelmholtzFluid(&kUndecaneResidual, &kUndecaneIdeal) {
  ID = 152;
  isBlend = false;
  R = 8.314472L;
  TCC = 638.8L;
  Tf = 247.59L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 22179.0L;
  PCC = 1990.4L;
  MW = 156.31L;
  // 1.5149 kmol/m3 times 156.31 is 236.8 kg/m3, inverted to 0.004223 m3/kg.
  VCC = (1.0L / 1.5149L) / MW;
  TCorrMin = Tf;
  TCorrMax = 650.0L;
  PCorrMax = 700000.0L;
  TPlotLow = 270.0L;
  TPLotHigh = 650.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.055723L, 0.0L, 0.0L};
  SurTenX = {1.327L, 2.25L, 3.25L};
  // Tf and TCC are copied by value into this set and the next, so both have to be assigned above.
  VisCoef = {25.0L,      315.0L,    784.0L, -1004400.0L, 18311.0L,
             -0.69882L,  0.0L,      Tf,     TCC,         -9.7868L,
             1168.2L,    0.013438L, -0.000012334L};
  ConCoef = {2.1L,       470.0L,  800.0L, 0.01364L, -0.000048303L,
             1.4396e-7L, 0.0L,    Tf,     607.0L,   -1.6318L,
             0.9325L,    TCC,     0.0L};
  // Run from the body of this constructor, where virtual calls already reach this class's
  // overrides, so a shift computed from Phi_id and its derivative includes the tau ln tau term.
  // From the base constructor it would be left out.
  ShiftReference();
  ek = 507.2L;
  sigmaLJ = 7.1423L;
}

// The extra term is 0 at tau = 1, yet its slope and curvature there are both -31.81246. tau has to
// be positive for the logarithm.
Real kyv::n_undecane::Phi_id(Real tau, Real delta) {
  return HelmholtzFluid::Phi_id(tau, delta) +
         kUndecaneTauLnTau * tau * std::log(tau);
}

Real kyv::n_undecane::dPhi_id_tau(Real tau, Real delta) {
  // d(tau ln tau)/dtau = ln tau + 1.
  return HelmholtzFluid::dPhi_id_tau(tau, delta) +
         kUndecaneTauLnTau * (std::log(tau) + 1.0L);
}

Real kyv::n_undecane::dPhi_id_tau_tau(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_id_tau_tau(tau, delta) + kUndecaneTauLnTau / tau;
}

Real kyv::n_undecane::VapourPressure(Real T, Real) {
  return HeldVapourPressure(kUndecanePsat, T, TCC, PCC);
}

// The ancillary is returned without refinement, as in rho_g, so at saturation the equation meets
// these densities within the accuracy of the fits.
Real kyv::n_undecane::rho_f(Real T) {
  return (1.0L + AncillarySum(kUndecaneLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::n_undecane::rho_g(Real T) {
  return std::exp(AncillarySum(kUndecaneVapour, 1.0L - T / TCC)) / VCC;
}

// ---------------------------------------------------------------- R143a

kyv::R143a::R143a() : HelmholtzFluid(&kR143aResidual, &kR143aIdeal) {
  ID = 82;
  isBlend = false;
  R = 8.314472L;
  // The equation's reducing temperature (345.847 K would move its
  // pressures by 5e-4).
  TCC = 345.857L;
  Tf = 161.34L;
  DipoleV = 2.32L;
  DELTAH_Fusion = -999.0L;
  PCC = 3761.0L;
  MW = 84.041L;
  // 5.12845 * 84.041 = 431.0 kg/m3, inverted.
  VCC = 1.0L / (5.12845L * MW);
  TCorrMin = 161.34L;
  TCorrMax = 650.0L;
  PCorrMax = 50000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 450.0L;
  TSurTenMin = 161.34L;
  TSurTenMax = TCC;
  SurTenC = {0.045672L, 0.080337L, -0.138843L};
  SurTenX = {1.26L, 1.76L, 2.26L};
  VisCoef = {20.0L,      200.0L,     650.0L,     -847340.0L,    46035.0L,
             -17.585L,   0.0022519L, 170.0L,     340.0L,        7107.177L,
             -70.11214L, 0.2391205L, -0.000276805L};
  ConCoef = {2.0L,        200.0L,        650.0L,       0.00084879L,
             -6.7991e-7L, 2.0283e-7L,    -1.6333e-10L, 170.0L,
             340.0L,      0.2430172L,    -0.0007623015L, 6.103059e-7L,
             0.0L};
  ShiftReference();
  ek = 266.9L;
  sigmaLJ = 5.028L;
}

Real kyv::R143a::VapourPressure(Real T, Real) {
  return HeldVapourPressure(kR143aPsat, T, TCC, PCC);
}

// At T = 0.992 TCC, s = 0.2 and the start value is (1 + 0.3590 + 0.0348) * 431.0 = 600.7 kg/m3,
// which Improve_rho then settles on the equation for the liquid.
Real kyv::R143a::rho_f(Real T) {
  const Real s = SmallMoleculesCubeRootOfTheta(T, TCC);
  return Improve_rho(T, (1.0L + AncillaryRootSum(kR143aLiquid, s)) / VCC,
                     0.0L);
}

// Takes theta itself, not its cube root, to match the powers in kR143aVapour. The 1 as last
// argument asks for the vapour density.
Real kyv::R143a::rho_g(Real T) {
  return Improve_rho(
      T, std::exp(AncillarySum(kR143aVapour, 1.0L - T / TCC)) / VCC, 1.0L);
}

// ----------------------------------------------------------------- R116

kyv::R116::R116() : IntegratedIdealFluid(&kR116Residual, &kR116Ideal) {
  ID = 85;
  isBlend = false;
  // The gas constant differs from the 8.314472 of n-undecane and R143a and goes with this
  // equation's coefficients; making them uniform would shift its pressures.
  R = 8.31451L;
  TCC = 293.03L;
  Tf = 176.0L;
  DipoleV = 0.0L;
  // DELTAH_Fusion stays 0: not available.
  PCC = 3042.0L;
  MW = 138.01L;
  // 4.5069198 * 138.01 = 622.0 kg/m3, inverted.
  VCC = 1.0L / (4.5069198L * MW);
  TCorrMin = 176.0L;
  TCorrMax = 425.0L;
  PCorrMax = 50000.0L;
  TPlotLow = 200.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = 176.0L;
  TSurTenMax = TCC;
  SurTenC = {0.047593L, -0.0073402L, 0.0L};
  SurTenX = {1.266L, 1.9892L, 1.0L};
  // The bounds of -1 sit in the places of the liquid range.
  VisCoef = {21.0L,     170.0L,  1000.0L, -533591.2L, 54628.54L,
             -14.79029L, 0.0L,   -1.0L,   -1.0L,      22461.0L,
             -168.69L,  0.45696L, -0.0004157L};
  ConCoef = {2.0L,           190.0L,        1000.0L, -0.003205172L,
             0.00004586545L, 3.762123e-8L,  0.0L,    180.0L,
             280.0L,         0.159L,        -0.000414L, 0.0L,
             0.0L};
  ShiftReference();
  ek = 226.2L;
  sigmaLJ = 5.249L;
}

Real kyv::R116::VapourPressure(Real T, Real) {
  const Real Tr = HeldReducedTemperature(T, TCC);
  // No division by Tr in this fit, so HeldVapourPressure cannot serve here. At T = 0.9 TCC the sum
  // is -0.7566 and P = 3042 * 0.4693 = 1427 kPa.
  return PCC * TryExp(AncillarySum(kR116Psat, 1.0L - Tr));
}

Real kyv::R116::rho_f(Real T) {
  const Real s = SmallMoleculesCubeRootOfTheta(T, TCC);
  return Improve_rho(T, (1.0L + AncillaryRootSum(kR116Liquid, s)) / VCC,
                     0.0L);
}

// Unlike the liquid density, this is returned without a call to Improve_rho.
Real kyv::R116::rho_g(Real T) {
  const Real s = SmallMoleculesCubeRootOfTheta(T, TCC);
  return std::exp(AncillaryRootSum(kR116Vapour, s)) / VCC;
}

// ------------------------------------------------------- CarbonMonoxide

kyv::CarbonMonoxide::CarbonMonoxide()
    : IntegratedIdealFluid(&kCOResidual, &kCOIdeal) {
  ID = 67;
  isBlend = false;
  R = 8.31431L;
  TCC = 132.8L;
  Tf = 68.127L;
  DipoleV = 0.1L;
  DELTAH_Fusion = 830.0L;
  PCC = 3493.5L;
  MW = 28.001L;
  // 10.85 * 28.001 = 303.8 kg/m3, inverted.
  VCC = 1.0L / (10.85L * MW);
  TCorrMin = 68.127L;
  TCorrMax = 1000.0L;
  PCorrMax = 30000.0L;
  TPlotLow = 75.0L;
  TPLotHigh = 225.0L;
  TSurTenMin = 68.1271L;
  TSurTenMax = TCC;
  SurTenC = {0.0350998L, -0.0093076L, -0.0017393L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,       70.0L,      1000.0L, 273744.5L,  71908.55L,
             -53.26172L,  0.02160956L, 70.0L,  130.0L,     2095.326L,
             -51.0894L,   0.4480442L, -0.001354604L};
  ConCoef = {2.0L,            70.0L,           1000.0L,
             0.0001137922L,   0.0001090438L,   -8.111346e-8L,
             3.391962e-11L,   70.0L,           130.0L,
             0.275452L,       -0.001566155L,   -0.000001149184L,
             0.0L};
  // Comes after R, MW, TCC and VCC are set, since the shift can rest on nothing assigned later.
  ShiftReference();
  ek = 91.7L;
  sigmaLJ = 3.69L;
}

Real kyv::CarbonMonoxide::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  // Above TCC the clamp makes s = 0, so the sum vanishes and the result is PCC itself, whatever Tr
  // is. Without it the square root of a negative number would give NaN.
  const Real s = std::sqrt(std::fmax(1.0L - Tr, 0.0L));
  // At T = 0.9 TCC the sum is -0.5818, over 0.9 it is -0.6464, and P = 3493.5 * 0.5239 = 1830 kPa.
  return PCC * std::exp(AncillaryRootSum(kCOPsat, s) / Tr);
}

Real kyv::CarbonMonoxide::rho_f(Real T) {
  const Real s = SmallMoleculesCubeRootOfTheta(T, TCC);
  return Improve_rho(T, (1.0L + AncillaryRootSum(kCOLiquid, s)) / VCC, 0.0L);
}

Real kyv::CarbonMonoxide::rho_g(Real T) {
  const Real s = SmallMoleculesCubeRootOfTheta(T, TCC);
  // At T = 0.9 TCC the exponent is -1.357, so the start value is 0.2576 * 303.8 = 78.2 kg/m3.
  const Real rho = std::exp(kCOVapourLnTr * std::log(T / TCC) +
                            AncillaryRootSum(kCOVapour, s)) /
                   VCC;
  // Refined as vapour, so the returned density comes from the equation and the ancillary serves as
  // its start.
  return Improve_rho(T, rho, 1.0L);
}
