// LightHydrocarbons.cpp - isopentane, n-pentane, ethylene and propylene on
// the Helmholtz engine. The residual terms of isopentane, ethylene and
// propylene are LightHydrocarbonTerms.inc, written by
// tools/light-hydrocarbon-tables.py from the outside data's files of their
// papers (isopentane Polt, Platzer and Maurer, Chem. Tech. (Leipzig) 44
// (1992) 216; ethylene Jahangiri et al., J. Phys. Chem. Ref. Data 15 (1986)
// 593; propylene Angus, Armstrong and de Reuck, IUPAC tables (1980));
// n-pentane Span and Wagner, Int. J. Thermophys. 24 (2003) 41.
#include "properties/helmholtz/fluids/LightHydrocarbons.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/ConductivityCorrelation.h"

namespace kyv {

#include "properties/helmholtz/fluids/LightHydrocarbonTerms.inc"

// ----------------------------------------------------------- isopentane
extern const ResidualTable kIsoPentaneResidual{kIsoPentaneTerms};

// cp0 [kJ/kg-K] = sum c_k T^k.
static constexpr std::array<Real, 5> kIsoPentaneCp0{
    0.396504L, 0.00260678L, 9.3677E-6L, -1.58286E-8L, 7.6525E-12L};
// Used twice: passed to ReferenceStateFluid and taken as the lower limit of the cp0 integrals, so
// EnthalpyOverR and EntropyOverR are both 0 at this temperature. The two uses must stay the same.
static constexpr Real kIsoPentaneT0 = 298.15L;  // [K]
static constexpr Real kIsoPentaneP0 = 1.0L;     // [kPa]
// In s = sqrt(theta), divided by Tr.
static constexpr std::array<AncillaryPower, 10> kIsoPentanePsat{{
    {-7.05084088145L, 2},  {13.1569225959L, 4},   {-44.3831555075L, 5},
    {3332.00114538L, 8},   {-20456.1959397L, 9},  {56554.0391613L, 10},
    {-81832.5740509L, 11}, {53959.6306659L, 12},  {-13674.7202823L, 14},
    {2632.17330724L, 18},
}};
// In x = theta^(1/3).
static constexpr std::array<AncillaryPower, 9> kIsoPentaneLiquid{{
    {1.21520300566L, 1},  {10.583303741L, 2},   {-68.5828002418L, 3},
    {261.054092108L, 4},  {-612.644500572L, 5}, {909.251771093L, 6},
    {-828.868009201L, 7}, {422.091499548L, 8},  {-91.2897146176L, 9},
}};
// Gives only part of ln(rho/rho_c); rho_g adds a large multiple of ln(T/TCC), and neither part
// means anything without the other.
static constexpr std::array<AncillaryPower, 9> kIsoPentaneVapour{{
    {-1.24393642618L, 1}, {-7.13920605269L, 2}, {455.458477129L, 3},
    {-204.573386562L, 5}, {866.582232068L, 6},  {-942.094876467L, 7},
    {640.051972871L, 8},  {132.104992806L, 13}, {208.24072385L, 20},
}};

// ------------------------------------------------------------ n-pentane
// Terms 1..6 polynomial, 7..8 exp(-delta), 9..10 exp(-delta^2), 11..12
// exp(-delta^3).
static constexpr std::array<PowerTerm, 12> kPentaneTerms{{
    {1.0968643098001L, 0.25L, 1},
    {-2.9988888298061L, 1.125L, 1},
    {0.99516886799212L, 1.5L, 1},
    {-0.16170708558539L, 1.375L, 2},
    {0.11334460072775L, 0.25L, 3},
    {2.6760595150748E-4L, 0.875L, 7},
    {0.40979881986931L, 0.625L, 2, 1},
    {-0.040876423083075L, 1.75L, 5, 1},
    {-0.38169482469447L, 3.625L, 1, 2},
    {-0.10931956843993L, 3.625L, 4, 2},
    {-0.03207322332799L, 14.5L, 3, 3},
    {0.016877016216975L, 12.0L, 4, 3},
}};
// A const at namespace scope is local to its file by default; extern gives the table external
// linkage so that other files can refer to it.
extern const ResidualTable kPentaneResidual{kPentaneTerms};

// cp0 [kJ/kg-K] = sum c_k tau^k.
static constexpr std::array<Real, 5> kPentaneCp0{
    6.212948L, -6.301861L, 3.180197L, -0.748372L, 0.06696589L};
static constexpr Real kPentaneT0 = 273.15L;        // [K]
static constexpr Real kPentaneP0 = 101.325L;       // [kPa]
// The enthalpy at kPentaneT0, where the integral A vanishes. In the unit of EnthalpyOverR it is
// 328.0169 * 72.14878 / 8.31451 = 2846.35 K.
static constexpr Real kPentaneH0 = 328.016907988L;  // [kJ/kg]
// The entropy at kPentaneT0, where B vanishes: 1.046156 * 72.14878 / 8.31451 = 9.078 in units of
// R.
static constexpr Real kPentaneS0 = 1.046156071L;    // [kJ/kg-K]
// The exponents belong to s = sqrt(theta), so they count halves: 2 is theta and 5 is theta^2.5.
static constexpr std::array<AncillaryPower, 10> kPentanePsat{{
    {-6.49204390961L, 2},  {-95.7804465304L, 5},  {2780.31360207L, 7},
    {-73028.8680457L, 9},  {300469.345073L, 10},  {-553408.429369L, 11},
    {506976.550422L, 12},  {-189589.90573L, 13},  {16261.451717L, 20},
    {-10814.7045756L, 22},
}};
// Exponents of x = theta^(1/3), so they count thirds: 3 is theta itself.
static constexpr std::array<AncillaryPower, 11> kPentaneLiquid{{
    {1.87156863635L, 1},   {1.59275854699L, 2},   {-12.7044183715L, 3},
    {41.4344456971L, 4},   {-11.331430985L, 5},   {-215.412132748L, 6},
    {526.082346685L, 7},   {-532.127187873L, 8},  {213.669612087L, 9},
    {-13.6345463222L, 13}, {3.25992802876L, 16},
}};
// Also in x. The five high powers have huge coefficients of changing sign that almost cancel: at x
// = 1 they add up to about -292. Every digit is needed.
static constexpr std::array<AncillaryPower, 8> kPentaneVapour{{
    {-1.03648697132L, 1},  {-9.16553054154L, 2},  {-32.5473499798L, 4},
    {-175446.922021L, 20}, {778552.393173L, 21},  {-1311034.49551L, 22},
    {990848.673674L, 23},  {-283211.887557L, 24},
}};

// ------------------------------------------------------------- ethylene
extern const ResidualTable kEthyleneResidual{kEthyleneTerms};
// Twelve terms of weight 1, one for each of the 3 * 6 - 6 = 12 vibrations of a six-atom molecule.
// b is a vibrational temperature over TCC, about 4354 K / 282.3452 K for the first, and is stored
// positive.
static constexpr std::array<PlanckEinsteinTerm, 12> kEthylenePlanck{{
    {1.0L, 15.420510584207L},
    {1.0L, 15.812902955319L},
    {1.0L, 15.828190969777L},
    {1.0L, 15.23195840588L},
    {1.0L, 8.270815822263L},
    {1.0L, 7.3586309595488L},
    {1.0L, 6.8388384679463L},
    {1.0L, 6.2986619570653L},
    {1.0L, 5.2132129304837L},
    {1.0L, 4.8361085738309L},
    {1.0L, 4.8055325449131L},
    {1.0L, 4.2092999810161L},
}};
// ln_tau = 3 is cv0/R of a rigid non-linear molecule, so cp0/R starts at 4 and the vibrations add
// to it.
extern const IdealTable kEthyleneIdeal{.a1 = 8.68775974L,
                                       .a2 = -4.47964237L,
                                       .ln_tau = 3.0L,
                                       .planck_einstein = kEthylenePlanck};
// In theta, divided by Tr.
static constexpr std::array<AncillaryPower, 5> kEthylenePsat{{
    {-6.373572165L, 1.0L},
    {1.363317303L, 1.5L},
    {-0.319726907L, 2.0L},
    {-1.157656259L, 3.0L},
    {-1.899024189L, 5.5L},
}};
// In x = (TCC/T - 1)^(1/3); the 1/x term apart.
static constexpr Real kEthyleneLiquidInverse = -2.973241426E-6L;
// The order of the rows has no meaning for the sum; the last one, with exponent 0.975, is a term
// like the rest.
static constexpr std::array<AncillaryPower, 6> kEthyleneLiquid{{
    {-1.759597892L, 1.0L},
    {1.297770957L, 2.0L},
    {-1.735448063L, 4.0L},
    {0.9422348274L, 5.0L},
    {-0.04226244872L, 8.0L},
    {3.131180969L, 0.975L},
}};
// In y = TCC/T - 1.
static constexpr std::array<AncillaryPower, 6> kEthyleneVapour{{
    {-1.722832379L, 1.0L / 3.0L},
    {19.03195837L, 1.0L},
    {30.38649257L, 4.0L / 3.0L},
    {-41.14655232L, 5.0L / 3.0L},
    {12.75383046L, 7.0L / 3.0L},
    {-3.767668608L, 8.0L / 3.0L},
}};
// Factor of ln(T/TCC) in rho_g, kept out of the table because it is not a power of y.
static constexpr Real kEthyleneVapourLnTr = 31.80542637L;

// ------------------------------------------------------------ propylene
extern const ResidualTable kPropyleneResidual{
    .power = kPropyleneTerms, .delta_square = kPropyleneSquareTerms};
// Powers of tau, so tau^-1 rises in proportion to T. A term n tau^t adds -n t (t - 1) tau^t to
// cp0/R; the first one gives +16.217 / tau.
static constexpr std::array<IdealPowerTerm, 5> kPropyleneIdealPowers{{
    {-8.10827699999889973L, -1.0L},
    {0.81634388333326L, -2.0L},
    {-0.06848788999998L, -3.0L},
    {0.0029157403999959L, -4.0L},
    {-0.012626259499984L, 2.0L},
}};
static constexpr std::array<PlanckEinsteinTerm, 1> kPropylenePlanck{{
    {-4.703242L, 1.6844944L},
}};
// With tau = 1.2186 at 300 K, cp0/R is 1 + ln_tau = 0.656, plus 10.475 from the powers, minus
// 3.349 from the Planck-Einstein term with its negative weight, 7.78 in all. The parts are one fit
// and cannot be changed separately.
extern const IdealTable kPropyleneIdeal{.a1 = 14.2649076L,
                                        .a2 = -3.948176L,
                                        .ln_tau = -0.34408619L,
                                        .powers = kPropyleneIdealPowers,
                                        .planck_einstein = kPropylenePlanck};
// In s = sqrt(theta), divided by Tr.
static constexpr std::array<AncillaryPower, 4> kPropylenePsat{{
    {-6.553517503L, 2},
    {0.9576459287L, 3},
    {-4.747026377L, 8},
    {1.931420851L, 9},
}};
// In x = theta^(1/3).
static constexpr std::array<AncillaryPower, 7> kPropyleneLiquid{{
    {-6.74466759L, 1.5L},
    {104.1706604L, 2.0L},
    {-361.0992136L, 2.5L},
    {570.3992324L, 3.0L},
    {-439.5392123L, 3.5L},
    {135.5081768L, 4.0L},
    {-1.323118818L, 6.5L},
}};
// The last power matters only for cold vapour: x^50 is about 4E-13 at 300 K, but at 100 K the term
// lowers ln(rho/rho_c) by 0.55.
static constexpr std::array<AncillaryPower, 5> kPropyleneVapour{{
    {-1.45595914978L, 1},
    {21.80914996L, 4},
    {-13.1075005899L, 5},
    {-39.1454518373L, 20},
    {-113.910069526L, 50},
}};
static constexpr Real kPropyleneVapourLnTr = 14.1732778102L;

// theta = 1 - T/TCC, never below 0.
static Real ThetaOf(Real T, Real Tc) {
  // Negative above the critical temperature: 500 K against 460.39 K gives -0.086. The clamp below
  // turns that into 0, so the square and cube roots taken by the callers never see a negative
  // base. A NaN fails the comparison and also gives 0.
  const Real th = 1.0L - T / Tc;
  return th > 0.0L ? th : 0.0L;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// ----------------------------------------------------------- isopentane

kyv::IsoPentane::IsoPentane()
    : ReferenceStateFluid(&kIsoPentaneResidual, kIsoPentaneT0, kIsoPentaneP0) {
  ID = 60;
  isBlend = false;
  R = 8.3143L;
  TCC = 460.39L;
  Tf = 112.65L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 5150.0L;
  PCC = 3369.6L;
  MW = 72.151L;
  // 3.2709179 mol/l * 72.151 = 236.0 kg/m3. MW has to be set above this line.
  VCC = 1.0L / (3.2709179L * MW);
  TCorrMin = 200.0L;
  TCorrMax = 600.0L;
  PCorrMax = 10000.0L;
  TPlotLow = 273.0L;
  TPLotHigh = 500.0L;
  TSurTenMin = 200.0L;
  TSurTenMax = 460.39L;
  SurTenC = {0.051L, 0.0L, 0.0L};
  SurTenX = {1.209L, 1.0L, 1.0L};
  VisCoef = {25.0L,  273.0L,      600.0L,   -84200.0L, 26759.0L,
             -6.8487L, 0.0L,      210.0L,   460.0L,    -8.8108L,
             706.56L, 0.014826L, -1.8547E-5L};
  // Kept after R, MW, TCC and VCC: the ideal-gas functions of this class divide by R and multiply
  // by MW.
  ShiftReference();
  ek = 341.1L;
  sigmaLJ = 5.623L;
}

// Integrates cp0 from T0 to T term by term: c_k T^k becomes c_k (T^(k+1) - T0^(k+1)) / (k+1).
// kJ/kg times MW is J/mol, and dividing by R leaves a temperature in K, not a pure number.
Real kyv::IsoPentane::EnthalpyOverR(Real T) const {
  const Real T0 = kIsoPentaneT0;
  Real H = 0.0L;  // [kJ/kg]
  for (std::int32_t k = 0; k < 5; ++k)
    H += kIsoPentaneCp0[k] * (IntPower(T, k + 1) - IntPower(T0, k + 1)) /
         static_cast<Real>(k + 1);
  return H * MW / R;
}

Real kyv::IsoPentane::EntropyOverR(Real T) const {
  const Real T0 = kIsoPentaneT0;
  // The constant term of cp0/T integrates to a logarithm. It is taken out of the loop, which would
  // divide by k = 0. T must be positive.
  Real S = kIsoPentaneCp0[0] * std::log(T / T0);  // [kJ/kg-K]
  for (std::int32_t k = 1; k < 5; ++k)
    S += kIsoPentaneCp0[k] * (IntPower(T, k) - IntPower(T0, k)) /
         static_cast<Real>(k);
  return S * MW / R;
}

Real kyv::IsoPentane::HeatCapacityOverR(Real T) const {
  const auto& c = kIsoPentaneCp0;
  // Horner form of the same cp0 polynomial. At 298.15 K it gives 1.6474 kJ/kg-K, or cp0/R = 14.30.
  // The two integrals above must use the same coefficients to stay consistent with it.
  return (c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])))) * MW / R;
}

Real kyv::IsoPentane::VapourPressure(Real T, Real) {
  // From TCC upwards theta is 0, every power of s vanishes and the result is PCC.
  const Real s = std::sqrt(ThetaOf(T, TCC));
  return PCC * TryExp(AncillarySum(kIsoPentanePsat, s) * TCC / T);
}

Real kyv::IsoPentane::rho_f(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // The correlation gives rho/rho_c directly, 1 at TCC, and is only the starting value;
  // Improve_rho refines it, with 0 for the liquid side.
  return Improve_rho(T, (1.0L + AncillarySum(kIsoPentaneLiquid, x)) / VCC, 0.0L);
}

Real kyv::IsoPentane::rho_g(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // Two large parts nearly cancel: at 300 K the logarithm gives -188.09 and the sum +183.71,
  // leaving -4.38, or about 2.96 kg/m3. Rounding either constant set would shift the starting
  // density noticeably.
  const Real ln_rho_r =
      439.162715913L * std::log(T / TCC) + AncillarySum(kIsoPentaneVapour, x);
  return Improve_rho(T, TryExp(ln_rho_r) / VCC, 1.0L);
}

Real kyv::IsoPentane::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return kIsoPentaneOwnConductivity.At(*this, T, rho,
                                         EnhancementViscosity(*this, T, rho));
  });
}

// ------------------------------------------------------------ n-pentane

kyv::Pentane::Pentane()
    : ReferenceStateFluid(&kPentaneResidual, kPentaneT0, kPentaneP0) {
  ID = 35;
  isBlend = false;
  // The constants of the equation's own paper (Span and Wagner 2003):
  // 469.69 K and R 8.315952424 put its vapour pressure 0.05 % off.
  R = 8.31451L;
  TCC = 469.7L;
  Tf = 143.47L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 8420.0L;
  PCC = 3370.0L;
  MW = 72.14878L;
  // 3.215577588 mol/l * 72.14878 = 232.0 kg/m3.
  VCC = 1.0L / (3.215577588L * MW);
  TCorrMin = 177.0L;
  TCorrMax = 590.0L;
  PCorrMax = 55000.0L;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  TSurTenMin = 144.0L;
  TSurTenMax = 469.0L;
  SurTenC = {0.0562267L, -0.0037496L, -0.0029861L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,      290.0L,     1000.0L,   -1815619.0L, 31842.51L,
             -10.88013L, 0.0L,       177.0L,    470.0L,      5969.232L,
             -46.79928L, 0.1258519L, -0.0001136323L};
  // Comes after TCC, MW and R, which EnthalpyOverR and EntropyOverR read; TCC enters there through
  // tau.
  ShiftReference();
  ek = 341.1L;
  sigmaLJ = 5.784L;
}

// With tau = TCC/T: hR = (h0 - TCC A) MW/R and sR = (s0 - B) MW/R, A =
// int cp0/tau^2 and B = int cp0/tau from tau0 = TCC/T0.
Real kyv::Pentane::EnthalpyOverR(Real T) const {
  const Real tau = TCC / T;
  const Real tau0 = TCC / kPentaneT0;
  const auto& c = kPentaneCp0;
  // The powers of tau are lowered by two before integrating, so c[0] gives -1/tau and c[1] gives
  // the logarithm. Since dT = -TCC dtau / tau^2, the integral over T is -TCC A, hence the minus
  // sign in the return line.
  const Real A = c[1] * std::log(tau / tau0) - c[0] * (1.0L / tau - 1.0L / tau0) +
                 c[2] * (tau - tau0) + c[3] / 2.0L * (tau * tau - tau0 * tau0) +
                 c[4] / 3.0L * (IntPower(tau, 3) - IntPower(tau0, 3));
  return (kPentaneH0 - TCC * A) * MW / R;
}

Real kyv::Pentane::EntropyOverR(Real T) const {
  const Real tau = TCC / T;
  const Real tau0 = TCC / kPentaneT0;
  const auto& c = kPentaneCp0;
  // Here the powers drop by only one, so the logarithm goes with c[0], not with c[1] as in
  // EnthalpyOverR. dT/T = -dtau/tau gives the minus sign of B.
  const Real B = c[0] * std::log(tau / tau0) + c[1] * (tau - tau0) +
                 c[2] / 2.0L * (tau * tau - tau0 * tau0) +
                 c[3] / 3.0L * (IntPower(tau, 3) - IntPower(tau0, 3)) +
                 c[4] / 4.0L * (IntPower(tau, 4) - IntPower(tau0, 4));
  return (kPentaneS0 - B) * MW / R;
}

Real kyv::Pentane::HeatCapacityOverR(Real T) const {
  const Real tau = TCC / T;
  const auto& c = kPentaneCp0;
  // The polynomial is in tau = TCC/T, not in T as for isopentane. At T = TCC it is the plain sum
  // of the coefficients, 2.40988 kJ/kg-K, or cp0/R = 20.91.
  return (c[0] + tau * (c[1] + tau * (c[2] + tau * (c[3] + tau * c[4])))) *
         MW / R;
}

Real kyv::Pentane::VapourPressure(Real T, Real) {
  const Real s = std::sqrt(ThetaOf(T, TCC));
  return PCC * TryExp(AncillarySum(kPentanePsat, s) * TCC / T);
}

Real kyv::Pentane::rho_f(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // A reduced density, not its logarithm, so no exponential follows. The log term is positive
  // below TCC and 0 at TCC, where the result is exactly 1.
  const Real rho_r = 1.0L - 0.111379516893L * std::log(T / TCC) +
                     AncillarySum(kPentaneLiquid, x);
  return Improve_rho(T, rho_r / VCC, 0.0L);
}

Real kyv::Pentane::rho_g(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // Below TCC the negative factor makes the log term positive, +10.09 at 300 K, and the sum has to
  // outweigh it.
  const Real ln_rho_r =
      -22.5108825956L * std::log(T / TCC) + AncillarySum(kPentaneVapour, x);
  return Improve_rho(T, TryExp(ln_rho_r) / VCC, 1.0L);
}

Real kyv::Pentane::Conductivity(const PropInfoItems& Value) {
  // The correlation needs a viscosity for its critical enhancement; EnhancementViscosity supplies
  // it at the same T and rho.
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return kPentaneConductivity.At(*this, T, rho,
                                   EnhancementViscosity(*this, T, rho));
  });
}

// ------------------------------------------------------------- ethylene

kyv::Ethylene::Ethylene()
    : HelmholtzFluid(&kEthyleneResidual, &kEthyleneIdeal) {
  ID = 34;
  isBlend = false;
  R = 8.31434L;
  TCC = 282.3452L;
  Tf = 103.99L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 3350.0L;
  PCC = 5040.1L;
  MW = 28.054L;
  // The critical density is given directly in kg/m3, so unlike the pentanes' it does not depend on
  // MW.
  VCC = 1.0L / 214.164236L;
  TCorrMin = 104.0L;
  TCorrMax = 450.0L;
  PCorrMax = 260000.0L;
  TPlotLow = 160.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = 104.0L;
  TSurTenMax = 282.34L;
  SurTenC = {0.0534828L, -0.0132207L, 0.0199706L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,      169.0L,     475.0L,    -1373599.0L, 45071.27L,
             -20.15093L, 0.0L,       110.0L,    270.0L,      3111.31L,
             -39.82256L, 0.1774713L, -0.0002671139L};
  ConCoef = {2.0L,          169.0L,          475.0L,       -0.0009231946L,
             2.687541E-5L,  1.487888E-7L,    0.0L,         104.0L,
             270.0L,        0.3715454L,      -0.001095929L, 6.832366E-8L,
             0.0L};
  ShiftReference();
  ek = 224.7L;
  sigmaLJ = 4.163L;
}

Real kyv::Ethylene::VapourPressure(Real T, Real) {
  // The table is in theta itself, so no square root is taken first; the clamp in ThetaOf still
  // gives PCC from TCC upwards.
  return PCC * TryExp(AncillarySum(kEthylenePsat, ThetaOf(T, TCC)) * TCC / T);
}

Real kyv::Ethylene::rho_f(Real T) {
  // Must come before x is formed: x is 0 at TCC and the 1/x term would divide by zero. The
  // critical density is returned without refinement.
  if (T >= TCC) return 1.0L / VCC;
  const Real x = PowerReal(TCC / T - 1.0L, 1.0L / 3.0L);
  // The 1/x term counts only close to TCC: about -4E-6 at 200 K, but -3E-4 at 282.345 K. At 200 K,
  // x = 0.7439 and rho_r = 2.435, or 521.5 kg/m3.
  const Real rho_r =
      1.0L + kEthyleneLiquidInverse / x + AncillarySum(kEthyleneLiquid, x);
  return Improve_rho(T, rho_r / VCC, 0.0L);
}

Real kyv::Ethylene::rho_g(Real T) {
  // The table has fractional exponents, so y is held at 0 from TCC upwards to keep the base from
  // going negative.
  const Real y = T < TCC ? TCC / T - 1.0L : 0.0L;
  // At 200 K, y = 0.4117: the sum is +7.74 and the log term -10.97, so ln rho_r = -3.23 and the
  // starting density is about 8.5 kg/m3.
  const Real ln_rho_r = AncillarySum(kEthyleneVapour, y) +
                        kEthyleneVapourLnTr * std::log(T / TCC);
  return Improve_rho(T, TryExp(ln_rho_r) / VCC, 1.0L);
}

// ------------------------------------------------------------ propylene

kyv::Propylene::Propylene()
    : HelmholtzFluid(&kPropyleneResidual, &kPropyleneIdeal) {
  ID = 61;
  isBlend = false;
  R = 8.31434L;
  TCC = 365.5699L;
  Tf = 87.95L;
  DipoleV = 0.4L;
  DELTAH_Fusion = 3000.0L;
  PCC = 4664.6L;
  MW = 42.0804L;
  // Critical density in kg/m3, independent of MW as for ethylene.
  VCC = 1.0L / 223.388L;
  TCorrMin = 100.0L;
  TCorrMax = 600.0L;
  PCorrMax = 200000.0L;
  TPlotLow = 150.0L;
  TPLotHigh = 450.0L;
  TSurTenMin = 87.95L;
  TSurTenMax = 365.5699L;
  SurTenC = {0.05268L, 0.0L, 0.0L};
  SurTenX = {1.186L, 1.0L, 1.0L};
  VisCoef = {22.0L,      225.0L,       575.0L,      -1122706.0L, 36131.15L,
             -11.43829L, 0.0L,         100.0L,      325.0L,      196.2013L,
             -96733.38L, 14849900.0L,  1304392000.0L};
  ConCoef = {2.0L,          200.0L,         600.0L,       -0.009336824L,
             6.184987E-5L,  8.439854E-8L,   0.0L,         100.0L,
             360.0L,        0.2813954L,     -0.0007749675L, 1.266735E-6L,
             -1.902468E-9L};
  ShiftReference();
  ek = 298.9L;
  sigmaLJ = 4.678L;
}

Real kyv::Propylene::VapourPressure(Real T, Real) {
  const Real s = std::sqrt(ThetaOf(T, TCC));
  // At 300 K the sum is -1.1068; times TCC/T = 1.2186 that is -1.3487, and the pressure 0.2596 *
  // 4664.6 = 1211 kPa.
  return PCC * TryExp(AncillarySum(kPropylenePsat, s) * TCC / T);
}

Real kyv::Propylene::rho_f(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // Unlike the other three liquids, this table fits ln(rho/rho_c), so it needs the exponential. At
  // 300 K the sum is 0.808, which gives a starting density of about 501 kg/m3.
  return Improve_rho(T, TryExp(AncillarySum(kPropyleneLiquid, x)) / VCC, 0.0L);
}

Real kyv::Propylene::rho_g(Real T) {
  const Real x = PowerReal(ThetaOf(T, TCC), 1.0L / 3.0L);
  // Both parts are 0 at TCC, so the search for the vapour density starts from 1/VCC there. Below
  // TCC the log term is negative and pulls the density down.
  const Real ln_rho_r = kPropyleneVapourLnTr * std::log(T / TCC) +
                        AncillarySum(kPropyleneVapour, x);
  return Improve_rho(T, TryExp(ln_rho_r) / VCC, 1.0L);
}
