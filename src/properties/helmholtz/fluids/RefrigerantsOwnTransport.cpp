// RefrigerantsOwnTransport.cpp - R23, R123 and R125 on the Helmholtz
// engine, each with its own analytic Helmholtz derivatives (through the
// term tables), saturation ancillaries and transport correlations. R123:
// Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994) 731.
#include "properties/helmholtz/fluids/RefrigerantsOwnTransport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

static constexpr std::int32_t kKindViscosity = 9;  // FromSIUnits kinds
static constexpr std::int32_t kKindConductivity = 10;

static bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }

// ------------------------------------------------------------------ R23
// Terms 1..10 polynomial, 11..20 exp(-delta^2), 21..27 exp(-delta^4).
static constexpr std::array<PowerTerm, 27> kR23Terms{{
    {0.350093635099L, -0.14L, 1},       {-1.31185838205L, 1.49L, 1},
    {-0.254118065769L, 2.41L, 1},       {0.104275296122L, 0.05L, 2},
    {-0.205326997924L, 1.59L, 2},       {0.25604099375L, 2.04L, 2},
    {0.0118078220087L, -0.27L, 3},      {0.000532850915621L, 2.76L, 4},
    {0.000956700157221L, -0.06L, 6},    {-0.00000118990410423L, 3.25L, 8},
    {-0.180609172794L, 5.36L, 1, 2},    {0.138077199166L, 5.28L, 2, 2},
    {0.0507828500811L, 4.23L, 2, 2},    {0.0439772083175L, 3.35L, 3, 2},
    {-0.0723557234469L, 6.93L, 3, 2},   {0.00256500006055L, 8.48L, 6, 2},
    {0.0263213487134L, 6.01L, 6, 2},    {0.0139266509424L, 3.34L, 7, 2},
    {-0.0105325247813L, 7.1L, 7, 2},    {0.001364756715L, 5.46L, 10, 2},
    {-0.00592653649931L, 16.06L, 2, 4}, {-0.0644925101471L, 19.37L, 3, 4},
    {-0.022763518671L, 10.81L, 4, 4},   {0.122367812706L, 22.79L, 4, 4},
    {0.0318153208563L, 34.95L, 5, 4},   {0.0146725272055L, 9.94L, 5, 4},
    {-0.0923639585566L, 29.16L, 5, 4},
}};
// cp0(tau) = sum kR23Cp0[i] tau^i [kJ/kg-K], integrated from T0 and P0.
static constexpr std::array<Real, 5> kR23Cp0{1.787316L, -1.921431L, 1.158205L,
                                             -0.3272369L, 0.03550747L};
static constexpr Real kR23T0 = 273.15L;         // [K]
static constexpr Real kR23P0 = 1.0L;            // [kPa]
static constexpr Real kR23H0 = 26632.36993L;    // [kJ/kmol]
static constexpr Real kR23S0 = 178.8420355L;    // [kJ/kmol-K]
static constexpr std::array<Real, 5> kR23PsatA{
    -7.59491161941L, 3.45842471619L, -3.60176406935L, -150.169057312L,
    174.72744916L};
static constexpr Real kR23ThetaFloor = 0.000001L;
static constexpr std::array<Real, 5> kR23LiquidB{
    1.90560450477L, -2.61966653422L, 14.7887984695L, -22.1876621201L,
    11.2876339094L};
static constexpr std::array<Real, 8> kR23VapourC{
    -2.26918215108L, 0.873632889936L, -7.29149185458L, -33.7977378746L,
    5561.74851072L,  -18183.5762711L, 20267.5983245L,  -7725.32259479L};
static constexpr std::array<Real, 8> kR23VapourM{1, 2, 3, 10, 18, 19, 20, 21};

const ResidualTable kR23Residual{kR23Terms};

// The integral of cp0(x)/x^2 from tau0 to tau [kJ/kg-K].
static Real R23CpIntegral1(Real tau, Real tau0) {
  const std::array<Real, 5>& c = kR23Cp0;
  return -c[0] * (1.0L / tau - 1.0L / tau0) + c[1] * std::log(tau / tau0) +
         c[2] * (tau - tau0) + c[3] * (tau * tau - tau0 * tau0) / 2.0L +
         c[4] * (IntPower(tau, 3) - IntPower(tau0, 3)) / 3.0L;
}

// ----------------------------------------------------------------- R123
// n tau^t (exp(-delta^2) - 1) for t = 3, 4, 5; then 19 polynomial terms
// and 15 with exp(-delta^2).
static constexpr std::array<DeltaSquareTerm, 3> kR123DeltaSquare{{
    {-8.275297947394L, 3.0L},
    {0.858640316032L, 4.0L},
    {-0.06233747097571L, 5.0L},
}};
static constexpr std::array<PowerTerm, 34> kR123Terms{{
    {-0.8349993318414L, 0.0L, 1},      {-0.5330748036676L, 0.5L, 1},
    {2.522760355829L, 1.0L, 1},        {-2.123352956341L, 2.0L, 1},
    {-0.3243768323151L, 3.0L, 1},      {1.396905242519L, 0.0L, 2},
    {-1.815018094838L, 1.0L, 2},       {-0.3986926950947L, 2.0L, 2},
    {-1.228306178439L, 3.0L, 2},       {-0.2359169391129L, 0.0L, 3},
    {-0.05031941160479L, 1.0L, 3},     {0.2620370227347L, 2.0L, 3},
    {0.1479764505839L, 1.0L, 4},       {0.05166614246743L, 2.0L, 5},
    {0.06283323398742L, 3.0L, 5},      {-0.04411694711849L, 2.0L, 6},
    {0.006804179685408L, 2.0L, 7},     {-0.005637746030165L, 3.0L, 7},
    {0.0006915849685774L, 3.0L, 8},    {-5.04615646973L, 3.0L, 2, 2},
    {-0.01720355084844L, 4.0L, 2, 2},  {-0.06233747097571L, 5.0L, 2, 2},
    {-1.619932205936L, 3.0L, 4, 2},    {-0.008601775424222L, 4.0L, 4, 2},
    {0.06390733706309L, 5.0L, 4, 2},   {-0.2125633622893L, 3.0L, 6, 2},
    {-0.1127615215095L, 4.0L, 6, 2},   {0.0213024456877L, 5.0L, 6, 2},
    {-0.02793136221301L, 3.0L, 8, 2},  {-0.02819038037737L, 4.0L, 8, 2},
    {0.01891274755152L, 5.0L, 8, 2},   {0.00479751474075L, 3.0L, 10, 2},
    {-0.01233801484092L, 4.0L, 10, 2}, {0.003782549510305L, 5.0L, 10, 2},
}};
static constexpr std::array<IdealPowerTerm, 3> kR123IdealPowers{{
    {-11.11598236L, -1.0L},
    {1.94307929L, -2.0L},
    {-0.22430514L, -3.0L},
}};
static constexpr std::array<Real, 5> kR123PsatA{
    -7.44755268L, 2.22205828L, -1.90007722L, -3.19471827L, -1.29982316L};
// The transport correlations' temperature range [K].
static constexpr Real kR123TransportTMin = 253.0L;
static constexpr Real kR123TransportTMax = 425.0L;

const ResidualTable kR123Residual{.power = kR123Terms,
                                  .delta_square = kR123DeltaSquare};
const IdealTable kR123Ideal{.a1 = -13.25901969L,
                            .a2 = 10.96546316L,
                            .ln_tau = 1.04600632L,
                            .powers = kR123IdealPowers};

// ----------------------------------------------------------------- R125
static constexpr std::array<PowerTerm, 17> kR125Terms{{
    {1.51628822L, 0.5L, 1},           {-1.4959805L, 0.75L, 1},
    {-1.2893965L, 2.25L, 1},          {1.47295195L, 0.5L, 2},
    {-2.22976436L, 0.875L, 2},        {1.02082011L, 2.0L, 2},
    {-0.00961695881L, 3.0L, 3},       {0.0414142522L, 0.5L, 4},
    {0.14621749L, 4.0L, 3, 1},        {-0.0918319727L, 3.25L, 4, 1},
    {-0.0656486371L, 2.0L, 6, 1},     {-0.0290343386L, 9.5L, 2, 2},
    {-0.0174343357L, 4.5L, 4, 2},     {-0.000877406498L, 10.5L, 4, 2},
    {-0.00510648362L, 25.0L, 3, 3},   {0.00352425947L, 5.0L, 5, 3},
    {0.00049802285L, 28.0L, 7, 3},
}};
static constexpr std::array<IdealPowerTerm, 1> kR125IdealPowers{{
    {-27.87317349L, 0.25L},
}};
static constexpr std::array<PlanckEinsteinTerm, 2> kR125Planck{{
    {4.58663536L, 2.080818176L},
    {7.028445731L, 4.907126427L},
}};

const ResidualTable kR125Residual{kR125Terms};
const IdealTable kR125Ideal{.a1 = 13.79478971L,
                            .a2 = 9.231669075L,
                            .ln_tau = 11.990267052L,
                            .powers = kR125IdealPowers,
                            .planck_einstein = kR125Planck};

template <class Correlation>
Real OwnTransportRefrigerant::StateTransport(const char* name,
                                             const PropInfoItems& Value,
                                             bool viscosity, bool molar,
                                             Correlation correlation) {
  // The state's solve would clear a pending error: test it first.
  if (Checking || HasError()) return kNoProperty;
  Real T = 0.0L;
  Real rho = 0.0L;
  Real P = 0.0L;
  GetTrhoP(name, Value, T, rho, P);
  if (HasError()) return kNoProperty;
  if (molar && !MolarBasis()) rho /= MW;
  if (!molar && MolarBasis()) rho *= MW;
  Real result = correlation(T, rho);
  if (HasError()) return kNoProperty;
  FromSIUnits(viscosity ? kKindViscosity : kKindConductivity, result);
  return result;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// ------------------------------------------------------------------ R23

kyv::R23::R23() : OwnTransportRefrigerant(&kR23Residual, nullptr) {
  ID = 49;
  isBlend = false;
  TPlotLow = 160.0L;
  TPLotHigh = 400.0L;
  R = 8.31451L;
  TCC = 299.2793L;
  PCC = 4827.3L;
  VCC = 1.0L / 525.903L;
  MW = 70.014L;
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

// alpha0 = ln(delta tau0 / (delta0 tau)) + h0 tau / (R TCC) - s0/R - 1
//   - tau MW J1 / R + MW J2 / R, J1 = int cp0/x^2, J2 = int cp0/x from
// tau0. Its tau derivative loses the cp0 terms: -1/tau + h0/(R TCC)
// - MW J1 / R, and the second is (1 - MW cp0(tau) / R) / tau^2.
Real kyv::R23::Phi_id(Real tau, Real delta) {
  const Real tau0 = TCC / kR23T0;
  const Real delta0 = kR23P0 * VCC * MW / (R * kR23T0);
  const std::array<Real, 5>& c = kR23Cp0;
  const Real ln_ratio = std::log(tau / tau0);
  const Real J1 = R23CpIntegral1(tau, tau0);
  const Real J2 = c[0] * ln_ratio + c[1] * (tau - tau0) +
                  c[2] * (tau * tau - tau0 * tau0) / 2.0L +
                  c[3] * (IntPower(tau, 3) - IntPower(tau0, 3)) / 3.0L +
                  c[4] * (IntPower(tau, 4) - IntPower(tau0, 4)) / 4.0L;
  return std::log(delta * tau0 / (delta0 * tau)) + kR23H0 * tau / (R * TCC) -
         kR23S0 / R - 1.0L - tau * MW * J1 / R + MW * J2 / R;
}

Real kyv::R23::dPhi_id_tau(Real tau, Real) {
  const Real tau0 = TCC / kR23T0;
  return -1.0L / tau + kR23H0 / (R * TCC) - MW * R23CpIntegral1(tau, tau0) / R;
}

Real kyv::R23::dPhi_id_tau_tau(Real tau, Real) {
  const std::array<Real, 5>& c = kR23Cp0;
  const Real cp0 = c[0] + tau * (c[1] + tau * (c[2] + tau * (c[3] + tau * c[4])));
  return (1.0L - MW * cp0 / R) / (tau * tau);
}

Real kyv::R23::VapourPressure(Real T, Real) {
  Real th = 1.0L - T / TCC;
  if (th <= 0.0L) th = kR23ThetaFloor;
  const std::array<Real, 5>& a = kR23PsatA;
  const Real S = a[0] * th + a[1] * th * std::sqrt(th) + a[2] * th * th +
                 a[3] * IntPower(th, 9) + a[4] * PowerReal(th, 9.5L);
  return PCC * TryExp(TCC / T * S);
}

Real kyv::R23::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  Real sum = 1.0L;
  for (std::size_t m = 1; m <= kR23LiquidB.size(); ++m)
    sum += kR23LiquidB[m - 1] * PowerReal(th, static_cast<Real>(m) / 3.0L);
  return Improve_rho(T, sum / VCC, 0.0L);
}

Real kyv::R23::rho_g(Real T) {
  const Real th = 1.0L - T / TCC;
  Real sum = 0.0L;
  for (std::size_t i = 0; i < kR23VapourC.size(); ++i)
    sum += kR23VapourC[i] * PowerReal(th, kR23VapourM[i] / 3.0L);
  return Improve_rho(T, std::exp(sum) / VCC, 1.0L);
}

Real kyv::R23::ViscosityAt(Real T, Real rho) const {
  constexpr Real rho0 = 32.174L;  // [kmol/m3]
  constexpr Real kExponent = 1.3163L;
  const Real x = std::log(T / 243.91L);
  const Real omega = std::exp(
      0.4425728L +
      x * (-0.5138403L + x * (0.1547566L + x * (-0.02821844L + x * 0.001578286L))));
  // pi times Avogadro's number per kmol.
  constexpr Real kPiAvogadro = 1.89191013581125218e27L;
  const Real eta0 = 0.3125L * 1E24L *
                    std::sqrt(MW * 1.380658E-23L * T / kPiAvogadro) /
                    (0.42781L * 0.42781L * omega);  // [micro Pa s]
  const Real dense = PowerReal(rho / rho0, kExponent) * 0.1832L * rho0 *
                     rho0 / (rho0 - rho) * std::sqrt(T) *
                     std::exp(rho / (rho0 - rho) * 771.23L / (8.31451L * T));
  return 1E-6L * (PowerReal((rho0 - rho) / rho0, kExponent) * eta0 + dense);
}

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
  PCC = 3668.0L;
  VCC = 1.0L / 550.0L;
  MW = 152.93L;
  Tf = 166.0L;
  DipoleV = 1.356L;
  DELTAH_Fusion = -999.0L;
  TCorrMin = 166.0L;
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
  const Real th = 1.0L - T / TCC;
  const std::array<Real, 5>& a = kR123PsatA;
  const Real S = a[0] * th + a[1] * PowerReal(th, 1.5L) + a[2] * th * th +
                 a[3] * IntPower(th, 4) + a[4] * PowerReal(th, 6.5L);
  return PCC * TryExp(TCC / T * S);
}

Real kyv::R123::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  const Real ratio = 1.0L + 2.03212541L * PowerReal(th, 0.355L) +
                     0.615138615L * PowerReal(th, 2.0L / 3.0L) +
                     0.953698023L * PowerReal(th, 4.0L / 3.0L) -
                     0.78309375L * th;
  return Improve_rho(T, ratio / VCC, 0.0L);
}

Real kyv::R123::rho_g(Real T) {
  const Real Ps = PSat(T, 1.0L);
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  const Real Zc = PCC * VCC * MW / (R * TCC);
  const Real g =
      19.3645723L + Tr * (-61.8013768L + Tr * (68.0458573L - 26.4760176L * Tr));
  const Real Z = 1.0L + (Zc - 1.0L) * (Ps * TCC / (PCC * T)) *
                            (1.0L + g * PowerReal(th, 0.355L));
  return Improve_rho(T, Ps * MW / (Z * R * T), 1.0L);
}

void kyv::R123::RangeWarning(Real T, const char* what) {
  if (T >= kR123TransportTMin && T <= kR123TransportTMax) return;
  Globals& g = G();
  if (HelpContext > 0) g.NextHelpContext = HelpContext;
  if (!g.FormatInfo.ShowWarnings) return;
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
  return 1E-6L * (-2.273638L + T * (0.05099859L - 2.402786E-5L * T) +
                  (-0.02226486L + 5.550623E-5L * T) * rho -
                  kPoleA / (rho - kPoleRho) + kPoleOffset +
                  rho * (-0.1009812L + rho * (6.161902E-5L - 8.84048E-8L * rho)));
}

Real kyv::R123::ConductivityAt(Real T, Real rho) {
  return 1E-3L * (-4.656772L + 0.05006573L * T +
                  rho * (0.02722289L +
                         rho * (-2.581605E-5L + rho * 2.626926E-8L)));
}

Real kyv::R123::Viscosity(const PropInfoItems& Value) {
  return StateTransport("Viscosity", Value, /*viscosity=*/true,
                        /*molar=*/false, [this](Real T, Real rho) {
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
  TCC = 339.165L;
  PCC = 3617.5L;
  VCC = 1.0L / 568.0L;
  MW = 120.022L;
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
  const Real th = 1.0L - T / TCC;
  const Real S = -7.532934L * th + 1.834267L * PowerReal(th, 1.5L) -
                 2.852399L * PowerReal(th, 2.5L) - 2.046637L * IntPower(th, 5);
  return PCC * TryExp(TCC / T * S);
}

Real kyv::R125::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  const Real ratio = 1.0L + 1.830735L * PowerReal(th, 1.0L / 3.0L) +
                     0.777434L * PowerReal(th, 2.0L / 3.0L) +
                     6.326761L * PowerReal(th, 13.0L / 3.0L) -
                     6.639433L * PowerReal(th, 14.0L / 3.0L);
  return Improve_rho(T, ratio / VCC, 0.0L);
}

Real kyv::R125::rho_g(Real T) {
  const Real th = 1.0L - T / TCC;
  const Real ln_ratio = -1.966809L * PowerReal(th, 1.0L / 3.0L) -
                        9.466522L * th +
                        6.888984L * PowerReal(th, 4.0L / 3.0L) -
                        17.805099L * PowerReal(th, 7.0L / 3.0L) -
                        57.623197L * PowerReal(th, 6.0L);
  return Improve_rho(T, std::exp(ln_ratio) / VCC, 1.0L);
}

Real kyv::R125::ViscosityAt(Real T, Real rho) const {
  const Real Ts = T / 250.0L;
  const Real omega = 1.16145L * PowerReal(Ts, -0.14874L) +
                     0.52487L * std::exp(-0.7732L * Ts) +
                     2.16178L * std::exp(-2.43787L * Ts);
  const Real eta0 = 2.669579E-8L * std::sqrt(MW * T) / (0.515L * 0.515L * omega);
  const Real d_eta =
      1E-7L * std::exp(2216.9228L / T - 16.674402L) *
      (std::exp(PowerReal(rho, 0.1L) * (17.25737L - 25584.315L / PowerReal(T, 1.5L)) +
                std::sqrt(rho) * (rho * MW * VCC - 1.0L) *
                    (0.05567505L - 21.39703L / T + 24667.515L / (T * T))) -
       1.0L);
  return eta0 + d_eta;
}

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
