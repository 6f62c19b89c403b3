// Halocarbons.cpp - R113, R1233zd(E), R227ea and RC318: term tables,
// ideal-gas parts and saturation ancillaries.
#include "properties/helmholtz/fluids/Halocarbons.h"

#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"

namespace kyv {

// Describes four halocarbons to the Helmholtz frame through tables, constants and saturation
// curves. R113 and R227ea hand the base a complete ideal table, while R1233zd and RC318 give it a
// reference temperature and pressure and override enthalpy, entropy and heat capacity over R in
// closed form. Those overrides read MW and R, and the saturation curves read TCC, PCC and VCC, so
// each constructor sets these before it calls ShiftReference. Most saturation densities are the
// plain ancillary value; R227ea's liquid and both of RC318's densities use it as the start for
// Improve_rho.
static constexpr Real kThird = 1.0L / 3.0L;
static constexpr Real kHalocarbonsTwoThirds = 2.0L / 3.0L;
// Where an ancillary is held at its value just below TCC.
static constexpr Real kHalocarbonsTrClip = 0.999999L;

// ----------------------------------------------------------------- R113
// Terms 1..7 polynomial, 8..18 exp(-delta^c).
static constexpr std::array<PowerTerm, 18> kR113Terms{{
    {0.8432092286L, 0.5L, 1},
    {-2.019185967L, 1.5L, 1},
    {0.2920612996L, 1.5L, 2},
    {0.05323107661L, -0.5L, 3},
    {0.003214971931L, 2.0L, 4},
    {4.667858574E-5L, 0.0L, 8},
    {-1.227522799E-6L, 3.0L, 8},
    {0.8167288718L, -0.5L, 3, 1},
    {-1.340790803L, 0.0L, 3, 1},
    {0.4065752705L, 2.0L, 3, 1},
    {-0.1534754634L, 1.5L, 5, 1},
    {-0.02414435149L, 6.0L, 1, 2},
    {-0.02113056197L, 2.0L, 2, 2},
    {-0.03565436205L, 10.0L, 2, 2},
    {0.001364654968L, 6.0L, 9, 2},
    {-0.01251838755L, 18.0L, 3, 3},
    {-0.001385761351L, 15.0L, 7, 3},
    {7.206335486E-4L, 33.0L, 8, 4},
}};
// The second column is already divided by TCC, unlike the rows of R227ea: 1.04971737 corresponds
// to 1.04971737 * 487.21 = 511.4 K. Changing TCC in the constructor would therefore not rescale
// these rows.
static constexpr std::array<PlanckEinsteinTerm, 4> kR113Planck{{
    {12.4464495L, 1.04971737L},
    {2.72181845L, 3.29688641L},
    {0.692712415L, 8.62650812L},
    {3.32248298L, 3.29670446L},
}};
// The sum is divided by T/TCC in VapourPressure. At T/TCC = 0.7 it is -2.019, the exponent is
// -2.884 and the pressure 0.0559 * 3392.2 = about 190 kPa.
static constexpr std::array<AncillaryPower, 4> kR113Psat{{
    {-7.0266255L, 1.0L},
    {0.647139038L, 1.5L},
    {3.238177826L, 2.5L},
    {-6.53724423L, 3.0L},
}};
static constexpr std::array<AncillaryPower, 3> kR113Liquid{{
    {1.89349588L, kThird},
    {0.704726629L, kHalocarbonsTwoThirds},
    {0.454418475L, 8.0L / 3.0L},
}};
static constexpr std::array<AncillaryPower, 5> kR113Vapour{{
    {-1.88289635L, kThird},
    {-0.804205958L, kHalocarbonsTwoThirds},
    {-4.85875682L, 1.0L},
    {-15.4025738L, 8.0L / 3.0L},
    {-56.1915217L, 37.0L / 6.0L},
}};
// Only the power terms are given; this equation has no Gaussian rows.
static const ResidualTable kR113Residual{kR113Terms};
static const IdealTable kR113Ideal{.a1 = -21.8633372532L,
                                   .a2 = 11.94661745L,
                                   .ln_tau = 2.99999669L,
                                   .planck_einstein = kR113Planck};

// ----------------------------------------------------------- R1233zd(E)
// Terms 1..5 polynomial, 6..10 exp(-delta^l), 11..15 Gaussian.
static constexpr std::array<PowerTerm, 10> kR1233zdTerms{{
    {0.03920261L, 1.0L, 4},
    {1.639052L, 0.24L, 1},
    {-1.997147L, 0.83L, 1},
    {-0.6603372L, 1.17L, 2},
    {0.1498682L, 0.6L, 3},
    {-1.408791L, 2.2L, 1, 2},
    {-0.7920426L, 2.88L, 3, 2},
    {0.8549678L, 1.1L, 2, 1},
    {-0.530192L, 2.0L, 2, 2},
    {-0.01408562L, 1.07L, 7, 1},
}};
static constexpr std::array<GaussianTerm, 5> kR1233zdGaussian{{
    {1.335117L, 1.27L, 1, 1.215L, 1.27L, 1.32L, 0.77L},
    {-0.5441797L, 1.94L, 1, 1.5L, 0.82L, 0.82L, 0.976L},
    {-0.05862723L, 2.0L, 3, 1.1L, 0.94L, 0.66L, 1.08L},
    {-0.04123614L, 1.5L, 2, 2.52L, 20.0L, 0.66L, 0.62L},
    {-0.6619106L, 1.0L, 3, 4.55L, 32.0L, 1.39L, 0.61L},
}};
static const ResidualTable kR1233zdResidual{.power = kR1233zdTerms,
                                            .gaussian = kR1233zdGaussian};
// cp0/R = 4 + sum v (u/T)^2 e^(u/T) / (e^(u/T) - 1)^2.
static constexpr Real kR1233zdCp0 = 4.0L;
// Paired by index with the temperatures in kR1233zdU. The loops run to the size of this array, so
// both must keep the same length. Each entry is the most its term adds to cp0/R when hot, so cp0/R
// tends to 4 + 8.962 + 11.94 = 24.902.
static constexpr std::array<Real, 2> kR1233zdV{8.962L, 11.94L};
static constexpr std::array<Real, 2> kR1233zdU{400.0L, 1900.0L};  // [K]
// Also the temperature at which the exponential terms of enthalpy and entropy are zero, so it must
// stay matched to kR1233zdH0 and kR1233zdS0.
static constexpr Real kR1233zdT0 = 273.15L;                       // [K]
static constexpr Real kR1233zdP0 = 101.325L;                      // [kPa]
// Not the enthalpy at T0 itself: EnthalpyOverR adds 4 T without subtracting 4 T0. At 273.15 K the
// result is therefore 336.79 + 69.61 = 406.40 kJ/kg.
static constexpr Real kR1233zdH0 = 336.790622L;                   // [kJ/kg]
// Likewise an offset, to which EntropyOverR adds the whole of 4 ln T. At T0 that part is 1.4298,
// so the result there is 1.7063 kJ/kg-K.
static constexpr Real kR1233zdS0 = 0.276529L;                     // [kJ/kg-K]
static constexpr std::array<AncillaryPower, 4> kR1233zdPsat{{
    {-7.569368L, 1.0L},
    {1.833421L, 1.5L},
    {-2.505177L, 2.5L},
    {-4.466676L, 5.0L},
}};
static constexpr std::array<AncillaryPower, 5> kR1233zdLiquid{{
    {4.637489L, 12.0L},
    {1.447966L, 0.33L},
    {1.045298L, 0.5L},
    {0.2158563L, 1.5L},
    {0.1922533L, 2.5L},
}};
static constexpr std::array<AncillaryPower, 6> kR1233zdVapour{{
    {0.4692655L, 0.1L},
    {-147.2274L, 13.9L},
    {-1.691419L, 0.2L},
    {-14.51305L, 2.4L},
    {-59.27321L, 5.8L},
    {-5.581393L, 0.8L},
}};

// --------------------------------------------------------------- R227ea
// Lemmon and Span, J. Chem. Eng. Data 60 (2015) 3745: terms 1..5
// polynomial, 6..11 exp(-delta^l), then Gaussian bells.
static constexpr std::array<PowerTerm, 11> kR227eaTerms{{
    {2.024341L, 0.34L, 1},      {-2.60593L, 0.77L, 1},
    {0.4957216L, 0.36L, 2},     {-0.824082L, 0.9L, 2},
    {0.06543703L, 1.0L, 4},     {-1.02461L, 2.82L, 1, 1},
    {0.6247065L, 2.1L, 3, 1},   {0.2997521L, 0.9L, 6, 1},
    {-0.353917L, 1.13L, 6, 1},  {-1.232043L, 3.8L, 2, 2},
    {-0.8824483L, 2.75L, 3, 2},
}};
// Seven rows follow the eleven power terms, eighteen in all.
static constexpr std::array<GaussianTerm, 7> kR227eaGaussian{{
    {0.1349661L, 1.5L, 1, 0.83L, 1.72L, 0.414L, 1.13L},
    {-0.2662928L, 2.5L, 2, 2.19L, 5.2L, 1.051L, 0.71L},
    {0.1764733L, 2.5L, 1, 2.44L, 2.31L, 1.226L, 1.2L},
    {0.01536163L, 5.4L, 1, 3.65L, 1.02L, 1.7L, 1.7L},
    {-0.004667185L, 4.0L, 4, 8.88L, 5.63L, 0.904L, 0.546L},
    {-11.70854L, 1.0L, 2, 8.23L, 50.9L, 1.42L, 0.896L},
    {0.9114512L, 3.5L, 1, 2.01L, 1.56L, 0.926L, 0.747L},
}};
// Differs in the later digits from the 8.314472 and 8.31451 of the other fluids here. The gas
// constant belongs with the coefficients of its own equation, so the values should not be unified.
static constexpr Real kR227eaR = 8.3144621L;
// Shared by the reduced temperatures below and the constructor; 403 / 374.9 = 1.0749, for example.
static constexpr Real kR227eaTCC = 374.9L;
// cp0/R = 4 + sum v (u/T)^2 e^(u/T) / (e^(u/T) - 1)^2, u [K].
static constexpr std::array<PlanckEinsteinTerm, 2> kR227eaPlanck{{
    {11.43L, 403.0L / kR227eaTCC},
    {12.83L, 1428.0L / kR227eaTCC},
}};
// Saturation ancillaries in theta = 1 - T/TCC: ln(P/PCC) = TCC/T sum,
// rho'/rhoc = 1 + sum, ln(rho''/rhoc) = TCC/T sum.
static constexpr std::array<AncillaryPower, 6> kR227eaPsat{{
    {-7.109161477135856L, 0.987L}, {-0.43619976868074284L, 1.312L},
    {5.934481777381213L, 1.927L}, {39.44778344273422L, 3.476L},
    {-41.38716737709299L, 3.578L}, {-8.362365023243223L, 2.248L},
}};
// The negative 0.12 power outweighs the 0.35 power extremely close to TCC: the sum turns negative
// within about 6.6e-6 K of it. rho_f covers this with its critical band and its test against
// rho_c.
static constexpr std::array<AncillaryPower, 6> kR227eaLiquid{{
    {-0.037180636267061765L, 0.12L}, {2.2565260411325867L, 0.35L},
    {16.777771835065064L, 2.248L}, {-22.313716095609287L, 2.467L},
    {6.793310681390873L, 3.208L}, {-10.89306852102585L, 12.192L},
}};
// The second and third rows nearly cancel: at theta = 0.3 they are 54.69 and -53.34. Their
// coefficients and powers need all their digits and can only be replaced as a set.
static constexpr std::array<AncillaryPower, 6> kR227eaVapour{{
    {-6.947050225285722L, 0.434L}, {123.4065348806111L, 0.676L},
    {-122.5651518640378L, 0.691L}, {-9.994885618440552L, 4.287L},
    {3.478879029818986L, 4.613L}, {245.61726193605475L, 19.251L},
}};
// The liquid ancillary is taken as the critical density this close to
// TCC [K].
static constexpr Real kR227eaCriticalBand = 1E-5L;
static const ResidualTable kR227eaResidual{.power = kR227eaTerms,
                                           .gaussian = kR227eaGaussian};
// a1 and a2 put h = 0 and s = 0 on the saturated liquid at the normal
// boiling point (256.809 K).
static const IdealTable kR227eaIdeal{.a1 = 3.24102835159007L,
                                     .a2 = 1.15685405368987L,
                                     .ln_tau = 3.0L,
                                     .planck_einstein = kR227eaPlanck};

// ---------------------------------------------------------------- RC318
// Terms 1..16 polynomial (1..3 with d = 0), 17..22 exp(-g delta^2);
// 17..19 are the negatives of 1..3.
static constexpr Real kRC318G = 0.99943992L;
// Rows with d = 0 do not vanish at zero density by themselves. Rows 1 to 3 and 17 to 19 combine to
// n tau^t (1 - exp(-g delta^2)), which does: at delta = 0.01 the bracket is 0.0001. The paired
// coefficients must stay exact negatives, or a residual part would remain in the ideal-gas limit.
static constexpr std::array<PowerTerm, 22> kRC318Terms{{
    {-1.04729119796L, 3.0L, 0},
    {1.38034128822L, 4.0L, 0},
    {-0.333625769594L, 5.0L, 0},
    {1.09415573664603L, 0.0L, 1},
    {-2.68265247887176L, 1.0L, 1},
    {1.73403070801418L, 2.0L, 1},
    {-1.63611253452478L, 3.0L, 1},
    {0.304834511239559L, 4.0L, 1},
    {0.102771559991302L, 0.0L, 2},
    {-0.023236791408773L, 1.0L, 2},
    {0.166151971110653L, 2.0L, 2},
    {-0.0250103944487447L, 0.0L, 3},
    {0.0935681090149423L, 1.0L, 3},
    {0.043192919662493L, 0.0L, 4},
    {-0.133439867188959L, 1.0L, 4},
    {0.0255416632165L, 1.0L, 5},
    {1.04729119796L, 3.0L, 0, 2, kRC318G},
    {-1.38034128822L, 4.0L, 0, 2, kRC318G},
    {0.333625769594L, 5.0L, 0, 2, kRC318G},
    {-0.510485781618L, 3.0L, 2, 2, kRC318G},
    {1.81840742529488L, 4.0L, 2, 2, kRC318G},
    {-1.3853089397L, 5.0L, 2, 2, kRC318G},
}};
static const ResidualTable kRC318Residual{kRC318Terms};
// cp0 [kJ/kg-K], a cubic in T.
static constexpr CubicHeatCapacity kRC318Cp0{
    {0.121L, 0.002903L, -2.5327E-6L, 7.7191E-10L}, 1.0L};
static constexpr Real kRC318T0 = 273.15L;           // [K]
static constexpr Real kRC318P0 = 1.0L;              // [kPa]
// Per kmol, unlike R1233zd's offsets per kg, so EnthalpyOverR adds it after the heat capacity
// integral has been multiplied by MW.
static constexpr Real kRC318H0 = 63304.96671L;      // [kJ/kmol]
static constexpr Real kRC318S0 = 325.3113813L;      // [kJ/kmol-K]
static constexpr std::array<AncillaryPower, 4> kRC318Psat{{
    {-7.736884L, 1.0L},
    {2.043795L, 1.5L},
    {-1.577618L, 2.0L},
    {-3.893301L, 3.5L},
}};
static constexpr std::array<AncillaryPower, 3> kRC318Liquid{{
    {1.832747L, kThird},
    {0.7432422L, kHalocarbonsTwoThirds},
    {0.5716629L, 3.0L},
}};
// Large terms of alternating sign: at theta = 0.3 they are 14.60, -44.34, 50.44 and -22.65, and
// leave only -1.97.
static constexpr std::array<AncillaryPower, 4> kRC318Vapour{{
    {21.80264L, kThird},
    {-98.95039L, kHalocarbonsTwoThirds},
    {168.1172L, 1.0L},
    {-112.7954L, 4.0L / 3.0L},
}};
// Added to the sum before the exponential. With the -1.97 at theta = 0.3 the logarithm is -4.009,
// so the starting density is 0.01816 * 620 = about 11.3 kg/m3.
static constexpr Real kRC318VapourA0 = -2.043095L;

}  // namespace kyv

using kyv::Real;

// ----------------------------------------------------------------- R113

kyv::R113::R113() : HelmholtzFluid(&kR113Residual, &kR113Ideal) {
  ID = 157;
  isBlend = false;
  R = 8.31451L;
  TCC = 487.21L;
  PCC = 3392.2L;
  VCC = 1.0L / 560.0L;
  MW = 187.38L;
  TCorrMin = 236.93L;
  TCorrMax = 525.0L;
  PCorrMax = 200000.0L;
  Tf = 236.93L;
  TPlotLow = 240.0L;
  TPLotHigh = 525.0L;
  DipoleV = 0.8L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = 236.93L;
  TSurTenMax = 487.21L;
  SurTenC = {0.0556L, 0.0L, 0.0L};
  SurTenX = {1.24L, 1.0L, 1.0L};
  // Two blocks of range and coefficients: slots 1 and 2 bound the first, with coefficients in 3 to
  // 6, and slots 7 and 8 bound the second, with coefficients in 9 to 12. ConCoef is laid out
  // alike.
  VisCoef = {25.0L,   236.93L,   1000.0L,  3299500.0L,  25082.0L,
             -5.4159L, 0.0L,     236.93L,  487.0L,      -4.8516L,
             412.45L,  0.0032446L, -7.4593E-6L};
  ConCoef = {2.0L,           260.0L,          525.0L,
             -0.0365909148L, 0.000304563032L, -7.33086771E-7L,
             6.9702306E-10L, 236.93L,         490.0L,
             0.226992403L,   -0.00106325199L, 2.6537668E-6L,
             -2.68426725E-9L};
  // Comes after R, TCC, VCC and MW, since the equation of state cannot be evaluated in real units
  // without them.
  ShiftReference();
  sigmaLJ = 6.019L;
  ek = 376.03L;
}

Real kyv::R113::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  return PCC * TryExp(AncillarySum(kR113Psat, 1.0L - Tr) / Tr);
}

Real kyv::R113::rho_f(Real T) {
  return (1.0L + AncillarySum(kR113Liquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R113::rho_g(Real T) {
  return TryExp(AncillarySum(kR113Vapour, 1.0L - T / TCC)) / VCC;
}

// ----------------------------------------------------------- R1233zd(E)

kyv::R1233zd::R1233zd()
    : ReferenceStateFluid(&kR1233zdResidual, kR1233zdT0, kR1233zdP0) {
  ID = 159;
  isBlend = false;
  R = 8.314472L;
  TCC = 438.75L;
  PCC = 3572.6L;
  MW = 130.4961896L;
  // The numerator is the critical molar volume in m3/kmol, so VCC is in m3/kg and 1/VCC is 478.9
  // kg/m3.
  VCC = 0.272479564032697574L / MW;
  TCorrMin = 195.15L;
  TCorrMax = 550.0L;
  PCorrMax = 100000.0L;
  Tf = 195.15L;
  TPlotLow = 225.0L;
  TPLotHigh = 500.0L;
  DipoleV = 1.44L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = 270.0L;
  TSurTenMax = 360.0L;
  SurTenC = {0.06195L, 0.0L, 0.0L};
  SurTenX = {1.277L, 1.099L, 2.26L};
  VisCoef = {25.0L,      200.0L,       438.75L,    -16660180.0L, 211165.2L,
             -649.6649L, 0.7600956L,   200.0L,     438.75L,      -25.70255L,
             2580.421L,  0.06741919L, -7.308353E-5L};
  ConCoef = {2.0L,         200.0L,         438.75L, 0.01644512L, -0.0001139683L,
             3.173386E-7L, 0.0L,           200.0L,  438.75L,     0.161264L,
             -0.0002756L,  0.0L,           0.0L};
  // EnthalpyOverR and EntropyOverR scale their offsets by MW / R, so both members must hold their
  // final values by this call.
  ShiftReference();
  sigmaLJ = -999.0L;
  ek = -999.0L;
}

// H = 4 T + sum v (-u/2) ((1 + D)/(1 - D) - (1 + E)/(1 - E)) [K], D =
// e^(u/T), E = e^(u/T0).
Real kyv::R1233zd::EnthalpyOverR(Real T) const {
  Real H = kR1233zdCp0 * T;
  for (std::size_t k = 0; k < kR1233zdV.size(); ++k) {
    const Real u = kR1233zdU[k];
    const Real D = std::exp(u / T);
    const Real E = std::exp(u / kR1233zdT0);
    // Equals v u (1/(D - 1) - 1/(E - 1)), which is zero at T0, positive above it and negative
    // below. T must be above 0, as u / T is the exponent.
    H += kR1233zdV[k] * (-u / 2.0L) *
         ((1.0L + D) / (1.0L - D) - (1.0L + E) / (1.0L - E));
  }
  // Converts the offset from kJ/kg to kelvin: 336.790622 * 130.4961896 / 8.314472 = 5285.95 K.
  return kR1233zdH0 * MW / R + H;
}

// S = 4 ln T + sum v (ln((1 - E)/(1 - D)) + (u/T) D/(D - 1)
//   - (u/T0) E/(E - 1)).
Real kyv::R1233zd::EntropyOverR(Real T) const {
  const Real T0 = kR1233zdT0;
  Real S = kR1233zdCp0 * std::log(T);
  for (std::size_t k = 0; k < kR1233zdV.size(); ++k) {
    const Real u = kR1233zdU[k];
    const Real D = std::exp(u / T);
    const Real E = std::exp(u / T0);
    // D and E both exceed 1 for positive T, so 1 - E and 1 - D are both negative and the logarithm
    // gets a positive ratio. At T = T0 the ratio is 1 and the other two parts cancel.
    S += kR1233zdV[k] * (std::log((1.0L - E) / (1.0L - D)) +
                         (u / T) * D / (D - 1.0L) - (u / T0) * E / (E - 1.0L));
  }
  return kR1233zdS0 * MW / R + S;
}

// The temperature derivative of EnthalpyOverR, so a change to the constants or terms of one must
// be made in the other. At 300 K the two terms add 7.744 and 0.854 to the 4, giving 12.598, or
// 0.803 kJ/kg-K.
Real kyv::R1233zd::HeatCapacityOverR(Real T) const {
  Real cp = kR1233zdCp0;
  for (std::size_t k = 0; k < kR1233zdV.size(); ++k) {
    const Real x = kR1233zdU[k] / T;
    const Real D = std::exp(x);
    cp += kR1233zdV[k] * x * x * D / ((D - 1.0L) * (D - 1.0L));
  }
  return cp;
}

Real kyv::R1233zd::VapourPressure(Real T, Real) {
  Real Tr = T / TCC;
  // Keeps theta at 1e-6 for any T above TCC, so the fractional powers never see a negative number.
  // T = TCC passes unheld and yields PCC.
  if (Tr > 1.0L) Tr = kHalocarbonsTrClip;
  return PCC * TryExp(AncillarySum(kR1233zdPsat, 1.0L - Tr) / Tr);
}

Real kyv::R1233zd::rho_f(Real T) {
  return (1.0L + AncillarySum(kR1233zdLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R1233zd::rho_g(Real T) {
  return TryExp(AncillarySum(kR1233zdVapour, 1.0L - T / TCC)) / VCC;
}

// --------------------------------------------------------------- R227ea

kyv::R227ea::R227ea() : HelmholtzFluid(&kR227eaResidual, &kR227eaIdeal) {
  ID = 93;
  isBlend = false;
  R = kR227eaR;
  TCC = kR227eaTCC;
  PCC = 2925.0L;
  MW = 170.02886L;
  // 3.495 kmol/m3 times MW is a critical density of 594.2 kg/m3.
  VCC = 1.0L / (3.495L * MW);
  TCorrMin = 146.35L;
  TCorrMax = 475.0L;
  PCorrMax = 60000.0L;
  Tf = 146.35L;
  TPlotLow = 250.0L;
  TPLotHigh = 400.0L;
  DipoleV = 1.456L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = 146.35L;
  TSurTenMax = kR227eaTCC;
  // Mulero et al. (2012), all three terms.
  SurTenC = {0.06127L, -0.009516L, -0.00192L};
  SurTenX = {1.192L, 0.9795L, 1.421L};
  // Negative ranges: no viscosity or conductivity data.
  VisCoef = {25.0L,  -1.0L,    -1.0L,     178700.0L, 23566.0L,
             -0.93508L, 0.0L,  -1.0L,     -1.0L,     -8.1649L,
             810.68L,  0.010454L, -1.0488E-5L};
  ConCoef = {2.0L,   -1.0L,         -1.0L,        -0.00776L, 4.4905E-5L,
             6.4514E-8L, 0.0L,      -1.0L,        -1.0L,     -1.6735L,
             -0.001054156L, 6.665454E-7L, 0.0L};
  ShiftReference();
  sigmaLJ = 5.747L;
  ek = 289.3L;
}

Real kyv::R227ea::VapourPressure(Real T, Real) {
  const Real Tr = HeldReducedTemperature(T, TCC);
  // The one held Tr serves both theta and the divisor, so the curve stays consistent where the
  // temperature is held.
  return PCC * TryExp(AncillarySum(kR227eaPsat, 1.0L - Tr) / Tr);
}

Real kyv::R227ea::rho_f(Real T) {
  const Real rho_c = 1.0L / VCC;
  const Real rho = rho_c * (1.0L + AncillarySum(kR227eaLiquid, 1.0L - T / TCC));
  // Returns before the refinement when T is within the band on either side of TCC, or when the
  // ancillary does not exceed the critical density and so offers no liquid starting point.
  if (std::fabs(T - TCC) <= kR227eaCriticalBand || rho <= rho_c) return rho_c;
  // The last argument names the phase, 0 for liquid; RC318's rho_g passes 1 for vapour.
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::R227ea::rho_g(Real T) {
  // The factor TCC / T belongs to this fit; the other vapour densities in these tables are used
  // without it. rho_g returns the ancillary unrefined, while rho_f refines its own.
  const Real sum = TCC / T * AncillarySum(kR227eaVapour, 1.0L - T / TCC);
  return TryExp(sum) / VCC;
}

// ---------------------------------------------------------------- RC318

kyv::RC318::RC318()
    : ReferenceStateFluid(&kRC318Residual, kRC318T0, kRC318P0) {
  ID = 62;
  isBlend = false;
  R = 8.31451L;
  TCC = 388.38L;
  PCC = 2777.5L;
  MW = 200.04L;
  // 3.09938 kmol/m3 times MW is a critical density of 620.0 kg/m3.
  VCC = 1.0L / (3.09938L * MW);
  TCorrMin = 233.5L;
  TCorrMax = 623.0L;
  PCorrMax = 60000.0L;
  Tf = 233.35L;
  TPlotLow = 260.0L;
  TPLotHigh = 450.0L;
  DipoleV = 0.14L;
  DELTAH_Fusion = 2770.0L;
  TSurTenMin = 233.5L;
  TSurTenMax = 388.38L;
  SurTenC = {0.0507L, 0.0L, 0.0L};
  SurTenX = {1.25L, 1.0L, 1.0L};
  VisCoef = {21.0L,       232.0L, 575.0L, 246032.9L, 37866.96L,
             0.0L,        0.0L,   290.0L, 375.0L,    4024.914L,
             -19.95172L,  0.02521645L, 0.0L};
  ConCoef = {2.0L,         233.0L,        575.0L, -0.00830294L, 6.877231E-5L,
             0.0L,         0.0L,          230.0L, 360.0L,       0.1404283L,
             -0.0001724551L, -2.612388E-7L, 0.0L};
  ShiftReference();
  sigmaLJ = 5.947L;
  ek = 299.76L;
}

Real kyv::RC318::EnthalpyOverR(Real T) const {
  // The integral from T0 is in kJ/kg and is zero at T0, so MW brings it to the kJ/kmol of the
  // offset. Dividing by R then gives kelvin, and at T0 the result is kRC318H0 / R.
  return (kRC318Cp0.Integral(T, kRC318T0) * MW + kRC318H0) / R;
}

Real kyv::RC318::EntropyOverR(Real T) const {
  // Same conversion as the enthalpy, but with the integral of cp0 / T; the result has no unit.
  return (kRC318Cp0.EntropyIntegral(T, kRC318T0) * MW + kRC318S0) / R;
}

Real kyv::RC318::HeatCapacityOverR(Real T) const {
  // At 300 K the cubic gives 0.7848 kJ/kg-K, so the result is 0.7848 * 200.04 / 8.31451 = 18.88.
  return kRC318Cp0.At(T) * MW / R;
}

Real kyv::RC318::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  return PCC * TryExp(AncillarySum(kRC318Psat, 1.0L - Tr) / Tr);
}

Real kyv::RC318::rho_f(Real T) {
  // Only the starting value: Improve_rho takes it from here with the liquid phase selected.
  const Real rho = (1.0L + AncillarySum(kRC318Liquid, 1.0L - T / TCC)) / VCC;
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::RC318::rho_g(Real T) {
  const Real sum =
      kRC318VapourA0 + AncillarySum(kRC318Vapour, 1.0L - T / TCC);
  // The ancillary must be turned into a density before the call, as Improve_rho starts from kg/m3
  // and not from the logarithm.
  return Improve_rho(T, TryExp(sum) / VCC, 1.0L);
}
