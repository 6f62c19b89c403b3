// NobleGases.cpp - neon, xenon, krypton and fluorine: term tables, ideal
// parts, ancillaries and fluorine's transport.
#include "properties/helmholtz/fluids/NobleGases.h"

#include <array>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// ----------------------------------------------------------------- neon
#include "properties/helmholtz/fluids/NeonTerms.inc"

// Builds four pure fluids from constant data: the residual and ideal tables go to the Helmholtz
// base class, then each constructor fills in the critical constants, limits and correlation
// coefficients. VCC is a specific volume in m3/kg, so 1/VCC is the critical density from which the
// density fits of neon, xenon and krypton start. Xenon and krypton pass both saturation densities
// through Improve_rho, fluorine its liquid one only, and neon returns its fits directly. Fluorine
// also has its own viscosity and conductivity, each handed to OwnTransport as a callback.
static const ResidualTable kNeonResidual{kNeonTerms};
static const IdealTable kNeonIdeal{
    .a1 = 10.72380803L, .a2 = -16.75308709L, .ln_tau = 1.5L};
// Replaces a delta that is not positive, so that the ln delta of the ideal part stays finite:
// ln(1E-6) is about -13.8.
static constexpr Real kSmallestDelta = 1E-6L;

// --------------------------------------------------- xenon and krypton
// The short forms: terms 1..6 polynomial, 7..12 exp(-delta^l); cp0 =
// 2.5 R.
static constexpr std::array<PowerTerm, 12> kXenonTerms{{
    {0.83115L, 0.25L, 1},
    {-2.3553L, 1.125L, 1},
    {0.53904L, 1.5L, 1},
    {0.014382L, 1.375L, 2},
    {0.066309L, 0.25L, 3},
    {0.00019649L, 0.875L, 7},
    {0.14996L, 0.625L, 2, 1},
    {-0.035319L, 1.75L, 5, 1},
    {-0.15929L, 3.625L, 1, 2},
    {-0.027521L, 3.625L, 4, 2},
    {-0.023305L, 14.5L, 3, 3},
    {0.0086941L, 12.0L, 4, 3},
}};
static const ResidualTable kXenonResidual{kXenonTerms};
// The ln tau coefficient is cv0/R, one less than cp0/R: 2.5 - 1 = 1.5. Neon and krypton carry the
// same value.
static const IdealTable kXenonIdeal{
    .a1 = -3.8227178129L, .a2 = 3.8416395351L, .ln_tau = 1.5L};
static constexpr std::array<AncillaryPower, 6> kXenonPsat{{
    {-16.19625075039699L, 1.057L},
    {11.57828555218498L, 1.12L},
    {-0.8039722338089157L, 3.837L},
    {-0.44871260923308376L, 4.253L},
    {-3.2943901833234577L, 9.273L},
    {-0.38871476100259306L, 1.349L},
}};
static constexpr std::array<AncillaryPower, 6> kXenonLiquid{{
    {-0.07701425735191812L, 0.084L},
    {2.124910237054726L, 0.346L},
    {3.0205260680663732L, 2.447L},
    {-192.08348472998213L, 5.49L},
    {269.9245321947838L, 6.019L},
    {-15087.387586364559L, 15.158L},
}};
static constexpr std::array<AncillaryPower, 6> kXenonVapour{{
    {-2.3064783393038195L, 0.415L},
    {-1.620761716561509L, 0.698L},
    {-2.202094575030882L, 2.925L},
    {84230.43322373286L, 14.138L},
    {-29642269.39439326L, 18.611L},
    {40329098.33422997L, 19.123L},
}};
// Holds spans into the three arrays above, and NobleGasShortForm keeps only a reference to this
// struct, so both need static storage; a temporary here would leave the fluid with a dangling
// reference. All three members have the same type, so a swapped order would still compile.
static const NobleGasShortForm::Ancillaries kXenonAncillaries{
    kXenonPsat, kXenonLiquid, kXenonVapour};

static constexpr std::array<PowerTerm, 12> kKryptonTerms{{
    {0.83561L, 0.25L, 1},
    {-2.3725L, 1.125L, 1},
    {0.54567L, 1.5L, 1},
    {0.014361L, 1.375L, 2},
    {0.066502L, 0.25L, 3},
    {0.0001931L, 0.875L, 7},
    {0.16818L, 0.625L, 2, 1},
    {-0.033133L, 1.75L, 5, 1},
    {-0.15008L, 3.625L, 1, 2},
    {-0.022897L, 3.625L, 4, 2},
    {-0.021454L, 14.5L, 3, 3},
    {0.0069397L, 12.0L, 4, 3},
}};
static const ResidualTable kKryptonResidual{kKryptonTerms};
static const IdealTable kKryptonIdeal{
    .a1 = -3.7506412806L, .a2 = 3.7798018435L, .ln_tau = 1.5L};
static constexpr std::array<AncillaryPower, 6> kKryptonPsat{{
    {0.6286380394785566L, 0.822L},
    {-6.084114621397644L, 0.961L},
    {0.9243637669284523L, 1.811L},
    {-1.2177291623316775L, 2.937L},
    {-484.84085075238977L, 13.131L},
    {2458.926650746003L, 15.629L},
}};
static constexpr std::array<AncillaryPower, 6> kKryptonLiquid{{
    {2.546150113785161L, 0.423L},
    {-5.378194265123711L, 1.611L},
    {8.373146326331726L, 2.063L},
    {-116.81279901170906L, 6.632L},
    {18068.951065200818L, 12.833L},
    {-1719409.740660462L, 19.438L},
}};
static constexpr std::array<AncillaryPower, 6> kKryptonVapour{{
    {-5.11839525888464L, 0.487L},
    {1.8524855046540656L, 0.544L},
    {-2.3327083913774804L, 1.593L},
    {5.670498376648386L, 3.18L},
    {-13.437817551364956L, 4.851L},
    {2923.704628658189L, 14.775L},
}};
static const NobleGasShortForm::Ancillaries kKryptonAncillaries{
    kKryptonPsat, kKryptonLiquid, kKryptonVapour};

// Within this of TCC [K] the densities are the critical one.
static constexpr Real kCriticalBand = 1E-5L;

// ------------------------------------------------------------- fluorine
// exp(-g delta_s^2) with delta_s = 1.0383171848 delta: g folded in.
static constexpr Real kDeltaScale = 1.0383171848L;
// The scale enters squared, since delta_s^2 = 1.0383171848^2 delta^2: kG1 is about 1.0781, kG2
// 2.1562 and kG3 3.2343. Terms 14 to 28 use kG1, term 29 kG2, terms 30 and 31 kG3.
static constexpr Real kG1 = kDeltaScale * kDeltaScale;
static constexpr Real kG2 = 2.0L * kG1;
static constexpr Real kG3 = 3.0L * kG1;
// Terms 1..13 polynomial, 14..31 exp(-g delta_s^2).
static constexpr std::array<PowerTerm, 31> kFluorineTerms{{
    {1.51144749736L, 0.0L, 1},
    {-2.98666288409L, 0.5L, 1},
    {3.29644905098L, 1.5L, 1},
    {-2.98458624201L, 2.0L, 1},
    {-2.28688966459L, 0.5L, 2},
    {-1.094921934L, 1.0L, 2},
    {3.04775277572L, 0.5L, 3},
    {0.115689564208L, 2.0L, 3},
    {-1.16100171627L, 0.5L, 4},
    {0.295656394476L, 1.0L, 4},
    {0.0711482542928L, 0.0L, 5},
    {-0.00171363832155L, 0.5L, 8},
    {0.000665317955515L, 0.0L, 9},
    {5.06026676251L, 1.0L, 2, 2, kG1},
    {-6.2926843544L, 3.0L, 2, 2, kG1},
    {6.17784808739L, 4.0L, 2, 2, kG1},
    {-1.55366191788L, 5.0L, 2, 2, kG1},
    {-2.87170687343L, 1.0L, 3, 2, kG1},
    {3.17214480494L, 4.0L, 3, 2, kG1},
    {-2.67969025215L, 5.0L, 3, 2, kG1},
    {2.71865479252L, 1.0L, 4, 2, kG1},
    {-1.07191065039L, 3.0L, 4, 2, kG1},
    {1.26597342291L, 5.0L, 4, 2, kG1},
    {-0.706244695489L, 4.0L, 5, 2, kG1},
    {0.268707888826L, 4.0L, 6, 2, kG1},
    {0.0527251190274L, 1.0L, 7, 2, kG1},
    {0.0544411481926L, 1.0L, 8, 2, kG1},
    {0.000228949994105L, 5.0L, 12, 2, kG1},
    {-5.47908264304E-10L, 30.0L, 4, 2, kG2},
    {-0.096427322495L, 20.0L, 6, 2, kG3},
    {0.000368084486225L, 25.0L, 6, 2, kG3},
}};
static constexpr std::array<IdealPowerTerm, 3> kFluorinePowers{{
    {3.0717001E-6L, -4.0L},
    {-5.2985762E-5L, -3.0L},
    {3.6884682E-5L, 2.0L},
}};
static constexpr std::array<PlanckEinsteinTerm, 1> kFluorinePlanck{{
    {1.012767L, 8.9057501L},
}};
static const ResidualTable kFluorineResidual{kFluorineTerms};
static const IdealTable kFluorineIdeal{.a1 = 10.00615128L,
                                       .a2 = -6.70601406L,
                                       .ln_tau = 2.5011231L,
                                       .powers = kFluorinePowers,
                                       .planck_einstein = kFluorinePlanck};
// Its viscosity: Lennard-Jones sigma [Angstrom] and e/k [K].
static constexpr Real kFluorineSigma = 3.357L;
// The constructor copies this and kFluorineSigma into ek and sigmaLJ, but ViscosityAt reads the
// constants, so changing the members alone does not alter the viscosity.
static constexpr Real kFluorineEk = 112.6L;

static constexpr Real kNobleGasesThird = 1.0L / 3.0L;

}  // namespace kyv

using kyv::Real;

// ----------------------------------------------------------------- neon

kyv::NEON::NEON() : HelmholtzFluid(&kNeonResidual, &kNeonIdeal) {
  ID = 55;
  isBlend = false;
  MW = 20.179L;
  R = 8.31434L;
  TCC = 44.4918L;
  PCC = 2680.0L;
  // 23.882 mol/dm3 times MW gives a critical density of about 481.9 kg/m3. MW must be assigned
  // before this line runs.
  VCC = 1.0L / (23.882L * MW);
  TCorrMin = 24.56L;
  TCorrMax = 700.0L;
  PCorrMax = 70000.0L;
  Tf = 24.562L;
  TPlotLow = 25.0L;
  TPLotHigh = 80.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 340.0L;
  TSurTenMin = 24.55L;
  TSurTenMax = 44.5L;
  // Mulero, Cachadina and Parra, J. Phys. Chem. Ref. Data 41 (2012)
  // 043105, as krypton's below.
  SurTenC = {0.012254L, 0.02728L, -0.025715L};
  SurTenX = {1.4136L, 1.4517L, 1.6567L};
  VisCoef = {21.0L,      27.0L,       1000.0L,     1522462.0L, 132953.6L,
             -121.0937L, 0.05751615L, 25.0L,       44.0L,      932.9838L,
             -56.47833L, 1.265551L,   -0.01027686L};
  ConCoef = {2.0L,         27.0L,         1000.0L,       0.002920369L,
             0.000201711L, -1.797972E-7L, 8.466614E-11L, 26.0L,
             44.0L,        0.4158779L,    -0.02383733L,  0.0006923518L,
             -7.78127E-6L};
  // Takes no arguments, so whatever it reads from the object must already be assigned. Each
  // constructor here calls it after the critical constants; only the Lennard-Jones pair follows.
  ShiftReference();
  sigmaLJ = 2.82L;
  ek = 32.8L;
}

Real kyv::NEON::Phi_id(Real tau, Real delta) {
  // A positive delta passes unchanged however small, so 1E-9 is not raised to 1E-6. NaN fails the
  // comparison and is replaced as well.
  return HelmholtzFluid::Phi_id(tau, delta > 0.0L ? delta : kSmallestDelta);
}

// The exponent is the small remainder of terms in the thousands, so the coefficients need all
// their digits. At T = TCC both x and r are 1 and the terms sum to -0.0036, which gives about
// 0.9964 PCC, not PCC exactly.
Real kyv::NEON::VapourPressure(Real T, Real) {
  const Real x = T / TCC;
  const Real r = std::sqrt(x);
  return PCC *
         TryExp(7038.592L + 340.0876L / x + 9463.633L * x + 845.6158L * x * x -
                4382.367L * x * r - 10888.39L * r - 2417.175L / r);
}

// y = (TCC - T)/T, divided by T.
Real kyv::NEON::rho_f(Real T) {
  const Real y = (TCC - T) / T;
  // At TCC y = 0 and the logarithm is 0, which leaves 1/VCC. The power 0.325 has a real value only
  // for y >= 0, that is for T up to TCC.
  return (1.0L + 92.56541069L * y - 35.57640388L * PowerReal(y, 5.0L / 3.0L) +
          3.4966718474L * IntPower(y, 3) + 86.52011555L * std::log(T / TCC) +
          1.216513966L * PowerReal(y, 0.325L)) /
         VCC;
}

// The exponential divides, so the exponent is ln(rho_c/rho_g). Large terms cancel in it: at th =
// 0.1, about 40.04 K, the positive ones add to 390.98 and the negative ones to -389.71. The
// remaining 1.27 gives 481.9/3.58, about 135 kg/m3.
Real kyv::NEON::rho_g(Real T) {
  const Real th = 1.0L - T / TCC;
  return 1.0L / VCC /
         TryExp(1.698759E-5L - 739.0727L * PowerReal(th, 0.325L) -
                123.7462L * PowerReal(th, 1.5L) + 77.38572L * th * th -
                114.1601L * PowerReal(th, 0.5L) +
                818.8142L * PowerReal(th, kNobleGasesThird) + 101.4785L * th);
}

// --------------------------------------------------- xenon and krypton

Real kyv::NobleGasShortForm::VapourPressure(Real T, Real) {
  return PCC *
         TryExp(TCC / T *
                AncillarySum(ancillaries_.vapour_pressure, 1.0L - T / TCC));
}

Real kyv::NobleGasShortForm::rho_f(Real T) {
  const Real rho_c = 1.0L / VCC;
  const Real rho =
      rho_c * (1.0L + AncillarySum(ancillaries_.liquid, 1.0L - T / TCC));
  // The second test reaches further than the band. Xenon's first liquid term is negative and has
  // the smallest exponent, so the sum turns negative for th below about 3.2E-6, roughly 0.0009 K
  // under TCC. The estimate would then lie below rho_c, on the vapour side, and be a wrong start
  // for a liquid root.
  if (std::fabs(T - TCC) <= kCriticalBand || rho <= rho_c) return rho_c;
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::NobleGasShortForm::rho_g(Real T) {
  const Real rho_c = 1.0L / VCC;
  // No comparison with rho_c is needed as in rho_f: in both vapour tables the term with the
  // smallest exponent is negative, so just below TCC the estimate falls under rho_c by itself.
  if (std::fabs(T - TCC) <= kCriticalBand) return rho_c;
  const Real rho =
      rho_c *
      TryExp(TCC / T * AncillarySum(ancillaries_.vapour, 1.0L - T / TCC));
  return Improve_rho(T, rho, 1.0L);
}

kyv::XENON::XENON()
    : NobleGasShortForm(&kXenonResidual, &kXenonIdeal, kXenonAncillaries) {
  ID = 75;
  isBlend = false;
  MW = 131.293L;
  R = 8.314472L;
  TCC = 289.733L;
  PCC = 5842.0L;
  VCC = 1.0L / (8.4L * MW);
  TCorrMin = 161.4L;
  TCorrMax = 750.0L;
  PCorrMax = 700000.0L;
  Tf = 161.36L;
  TPlotLow = 170.0L;
  TPLotHigh = 350.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 1810.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0491907L, 0.0132643L, -0.0104283L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,      120.0L,    1500.0L,       1167022.0L, 78269.1L,
             -15.88055L, 0.0L,      161.4L,        289.7L,     3461.359L,
             -33.81501L, 0.121319L, -0.0001553879L};
  ConCoef = {2.0L,         200.0L,        1500.0L,       0.0004123846L,
             1.816733E-5L, -3.145182E-9L, 0.0L,          161.4L,
             289.7L,       0.04499357L,   0.0008901592L, -6.047207E-6L,
             9.560814E-9L};
  ShiftReference();
  sigmaLJ = 4.047L;
  ek = 231.0L;
}

kyv::KRYPTON::KRYPTON()
    : NobleGasShortForm(&kKryptonResidual, &kKryptonIdeal,
                        kKryptonAncillaries) {
  ID = 87;
  isBlend = false;
  MW = 83.798L;
  R = 8.314472L;
  TCC = 209.48L;
  PCC = 5525.0L;
  // Gives rho_c = 10.85 * 83.798, about 909.2 kg/m3, which rho_f and rho_g return inside the
  // critical band.
  VCC = 1.0L / (10.85L * MW);
  TCorrMin = 115.77L;
  TCorrMax = 750.0L;
  PCorrMax = 200000.0L;
  Tf = 115.77L;
  TPlotLow = 120.0L;
  TPLotHigh = 300.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 0.0L;  // not available
  TSurTenMin = 115.77L;
  TSurTenMax = 209.43L;
  // The three-term fit this replaces went negative from 150 to 190 K.
  SurTenC = {0.0447L, 0.0L, 0.0L};
  SurTenX = {1.245L, 1.0L, 1.0L};
  VisCoef = {21.0L,      115.0L,     800.0L,        -380353.0L, 94391.28L,
             -32.48272L, 0.0L,       115.77L,       209.4L,     4034.584L,
             -59.6445L,  0.3129836L, -0.0005681389L};
  ConCoef = {2.0L,          115.0L,       800.0L,  -0.0001686677L, 3.522889E-5L,
             -1.218648E-8L, 0.0L,         115.77L, 209.4L,         0.2269489L,
             -0.001054156L, 6.665454E-7L, 0.0L};
  ShiftReference();
  sigmaLJ = 3.655L;
  ek = 178.9L;
}

// ------------------------------------------------------------- fluorine

kyv::Fluorine::Fluorine()
    : HelmholtzFluid(&kFluorineResidual, &kFluorineIdeal) {
  ID = 90;
  isBlend = false;
  MW = 37.99681L;
  R = 8.31448L;
  TCC = 144.414L;
  PCC = 5239.52L;
  VCC = 1.0L / 592.864L;
  TCorrMin = 53.481L;
  TCorrMax = 300.0L;
  PCorrMax = 20000.0L;
  Tf = 53.481L;
  TPlotLow = 60.0L;
  TPLotHigh = 200.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 510.0L;
  TSurTenMin = 53.481L;
  TSurTenMax = 144.414L;
  SurTenC = {0.03978L, 0.0L, 0.0L};
  SurTenX = {1.218L, 0.0L, 0.0L};
  ShiftReference();
  sigmaLJ = kFluorineSigma;
  ek = kFluorineEk;
}

Real kyv::Fluorine::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  return PCC * TryExp((-6.886775L +
                       Tr * (10.70305L + Tr * (-6.727561L + Tr * 2.909978L))) /
                      Tr);
}

Real kyv::Fluorine::rho_f(Real T) {
  // The fit is a cubic in the cube root of 1 - T/TCC and yields kg/m3 directly. At TCC it gives
  // 592.3652 against 1/VCC = 592.864; it is only the start value for Improve_rho.
  const Real x = PowerReal(1.0L - T / TCC, kNobleGasesThird);
  const Real rho =
      592.3652L + x * (780.1789L + x * (591.2238L + x * 8.702063L));
  return Improve_rho(T, rho, 0.0L);
}

Real kyv::Fluorine::rho_g(Real T) {
  const Real Tr = T / TCC;
  const Real y = PowerReal(1.0L - Tr, kNobleGasesThird);
  // The exponential yields kg/m3 itself, with no factor 1/VCC: at TCC y is 0 and the result is
  // exp(6.390446), about 596.
  return TryExp(
      (6.390446L + y * (-2.577222L + y * (1.677335L - y * 10.72073L))) / Tr);
}

// Chapman-Enskog with Neufeld's collision integral and a dense-fluid
// correction in the reduced density, in micropoise.
Real kyv::Fluorine::ViscosityAt(Real T, Real rho) const {
  const Real Ts = T / kFluorineEk;
  // At 300 K Ts is 2.664 and the three parts are 1.0039, 0.0669 and 0.0033. They add to omega =
  // 1.0741, and eta0 comes to about 235.4 micropoise.
  const Real omega = 1.16145L / std::pow(Ts, 0.14874L) +
                     0.52487L / std::exp(0.7732L * Ts) +
                     2.16178L / std::exp(2.43787L * Ts);
  const Real eta0 =
      26.69L * std::sqrt(MW * T) / (kFluorineSigma * kFluorineSigma * omega);
  const Real r = rho * VCC;
  // g stands for the fourth root of 1 + (eta - eta0) xi, hence the fourth power below. At zero
  // density g is 1.023 and g^4 is 1.0952, so the term still adds about 3.6 micropoise.
  const Real g =
      1.023L +
      r * (0.23364L + r * (0.58533L + r * (-0.40758L + r * 0.093324L)));
  // Dividing by 101.3 turns PCC from kPa into atm, about 51.72, the unit this form of xi needs; xi
  // comes to about 0.0268.
  const Real xi = std::pow(TCC, 1.0L / 6.0L) /
                  (std::sqrt(MW) * std::pow(PCC / 101.3L, 2.0L / 3.0L));
  const Real g2 = g * g;
  // One micropoise is 1E-7 Pa s: at 300 K and vanishing density 235.4 + 3.6 gives about 2.39E-5 Pa
  // s.
  return (eta0 + (g2 * g2 - 1.0L) / xi) * 1E-7L;
}

Real kyv::Fluorine::VapourConductivityAt(Real T) {
  // At 300 K: -0.000316 + 0.029157 - 0.002252 = 0.02659 W/m-K. Density does not enter.
  return -0.0003162393L + 9.71888E-5L * T - 2.502347E-8L * T * T;
}

Real kyv::Fluorine::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true,
                      [this](Real T, Real rho, Real x) {
                        // Liquid and two-phase states stop here with an error pending, while
                        // saturated vapour at x = 1 goes on. The lambda captures this because
                        // ViscosityAt reads the object's critical constants.
                        if (x < 1.0L) {
                          SetError(kErrPropertyData, "Liquid viscosity");
                          return kNoProperty;
                        }
                        return ViscosityAt(T, rho);
                      });
}

Real kyv::Fluorine::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [](Real T, Real, Real x) {
    // Stricter than the viscosity test: x = 1 is refused too, so saturated vapour has a viscosity
    // but no conductivity.
    if (x <= 1.0L) {
      SetError(kErrDataNotAvailable, "Conductivity");
      return kNoProperty;
    }
    return VapourConductivityAt(T);
  });
}
