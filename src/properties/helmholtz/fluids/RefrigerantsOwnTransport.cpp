// RefrigerantsOwnTransport.cpp - R23, R123 and R125 on the Helmholtz
// engine, each with its own analytic Helmholtz derivatives (through the
// term tables), saturation ancillaries and transport correlations. R23:
// Penoncello et al., J. Phys. Chem. Ref. Data 32 (2003)
// 1473; R123: Younglove and McLinden, J. Phys. Chem. Ref. Data 23
// (1994) 731; R125: Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 34
// (2005) 69.
#include "properties/helmholtz/fluids/RefrigerantsOwnTransport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

// Supplies three refrigerants to the shared Helmholtz engine as coefficient tables, and adds the
// formulas the engine has no data for. The constructors hand over the tables and set the critical
// constants, which the ancillaries then read. The density methods turn T into a starting value and
// let Improve_rho refine it on the wanted branch. Viscosity and Conductivity both run through
// StateTransport, which finds T and density, brings the density to the basis the formula was
// written for, calls the formula and converts its SI result to the user's units.
static constexpr std::int32_t kKindViscosity = 9;  // FromSIUnits kinds
static constexpr std::int32_t kKindConductivity = 10;

// Asked anew on every call, because the result follows the unit setting in force at that moment.
static bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }

// ------------------------------------------------------------------ R23
// Penoncello et al., J. Phys. Chem. Ref. Data 32 (2003)
// 1473: terms 1..5 polynomial, then exp(-delta^l), l = 1..4.
static constexpr std::array<PowerTerm, 17> kR23Terms{{
    {7.041529L, 0.744L, 1},       {-8.259512L, 0.94L, 1},
    {0.00805304L, 4.3L, 1},       {-0.08617615L, 1.46L, 2},
    {0.00633341L, 0.68L, 5},      {-0.1863285L, 4.8L, 1, 1},
    {0.328051L, 1.5L, 2, 1},      {0.5191023L, 2.07L, 3, 1},
    {0.06916144L, 0.09L, 5, 1},   {-0.005045875L, 9.6L, 1, 2},
    {-0.01744221L, 0.19L, 2, 2},  {-0.05003972L, 11.2L, 2, 2},
    {0.04729813L, 0.27L, 4, 2},   {-0.06164031L, 1.6L, 4, 2},
    {0.01583585L, 10.3L, 4, 2},   {-0.00179579L, 14.0L, 2, 3},
    {-0.001099007L, 15.0L, 2, 4},
}};
// Kept as a constant of its own because two places must agree on it: the Planck-Einstein rows
// below, which divide by it, and the TCC member set in the constructor. The first row becomes 744
// / 299.293 = 2.4859.
static constexpr Real kR23TCC = 299.293L;  // [K]
// cp0/R = 3.999 + sum v (u/T)^2 e^(u/T) / (e^(u/T) - 1)^2, u [K].
static constexpr std::array<PlanckEinsteinTerm, 4> kR23Planck{{
    {2.371L, 744.0L / kR23TCC},
    {3.237L, 1459.0L / kR23TCC},
    {2.61L, 2135.0L / kR23TCC},
    {0.8274L, 4911.0L / kR23TCC},
}};
// Saturation ancillaries in theta = 1 - T/TCC: ln(P/PCC) = TCC/T sum,
// rho'/rhoc = 1 + sum, ln(rho''/rhoc) = TCC/T sum.
static constexpr std::array<AncillaryPower, 6> kR23Psat{{
    {-9.122332373664854L, 1.014L}, {3.016924110443656L, 1.178L},
    {-0.5967906858271617L, 2.077L}, {9.579184584147457L, 3.82L},
    {-12.877039154975156L, 3.866L}, {0.4375260704699433L, 12.722L},
}};
// Stands in for theta at and above the critical temperature, so that the fractional powers of the
// vapour pressure sum keep a positive base.
static constexpr Real kR23ThetaFloor = 0.000001L;
static constexpr std::array<AncillaryPower, 6> kR23Liquid{{
    {-3.3533086837494186L, 0.212L}, {5.426490146945459L, 0.25L},
    {-0.27772667131392875L, 0.358L}, {1.022401312663457L, 0.841L},
    {8.263580367250993L, 9.921L}, {-245.19616208727248L, 17.541L},
}};
// Every exponent is positive, so the sum goes to zero with theta and the density runs into the
// critical one. The liquid table has the same property, so both branches meet at TCC.
static constexpr std::array<AncillaryPower, 6> kR23Vapour{{
    {-5.0704437393717505L, 0.475L}, {4.7882747149545795L, 0.852L},
    {-23.58027456800221L, 1.451L}, {23.333602102883393L, 1.751L},
    {-9.217295829606783L, 2.978L}, {4.050830873748802L, 14.67L},
}};

// A row reads factor, tau exponent, delta exponent and, where present, the exponent l of the
// damping. The sixth row is thus -0.1863285 tau^4.8 delta exp(-delta), while the first, with three
// numbers, has no damping.
extern const ResidualTable kR23Residual{kR23Terms};
// a1 and a2 put h = 200 kJ/kg and s = 1 kJ/kg-K on the saturated
// liquid at 0 C.
extern const IdealTable kR23Ideal{.a1 = -8.31386064L,
                                  .a2 = 6.55087253L,
                                  .ln_tau = 2.999L,
                                  .planck_einstein = kR23Planck};

// ----------------------------------------------------------------- R123
// Younglove and McLinden's equation in Helmholtz form: n tau^t
// (exp(-delta^2) - 1) for t = 3, 4, 5; then 19 polynomial terms and 15
// with exp(-delta^2).
static constexpr std::array<DeltaSquareTerm, 3> kR123DeltaSquare{{
    {10.024264609507279L, 3.0L},
    {0.28060765935596244L, 4.0L},
    {-0.020681452051475355L, 5.0L},
}};
// The row order matters only for reading against the source: the first 19 rows have no fourth
// number and stay undamped, the other 15 carry a 2 for exp(-delta^2).
static constexpr std::array<PowerTerm, 34> kR123Terms{{
    {-0.2843794314511017L, 0.0L, 1}, {5.939281103209252L, 0.5L, 1},
    {-9.3656038952803L, 1.0L, 1}, {4.166607936753421L, 2.0L, 1},
    {-1.7402329295113845L, 3.0L, 1}, {0.17701990536487813L, 0.0L, 2},
    {-1.5472169226048678L, 1.0L, 2}, {1.618204955902326L, 2.0L, 2},
    {2.889035293831577L, 3.0L, 2}, {-0.11849387475720602L, 0.0L, 3},
    {1.3095226620887583L, 1.0L, 3}, {-1.1730810371070863L, 2.0L, 3},
    {-0.1281251319502905L, 1.0L, 4}, {-0.07860873875128996L, 2.0L, 5},
    {-0.08160004993052974L, 3.0L, 5}, {0.053645105431063045L, 2.0L, 6},
    {-0.006800782119285551L, 2.0L, 7}, {0.007012640821910758L, 3.0L, 7},
    {-0.0009017623973110119L, 3.0L, 8}, {7.989238691092167L, 3.0L, 2, 2},
    {-0.5479720681527366L, 4.0L, 2, 2}, {-0.020681452051475355L, 5.0L, 2, 2},
    {2.4914272182002284L, 3.0L, 4, 2}, {-0.2739860340763683L, 4.0L, 4, 2},
    {0.23600186106591514L, 5.0L, 4, 2}, {0.5405282468302359L, 3.0L, 6, 2},
    {-0.06004575637764492L, 4.0L, 6, 2}, {0.07866728702197172L, 5.0L, 6, 2},
    {0.0708085870232336L, 3.0L, 8, 2}, {-0.01501143909441123L, 4.0L, 8, 2},
    {0.001822051976772171L, 5.0L, 8, 2}, {0.0031497857360693253L, 3.0L, 10, 2},
    {0.007844555699191144L, 4.0L, 10, 2}, {0.0003644103953544342L, 5.0L, 10, 2},
}};
// Factor and tau exponent. Since tau is TCC/T, the exponents -1, -2 and -3 are the first, second
// and third powers of T/TCC.
static constexpr std::array<IdealPowerTerm, 3> kR123IdealPowers{{
    {-11.11598236L, -1.0L},
    {1.94307929L, -2.0L},
    {-0.22430514L, -3.0L},
}};
// Saturation ancillaries in theta = 1 - T/TCC: ln(P/PCC) = TCC/T sum,
// rho'/rhoc = 1 + sum, ln(rho''/rhoc) = TCC/T sum.
static constexpr std::array<AncillaryPower, 6> kR123Psat{{
    {0.021700046705144468L, 0.104L}, {-0.017071666294105076L, 0.052L},
    {-0.8684522136311831L, 5.0L / 6.0L}, {-5.704783724754201L, 1.0L},
    {-4.177439664066626L, 23.0L / 6.0L}, {-5.641903122742188L, 44.0L / 3.0L},
}};
// The leading factors are large and of opposite sign and their exponents lie close together, so
// they cancel to a good part. Shortening the digits of one row, or refitting it alone, shifts the
// density by far more than its share suggests.
static constexpr std::array<AncillaryPower, 6> kR123Liquid{{
    {-3.864185789470652L, 0.051L}, {30.79156421082324L, 0.104L},
    {-28.015589610678077L, 0.118L}, {3.510675390610505L, 0.3575L},
    {0.4281514083007005L, 11.0L / 6.0L}, {132.7066707828105L, 68.0L / 3.0L},
}};
static constexpr std::array<AncillaryPower, 6> kR123Vapour{{
    {2.566406797171124L, 0.145L}, {-3.243399714781957L, 1.0L / 6.0L},
    {-1.2478820835957445L, 0.3505L}, {-3.602050966699702L, 5.0L / 6.0L},
    {-5.2566289430739L, 23.0L / 6.0L}, {-1.0145271742624868L, 65.0L / 6.0L},
}};
// The transport correlations' temperature range [K].
static constexpr Real kR123TransportTMin = 253.0L;
// Both ends belong to the range. RangeWarning spells out the same two limits in its message text,
// so a change here has to be made there too.
static constexpr Real kR123TransportTMax = 425.0L;

// The minus one in the three delta-square terms makes them vanish at delta = 0. Without it they
// would leave a remainder depending on tau in the ideal-gas limit, where the residual part has to
// be zero.
extern const ResidualTable kR123Residual{.power = kR123Terms,
                                         .delta_square = kR123DeltaSquare};
// a1 and a2 put h = 200 kJ/kg and s = 1 kJ/kg-K on the saturated
// liquid at 0 C.
extern const IdealTable kR123Ideal{.a1 = -13.2327140244139L,
                                   .a2 = 10.9481305236483L,
                                   .ln_tau = 1.04600632L,
                                   .powers = kR123IdealPowers};

// ----------------------------------------------------------------- R125
// Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 34 (2005) 69: terms 1..5
// polynomial, 6..15 exp(-delta^l), 16..18 also exp(-tau^m).
static constexpr std::array<PowerTerm, 15> kR125Terms{{
    {5.28076L, 0.669L, 1},        {-8.67658L, 1.05L, 1},
    {0.7501127L, 2.75L, 1},       {0.7590023L, 0.956L, 2},
    {0.01451899L, 1.0L, 4},       {4.777189L, 2.0L, 1, 1},
    {-3.330988L, 2.75L, 1, 1},    {3.775673L, 2.38L, 2, 1},
    {-2.290919L, 3.37L, 2, 1},    {0.8888268L, 3.47L, 3, 1},
    {-0.6234864L, 2.63L, 4, 1},   {-0.04127263L, 3.45L, 5, 1},
    {-0.08455389L, 0.72L, 1, 2},  {-0.1308752L, 4.23L, 5, 2},
    {0.008344962L, 0.2L, 1, 3},
}};
static constexpr std::array<TauDampedTerm, 3> kR125TauDamped{{
    {-1.532005L, 4.5L, 2, 2, 1.7L},
    {-0.05883649L, 29.0L, 3, 3, 7.0L},
    {0.02296658L, 24.0L, 5, 3, 6.0L},
}};
static constexpr std::array<IdealPowerTerm, 1> kR125IdealPowers{{
    {-49.8651L, -0.1L},
}};
// The second number is already divided by the critical temperature, unlike the R23 rows, which
// show the division. 0.92578 times 339.173 K gives back 314 K.
static constexpr std::array<PlanckEinsteinTerm, 3> kR125Planck{{
    {2.303L, 0.92578L},
    {5.086L, 2.22895L},
    {7.3L, 5.03283L},
}};
// Saturation ancillaries in theta = 1 - T/TCC: ln(P/PCC) = TCC/T sum,
// rho'/rhoc = 1 + sum, ln(rho''/rhoc) = TCC/T sum.
static constexpr std::array<AncillaryPower, 6> kR125Psat{{
    {6.579940225415354L, 0.885L}, {-13.12524401279829L, 0.925L},
    {-10.469172276861269L, 3.474L}, {13.618968108873503L, 3.812L},
    {-8.0692357647322L, 4.411L}, {55.965891794172045L, 15.538L},
}};
static constexpr std::array<AncillaryPower, 6> kR125Liquid{{
    {2.2016016101218163L, 0.356L}, {9.66884730895765L, 2.347L},
    {-38.74092529625786L, 3.224L}, {45.90185095955414L, 4.03L},
    {-68.77471029167359L, 7.525L}, {3782.012676140688L, 16.03L},
}};
// The huge factors belong to high powers of theta and stay harmless in range. At 172.52 K theta is
// 0.4914, theta^18.158 is about 2.5e-6, and the last row adds only about -0.17 to the sum.
static constexpr std::array<AncillaryPower, 6> kR125Vapour{{
    {-2.0301408267555248L, 0.352L}, {-1.7694859385413004L, 0.604L},
    {-2.66520428063493L, 1.327L}, {-2012.3802928260302L, 9.866L},
    {4435.166819598504L, 10.986L}, {-67300.56720486972L, 18.158L},
}};
// The viscosity correlation's own reduced density: rho / (568 kg/m3).
static constexpr Real kR125ViscosityVolume = 120.022L / 568.0L;  // [m3/kmol]

extern const ResidualTable kR125Residual{.power = kR125Terms,
                                         .tau_damped = kR125TauDamped};
// a1 and a2 put h = 200 kJ/kg and s = 1 kJ/kg-K on the saturated
// liquid at 0 C.
extern const IdealTable kR125Ideal{.a1 = 37.2674L,
                                   .a2 = 8.88404L,
                                   .ln_tau = -1.0L,
                                   .powers = kR125IdealPowers,
                                   .planck_einstein = kR125Planck};

// The correlation comes in as a callable, so a static function and a lambda that captures the
// object both fit. The template's body is in this source file, so its instantiations have to be
// made here as well.
template <class Correlation>
Real OwnTransportRefrigerant::StateTransport(const char* name,
                                             const PropInfoItems& Value,
                                             bool viscosity, bool molar,
                                             Correlation correlation) {
  // The state's solve would clear a pending error: test it first.
  if (Checking || HasError()) return kNoProperty;
  // GetTrhoP fills all three. The pressure is taken only because the call delivers it; the
  // correlations need T and density alone.
  Real T = 0.0L;
  Real rho = 0.0L;
  Real P = 0.0L;
  GetTrhoP(name, Value, T, rho, P);
  // After a failed state T and rho mean nothing, so the correlation must not see them.
  if (HasError()) return kNoProperty;
  // The density arrives in the user's basis, and at most one of these two lines acts. For R23 on a
  // mass basis 526.5 kg/m3 / 70.01385 gives 7.52 kmol/m3; when the basis already matches the
  // formula, the density passes unchanged.
  if (molar && !MolarBasis()) rho /= MW;
  if (!molar && MolarBasis()) rho *= MW;
  Real result = correlation(T, rho);
  // Tested a second time because an error may also arise inside the correlation, and its number
  // must then not reach the caller.
  if (HasError()) return kNoProperty;
  FromSIUnits(viscosity ? kKindViscosity : kKindConductivity, result);
  return result;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// ------------------------------------------------------------------ R23

kyv::R23::R23() : OwnTransportRefrigerant(&kR23Residual, &kR23Ideal) {
  ID = 49;
  isBlend = false;
  TPlotLow = 160.0L;
  TPLotHigh = 400.0L;
  R = 8.314472L;
  TCC = kR23TCC;
  PCC = 4832.0L;
  // The critical density is 7.52 kmol/m3 times 70.01385 kg/kmol = 526.5 kg/m3, and its inverse is
  // the mass-based volume. The molar mass appears as a literal because MW is assigned only
  // afterwards; the two must stay equal.
  VCC = 1.0L / (7.52L * 70.01385L);
  MW = 70.01385L;
  Tf = 118.02L;
  DipoleV = 1.6L;
  DELTAH_Fusion = 4060.0L;
  TCorrMin = 118.02L;
  TCorrMax = 475.0L;
  PCorrMax = 120000.0L;
  TSurTenMin = 118.02L;
  TSurTenMax = TCC;
  SurTenC = {0.06562L, 0.0L, 0.0L};
  SurTenX = {1.29L, 1.0L, 1.0L};
  ShiftReference();
  ek = 243.9L;
  sigmaLJ = 4.278L;
}

// The quality is left unnamed, since the saturation pressure of a pure fluid depends on T alone.
// Only theta is held at its floor; the factor TCC/T keeps the true temperature. At TCC itself the
// result lies about 0.035 below PCC's 4832.
Real kyv::R23::VapourPressure(Real T, Real) {
  Real th = 1.0L - T / TCC;
  if (th <= 0.0L) th = kR23ThetaFloor;
  return PCC * TryExp(TCC / T * AncillarySum(kR23Psat, th));
}

// Dividing by VCC multiplies by the critical mass density, so the start value is in kg/m3. The
// last argument picks the branch for Improve_rho: 0 for the liquid here, 1 for the vapour in
// rho_g.
Real kyv::R23::rho_f(Real T) {
  const Real sum = 1.0L + AncillarySum(kR23Liquid, 1.0L - T / TCC);
  return Improve_rho(T, sum / VCC, 0.0L);
}

Real kyv::R23::rho_g(Real T) {
  const Real sum = TCC / T * AncillarySum(kR23Vapour, 1.0L - T / TCC);
  return Improve_rho(T, std::exp(sum) / VCC, 1.0L);
}

// Blends a dilute-gas viscosity with a dense part. At zero density the dense part vanishes and the
// dilute weight is 1. The density must stay below rho0, about 2253 kg/m3, where the denominators
// reach zero.
Real kyv::R23::ViscosityAt(Real T, Real rho) const {
  constexpr Real rho0 = 32.174L;  // [kmol/m3]
  constexpr Real kExponent = 1.3163L;
  // Collision integral as a quartic in ln(T / 243.91). At 243.91 K x is 0 and omega is
  // exp(0.4425728) = 1.557. The 243.91 and the 0.42781 below belong to this formula; changing ek
  // or sigmaLJ in the constructor does not touch them.
  const Real x = std::log(T / 243.91L);
  const Real omega = std::exp(
      0.4425728L +
      x * (-0.5138403L + x * (0.1547566L + x * (-0.02821844L + x * 0.001578286L))));
  // pi times Avogadro's number per kmol.
  constexpr Real kPiAvogadro = 1.89191013581125218e27L;
  // MW over Avogadro's number is the mass of a molecule in kg. The factor 1E24 combines 1E18 for
  // the diameter in nm, which is squared, with 1E6 for micro Pa s. At 243.91 K this gives about
  // 12.2.
  const Real eta0 = 0.3125L * 1E24L *
                    std::sqrt(MW * 1.380658E-23L * T / kPiAvogadro) /
                    (0.42781L * 0.42781L * omega);  // [micro Pa s]
  // The gas constant in the exponent is the correlation's own 8.31451, not the member R = 8.314472
  // of the equation of state.
  const Real dense = PowerReal(rho / rho0, kExponent) * 0.1832L * rho0 *
                     rho0 / (rho0 - rho) * std::sqrt(T) *
                     std::exp(rho / (rho0 - rho) * 771.23L / (8.31451L * T));
  // The weight of the dilute part falls as density rises: at 7.52 kmol/m3 it is (24.654 /
  // 32.174)^1.3163 = 0.704. The sum is in micro Pa s until the leading 1E-6.
  return 1E-6L * (PowerReal((rho0 - rho) / rho0, kExponent) * eta0 + dense);
}

// Built like the viscosity, but with a limiting density and exponent of its own. The dilute part
// is linear in T: at 300 K 0.05366 * 300 - 2.537 = 13.56 mW/m-K, or 0.01356 W/m-K after the 1E-3.
Real kyv::R23::ConductivityAt(Real T, Real rho) {
  constexpr Real rho0 = 68.345L;  // [kmol/m3]
  constexpr Real kExponent = 0.94215L;
  const Real dense = PowerReal(rho / rho0, kExponent) * 0.14914L * rho0 *
                     rho0 / (rho0 - rho) * std::sqrt(T) *
                     std::exp(rho / (rho0 - rho) * 2508.58L / (8.31451L * T));
  return 1E-3L * (PowerReal((rho0 - rho) / rho0, kExponent) *
                      (0.05366L * T - 2.537L) +
                  dense);
}

// The lambda is needed because ViscosityAt reads the member MW. ConductivityAt is static and can
// be passed by name.
Real kyv::R23::Viscosity(const PropInfoItems& Value) {
  return StateTransport("Viscosity", Value, /*viscosity=*/true,
                        /*molar=*/true,
                        [this](Real T, Real rho) { return ViscosityAt(T, rho); });
}

Real kyv::R23::Conductivity(const PropInfoItems& Value) {
  return StateTransport("Conductivity", Value, /*viscosity=*/false,
                        /*molar=*/true, ConductivityAt);
}

// ----------------------------------------------------------------- R123

kyv::R123::R123() : OwnTransportRefrigerant(&kR123Residual, &kR123Ideal) {
  ID = 17;
  isBlend = false;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  R = 8.31451L;
  TCC = 456.831L;
  PCC = 3672.0L;
  // 3.596417 kmol/m3 times 152.931 kg/kmol is 550.0 kg/m3; the literal must match the MW set next.
  VCC = 1.0L / (3.596417L * 152.931L);
  MW = 152.931L;
  Tf = 166.0L;
  DipoleV = 1.356L;
  DELTAH_Fusion = -999.0L;
  TCorrMin = 166.0L;
  // The equation of state reaches from 166 to 525 K, wider than the transport range of 253 to 425
  // K. A state within these limits can therefore still bring a transport warning.
  TCorrMax = 525.0L;
  PCorrMax = 40000.0L;
  TSurTenMin = 166.0L;
  TSurTenMax = TCC;
  SurTenC = {0.05602L, 0.0L, 0.0L};
  SurTenX = {1.235L, 1.0L, 1.0L};
  ShiftReference();
  ek = 275.2L;
  sigmaLJ = 5.909L;
}

Real kyv::R123::VapourPressure(Real T, Real) {
  return PCC * TryExp(TCC / T * AncillarySum(kR123Psat, 1.0L - T / TCC));
}

Real kyv::R123::rho_f(Real T) {
  const Real sum = 1.0L + AncillarySum(kR123Liquid, 1.0L - T / TCC);
  return Improve_rho(T, sum / VCC, 0.0L);
}

Real kyv::R123::rho_g(Real T) {
  const Real sum = TCC / T * AncillarySum(kR123Vapour, 1.0L - T / TCC);
  return Improve_rho(T, std::exp(sum) / VCC, 1.0L);
}

// Only reports; the caller computes its value either way. The help context is set before the test
// for wanted warnings, so it changes even when no warning is added.
void kyv::R123::RangeWarning(Real T, const char* what) {
  if (T >= kR123TransportTMin && T <= kR123TransportTMax) return;
  Globals& g = G();
  if (HelpContext > 0) g.NextHelpContext = HelpContext;
  if (!WarningsAsked()) return;
  std::string at = FormatValue(DecForm{DecStyle::Auto, 3}, T);
  at.append(" K");
  AddWarning(MessageWithArgs(kMsgTemperatureRange, "253 K <= T <= 425 K", at,
                             what));
}

Real kyv::R123::ViscosityAt(Real T, Real rho) {
  constexpr Real kPoleA = 322295.1L;
  constexpr Real kPoleRho = 1828.263L;
  // -kPoleA / kPoleRho: the density part vanishes at rho = 0.
  constexpr Real kPoleOffset = -176.284867111569834L;
  // The rational term has its pole at 1828.263 kg/m3, and density must stay below it. At rho = 0
  // that term is +176.285 and the offset takes it away, leaving the temperature part: 10.86 micro
  // Pa s at 300 K.
  return 1E-6L * (-2.273638L + T * (0.05099859L - 2.402786E-5L * T) +
                  (-0.02226486L + 5.550623E-5L * T) * rho -
                  kPoleA / (rho - kPoleRho) + kPoleOffset +
                  rho * (-0.1009812L + rho * (6.161902E-5L - 8.84048E-8L * rho)));
}

// A temperature part and a cubic in density are simply added, without a mixed term. At 300 K and
// zero density the sum is -4.656772 + 15.019719 = 10.363 mW/m-K, returned as 0.01036 W/m-K.
Real kyv::R123::ConductivityAt(Real T, Real rho) {
  return 1E-3L * (-4.656772L + 0.05006573L * T +
                  rho * (0.02722289L +
                         rho * (-2.581605E-5L + rho * 2.626926E-8L)));
}

Real kyv::R123::Viscosity(const PropInfoItems& Value) {
  return StateTransport("Viscosity", Value, /*viscosity=*/true,
                        /*molar=*/false, [this](Real T, Real rho) {
                          // The range check sits inside the lambda because T is known only once
                          // StateTransport has solved the state. The text starts with a blank
                          // since it is handed on as a message argument.
                          RangeWarning(T, " for the viscosity of R123");
                          return ViscosityAt(T, rho);
                        });
}

Real kyv::R123::Conductivity(const PropInfoItems& Value) {
  return StateTransport("Conductivity", Value, /*viscosity=*/false,
                        /*molar=*/false, [this](Real T, Real rho) {
                          RangeWarning(T, " for the thermal conductivity of R123");
                          return ConductivityAt(T, rho);
                        });
}

// ----------------------------------------------------------------- R125

kyv::R125::R125() : OwnTransportRefrigerant(&kR125Residual, &kR125Ideal) {
  ID = 73;
  isBlend = false;
  TPlotLow = 200.0L;
  TPLotHigh = 400.0L;
  R = 8.314472L;
  TCC = 339.173L;
  PCC = 3617.7L;
  // 4.779 kmol/m3 times 120.0214 kg/kmol is 573.6 kg/m3. The viscosity formula reduces with 568
  // kg/m3 instead, so the two are not interchangeable.
  VCC = 1.0L / (4.779L * 120.0214L);
  MW = 120.0214L;
  Tf = 172.52L;
  DipoleV = 1.5L;
  DELTAH_Fusion = -999.0L;
  TCorrMin = 172.52L;
  TCorrMax = 500.0L;
  PCorrMax = 70000.0L;
  TSurTenMin = 172.52L;
  TSurTenMax = TCC;
  SurTenC = {0.0526L, 0.0L, 0.0L};
  SurTenX = {1.24L, 1.0L, 1.0L};
  ShiftReference();
  ek = 237.1L;
  sigmaLJ = 5.235L;
}

Real kyv::R125::VapourPressure(Real T, Real) {
  return PCC * TryExp(TCC / T * AncillarySum(kR125Psat, 1.0L - T / TCC));
}

Real kyv::R125::rho_f(Real T) {
  const Real sum = 1.0L + AncillarySum(kR125Liquid, 1.0L - T / TCC);
  return Improve_rho(T, sum / VCC, 0.0L);
}

Real kyv::R125::rho_g(Real T) {
  const Real sum = TCC / T * AncillarySum(kR125Vapour, 1.0L - T / TCC);
  return Improve_rho(T, std::exp(sum) / VCC, 1.0L);
}

// Dilute-gas viscosity plus a density contribution, both directly in Pa s. The 250 K and 0.515 nm
// are the formula's own and independent of ek and sigmaLJ. At 250 K omega is 1.5925 and eta0 about
// 1.095E-5 Pa s.
Real kyv::R125::ViscosityAt(Real T, Real rho) const {
  const Real Ts = T / 250.0L;
  const Real omega = 1.16145L * PowerReal(Ts, -0.14874L) +
                     0.52487L * std::exp(-0.7732L * Ts) +
                     2.16178L * std::exp(-2.43787L * Ts);
  const Real eta0 = 2.669579E-8L * std::sqrt(MW * T) / (0.515L * 0.515L * omega);
  // At zero density rho^0.1 and sqrt(rho) are both 0, the inner exponential is 1, and the closing
  // -1 brings the contribution to exactly nothing. The factor in rho changes sign at 568 kg/m3,
  // which is 4.73 kmol/m3.
  const Real d_eta =
      1E-7L * std::exp(2216.9228L / T - 16.674402L) *
      (std::exp(PowerReal(rho, 0.1L) * (17.25737L - 25584.315L / PowerReal(T, 1.5L)) +
                std::sqrt(rho) * (rho * kR125ViscosityVolume - 1.0L) *
                    (0.05567505L - 21.39703L / T + 24667.515L / (T * T))) -
       1.0L);
  return eta0 + d_eta;
}

// A quartic in molar density whose coefficients depend on T, nested to save powers. It yields
// W/m-K without scaling, unlike the other two fluids: at 300 K and zero density 0.01393.
Real kyv::R125::ConductivityAt(Real T, Real rho) {
  return -0.00200919L + 3.30401E-5L * T + 6.69723E-8L * T * T +
         rho * ((0.000423907L + 2.8267E-6L * T) +
                rho * ((0.00138085L - 1.87798E-6L * T) +
                       rho * ((-0.000171205L + 1.71075E-7L * T) +
                              rho * (7.21695E-6L + 8.19274E-11L * T))));
}

Real kyv::R125::Viscosity(const PropInfoItems& Value) {
  return StateTransport("Viscosity", Value, /*viscosity=*/true,
                        /*molar=*/true,
                        [this](Real T, Real rho) { return ViscosityAt(T, rho); });
}

Real kyv::R125::Conductivity(const PropInfoItems& Value) {
  return StateTransport("Conductivity", Value, /*viscosity=*/false,
                        /*molar=*/true, ConductivityAt);
}
