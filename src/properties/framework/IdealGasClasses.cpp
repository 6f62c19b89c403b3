// IdealGasClasses.cpp - constants and heat-capacity integrals of the
// built-in ideal gases: enthalpies of formation and standard entropies at
// 298.15 K, and the integrals of each gas's heat-capacity fit, valid within
// the ranges given, outside which a warning is added.
#include "properties/framework/IdealGasClasses.h"

#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// Temperature at which each table's hRef and sRef hold. The hyperbolic and constant forms also
// subtract their integral at this temperature, so changing it alone would shift their enthalpies
// and entropies against the reference data.
static constexpr Real kTRef = 298.15L;  // [K] of every built-in gas
// Marks a heating value or fusion enthalpy that is not available. The constructor must hand it on
// unscaled, since a multiple of it would no longer be recognised as missing.
static constexpr Real kNone = -999.0L;
// A flag rather than a heat capacity: the constructor replaces it by kAvgPerMW times the molar
// mass. For C2H5OH that is 1.4 * 46.069 = 64.5 kJ/kmol-K.
static constexpr Real kMolarAvg = -1.0L;  // CpAvg := 1.4 MW
static constexpr Real kAvgPerMW = 1.4L;
static constexpr Real kIdealGasClassesRu = 8.31434L;
// Used by the hyperbolic gases and Ar. For the hyperbolic form R multiplies the whole fit, so
// swapping the gas constant changes cp, enthalpy and entropy in proportion, whereas the other
// forms carry cp directly in kJ/kmol-K.
static constexpr Real kRuNew = 8.31451L;
// Filler for the coefficient arrays that a gas's form does not read.
static constexpr std::array<Real, 6> kNoCoef{};
static constexpr std::array<Real, 7> kNoCpc{};
static constexpr std::int32_t kIdealGasClassesHelpSpecHeat = 139;

// clang-format off
#define POLY(name, rec, mw, pref, href, sref, cpavg, hhv, lhv, dip, fus, ek, \
             sig, coef, hlo, hhi, htext, slo, shi, stext)                    \
  BuiltInGasData {                                                           \
    name, rec, mw, kIdealGasClassesRu, pref, href, sref, cpavg, 200, 3500, dip, fus, ek,    \
        sig, hhv, lhv, CpForm::Polynomial, coef, coef, kNoCpc, 0, hlo, hhi,  \
        htext, slo, shi, stext                                               \
  }

static constexpr BuiltInGasData kCH4 = POLY(
    "CH4", 202, 16.043L, 100, -74595.4L, 186.36L, 36.15L, 55516, 50023, 0,
    940, 148.6L, 3.758L,
    (std::array<Real, 6>{3443.18007L, -3.06011685L, 0.101356154L,
                         -3.25166882E-5L, 3.85938722E-9L, 0}),
    200, 3500, "200 K< T < 3500 K.", 200, 3500, "200<T<3500");

static constexpr BuiltInGasData kC2H2 = POLY(
    "C2H2", 216, 26.038L, 100, 228186, 200.904L, 50, 49960, 48271, 0, 3760,
    231.8L, 4.033L,
    (std::array<Real, 6>{-5013.75946L, 52.1281008L, 0.027373742L,
                         -7.28950779E-6L, 7.13283658E-10L, 114011.254L}),
    200, 3500, "200 K < T < 3500 K.", 200, 3500, "200 K < T < 3500 K.");

static constexpr BuiltInGasData kC2H4 = POLY(
    "C2H4", 215, 28.043L, 100, 52496.8L, 219.309L, 43.43L, 50323, 47186, 0,
    3350, 224.7L, 4.163L,
    (std::array<Real, 6>{-20428.1561L, 68.1477183L, 0.0616705827L,
                         -2.03980365E-5L, 2.31210245E-9L, 2347318.9L}),
    200, 3500, "200 K < T < 3500 K.", 200, 3500, "200<T<3500");

// The limits lie 0.1 K outside the range named in the warning, so a temperature such as 199.95 K
// still passes silently.
static constexpr BuiltInGasData kC2H6 = [] {
  BuiltInGasData d = POLY(
      "C2H6", 203, 30.07L, 100, -83846.37L, 229.207L, 53.1L, 51896, 47508, 0,
      2860, 215.7L, 4.443L,
      (std::array<Real, 6>{3280.25468L, -14.072523L, 0.216082725L,
                           -9.98587352E-5L, 1.72670322E-8L, 0}),
      199.9L, 2000.1L, "200 K < T < 2000 K.", 199.9L, 2000.1L, "200<T<2000");
  // POLY sets the plot range to 200 to 3500 K for each gas; this fit ends at 2000 K, so the upper
  // plot limit is lowered to match.
  d.THigh = 2000;
  return d;
}();

static constexpr BuiltInGasData kC2H5OH = POLY(
    "C2H5OH", 219, 46.069L, 101.3L, -234935.6L, 280.576L, kMolarAvg, 29671,
    26807, 1.7L, 3205, 362.6L, 4.53L,
    (std::array<Real, 6>{-33103.244L, 112.285628L, 0.0842468481L,
                         -2.79545346E-5L, 3.17330119E-9L, 3645070.08L}),
    200, 3500, "200 K < T < 3500 K.", 200, 3500, "200 K < T < 3500 K.");

static constexpr BuiltInGasData kCH3OH = POLY(
    "CH3OH", 223, 32.042L, 101.3L, -200927.7L, 239.795L, kMolarAvg, 22661,
    19916, 1.7L, 5020, 481.8L, 3.626L,
    (std::array<Real, 6>{-14891.9542L, 52.0056536L, 0.0707377573L,
                         -2.33903428E-5L, 2.66531797E-9L, 2005068.54L}),
    200, 3500, "200 K < T < 3500 K.", 200, 3500, "200 K < T < 3500 K.");

static constexpr BuiltInGasData kC3H8 = POLY(
    "C3H8", 204, 44.097L, 100, -104673.5L, 270.298L, 74, 50321, 46330, 0,
    3530, 237.1L, 5.118L,
    (std::array<Real, 6>{-37993.0433L, 119.521354L, 0.125505829L,
                         -4.20918179E-5L, 4.81903805E-9L, 4194786.24L}),
    200, 3500, "200<T<3500", 200, 3500, "200<T<3500");

static constexpr BuiltInGasData kC4H10 = POLY(
    "C4H10", 205, 58.124L, 100, -125782.2L, 309.862L, 99.5L, 49132, 45348, 0,
    4660, 531.4L, 4.687L,
    (std::array<Real, 6>{-51149.6974L, 165.091415L, 0.152654557L,
                         -5.15640776E-5L, 5.92344254E-9L, 5635141.32L}),
    200, 3500, "200<T<3500", 200, 3500, "200<T<3500 K");

// N2's enthalpy fit has its D refitted to the NASA Glenn heat capacity of
// 200 to 3500 K (the other five kept); with the entropy fit's D it ran 1.6 %
// high in cp at 1000 K and 21 % at 3500 K.
static constexpr BuiltInGasData kN2 = [] {
  // POLY copies this enthalpy set into SCoef too, which is then overwritten below. The two sets
  // must be changed with an eye on each other, because both describe the same cp: at 298.15 K the
  // enthalpy set gives 29.07 and the entropy set 29.06 kJ/kmol-K.
  BuiltInGasData d = POLY(
      "N2", 206, 28.013L, 100, 0, 191.598L, 29, 0, 0, 0, 710, 98.94L, 3.656L,
      (std::array<Real, 6>{2707.86101L, 17.540419L, 0.0179864505L,
                           -6.16785E-6L, 7.42639992E-10L, -212232.72L}),
      200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");
  // The entropy integral has its own fit.
  d.SCoef = {2360.175L, 18.60065L, 0.01669693L, -5.54206E-6L, 6.412575E-10L,
             -174604.9L};
  return d;
}();

// As an element in its reference state O2 has hRef = 0, like N2 and H2, while compounds carry
// their enthalpy of formation. This common zero lets enthalpies of different gases be combined in
// a reaction balance.
static constexpr BuiltInGasData kO2 = POLY(
    "O2", 207, 31.999L, 100, 0, 205.137L, 29.5L, 0, 0, 0, 440, 118.5L, 3.428L,
    (std::array<Real, 6>{-3404.58713L, 34.3468982L, 0.004442831L,
                         -1.3043024E-6L, 1.85043744E-10L, 453301.789L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

static constexpr BuiltInGasData kCO2 = POLY(
    "CO2", 208, 44.01L, 100, -393486, 213.774L, 37, 0, 0, 0, 9020, 195.2L,
    3.941L,
    (std::array<Real, 6>{-8281.21469L, 53.0466414L, 0.0127981675L,
                         -4.72049348E-6L, 5.82641255E-10L, 742554.584L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

// Both heating values are equal because burning CO forms no water whose condensation could make
// them differ.
static constexpr BuiltInGasData kCO = POLY(
    "CO", 209, 28.01L, 100, -110528.4L, 197.648L, 29, 10102, 10102, 0.1L, 830,
    91.7L, 3.69L,
    (std::array<Real, 6>{1449.0993L, 20.6966946L, 0.0156936121L,
                         -5.37612421E-6L, 6.36536241E-10L, -64976.6401L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

static constexpr BuiltInGasData kH2 = POLY(
    "H2", 210, 2.016L, 100, 0, 130.673L, 28.9L, 141764, 119946, 0, 120, 59.7L,
    2.827L,
    (std::array<Real, 6>{3563.26193L, 20.3890675L, 0.00766051931L,
                         -7.6994221E-7L, -1.45825845E-11L, -501221.556L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

static constexpr BuiltInGasData kH2O = POLY(
    "H2O", 211, 18.016L, 100, -241811.2L, 188.818L, 33.7L, 0, 0, 1.8L, 6010,
    809.1L, 2.641L,
    (std::array<Real, 6>{4264.23006L, 15.8584938L, 0.0274607784L,
                         -6.34391712E-6L, 5.31296493E-10L, -368257.514L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

// The negative dipole moment means not available, as does kNone for the fusion enthalpy; the zero
// heating values are kept as plain zeros.
static constexpr BuiltInGasData kNO2 = POLY(
    "NO2", 212, 46.006L, 100, 34191, 240.156L, 35, 0, 0, -99, kNone, 323,
    3.636L,
    (std::array<Real, 6>{-10781.962L, 57.7415375L, 0.00745949233L,
                         -3.40454419E-6L, 5.46297599E-10L, 1196763.42L}),
    200, 3500, "200<T<3500 K", 200, 3500, "200<T<3500 K");

// The entropy limit is lower than the enthalpy limit although both use the same coefficients: at
// 2000 K IntCpDTdt warns and IntCpdt does not.
static constexpr BuiltInGasData kSO2 = POLY(
    "SO2", 213, 64.063L, 100, -296791.8L, 248.207L, 35, 0, 0, 1.6L, 7402,
    335.4L, 4.112L,
    (std::array<Real, 6>{-11178.4053L, 64.4312944L, 4.84612731E-4L,
                         -8.68444273E-7L, 1.6957761E-10L, 1129875.87L}),
    200, 3500, "200<T<3500 K", 200, 1500, "200<T<1500 K");

static constexpr BuiltInGasData kNO = POLY(
    "NO", 214, 30.006L, 100, 91265.7L, 210.735L, 27, kNone, kNone, 0.2L, 2300,
    116.7L, 3.492L,
    (std::array<Real, 6>{-103.61899L, 24.7494628L, 0.0131501409L,
                         -4.70847892E-6L, 5.76815623E-10L, 161409.658L}),
    20, 3500, "20<T<3500 K", 20, 3500, "200<T<3500 K");

#undef POLY

// The coefficient arrays stay empty because PentaneH and PentaneS hold this fit's numbers
// themselves.
static constexpr BuiltInGasData kC5H12 = {
    "C5H12", 220, 72.15L, kIdealGasClassesRu, 100, -146751, 349.539L, 120, 200, 1500, 0,
    8393, 341.1L, 5.784L, 48632, 44974, CpForm::Pentane, kNoCoef, kNoCoef,
    kNoCpc, 0, 200, 1500, "200<T<1500", 200, 1500, "200<T<1500 K"};

// The seven numbers are a constant followed by three pairs of amplitude and characteristic
// temperature [K], all for cp/R. At 298.15 K they give 4 + 14.28 + 4.23 + 0.07 = 22.58, and times
// 8.31451 that is 187.8 kJ/kmol-K.
static constexpr BuiltInGasData kC8H18 = {
    "C8H18", 217, 114.23L, kRuNew, 100, -208737, 467.321L, 225, 200, 1000, 0,
    20700, 452.1L, 6.362L, 47896, 44430, CpForm::Hyperbolic, kNoCoef, kNoCoef,
    {4, 15.6865L, 158.922L, 33.8029L, 815.064L, 48.1731L, 1693.07L}, 0, 200,
    1000, "200<T<1000 K", 200, 1000, "200<T<1000 K"};

// The functions and warnings of C8H18.
static constexpr BuiltInGasData kC6H14 = {
    "C8H18", 218, 86.172L, kRuNew, 100, -166910, 388.826L, 145, 200, 1000, 0,
    13100, 399.3L, 5.949L, 48316, 44742, CpForm::Hyperbolic, kNoCoef, kNoCoef,
    {4, 11.6977L, 182.326L, 26.8142L, 859.207L, 38.6164L, 1826.59L}, 0, 200,
    1000, "200<T<1000 K", 200, 1000, "200<T<1000 K"};

static constexpr BuiltInGasData kHe = {
    "He", 221, 4.003L, 8.31431L, 101.3L, 0, 126.146L, 20.776L, 50, 6000, 0,
    kNone, 10.22L, 2.551L, 0, 0, CpForm::Constant, kNoCoef, kNoCoef, kNoCpc,
    20.78603L, 50, 6000, "50<T<6000 K", 50, 6000, "50<T<6000 K"};

// A monatomic gas has a constant cp of 5/2 R, here 20.786 kJ/kmol-K. Plots stop at 1500 K, while
// range warnings start only above 6000 K.
static constexpr BuiltInGasData kAr = {
    "Ar", 222, 39.948L, kRuNew, 101.3L, 0, 154.837L, 20.786L, 100, 1500, 0,
    kNone, 143.2L, 3.35L, 0, 0, CpForm::Constant, kNoCoef, kNoCoef, kNoCpc,
    20.786L, 100, 6000, "100<T<6000 K", 100, 6000, "100<T<6000 K"};

// clang-format on

// Form P: the integrals of cp = A/T + B + C T + D T^2 + E T^3 + F/T^2.
static Real PolynomialH(const std::array<Real, 6>& c, Real T) {
  // The antiderivative without a constant: its value at TRef is not zero, and h0 has to absorb it.
  // T must be a positive absolute temperature because of the logarithm and the division.
  return c[0] * std::log(T) + c[1] * T + c[2] / 2 * T * T +
         c[3] / 3 * T * T * T + c[4] / 4 * T * T * T * T - c[5] / T;
}

static Real PolynomialS(const std::array<Real, 6>& c, Real T) {
  // Integrates cp/T term by term, so each power is one lower than in PolynomialH and B gives the
  // logarithm. Any change to the form must be made in both functions.
  return -c[0] / T + c[1] * std::log(T) + c[2] * T + c[3] / 2 * T * T +
         c[4] / 3 * T * T * T - c[5] / (2 * T * T);
}

// Form Q, C5H12.
static Real PentaneH(Real T) {
  // Integral of cp = 26.671 + 0.32324 T + 4.282E-5 T^2 - 1.6639E-7 T^3 + 5.6036E-11 T^4, which is
  // 122.9 kJ/kmol-K at 298.15 K. PentaneS integrates the same cp over T, so the coefficients of
  // both must stay in step.
  return 26.671L * T + 0.16162L * T * T + 4.282E-5L / 3 * T * T * T -
         4.15975E-8L * T * T * T * T + 1.12072E-11L * T * T * T * T * T;
}

static Real PentaneS(Real T) {
  return 26.671L * std::log(T) + 0.32324L * T + 2.141E-5L * T * T -
         1.6639E-7L / 3 * T * T * T + 1.4009E-11L * T * T * T * T;
}

// The limits themselves count as inside, so a state exactly at 200 K or 3500 K gives no warning.
static bool Outside(Real T, Real lo, Real hi) { return T < lo || T > hi; }

}  // namespace kyv

using kyv::BuiltInGas;
using kyv::Real;

// NoSetup leaves the base constants unset, so the body fills them from the table. Virtual calls
// made while it runs reach this class's integrals, which read data_; that member is initialised
// before the body starts.
kyv::BuiltInGas::BuiltInGas(const BuiltInGasData& data)
    : IdealG(NoSetup{}), data_(data) {
  RefNo = data.RecordNo;
  PropDataHndl = GetIdealGasData(RefNo);
  TRef = kTRef;
  PRef = data.PRef;
  hRef = data.hRef;
  sRef = data.sRef;
  MW = data.MW;
  R = data.R;
  // Must precede SetupRefs, which expects CpAvg per kmol and converts it to the user's basis.
  CpAvg = data.CpAvg == kMolarAvg ? kAvgPerMW * data.MW : data.CpAvg;
  // Needs the reference state, R, CpAvg and MW assigned above. It rescales hRef, sRef, CpAvg and
  // R, so assigning any of these from the table afterwards would bring back molar values on a mass
  // basis.
  SetupRefs();
  TLow = data.TLow;
  THigh = data.THigh;
  DipoleV = data.DipoleV;
  DELTAH_Fusion = data.DeltaHFusion;
  ek = data.ek;
  sigma = data.sigma;
  // The table holds kJ/kg and the field kJ/kmol: for CH4, 55516 * 16.043 = 890643. Zero and kNone
  // pass through unchanged.
  HHV = data.HHV > 0 ? MW * data.HHV : data.HHV;
  LHV = data.LHV > 0 ? MW * data.LHV : data.LHV;
}

// G(T) of the hyperbolic form: the integral of cp/R dT.
Real BuiltInGas::HyperbolicG(Real T) const {
  // Differentiating each term gives back HyperbolicCpOverR: the coth terms yield (x/sinh x)^2 and
  // the tanh term (x/cosh x)^2. The result is in kelvin, and only differences between two
  // temperatures have a meaning.
  const auto& c = data_.Cpc;
  const Real x1 = c[2] / T, x2 = c[4] / T, x3 = c[6] / T;
  return c[0] * T + c[1] * c[2] / std::tanh(x1) - c[3] * c[4] * std::tanh(x2) +
         c[5] * c[6] / std::tanh(x3);
}

// S(T) of the hyperbolic form: the integral of cp/(R T) dT.
Real BuiltInGas::HyperbolicS(Real T) const {
  // Needs T above zero, as x1 and x3 must be positive for the logarithms of sinh. As in
  // HyperbolicG, the constant of integration is left out, so callers subtract the value at TRef.
  const auto& c = data_.Cpc;
  const Real x1 = c[2] / T, x2 = c[4] / T, x3 = c[6] / T;
  return c[0] * std::log(T) +
         c[1] * (x1 / std::tanh(x1) - std::log(std::sinh(x1))) -
         c[3] * (x2 * std::tanh(x2) - std::log(std::cosh(x2))) +
         c[5] * (x3 / std::tanh(x3) - std::log(std::sinh(x3)));
}

Real BuiltInGas::HyperbolicCpOverR(Real T) const {
  // The closed-form cp/R behind both hyperbolic integrals; a change here must be carried into
  // HyperbolicG and HyperbolicS, or enthalpy, entropy and cp no longer agree.
  const auto& c = data_.Cpc;
  const Real x1 = c[2] / T, x2 = c[4] / T, x3 = c[6] / T;
  const Real a = x1 / std::sinh(x1), b = x2 / std::cosh(x2),
             d = x3 / std::sinh(x3);
  return c[0] + c[1] * a * a + c[3] * b * b + c[5] * d * d;
}

Real BuiltInGas::IntCpdt(Real T) {
  // Only warns: the fit is still evaluated and so extrapolated beyond its range.
  if (Outside(T, data_.HLow, data_.HHigh))
    WarnOutOfRange(data_.Name, data_.HRangeText);
  Real h = 0.0L;
  switch (data_.Form) {
    case CpForm::Polynomial:
      h = PolynomialH(data_.HCoef, T);
      break;
    case CpForm::Pentane:
      h = PentaneH(T);
      break;
    // Returns directly, because falling through to the division by MW would convert to the mass
    // basis twice.
    case CpForm::Hyperbolic:
      // R is per kg on a mass basis already.
      return R * (HyperbolicG(T) - HyperbolicG(TRef)) + h0;
    case CpForm::Constant:
      h = data_.CpConstant * (T - TRef);
      break;
  }
  // The other forms are per kmol up to here, while h0 is already on the object's basis and must be
  // added after the division. For Ar 100 K above TRef: 2078.6 kJ/kmol / 39.948 = 52.03 kJ/kg.
  if (MassBasis()) h /= MW;
  return h + h0;
}

Real BuiltInGas::IntCpDTdt(Real T) {
  // Uses the entropy limits and text, which may differ from those of the enthalpy fit.
  if (Outside(T, data_.SLow, data_.SHigh))
    WarnOutOfRange(data_.Name, data_.SRangeText);
  Real s = 0.0L;
  switch (data_.Form) {
    case CpForm::Polynomial:
      s = PolynomialS(data_.SCoef, T);
      break;
    case CpForm::Pentane:
      s = PentaneS(T);
      break;
    case CpForm::Hyperbolic:
      return R * (HyperbolicS(T) - HyperbolicS(TRef)) + s0;
    case CpForm::Constant:
      // Integral of cp/T for constant cp, zero at TRef, so s0 alone supplies the reference
      // entropy. Pressure plays no part here; the result holds at PRef.
      s = data_.CpConstant * (std::log(T) - std::log(TRef));
      break;
  }
  if (MassBasis()) s /= MW;
  return s + s0;
}

Real BuiltInGas::SpecHeat(const PropInfoItems& Value) {
  // Only the hyperbolic form has its cp evaluated in closed form here; the rest goes to the base
  // class.
  if (data_.Form != CpForm::Hyperbolic) return IdealG::SpecHeat(Value);
  if (NIndVar != 1 || VarType[0] != kInT) {
    SetError(kErrTemperatureOnly, "ideal gas SpecHeat");
    G().NextHelpContext = kIdealGasClassesHelpSpecHeat;
    return kNoProperty;
  }
  Real T = Value[0];
  // Converts to kelvin before the sign test, so an input of -5 C arrives as 268.15 K and is
  // accepted.
  ToSIUnits(kInT, T);
  // While checking or with an error pending, the tests are skipped but cp is still computed and
  // returned.
  if (!Checking && !HasError()) {
    if (T < 0) {
      SetError(kErrNegativeTemperature);
      return 1.0L;
    }
    if (Outside(T, data_.HLow, data_.HHigh))
      WarnOutOfRange(data_.Name, data_.HRangeText);
  }
  // R is already per kg or per kmol, so the product needs no division by MW, only the conversion
  // to the user's units.
  return SpecHeatToUser(R * HyperbolicCpOverR(T));
}

// Pastes k before the class name to find the table, so CH4 is built from kCH4. A further gas needs
// a table named in this way, a class declared in the header and a line below.
#define KYV_DEFINE_GAS(Class) \
  kyv::Class::Class() : BuiltInGas(k##Class) {}
KYV_DEFINE_GAS(CH4)
KYV_DEFINE_GAS(C2H6)
KYV_DEFINE_GAS(C3H8)
KYV_DEFINE_GAS(C4H10)
KYV_DEFINE_GAS(N2)
KYV_DEFINE_GAS(O2)
KYV_DEFINE_GAS(CO2)
KYV_DEFINE_GAS(CO)
KYV_DEFINE_GAS(H2)
KYV_DEFINE_GAS(H2O)
KYV_DEFINE_GAS(NO2)
KYV_DEFINE_GAS(SO2)
KYV_DEFINE_GAS(NO)
KYV_DEFINE_GAS(C2H4)
KYV_DEFINE_GAS(C2H2)
KYV_DEFINE_GAS(C8H18)
KYV_DEFINE_GAS(C6H14)
KYV_DEFINE_GAS(C2H5OH)
KYV_DEFINE_GAS(C5H12)
KYV_DEFINE_GAS(He)
KYV_DEFINE_GAS(Ar)
KYV_DEFINE_GAS(CH3OH)
#undef KYV_DEFINE_GAS
