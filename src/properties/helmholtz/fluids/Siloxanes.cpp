// Siloxanes.cpp - MM's functions over the coefficients of its object, and
// the five siloxanes' constants, coefficients and transport records.
#include "properties/helmholtz/fluids/Siloxanes.h"

#include <cmath>
#include <cstddef>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"
#include "properties/helmholtz/fluids/ShortFormFluid.h"

namespace kyv {

// Lower limit of both heat capacity integrals: at this temperature they vanish and the enthalpy
// and entropy are exactly h0 and s0. Moving it without refitting h0 and s0 would shift both
// functions.
static constexpr Real kSiloxanesT0 =
    273.15L;  // [K] reference point of the ideal part
static constexpr Real kSiloxanesP0 = 1.0L;  // [kPa]
// A datum the fluid does not have.
static constexpr Real kSiloxanesNotAvailable = -999.0L;

// F is per kmol, like R, so the ratio F/R is dimensionless. The order within NP, Nf and Ng is that
// of the exponent lists below, and the order of a is that of ShortFormTerms.
static constexpr SiloxaneCoefficients kMMCoefficients{
    .h0 = 71745.508L,
    .s0 = 308.48808132L,
    .F = {51.894L, 0.74134L, -0.000416L, 7e-8L, 0.0L},
    .a = {1.01686012L, -2.19713029L, 0.75443188L, -0.68003426L, 0.19082162L,
          0.0010530133L, 0.6284595L, 0.030903042L, -0.83948727L, -0.20262381L,
          -0.035131597L, 0.025902341L},
    .NP = {-0.01029149L, -7.800842L, 1.034287L, -0.7794023L, -37.76826L,
           322.7265L},
    .Nf = {-239.042L, 0.5367108L, 2.611506L, -3.304297L, 5.164473L},
    .Ng = {1.559183L, -2935.114L, -3.731071L, -20.72866L, -42.49364L,
           -4.026498L},
};
static constexpr SiloxaneCoefficients kD4Coefficients{
    .h0 = -26546.475L,
    .s0 = -58.34003725L,
    .F = {-18.256L, 1.4272L, -0.0009902L, 3e-7L, 0.0L},
    .a = {1.05392408L, -2.22981918L, 0.77573923L, -0.6937405L, 0.18721557L,
          0.0004219333L, 0.70301835L, 0.047851888L, -0.8025348L, -0.18968872L,
          -0.022211781L, 0.0060103354L},
    .NP = {-0.001041397L, -8.63863L, 1.806181L, -5.147972L, -7.152968L,
           1.163025L},
    .Nf = {60.49519L, 2.331372L, -0.1792873L, 1.326206L, -0.7323191L},
    .Ng = {0.7249374L, 401.4073L, -2.144159L, -20.53463L, -94.39305L,
           -6.111888L},
};
static constexpr SiloxaneCoefficients kD5Coefficients{
    .h0 = -59892.268L,
    .s0 = -147.07904952L,
    .F = {-34.898L, 1.8615L, -0.0014034L, 5e-7L, 0.0L},
    .a = {1.40844725L, -2.29248044L, 0.42851607L, -0.73506382L, 0.16103808L,
          0.00029643278L, 0.82412481L, 0.15214274L, -0.6849589L, -0.055703624L,
          0.01305539L, -0.031853761L},
    .NP = {0.0537811L, -8.604044L, -0.4270092L, 1.082735L, -36.50187L,
           107.5182L},
    .Nf = {4.520157L, 2.597657L, -0.5914756L, 2.042086L, -0.7199185L},
    .Ng = {0.8948154L, 1248.874L, -2.404056L, -23.6143L, -82.21859L,
           -5.760205L},
};
// The one set here with a T^4 term in the heat capacity; the other four end at T^3 and hold 0 in
// the last place of F.
static constexpr SiloxaneCoefficients kMDMCoefficients{
    .h0 = -18451.1L,
    .s0 = -34.93910344L,
    .F = {298.0991L, -0.939L, 0.00561135L, -0.000008296264L, 4.180745e-9L},
    .a = {1.19735372L, -2.40380622L, 0.3256564L, -0.19971259L, 0.11206277L,
          0.00015893999L, 0.51234323L, -0.020660361L, -0.38978114L, -0.1186931L,
          -0.037203537L, 0.018359984L},
    .NP = {-0.001167951L, -8.573557L, 2.029998L, -4.198722L, -8.343438L,
           6.95597L},
    .Nf = {2.528184L, 1.473701L, 0.955898L, 0.2774644L, 0.2708002L},
    .Ng = {0.516011L, 278.9987L, -1.752585L, -18.49619L, -87.38288L,
           -6.235635L},
};
// Nf holds the same five numbers as MDM's. They give the start value that rho_f then refines on
// the equation.
static constexpr SiloxaneCoefficients kMD4MCoefficients{
    .h0 = -130650.898819L,
    .s0 = -309.581897L,
    .F = {-20.071L, 2.2285L, -0.0013114L, 2.862e-7L, 0.0L},
    .a = {1.18492421L, -1.87465636L, -0.06571351L, -0.61812689L, 0.19535804L,
          0.0005067874L, 1.23544082L, 0.049462708L, -0.73685283L, -0.19991438L,
          -0.055118673L, 0.028325885L},
    .NP = {-0.3526347L, -2.683552L, -16.48003L, 16.95319L, -1.223748L,
           -16.59681L},
    .Nf = {2.528184L, 1.473701L, 0.955898L, 0.2774644L, 0.2708002L},
    .Ng = {3.419311L, -419.867L, -6.539855L, -34.11323L, -43.49871L,
           -3.003638L},
};

// The exponents of theta in the ancillaries.
static constexpr std::array<Real, 6> kSiloxanesPsatExponents{0.2L, 1.0L, 1.5L,
                                                             2.5L, 5.0L, 8.0L};
// The order follows the coefficients, not the size. The power 12 acts far from the critical point
// alone: for MM it adds -239.042/4096 = -0.058 at theta = 0.5 and practically nothing at 0.1.
static constexpr std::array<Real, 5> kSiloxanesLiquidExponents{
    12.0L, 0.33L, 0.5L, 1.5L, 2.5L};
// The small powers 0.1 and 0.2 carry coefficients of opposite sign in each of the five sets and
// shape the steep fall of the density just below TCC.
static constexpr std::array<Real, 6> kSiloxanesVapourExponents{
    0.1L, 13.9L, 0.2L, 2.4L, 5.8L, 0.8L};

// N is deduced from both arrays, so coefficients and exponents of different length do not compile.
template <std::size_t N>
static Real ThetaSum(const std::array<Real, N>& c, const std::array<Real, N>& e,
                     Real theta) {
  Real sum = 0.0L;
  // Fractional powers have no real value for theta < 0. VapourPressure returns before it gets
  // there; the density ancillaries leave that case to PowerReal.
  for (std::size_t k = 0; k < N; ++k) sum += c[k] * PowerReal(theta, e[k]);
  return sum;
}

// The transport record's liquid viscosity constant of D4 and its
// children: 4.9229 - log10(1000) with the program's log10.
static Real D4LiquidViscosityA() { return 4.9229L - Log10(1000.0L); }

// What every siloxane sets alike.
static void SetCommonConstants(MM& f) {
  // Called first in the constructors: the ideal-gas functions divide by R, so R has to stand
  // before ShiftReference runs.
  f.isBlend = false;
  f.R = 8.314472L;
  f.TCorrMax = 673.0L;
  f.PCorrMax = 30000.0L;
  f.TPlotLow = 300.0L;
  f.TPLotHigh = 600.0L;
}

// One term of Mulero and Cachadina, J. Phys. Chem. Ref. Data 43 (2014)
// 023104, for every siloxane; MM and D4 keep the older fits they had.
static void SetSurfaceTension(MM& f, Real c1, Real x1) {
  // The second and third terms are switched off by their zero coefficients, so their exponents
  // have no effect. For MM at 298.15 K, theta = 0.4252 and the single term gives 0.04566 *
  // 0.4252^1.272 = 0.0154 N/m.
  f.SurTenC = {c1, 0.0L, 0.0L};
  f.SurTenX = {x1, 2.0L, 1.0L};
}

// The transport records of D4, which D5, MDM and MD4M keep with form
// codes and ranges of their own (a negative lower bound: no correlation).
struct D4TransportRanges {
  Real vis_code;
  Real vis_vapour_low, vis_vapour_high;  // [K]
  Real vis_liquid_low, vis_liquid_high;
  Real con_vapour_low, con_vapour_high;
  Real con_liquid_low, con_liquid_high;
};

// TCC has to be set before this call, because ConCoef stores its value at that moment. The
// coefficients are written even for a fluid without correlations; the negative lower bounds are
// what marks them as not to be used.
static void SetD4Transport(MM& f, const D4TransportRanges& r) {
  f.VisCoef = {r.vis_code,
               r.vis_vapour_low,
               r.vis_vapour_high,
               -856100.0L,
               24239.0L,
               -3.2718L,
               0.0L,
               r.vis_liquid_low,
               r.vis_liquid_high,
               D4LiquidViscosityA(),
               -349.36L,
               -0.013404L,
               6.271e-6L};
  f.ConCoef = {2.1L,      r.con_vapour_low, r.con_vapour_high,
               -0.01415L, 6.7033e-5L,       3.7115e-9L,
               0.0L,      r.con_liquid_low, r.con_liquid_high,
               -1.8019L,  1.0388L,          f.TCC,
               0.0L};
}

}  // namespace kyv

using kyv::Real;

// ------------------------------------------------------------------- MM

kyv::MM::MM(Unfilled)
    : ReferenceStateFluid(&residual_, kSiloxanesT0, kSiloxanesP0) {}

// The functions below read F, NP, Nf and Ng from the fields directly, but `a` acts through terms_
// alone. A later change to `a` has no effect on the equation until this runs again.
void kyv::MM::SetEquation(const SiloxaneCoefficients& c) {
  h0 = c.h0;
  s0 = c.s0;
  F = c.F;
  a = c.a;
  NP = c.NP;
  Nf = c.Nf;
  Ng = c.Ng;
  // Assigned in place, since residual_ was set up over this very array before the coefficients
  // were known.
  terms_ = ShortFormTerms(a);
}

Real kyv::MM::EnthalpyOverR(Real T) const {
  const std::array<HeatCapacityPower, 5> cp{
      {{F[0], 0}, {F[1], 1}, {F[2], 2}, {F[3], 3}, {F[4], 4}}};
  return (h0 + HeatCapacitySeries{cp}.Integral(T, kSiloxanesT0)) / R;
}

// The integral is that of cp0/T, in which the constant F[0] becomes F[0] ln(T/T0). At 273.15 K MM
// gives s0/R = 37.10. Pressure does not enter here.
Real kyv::MM::EntropyOverR(Real T) const {
  const std::array<HeatCapacityPower, 5> cp{
      {{F[0], 0}, {F[1], 1}, {F[2], 2}, {F[3], 3}, {F[4], 4}}};
  return (s0 + HeatCapacitySeries{cp}.EntropyIntegral(T, kSiloxanesT0)) / R;
}

Real kyv::MM::HeatCapacityOverR(Real T) const {
  return (F[0] + T * (F[1] + T * (F[2] + T * (F[3] + T * F[4])))) / R;
}

Real kyv::MM::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real theta = 1.0L - Tr;
  // Keeps negative theta away from the fractional powers. The curve stays continuous, as the sum
  // goes to 0 at theta = 0 and the formula then gives PCC as well.
  if (theta <= 0.0L) return PCC;
  // MM at T = 0.9 TCC: the sum is -0.7567, divided by 0.9 it is -0.8408, and P = 1939.39 * 0.4314
  // = 837 kPa.
  return PCC * std::exp(ThetaSum(NP, kSiloxanesPsatExponents, theta) / Tr);
}

Real kyv::MM::LiquidDensityAncillary(Real T) const {
  // MM at T = 0.9 TCC: the sum is 0.9887, so the density is 1.9887 times the critical 304.4 kg/m3,
  // about 605 kg/m3.
  return (1.0L + ThetaSum(Nf, kSiloxanesLiquidExponents, 1.0L - T / TCC)) / VCC;
}

// The last argument picks the phase, 0 for the liquid and 1 for the vapour.
Real kyv::MM::rho_f(Real T) {
  return Improve_rho(T, LiquidDensityAncillary(T), 0.0L);
}

// Not refined, so the result is as good as the fit. MM at T = 0.9 TCC: exp(-1.836) = 0.1594 times
// 304.4 kg/m3 gives 48.5 kg/m3.
Real kyv::MM::rho_g(Real T) {
  return std::exp(ThetaSum(Ng, kSiloxanesVapourExponents, 1.0L - T / TCC)) *
         (1.0L / VCC);
}

// The delegated constructor leaves the fields at 0. The body fills them in an order that matters:
// constants first, then SetEquation, then ShiftReference, which needs both.
kyv::MM::MM() : MM(Unfilled{}) {
  ID = 105;
  SetCommonConstants(*this);
  TCC = 518.69997204L;
  Tf = 204.93L;
  DipoleV = 0.66L;
  // 11.92 kJ/mol, per kmol.
  DELTAH_Fusion = 11920.0L;
  PCC = 1939.39L;
  MW = 162.37752L;
  // MW has to be set by now. The density is 1.87467076 * 162.37752 = 304.4 kg/m3, so VCC =
  // 0.003285 m3/kg.
  VCC = 1.0L / (1.87467076L * MW);
  TCorrMin = 273.0L;
  TSurTenMin = 204.93L;
  TSurTenMax = TCC;
  SetSurfaceTension(*this, 0.04566L, 1.272L);
  VisCoef = {
      25.0L,    205.0L,     1000.0L,    -688000.0L, 25931.0L,
      -3.8932L, 0.0L,       240.0L,     519.0L,     -3.3863L - Log10(1000.0L),
      574.18L,  0.0067648L, -9.7088e-6L};
  ConCoef = {2.1L,   374.0L, 1000.0L,  -0.00955L, 6.6223e-5L, 1.588e-8L, 0.0L,
             205.0L, 492.0L, -1.7621L, 0.9977L,   TCC,        0.0L};
  SetEquation(kMMCoefficients);
  ShiftReference();
  ek = kSiloxanesNotAvailable;
  sigmaLJ = kSiloxanesNotAvailable;
}

// ------------------------------------------------------------------- D4

kyv::D4::D4() : MM(Unfilled{}) {
  ID = 106;
  SetCommonConstants(*this);
  TCC = 586.49127187L;
  Tf = 290.25L;
  DipoleV = 0.66L;
  DELTAH_Fusion = 18000.0L;
  PCC = 1332.0L;
  MW = 296.61576L;
  // Reducing density 1.03512231 * 296.61576 = 307.0 kg/m3, inverted.
  VCC = 1.0L / (1.03512231L * MW);
  TCorrMin = Tf + 0.01L;
  TSurTenMin = 290.8L;
  TSurTenMax = TCC;
  SetSurfaceTension(*this, 0.04293L, 1.2097L);
  // Viscosity first, then conductivity, each with the vapour range before the liquid one. TCC is
  // read here as the upper end of the liquid viscosity.
  SetD4Transport(*this, {25.0L, 290.8L, 1000.0L, 290.25L, TCC, 448.0L, 1000.0L,
                         290.25L, 557.0L});
  SetEquation(kD4Coefficients);
  ShiftReference();
  ek = kSiloxanesNotAvailable;
  sigmaLJ = kSiloxanesNotAvailable;
}

// ------------------------------------------------------------------- D5

kyv::D5::D5() : MM(Unfilled{}) {
  ID = 149;
  SetCommonConstants(*this);
  // The equation's own critical point (Colonna et al. 2006): 619.15 K
  // and 1/1.216 kmol/m3 put every density 4 % above it.
  TCC = 619.23462341L;
  Tf = 226.0L;
  DipoleV = kSiloxanesNotAvailable;
  PCC = 1161.46L;
  MW = 370.7697L;
  VCC = 1.0L / (0.78909027L * MW);
  // Given per kg and brought to kmol: 121.3 * 370.7697 = 44974 kJ/kmol. It has to follow the line
  // that sets MW.
  DELTAH_Fusion = 121.3L * MW;
  TCorrMin = Tf + 0.01L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SetSurfaceTension(*this, 0.04408L, 1.357L);
  // With both bounds of the four ranges at -999, neither viscosity nor conductivity has a
  // correlation; 25 still stands as the viscosity form code.
  SetD4Transport(*this, {25.0L, kSiloxanesNotAvailable, kSiloxanesNotAvailable,
                         kSiloxanesNotAvailable, kSiloxanesNotAvailable,
                         kSiloxanesNotAvailable, kSiloxanesNotAvailable,
                         kSiloxanesNotAvailable, kSiloxanesNotAvailable});
  SetEquation(kD5Coefficients);
  ShiftReference();
  ek = kSiloxanesNotAvailable;
  sigmaLJ = kSiloxanesNotAvailable;
}

// ------------------------------------------------------------------ MDM

kyv::MDM::MDM() : MM(Unfilled{}) {
  ID = 127;
  SetCommonConstants(*this);
  TCC = 564.09L;
  Tf = 187.2L;
  DipoleV = 0.66L;
  // 18 kJ/mol, per kmol.
  DELTAH_Fusion = 18000.0L;
  PCC = 1415.0L;
  MW = 236.531L;
  // Entered directly in m3/kg, not through a molar density; it corresponds to 256.7 kg/m3.
  VCC = 0.003895L;
  TCorrMin = 273.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SetSurfaceTension(*this, 0.04992L, 1.465L);
  // The upper bound of 1000 K opens nothing, since the lower bound beside it is negative. The same
  // holds for the other three ranges.
  SetD4Transport(
      *this,
      {kSiloxanesNotAvailable, kSiloxanesNotAvailable, 1000.0L,
       kSiloxanesNotAvailable, kSiloxanesNotAvailable, kSiloxanesNotAvailable,
       kSiloxanesNotAvailable, kSiloxanesNotAvailable, kSiloxanesNotAvailable});
  SetEquation(kMDMCoefficients);
  ShiftReference();
  ek = kSiloxanesNotAvailable;
  sigmaLJ = kSiloxanesNotAvailable;
}

// ----------------------------------------------------------------- MD4M

kyv::MD4M::MD4M() : MM(Unfilled{}) {
  ID = 148;
  SetCommonConstants(*this);
  TCC = 653.2L;
  Tf = 214.15L;
  DipoleV = kSiloxanesNotAvailable;
  DELTAH_Fusion = kSiloxanesNotAvailable;
  PCC = 877.47L;
  MW = 458.99328L;
  // The equation's reducing density, 0.62235694 kmol/m3: 1.65 kmol/m3
  // would make every density 2.65 times the published equation's.
  VCC = 1.0L / (0.62235694L * MW);
  TCorrMin = Tf + 0.01L;
  TSurTenMin = 290.8L;
  TSurTenMax = 653.2L;
  SetSurfaceTension(*this, 0.040798L, 1.3323L);
  // Three ranges have a positive upper bound, but the four lower bounds are negative, so no
  // correlation applies.
  SetD4Transport(
      *this, {kSiloxanesNotAvailable, kSiloxanesNotAvailable, 1000.0L,
              kSiloxanesNotAvailable, 999.0L, kSiloxanesNotAvailable, 999.0L,
              kSiloxanesNotAvailable, kSiloxanesNotAvailable});
  // The equation goes in before ShiftReference, which would otherwise work on zero coefficients.
  SetEquation(kMD4MCoefficients);
  ShiftReference();
  ek = kSiloxanesNotAvailable;
  sigmaLJ = kSiloxanesNotAvailable;
}
