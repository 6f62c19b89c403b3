// Refrigerants.cpp - R134a, R22, R32, R152a and R124 on the Helmholtz
// engine with the hard-sphere liquid transport. Coefficients: R134a
// Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994) 657; R22
// Wagner, Marx and Pruss, Int. J. Refrig. 16 (1993) 373; R32 Tillner-Roth
// and Yokozeki, J. Phys. Chem. Ref. Data 26 (1997) 1273; R152a Kim,
// Borgnakke and Sonntag, Int. J. Energy Res. 21 (1997) 575; R124 de Vries,
// Tillner-Roth and Baehr, 19th Int. Congr. Refrig. (1995); R134a viscosity
// Huber, Laesecke and Perkins, Ind. Eng. Chem. Res. 42 (2003) 3163.
#include "properties/helmholtz/fluids/Refrigerants.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

// ---------------------------------------------------------------- R134a
// Terms 1..8 polynomial, 9..11 exp(-delta), 12..17 exp(-delta^2),
// 18..20 exp(-delta^3), 21 exp(-delta^4).
static constexpr std::array<PowerTerm, 21> kRefrigerantsR134aTerms{{
    {0.05586817L, -0.5L, 2},        {0.498223L, 0.0L, 1},
    {0.02458698L, 0.0L, 3},         {0.0008570145L, 0.0L, 6},
    {0.0004788584L, 1.5L, 6},       {-1.800808L, 1.5L, 1},
    {0.2671641L, 2.0L, 1},          {-0.04781652L, 2.0L, 2},
    {0.01423987L, 1.0L, 5, 1},      {0.3324062L, 3.0L, 2, 1},
    {-0.007485907L, 5.0L, 2, 1},    {0.0001017263L, 1.0L, 4, 2},
    {-0.5184567L, 5.0L, 1, 2},      {-0.08692288L, 5.0L, 4, 2},
    {0.2057144L, 6.0L, 1, 2},       {-0.005000457L, 10.0L, 2, 2},
    {0.0004603262L, 10.0L, 4, 2},   {-0.003497836L, 10.0L, 1, 3},
    {0.006995038L, 18.0L, 5, 3},    {-0.01452184L, 22.0L, 3, 3},
    {-0.0001285458L, 50.0L, 10, 4},
}};
static constexpr std::array<IdealPowerTerm, 2> kR134aIdealPowers{{
    {-9.723916L, -0.5L},
    {-3.92717L, -0.75L},
}};
// The ancillaries' critical temperature [K].
static constexpr Real kR134aAncillaryTc = 374.18L;
// Viscosity: reducing density [kg/m3] and its upper limit.
static constexpr Real kR134aViscosityRho = 511.9L;
// This bounds the reduced density, not the density itself: 2.97 times 511.9 kg/m3 is about 1520
// kg/m3. ViscosityAt spells the same 2.97 out in its error text, so the two have to be changed
// together.
static constexpr Real kR134aViscosityLimit = 2.97L;

// A const at namespace scope has internal linkage by default; the extern here makes the table
// visible to other translation units while still defining it. The term array above stays private
// to this one.
extern const ResidualTable kR134aResidual{kRefrigerantsR134aTerms};
extern const IdealTable kR134aIdeal{.a1 = -1.019535L,
                                    .a2 = 9.047135L,
                                    .ln_tau = -1.629789L,
                                    .powers = kR134aIdealPowers};

// ------------------------------------------------------------------ R22
// Terms 1..8 polynomial, 9..22 exp(-delta^c).
static constexpr std::array<PowerTerm, 22> kR22Terms{{
    {0.2959920181L, 0.0L, 1},          {-1.151392173L, 1.5L, 1},
    {0.5259746924L, 0.0L, 2},          {-0.6644393736L, 0.5L, 2},
    {0.1723481086L, 1.5L, 2},          {-0.0001158525163L, 3.0L, 5},
    {0.0003803104348L, 0.0L, 7},       {4.119291557E-06L, 2.5L, 8},
    {-0.2267374456L, 2.5L, 1, 1},      {0.01433024764L, 3.5L, 3, 1},
    {-0.1392978451L, 1.5L, 4, 1},      {-0.1172221416L, -0.5L, 5, 1},
    {0.2003394173L, 0.0L, 5, 1},       {-0.2097857448L, 4.0L, 1, 2},
    {0.01284497611L, 6.0L, 1, 2},      {0.001724693488L, 4.0L, 9, 2},
    {-0.0005663447308L, 2.0L, 10, 2},  {1.485459957E-05L, 2.0L, 12, 2},
    {-0.0005691734346L, 12.0L, 1, 3},  {0.008341057068L, 15.0L, 3, 3},
    {-0.02526287501L, 18.0L, 3, 3},    {0.001185506149L, 36.0L, 6, 4},
}};
static constexpr std::array<PlanckEinsteinTerm, 4> kR22Planck{{
    {2.22706659L, 1.55580861L},
    {1.87129085L, 2.82862148L},
    {3.9321463L, 4.82421333L},
    {1.10074668L, 11.392964L},
}};

extern const ResidualTable kR22Residual{kR22Terms};
extern const IdealTable kR22Ideal{.a1 = -11.8829182L,
                                  .a2 = 8.09245192L,
                                  .ln_tau = 3.00671581L,
                                  .planck_einstein = kR22Planck};

// ------------------------------------------------------------------ R32
// Terms 1..8 polynomial, 9..19 exp(-delta^c).
static constexpr std::array<PowerTerm, 19> kR32Terms{{
    {1.046634L, 0.25L, 1},        {-0.5451165L, 1.0L, 2},
    {-0.002448595L, -0.25L, 5},   {-0.04877002L, -1.0L, 1},
    {0.03520158L, 2.0L, 1},       {0.00162275L, 2.0L, 3},
    {2.377225E-05L, 0.75L, 8},    {0.029149L, 0.25L, 4},
    {0.003386203L, 18.0L, 4, 4},  {-0.004202444L, 26.0L, 4, 3},
    {0.0004782025L, -1.0L, 8, 1}, {-0.005504323L, 25.0L, 3, 4},
    {-0.02418396L, 1.75L, 5, 1},  {0.4209034L, 4.0L, 1, 2},
    {-0.4616537L, 5.0L, 1, 2},    {-1.200513L, 1.0L, 3, 1},
    {-2.59155L, 1.5L, 1, 1},      {-1.400145L, 1.0L, 2, 1},
    {0.8263017L, 0.5L, 3, 1},
}};
static constexpr std::array<PlanckEinsteinTerm, 4> kR32Planck{{
    {1.160761L, 2.2718538L},
    {2.645151L, 11.914421L},
    {5.794987L, 5.1415638L},
    {1.129475L, 32.768217L},
}};
// The ancillaries' critical point [K, kPa].
static constexpr Real kR32AncillaryTc = 351.255L;
// The vapour pressure fit has its own critical pressure, slightly below PCC. At 351.255 K theta is
// 0 and VapourPressure gives 5781.16 kPa, not the 5784 kPa of PCC; putting PCC in its place would
// shift the whole curve by about 0.05 %.
static constexpr Real kR32AncillaryPc = 5781.16L;
// At and below this temperature [K] the vapour starts as an ideal gas.
static constexpr Real kR32IdealGasStart = 220.0L;
// Used only for the ideal-gas starting density; the fluid's own R in the constructor is 8.3144.
static constexpr Real kR32IdealGasR = 8.314471L;

extern const ResidualTable kR32Residual{kR32Terms};
extern const IdealTable kR32Ideal{.a1 = -8.258096L,
                                  .a2 = 6.353098L,
                                  .ln_tau = 3.004486L,
                                  .planck_einstein = kR32Planck};

// ---------------------------------------------------------------- R152a
// Terms 1..6 polynomial; 7..26 with real delta exponents and
// exp(-delta^c).
static constexpr std::array<PowerTerm, 6> kR152aPolynomial{{
    {3.27282477979913L, 1.0L, 1},
    {-5.25887189160385L, 1.5L, 1},
    {0.84995106715852L, 3.0L, 1},
    {-0.326056649432851L, 5.0L, 1},
    {0.147973856820353L, 0.5L, 2},
    {0.00463200609308586L, 1.0L, 5},
}};
// These delta exponents are mostly fractional (1.9, 2.2, 13.3), so they need the term type with a
// real exponent, while the six polynomial terms keep whole ones. The last column is the c of
// exp(-delta^c).
static constexpr std::array<RealDeltaTerm, 20> kR152aExponential{{
    {-0.018469303542179L, 8.0L, 1.9L, 1},
    {-0.529265795606284L, 1.4L, 2.2L, 1},
    {1.39788588805247L, 3.1L, 2.2L, 1},
    {-0.826528289800619L, 5.0L, 2.5L, 1},
    {0.603238985406408L, 5.5L, 3.0L, 1},
    {1.84020254678691E-10L, 25.5L, 3.3L, 1},
    {0.019800063369089L, 5.2L, 4.4L, 1},
    {0.0385227997762326L, 3.3L, 4.9L, 1},
    {-0.0354915684935072L, 3.5L, 5.3L, 1},
    {-0.000146266261800962L, 6.7L, 6.6L, 1},
    {3.85244461907819E-05L, 5.3L, 9.7L, 1},
    {-9.30695615881793E-08L, 5.7L, 13.1L, 1},
    {0.0079244330574841L, 6.4L, 4.6L, 2},
    {-0.0117773096693244L, 30.0L, 4.0L, 3},
    {0.0078085666143288L, 28.4L, 5.2L, 3},
    {-0.00335895387327679L, 8.2L, 5.3L, 3},
    {-9.05744836093298E-05L, 5.9L, 13.3L, 3},
    {0.00034863054677375L, 20.3L, 11.9L, 5},
    {0.0167579895771929L, 27.1L, 4.1L, 6},
    {-0.0159255383659542L, 29.3L, 4.1L, 6},
}};
// Tau is the inverse reduced temperature, so its powers -1, -2 and -3 grow as T, T^2 and T^3: the
// ideal-gas heat capacity becomes a cubic in temperature.
static constexpr std::array<IdealPowerTerm, 3> kR152aIdealPowers{{
    {-5.56713L, -1.0L},
    {0.436101L, -2.0L},
    {-0.0196281L, -3.0L},
}};
// Ancillaries: a_i theta^(k_i/2), b_i theta^(k_i/6), c_i theta^((k_i+1)/3).
static constexpr std::array<Real, 6> kR152aPsatA{
    -7.45327148L, 2.15316333L, -1.65433092L,
    -2.95084968L, -208.908493L, 149204765.0L};
// Halved when used, so 2 gives theta^1 and 72 gives theta^36. That high power tames the huge last
// coefficient: at 213 K theta is about 0.449 and the term adds only about 4.4E-5 to the sum, but
// it would swamp the fit if paired with another exponent. The order must match kR152aPsatA.
static constexpr std::array<Real, 6> kR152aPsatK{2, 3, 4, 8, 31, 72};
static constexpr std::array<Real, 7> kR152aLiquidB{
    45.3931906L,  -490.92384L,  4905.17957L, -11257.9389L,
    9146.18119L, -3891.76428L, 1547.38314L};
// Divided by 6 when used: 4 gives theta^(2/3) and 13 gives theta^(13/6). The entries are Real, so
// the division keeps its fraction.
static constexpr std::array<Real, 7> kR152aLiquidK{4, 6, 8, 9, 10, 12, 13};
// The last two terms nearly cancel. At 213 K they are about -0.185 and +0.172, so both
// coefficients need all their digits and neither term can be dropped alone.
static constexpr std::array<Real, 7> kR152aVapourC{
    -20.2698333L, -326.308568L, 480.243917L,  -350.558489L,
    -128.120129L, -1289618.49L, 1565212.8L};
// One is added before dividing by 3: 1 gives theta^(2/3) and 59 gives theta^20. The logarithm and
// the theta^0.325 term of the same fit do not follow this pattern and stand in rho_g.
static constexpr std::array<Real, 7> kR152aVapourK{1, 3, 4, 5, 15, 58, 59};

extern const ResidualTable kR152aResidual{.power = kR152aPolynomial,
                                          .real_delta = kR152aExponential};
extern const IdealTable kR152aIdeal{.a1 = -5.969835L,
                                    .a2 = 7.421932L,
                                    .ln_tau = 0.0434935L,
                                    .powers = kR152aIdealPowers};

// ----------------------------------------------------------------- R124
// Terms 1..9 polynomial, 10..20 exp(-delta^l).
static constexpr std::array<PowerTerm, 20> kR124Terms{{
    {-0.01262962L, 2.0L, 1},      {2.168373L, 0.5L, 1},
    {-3.330033L, 1.0L, 1},        {0.1610361L, 0.5L, 2},
    {-9.666145E-05L, 2.5L, 2},    {0.0119131L, -1.0L, 3},
    {-0.002880217L, 1.0L, 5},     {0.001681346L, 0.0L, 6},
    {1.594968E-05L, -0.5L, 8},    {0.1289674L, 1.5L, 2, 1},
    {1.182213E-05L, 1.0L, 12, 1}, {-0.4713997L, 2.5L, 1, 2},
    {-0.2412873L, -0.25L, 1, 2},  {0.6868066L, 1.0L, 1, 2},
    {-0.08621095L, 5.0L, 1, 2},   {4.728645E-06L, 2.0L, 15, 2},
    {0.01487933L, 15.0L, 3, 3},   {-0.03001338L, 20.0L, 3, 3},
    {0.001849606L, 15.0L, 4, 4},  {0.0004126073L, 45.0L, 9, 4},
}};
static constexpr std::array<IdealPowerTerm, 3> kR124IdealPowers{{
    {-7.389735L, -1.0L},
    {0.8736831L, -2.0L},
    {-0.1115133L, -3.0L},
}};
// a_m s^m, s = sqrt(theta); b_m u^m and c_m u^m, u = theta^(1/3).
struct SeriesTerm {
  // Whole power of the root variable, not of theta. In the pressure table m = 25 means theta^12.5,
  // in the vapour density table m = 22 means theta^(22/3). Taking the root once lets the series
  // use integer powers throughout.
  std::int32_t m;
  Real a;
};
static constexpr std::array<SeriesTerm, 9> kR124Psat{{
    {1, 0.00140634525829L},  {2, -7.55254401645L}, {3, 2.65472638735L},
    {4, -3.09029549774L},    {5, 2.75832032779L},  {6, -3.75832852856L},
    {15, -4.38424018497L},   {24, -320.196465624L}, {25, 334.477789413L},
}};
// At u = 0.5, which is theta = 0.125 or about 346 K, the series sums to about 1.0997.
// LiquidDensityStart adds 1 and multiplies by 560 kg/m3, giving about 1176 kg/m3.
static constexpr std::array<SeriesTerm, 5> kR124Liquid{{
    {1, 1.74882870619L},
    {2, 0.949067328957L},
    {5, -1.11621079817L},
    {6, 1.48079339285L},
    {10, -0.291892223155L},
}};
// The terms are large and alternate in sign, so the sum depends on cancellation. At u = 0.5 they
// reach about 164 and -163, yet add up to about -1.848, which gives 560 exp(-1.848), or about 88
// kg/m3. Rounding the coefficients would spoil the result.
static constexpr std::array<SeriesTerm, 10> kR124Vapour{{
    {1, -0.763575811884L}, {2, -12.0571916705L}, {4, 454.149416628L},
    {5, -3122.82329407L},  {6, 10527.8490896L},  {7, -20815.0923632L},
    {8, 24519.8344454L},   {9, -16000.9273345L}, {10, 4448.10597005L},
    {22, -132.784817228L},
}};

// Sums a sparse power series: powers without a table entry cost nothing. No table holds m = 0, so
// the sum vanishes at x = 0, the critical point; a constant such as the leading 1 of the liquid
// density has to be added by the caller.
template <std::size_t N>
static Real Series(const std::array<SeriesTerm, N>& terms, Real x) {
  Real sum = 0.0L;
  for (const SeriesTerm& term : terms) sum += term.a * IntPower(x, term.m);
  return sum;
}

extern const ResidualTable kR124Residual{kR124Terms};
extern const IdealTable kR124Ideal{.a1 = -11.669406L,
                                   .a2 = 9.8760443L,
                                   .ln_tau = 2.175638L,
                                   .powers = kR124IdealPowers};

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// ---------------------------------------------------------------- R134a

kyv::R134a::R134a() : HelmholtzFluid(&kR134aResidual, &kR134aIdeal) {
  ID = 47;
  isBlend = false;
  MW = 102.032L;
  R = 8.3144L;
  // Lies 0.0001 K below kR134aAncillaryTc. At T = TCC the ancillaries therefore still see a small
  // positive theta, about 2.7E-7, and their fractional powers remain defined.
  TCC = 374.1799L;
  PCC = 4059.0L;
  VCC = 1.0L / 508.0L;
  TCorrMin = 169.85L;
  TCorrMax = 460.0L;
  PCorrMax = 70000.0L;
  Tf = 168.85L;
  TPlotLow = 220.0L;
  TPLotHigh = 500.0L;
  DipoleV = 2.06L;
  DELTAH_Fusion = -999.0L;
  // Copies the value Tf holds at this moment, so Tf has to be assigned first; the same goes for
  // TCC on the next line. The surface tension range starts here at 168.85 K, one kelvin below
  // TCorrMin.
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.05801L, 0.0L, 0.0L};
  SurTenX = {1.241L, 1.0L, 1.0L};
  VisCoef = {21.0L, 230.0L, 475.0L, -746310.0L, 43317.0L, 0.044895L,
             -0.013643L, 230.0L, 375.0L, 3902.0L, -25.827L, 0.059549L,
             -4.7095E-5L};
  ConCoef = {2.0L, 230.0L, 475.0L, -0.024142L, 0.00017633L, -1.6387E-7L,
             -6.7929E-13L, 230.0L, 375.0L, 0.17091L, 0.00015035L,
             -2.274E-6L, 2.8021E-9L};
  vo = {50.74L, -7.48L, 0.0L};
  co = {1.74L, 0.74L};
  // Runs once the critical constants, molar mass, gas constant and limits are in place, but before
  // ek and sigmaLJ are assigned. A constant that the reference shift depends on must be set above
  // this call.
  ShiftReference();
  ek = 299.36L;
  sigmaLJ = 4.689L;
}

// Exponential of a series in theta divided by Tr, scaled by PCC. The second argument goes unused
// because a pure fluid has one saturation pressure for liquid and vapour alike. At 300 K theta is
// 0.1982, the exponent is about -1.753 and the result about 703 kPa. The 1.5 power needs T at or
// below 374.18 K.
Real kyv::R134a::VapourPressure(Real T, Real) {
  const Real Tr = T / kR134aAncillaryTc;
  const Real th = 1.0L - Tr;
  return PCC * TryExp((-7.686556L * th + 2.311791L * PowerReal(th, 1.5L) -
                       2.039554L * th * th - 3.583758L * IntPower(th, 4)) /
                      Tr);
}

// Gives a density in kg/m3 from powers of theta and passes it to Improve_rho as a first guess. At
// 300 K the guess is about 1199.8 kg/m3. At theta = 0 it is 518.2, the fit's own critical density,
// not the 508 behind VCC.
Real kyv::R134a::rho_f(Real T) {
  const Real th = 1.0L - T / kR134aAncillaryTc;
  const Real rho = 518.2L + 884.13L * PowerReal(th, 1.0L / 3.0L) +
                   485.84L * PowerReal(th, 2.0L / 3.0L) +
                   193.29L * PowerReal(th, 10.0L / 3.0L);
  // The last argument selects the phase: 0 for the saturated liquid, 1 for the vapour as in rho_g.
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::R134a::VapourDensityStart(Real T) const {
  // The magnitude keeps the ancillary defined a little above its
  // critical temperature.
  const Real th = std::fabs(1.0L - T / kR134aAncillaryTc);
  // At 300 K the exponent is about -2.716, which gives about 34.2 kg/m3.
  return 516.86L * std::exp(-2.837294L * PowerReal(th, 1.0L / 3.0L) -
                            7.875988L * PowerReal(th, 2.0L / 3.0L) +
                            4.478586L * PowerReal(th, 0.5L) -
                            14.140125L * PowerReal(th, 2.25L) -
                            52.361297L * PowerReal(th, 5.5L));
}

Real kyv::R134a::rho_g(Real T) {
  return Improve_rho(T, VapourDensityStart(T), 1.0L);
}

// Adds a dilute-gas part that depends on T alone and a residual part in T and density, both in mPa
// s, and returns Pa s. T is in K and must be positive for the logarithm; rho is in kg/m3. A
// density outside the range sets an error and returns kNoProperty, so callers must not use the
// value as a viscosity.
Real kyv::R134a::ViscosityAt(Real T, Real rho) const {
  const Real rho_r = rho / kR134aViscosityRho;
  if (rho_r > kR134aViscosityLimit || rho_r < 0.0L) {
    std::string text =
        "The R134a viscosity correlation is valid for critical densities "
        "between 0 and 2.97. The critical density for this state is ";
    // The figure quoted is the reduced density rho_r, not kg/m3, written in the user's number
    // format for messages.
    text.append(FormatValue(G().MessageDecForm, rho_r));
    // The error number is set first and the text assigned afterwards, so the text below is what
    // remains in ErrorState.
    SetError(kErrFreeText);
    ErrorState().ErrorText = text;
    return kNoProperty;
  }
  // Dilute gas [mPa s].
  const Real ln_T = std::log(T / 299.363L);
  // The logarithm is zero at 299.363 K, where omega is exp(0.355404), about 1.427. For that
  // temperature eta0 comes to about 0.0119 mPa s.
  const Real omega =
      std::exp(0.355404L - 0.464337L * ln_T + 0.0257353L * ln_T * ln_T);
  // Local to this correlation, like the 299.363 K above. Changing sigmaLJ or ek in the constructor
  // does not alter this viscosity.
  constexpr Real kSigma = 0.468932L;  // [nm]
  const Real eta0 = 2.1357E-5L * std::sqrt(MW * T) / (kSigma * kSigma * omega);
  // Residual part [mPa s].
  const Real Tr = T / TCC;
  // Reduced density at which the residual part has its pole. It falls as the fluid gets hotter:
  // about 3.129 at TCC and 3.037 at TCorrMax, 460 K. Both lie above the limit of 2.97 checked at
  // the top, so the difference delta0 - rho_r stays positive over the fluid's range.
  const Real delta0 = 3.1636956355874899L /
                      (1.0L - 0.0890173375206413653L * Tr +
                       0.100035294666835903L * Tr * Tr);
  // Coefficient of the squared density, the only one that varies with temperature. At Tr = 1 it is
  // about 0.01186.
  const Real B = 0.0139601414830897493L / std::sqrt(Tr) +
                 0.000356029548982822203L / IntPower(Tr, 6) +
                 (0.00211101816245159698L - 0.00456435019673489661L) * Tr *
                     Tr;
  constexpr Real kPole = 0.21476331953970379L;
  // Subtracting kPole / delta0 removes what the pole term gives at zero density. The residual is
  // then exactly zero at rho_r = 0 and the total falls back to the dilute-gas value.
  const Real d_eta = -0.0206900719208074103L * rho_r + B * rho_r * rho_r -
                     0.0035159327458368899L * rho_r * rho_r * rho_r +
                     kPole / (delta0 - rho_r) - kPole / delta0;
  return (eta0 + d_eta) / 1000.0L;
}

// Hands the correlation to OwnTransport as a callback. The lambda captures this object, since
// ViscosityAt reads MW and TCC.
Real kyv::R134a::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true,
                      [this](Real T, Real rho) { return ViscosityAt(T, rho); });
}

// ------------------------------------------------------------------ R22

kyv::R22_ha::R22_ha() : HelmholtzFluid(&kR22Residual, &kR22Ideal) {
  ID = 57;
  isBlend = false;
  MW = 86.4686L;
  R = 8.31451L;
  TCC = 369.28L;
  PCC = 4988.5L;
  VCC = 1.0L / 520.0L;
  TCorrMin = 116.0L;
  // The extra 0.001 K keeps a request for exactly 550 K inside the range, whichever way the bound
  // is compared.
  TCorrMax = 550.001L;
  PCorrMax = 200000.0L;
  Tf = 115.73L;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  DipoleV = 1.4L;
  DELTAH_Fusion = 4120.0L;
  TSurTenMin = TCorrMin;
  TSurTenMax = TCC;
  SurTenC = {0.061918L, 0.0L, 0.0L};
  SurTenX = {1.2348L, 1.0L, 1.0L};
  VisCoef = {11.0L, 220.0L, 440.0L, 6.1943E-7L, 0.000239551L, -0.00760574L,
             0.0L, 170.0L, 360.0L, 5765.2L, -53.815L, 0.17657L, -0.00019663L};
  ConCoef = {2.0L, 220.0L, 645.0L, -0.007L, 6E-5L, 0.0L, 0.0L, 144.0L,
             340.0L, 0.23530925L, -0.000495L, 0.0L, 0.0L};
  vo = {51.8L, -38.31L, 22.85L};
  co = {1.62L, 0.44L};
  ShiftReference();
  ek = 284.7L;
  sigmaLJ = 4.666L;
}

// Uses TCC and PCC directly, with no separate ancillary constants. Theta is then 0 at TCC and the
// curve ends at PCC; a change to either constant moves the whole curve.
Real kyv::R22_ha::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  return PCC * TryExp((-7.12505905806L * th +
                       2.13594632671L * PowerReal(th, 1.5L) -
                       1.85470171486L * th * th -
                       3.18937899429L * PowerReal(th, 4.5L) +
                       7.65063249703L * PowerReal(th, 12.5L)) /
                      Tr);
}

Real kyv::R22_ha::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  const Real rho =
      (1.0L + 1.66782802662L * PowerReal(th, 1.0L / 3.0L) +
       1.10000518217L * PowerReal(th, 2.0L / 3.0L) - 0.625414021491L * th +
       0.573361957841L * PowerReal(th, 4.0L / 3.0L) +
       0.20527063112L * PowerReal(th, 13.0L / 3.0L)) /
      VCC;
  return Improve_rho(T, rho, 0.0L);
}

// The linear and logarithmic terms almost cancel, as ln(Tr) is close to -theta for small theta. At
// theta = 0.2 they are about 18.11 and -20.66, so their coefficients cannot be adjusted
// separately.
Real kyv::R22_ha::rho_g(Real T) {
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  const Real rho =
      std::exp(-1.69481229867L * PowerReal(th, 1.0L / 3.0L) -
               2.25856327934L * PowerReal(th, 2.0L / 3.0L) +
               90.5505883904L * th + 33.6728099593L * th * th +
               13.5492947722L * PowerReal(th, 7.0L / 3.0L) +
               38.956980898L * PowerReal(th, 11.0L / 3.0L) +
               17.6998069847L * IntPower(th, 8) +
               92.6025375349L * std::log(Tr)) /
      VCC;
  return Improve_rho(T, rho, 1.0L);
}

// ------------------------------------------------------------------ R32

kyv::R32::R32() : HelmholtzFluid(&kR32Residual, &kR32Ideal) {
  ID = 37;
  isBlend = false;
  MW = 52.024L;
  R = 8.3144L;
  TCC = 351.255L;
  PCC = 5784.0L;
  VCC = 1.0L / 424.0L;
  TCorrMin = 136.34L;
  TCorrMax = 435.0L;
  PCorrMax = 70000.0L;
  Tf = 136.34L;
  TPlotLow = 140.0L;
  TPLotHigh = 400.0L;
  DipoleV = 2.0L;
  DELTAH_Fusion = 4059.0L;
  TSurTenMin = TCorrMin;
  TSurTenMax = TCC;
  SurTenC = {0.07147L, 0.0L, 0.0L};
  SurTenX = {1.246L, 1.0L, 1.0L};
  VisCoef = {21.0L, 190.0L, 350.0L, 575246.411L, 35421.9975L, 26.7145938L,
             -0.0503600143L, 190.0L, 350.0L, 1886.35923L, -12.218996L,
             0.0268708601L, -1.910348E-5L};
  ConCoef = {2.0L, 190.0L, 350.0L, 0.00229059183L, 7.2935466E-6L,
             1.26162096E-7L, -5.80680852E-11L, 190.0L, 350.0L, 0.233370166L,
             0.00172824123L, -1.18118087E-5L, 1.6325071E-8L};
  vo = {33.07L, -18.61L, 9.26L};
  co = {1.75L, 0.44L};
  ShiftReference();
  ek = 289.65L;
  sigmaLJ = 4.098L;
}

Real kyv::R32::VapourPressure(Real T, Real) {
  const Real Tr = T / kR32AncillaryTc;
  const Real th = 1.0L - Tr;
  return kR32AncillaryPc *
         TryExp((-7.44892L * th + 1.6886L * PowerReal(th, 1.5L) -
                 1.908L * PowerReal(th, 2.5L) - 2.81L * IntPower(th, 5)) /
                Tr);
}

Real kyv::R32::rho_f(Real T) {
  const Real th = 1.0L - T / kR32AncillaryTc;
  const Real rho = 424.0L + 434.55L * PowerReal(th, 0.25L) +
                   1296.53L * PowerReal(th, 2.0L / 3.0L) - 777.49L * th +
                   366.84L * PowerReal(th, 5.0L / 3.0L);
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::R32::VapourDensityStart(Real T) {
  if (T <= kR32IdealGasStart)
    return PSat(T, 0.0L) * MW / (kR32IdealGasR * T);
  const Real th = 1.0L - T / kR32AncillaryTc;
  return 424.0L * std::exp(-1.969L * PowerReal(th, 1.0L / 3.0L) -
                           2.0222L * PowerReal(th, 2.0L / 3.0L) -
                           6.7409L * PowerReal(th, 4.0L / 3.0L) -
                           27.479L * PowerReal(th, 11.0L / 3.0L));
}

Real kyv::R32::rho_g(Real T) {
  return Improve_rho(T, VapourDensityStart(T), 1.0L);
}

// ---------------------------------------------------------------- R152a

kyv::R152a::R152a() : HelmholtzFluid(&kR152aResidual, &kR152aIdeal) {
  ID = 58;
  isBlend = false;
  MW = 66.051L;
  R = 8.314471L;
  TCC = 386.41L;
  PCC = 4519.8L;
  VCC = 1.0L / 368.0L;
  TCorrMin = 213.0L;
  TCorrMax = 433.01L;
  PCorrMax = 20000.0L;
  Tf = 154.56L;
  TPlotLow = 225.0L;
  TPLotHigh = 425.0L;
  DipoleV = 2.3L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = TCorrMin;
  TSurTenMax = TCC;
  SurTenC = {0.05808L, 0.0L, 0.0L};
  SurTenX = {1.2115L, 1.0L, 1.0L};
  VisCoef = {21.0L, 160.0L, 440.0L, -469100.0L, 35962.0L, 0.0L, 0.0L,
             180.0L, 370.0L, 14593.0L, -138.0L, 0.44063L, -0.0004698L};
  ConCoef = {2.0L, 160.0L, 440.0L, -0.014942L, 9.733E-5L, 0.0L, 0.0L,
             160.0L, 440.0L, 0.27878L, -0.00075896L, 5.8688E-7L, 0.0L};
  vo = {47.63L, -16.91L, 5.67L};
  co = {1.65L, 0.75L};
  ShiftReference();
  ek = 354.8L;
  sigmaLJ = 4.611L;
}

Real kyv::R152a::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  // The sum starts at 0, so at the critical temperature the exponent vanishes and the pressure is
  // PCC.
  Real sum = 0.0L;
  for (std::size_t i = 0; i < kR152aPsatA.size(); ++i)
    sum += kR152aPsatA[i] * PowerReal(th, kR152aPsatK[i] / 2.0L);
  return PCC * TryExp(sum / Tr);
}

Real kyv::R152a::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  // The leading 1 makes the density 1 / VCC, 368 kg/m3, at the critical temperature, where the
  // other terms vanish.
  Real sum = 1.0L;
  for (std::size_t i = 0; i < kR152aLiquidB.size(); ++i)
    sum += kR152aLiquidB[i] * PowerReal(th, kR152aLiquidK[i] / 6.0L);
  return Improve_rho(T, sum / VCC, 0.0L);
}

Real kyv::R152a::rho_g(Real T) {
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  // Written as ln(1 / Tr), so this term is positive below TCC, the opposite sign to the ln(Tr)
  // used for R22.
  Real sum = 107.600725L * std::log(1.0L / Tr) -
             0.655407892L * PowerReal(th, 0.325L);
  for (std::size_t i = 0; i < kR152aVapourC.size(); ++i)
    sum += kR152aVapourC[i] * PowerReal(th, (kR152aVapourK[i] + 1.0L) / 3.0L);
  // Returns the fit as it stands, without Improve_rho. The accuracy of the coefficients therefore
  // goes straight into the saturated vapour density, whereas rho_f only uses its fit as a starting
  // value.
  return std::exp(sum) / VCC;
}

// ----------------------------------------------------------------- R124

kyv::R124::R124() : HelmholtzFluid(&kR124Residual, &kR124Ideal) {
  ID = 86;
  isBlend = false;
  MW = 136.475L;
  R = 8.314471L;
  TCC = 395.425L;
  PCC = 3624.295L;
  VCC = 1.0L / 560.0L;
  TCorrMin = 100.0L;
  TCorrMax = 450.0L;
  PCorrMax = 40000.0L;
  Tf = 74.0L;
  TPlotLow = 125.0L;
  TPLotHigh = 450.0L;
  DipoleV = 1.469L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = 100.0L;
  TSurTenMax = TCC;
  SurTenC = {0.05219L, 0.0L, 0.0L};
  SurTenX = {1.203L, 1.0L, 1.0L};
  VisCoef = {21.0L, 160.0L, 440.0L, -466189.6L, 42555.33L, -6.918163L, 0.0L,
             100.0L, 440.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  ConCoef = {2.0L, 120.0L, 450.0L, -0.0006581747L, 1.771932E-5L,
             8.107612E-8L, 0.0L, 100.0L, 440.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  vo = {68.27L, -15.83L, 0.0L};
  co = {1.7L, 0.7L};
  ShiftReference();
  ek = 275.8L;
  sigmaLJ = 5.501L;
}

// The series runs in the square root of theta, so the table's m = 2 term is the one linear in
// theta. TCC / T is the division by Tr used in the other fluids.
Real kyv::R124::VapourPressure(Real T, Real) {
  const Real th = 1.0L - T / TCC;
  const Real s = PowerReal(th, 0.5L);
  return PCC * TryExp(TCC / T * Series(kR124Psat, s));
}

Real kyv::R124::LiquidDensityStart(Real T) const {
  const Real u = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  return (1.0L + Series(kR124Liquid, u)) / VCC;
}

// Here the series is the logarithm of the reduced density, while LiquidDensityStart uses it as an
// addition to 1. Both give 560 kg/m3 at TCC, and T must not exceed TCC because of the cube root of
// theta.
Real kyv::R124::VapourDensityStart(Real T) const {
  const Real u = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  return std::exp(Series(kR124Vapour, u)) / VCC;
}

Real kyv::R124::rho_f(Real T) {
  return Improve_rho(T, LiquidDensityStart(T), 0.0L);
}

// Refines the vapour guess with phase argument 1. The guess has to lie near the vapour root, since
// the equation of state can have a liquid root at the same temperature.
Real kyv::R124::rho_g(Real T) {
  return Improve_rho(T, VapourDensityStart(T), 1.0L);
}
