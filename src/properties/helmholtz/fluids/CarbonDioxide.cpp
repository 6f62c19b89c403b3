// CarbonDioxide.cpp - carbon dioxide on the Helmholtz engine. Equation of
// state: Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509, Tables
// 28 and 31; viscosity: Fenghour, Wakeham and Vesovic, J. Phys. Chem. Ref.
// Data 27 (1998) 31; thermal conductivity: Vesovic, Wakeham, Olchowy,
// Sengers, Watson and Millat, J. Phys. Chem. Ref. Data 19 (1990) 763.
#include "properties/helmholtz/fluids/CarbonDioxide.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/Polynomial.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Supplies carbon dioxide's equation of state as constant tables, which the constructor hands to
// the Helmholtz engine with the fluid's constants, and adds saturation ancillaries and the fluid's
// own viscosity and thermal conductivity. Both transport properties enter through OwnTransport,
// which calls back with temperature and density, while pressure and quality are read from the
// shared StateCache. Conductivity is a background part plus a critical enhancement; the
// enhancement uses the viscosity and runs the engine again at nearby pressures, so cached inputs
// are copied before it starts. Range violations only add warnings, whereas an engine error sets
// the enhancement to zero.
static constexpr std::int32_t kCarbonDioxideID = 29;

// Residual part: terms 1..7 polynomial, 8..34 exp(-delta^l) with l = 1
// (8..16), 2 (17..23), 3 (24..26), 4 (27..32), 5 (33) and 6 (34).
static constexpr std::array<PowerTerm, 34> kPowerTerms{{
    {0.388568232032L, 0.0L, 1},
    {2.93854759427L, 0.75L, 1},
    {-5.5867188535L, 1.0L, 1},
    {-0.767531995925L, 2.0L, 1},
    {0.317290055804L, 0.75L, 2},
    {0.548033158978L, 2.0L, 2},
    {0.122794112203L, 0.75L, 3},
    {2.16589615432L, 1.5L, 1, 1},
    {1.58417351097L, 1.5L, 2, 1},
    {-0.231327054055L, 2.5L, 4, 1},
    {0.0581169164314L, 0.0L, 5, 1},
    {-0.553691372054L, 1.5L, 5, 1},
    {0.489466159094L, 2.0L, 5, 1},
    {-0.0242757398435L, 0.0L, 6, 1},
    {0.0624947905017L, 1.0L, 6, 1},
    {-0.121758602252L, 2.0L, 6, 1},
    {-0.370556852701L, 3.0L, 1, 2},
    {-0.0167758797004L, 6.0L, 1, 2},
    {-0.11960736638L, 3.0L, 4, 2},
    {-0.0456193625088L, 6.0L, 4, 2},
    {0.0356127892703L, 8.0L, 4, 2},
    {-0.00744277271321L, 6.0L, 7, 2},
    {-0.00173957049024L, 0.0L, 8, 2},
    {-0.0218101212895L, 7.0L, 2, 3},
    {0.0243321665592L, 12.0L, 3, 3},
    {-0.0374401334235L, 16.0L, 3, 3},
    {0.143387157569L, 22.0L, 5, 4},
    {-0.134919690833L, 24.0L, 5, 4},
    {-0.0231512250535L, 16.0L, 6, 4},
    {0.0123631254929L, 24.0L, 7, 4},
    {0.00210583219729L, 8.0L, 8, 4},
    {-0.000339585190264L, 2.0L, 10, 4},
    {0.00559936517716L, 28.0L, 4, 5},
    {-0.000303351180556L, 14.0L, 8, 6},
}};

// Terms 35..39. Term 39's n is the paper's 212.472844002.
static constexpr std::array<GaussianTerm, 5> kGaussianTerms{{
    {-213.654886883L, 1.0L, 2, 25.0L, 325.0L, 1.16L, 1.0L},
    {26641.5691493L, 0.0L, 2, 25.0L, 300.0L, 1.19L, 1.0L},
    {-24027.2122046L, 1.0L, 2, 25.0L, 300.0L, 1.19L, 1.0L},
    {-283.41603424L, 3.0L, 3, 15.0L, 275.0L, 1.25L, 1.0L},
    {212.472844002L, 3.0L, 3, 20.0L, 275.0L, 1.22L, 1.0L},
}};

// Terms 40..42: n, a, b, B, C, D, A, beta.
static constexpr std::array<NonAnalyticTerm, 3> kNonAnalyticTerms{{
    {-0.666422765408L, 3.5L, 0.875L, 0.3L, 10.0L, 275.0L, 0.7L, 0.3L},
    {0.726086323499L, 3.5L, 0.925L, 0.3L, 10.0L, 275.0L, 0.7L, 0.3L},
    {0.0550686686128L, 3.0L, 0.875L, 1.0L, 12.5L, 275.0L, 0.7L, 0.3L},
}};

// The second number of each pair is already divided by TCC: 3.15163 corresponds to 3.15163 *
// 304.128 = 958.5 K.
static constexpr std::array<PlanckEinsteinTerm, 5> kPlanckEinstein{{
    {1.99427042L, 3.15163L},
    {0.62105248L, 6.1119L},
    {0.41195293L, 6.77708L},
    {1.04028922L, 11.32384L},
    {0.08327678L, 27.08792L},
}};

// A namespace-scope const has internal linkage by default, so extern is needed for use from other
// source files. The empty third group keeps the non-analytic terms in the fourth position.
extern const ResidualTable kCarbonDioxideResidual{
    kPowerTerms, kGaussianTerms, {}, kNonAnalyticTerms};
// The 2.5 is the low-temperature cv0/R of a linear molecule. a1 and a2 only move the zeros of
// entropy and energy.
extern const IdealTable kCarbonDioxideIdeal{.a1 = 8.37304456L,
                                            .a2 = -3.70454304L,
                                            .ln_tau = 2.5L,
                                            .planck_einstein = kPlanckEinstein};

// Ancillaries: a_i th^t_i.
static constexpr std::array<AncillaryPower, 4> kPsat{{
    {-7.0602087L, 1.0L},
    {1.9391218L, 1.5L},
    {-1.6463597L, 2.0L},
    {-3.2995634L, 4.0L},
}};
static constexpr std::array<AncillaryPower, 4> kCarbonDioxideLiquid{{
    {1.9245108L, 0.34L},
    {-0.62385555L, 0.5L},
    {-0.32731127L, 1.666666667L},
    {0.39245142L, 1.8333333333L},
}};
static constexpr std::array<AncillaryPower, 5> kVapour{{
    {-1.7074879L, 0.34L},
    {-0.8227467L, 0.5L},
    {-4.6008549L, 1.0L},
    {-10.111178L, 2.3333333333L},
    {-29.742252L, 4.6666666666667L},
}};
// The density ancillaries' own critical point.
static constexpr Real kAncillaryRho = 467.6L;  // [kg/m3]
// Slightly above TCC = 304.128, so theta at TCC is still about 6.6e-7 and not negative; a negative
// base has no real fractional power.
static constexpr Real kAncillaryT = 304.1282L;  // [K]

// Viscosity.
static constexpr Real kCarbonDioxideViscosityT = 251.196L;  // [K] eps/k
static constexpr std::array<Real, 5> kCarbonDioxideCollision{
    0.235156L, -0.491266L, 0.05211155L, 0.05347906L, -0.01537102L};
static constexpr Real kDiluteViscosity = 1.00697L;  // [micro Pa s / K^0.5]
static constexpr Real kViscosityTMin = 200.0L;      // [K]
static constexpr Real kViscosityTMax = 1500.0L;
static constexpr Real kViscosityPMax = 300000.0L;  // [kPa]

// Thermal conductivity.
static constexpr Real kInternalT = 183.5L;  // [K]
static constexpr std::array<Real, 5> kInternalC{
    0.02387869L, 4.350794L, -10.33404L, 7.98159L, -1.940558L};
// The two zeros hold the places of the powers 4 and 5, so that an entry's index equals its power
// of 1/T*.
static constexpr std::array<Real, 8> kConductivityB{
    0.4226159L, 0.6280115L, -0.5387661L, 0.6735941L,
    0.0L,       0.0L,       -0.4362677L, 0.2255388L};
static constexpr Real kDiluteConductivity = 0.475598L;
static constexpr std::array<Real, 4> kCarbonDioxideExcess{
    0.02447164L, 8.705605E-05L, -6.54795E-08L, 6.594919E-11L};
static constexpr Real kConductivityTMin = 200.0L;  // [K]
static constexpr Real kConductivityTMax = 1000.0L;
static constexpr Real kConductivityPMax = 100000.0L;  // [kPa]
// Critical enhancement.
static constexpr Real kEnhancementTMax = 445.0L;  // [K]
// This and the next constant belong to the enhancement and differ from the engine's 7377.3 kPa and
// 467.6 kg/m3, so the two sets must not be merged.
static constexpr Real kCriticalP = 7.3721L;       // [MPa]
static constexpr Real kCriticalRho = 467.69L;     // [kg/m3]
// Lies above kEnhancementTMax, so a state that gets an enhancement is always colder than the
// reference.
static constexpr Real kReferenceT = 450.0L;       // [K] T_R
static constexpr Real kXi0 = 1.5E-10L;            // [m]
static constexpr Real kGamma = 0.052L;
static constexpr Real kNu = 0.63L;
static constexpr Real kGammaExp = 1.2415L;
static constexpr Real kQD = 2.5E+09L;  // [1/m]
static constexpr Real kRDkB = 1.39446862E-23L;  // R_D k_B [J/K]
// The pressure steps of (d rho/d P)_T, and the pressure moved off a
// saturated state so that the steps stay on its side.
static constexpr Real kPressureStep = 1E-4L;
// The shift is a hundred times the step: a liquid saturated at 5000 kPa is moved to 5050, and the
// steps reach 5049.495 and 5050.505, both still above saturation.
static constexpr Real kSaturatedLiquidShift = 1.01L;
static constexpr Real kSaturatedVapourShift = 0.99L;
static constexpr Real kTwoPhaseLow = 0.001L;
static constexpr Real kTwoPhaseHigh = 0.999L;

static std::string Number3(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 3}, x);
}

}  // namespace kyv

using kyv::CarbonDioxide;
using kyv::PropInfoItems;
using kyv::Real;

CarbonDioxide::CarbonDioxide()
    : HelmholtzFluid(&kCarbonDioxideResidual, &kCarbonDioxideIdeal) {
  ID = kCarbonDioxideID;
  isBlend = false;
  R = 8.3144L;
  TCC = 304.128L;
  PCC = 7377.3L;
  // The reciprocal of 467.6 kg/m3, the density the ancillaries also start from.
  VCC = 0.0021385799828914L;
  MW = 44.01L;
  TCorrMin = 216.591L;
  TCorrMax = 1100.0L;
  PCorrMax = 800000.0L;
  Tf = 216.59L;
  TPlotLow = 220.0L;
  TPLotHigh = 400.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 9020.0L;
  TSurTenMin = 233.15L;
  TSurTenMax = 304.1L;
  SurTenC = {0.0759675L, -0.0050913L, 0.0039907L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  // Placed after R, TCC, VCC and MW, from which tau, delta and the specific gas constant are
  // formed.
  ShiftReference();
  sigmaLJ = 3.941L;
  ek = 195.2L;
}

// ln(P/PCC) = (TCC/T) times the sum, so P equals PCC at TCC. For theta = 0.1 (273.7 K) the sum is
// -0.6615, the exponent -0.7350 and P about 3537 kPa. The second argument is ignored.
Real CarbonDioxide::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T * AncillarySum(kPsat, theta));
}

Real CarbonDioxide::rho_f(Real T) {
  const Real theta = 1.0L - T / kAncillaryT;
  return kAncillaryRho * std::exp(AncillarySum(kCarbonDioxideLiquid, theta));
}

// Here the ancillary is only the starting value that Improve_rho refines on the vapour side
// (quality 1), while rho_f returns its ancillary directly.
Real CarbonDioxide::rho_g(Real T) {
  const Real theta = 1.0L - T / kAncillaryT;
  const Real rho = kAncillaryRho * std::exp(AncillarySum(kVapour, theta));
  return Improve_rho(T, rho, 1.0L);
}

void CarbonDioxide::TemperatureWarning(const char* range, Real T,
                                       const char* what) {
  Globals& g = G();
  // Done before the check on warnings, so the help context is recorded even when no warning is
  // wanted.
  if (HelpContext > 0) g.NextHelpContext = HelpContext;
  if (!WarningsAsked()) return;
  AddWarning(MessageWithArgs(kMsgTemperatureRange, range, Number3(T) + " K",
                             what));
}

void CarbonDioxide::PressureWarning(const char* limit) {
  Globals& g = G();
  if (HelpContext > 0) g.NextHelpContext = HelpContext;
  if (!WarningsAsked()) return;
  AddWarning(MessageWithArgs(kErrPressureRange, limit, "", ""));
}

// Takes K and kg/m3 and returns Pa s. Outside the temperature range it warns and still
// extrapolates.
Real CarbonDioxide::mu(Real T, Real rho) {
  if (T < kViscosityTMin || T > kViscosityTMax)
    TemperatureWarning("200 K <= T <= 1500 K", T,
                       " for the viscosity of CarbonDioxide");
  // ln S* = sum a_i (ln T*)^i; eta0 = 1.00697 sqrt(T) / S*.
  const Real T_star = T / kCarbonDioxideViscosityT;
  // At T = 251.196 K the logarithm is zero, so S = exp(0.235156) = 1.2651 and eta0 = 12.6 micro Pa
  // s.
  const Real S =
      std::exp(Polynomial(kCarbonDioxideCollision, std::log(T_star)));
  const Real eta0 = kDiluteViscosity * std::sqrt(T) / S;
  const Real rho2 = rho * rho;
  const Real rho6 = rho2 * rho2 * rho2;
  const Real rho8 = rho6 * rho2;
  // Vanishes at zero density, leaving the dilute gas. At 1000 kg/m3 and T* = 1 the terms are 4.07
  // + 71.98 + 24.12 + 29.71 - 16.28 = 113.6 micro Pa s.
  const Real excess = 0.004071119L * rho + 7.198037E-05L * rho2 +
                      2.411697E-17L * rho6 / (T_star * T_star * T_star) +
                      2.971072E-23L * rho8 - 1.627888E-23L * rho8 / T_star;
  return (eta0 + excess) * 1E-6L;
}

Real CarbonDioxide::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true, [this](Real T, Real rho) {
    // The cache holds the caller's units; the conversion gives kPa, the unit of the limit. The
    // pressure serves only this warning.
    Real P = HelmholtzRecords().StateCache[kInP];
    ToSIUnits(kInP, P);
    if (P > kViscosityPMax) PressureWarning("P <= 300 MPa");
    return mu(T, rho);
  });
}

// Returns mW/m-K, the sum of a dilute-gas part and a density polynomial with no constant term.
Real CarbonDioxide::BackgroundConductivity(Real T, Real rho) {
  // c_int/k = 1 + exp(-183.5/T) sum c_i (T/100)^(2 - i), i = 1..5.
  const Real x = T / 100.0L;
  Real c_sum = 0.0L;
  // The power starts at +1 and falls by one each pass: at 200 K it runs 2, 1, 0.5, 0.25, 0.125.
  // The sum is then 0.9844, and c_int = 1 + 0.3995 * 0.9844 = 1.393.
  Real x_power = x;  // (T/100)^(2 - i), i = 1
  for (Real c : kInternalC) {
    c_sum += c * x_power;
    x_power /= x;
  }
  const Real c_int = 1.0L + std::exp(-kInternalT / T) * c_sum;
  const Real r2 = 0.4L * c_int;
  // lambda0 = 0.475598 sqrt(T) (1 + r^2) / sum b_i T*^-i.
  const Real T_star = T / kCarbonDioxideViscosityT;
  const Real lambda0 = kDiluteConductivity * std::sqrt(T) * (1.0L + r2) /
                       Polynomial(kConductivityB, 1.0L / T_star);
  Real excess = 0.0L;
  Real rho_i = rho;
  for (Real d : kCarbonDioxideExcess) {
    excess += d * rho_i;
    rho_i *= rho;
  }
  return lambda0 + excess;
}

// Central difference in kg/m3 per MPa from T in K and P in kPa. Zero is also returned on an engine
// error, so callers must test HasError after each call.
Real CarbonDioxide::DensityDerivative(Real T, Real P) {
  Real T_user = T;
  FromSIUnits(kInT, T_user);
  const auto density = [&](Real p_kpa) {
    Real p_user = p_kpa;
    FromSIUnits(kInP, p_user);
    // doCalc takes values in the caller's units and leaves the volume in the cache in them, hence
    // the conversions on both sides.
    doCalc(2, kInV, kInT, kInP, T_user, p_user);
    Real v = HelmholtzRecords().StateCache[kInV];
    ToSIUnits(kInV, v);
    // On a molar basis the volume is still per kmol after the conversion, so dividing by MW brings
    // it to m3/kg.
    if (PropertyUnitsInForce().Specific == Molar) v /= MW;
    return 1.0L / v;
  };
  const Real rho_up = density((1.0L + kPressureStep) * P);
  if (HasError()) return 0.0L;
  const Real rho_down = density((1.0L - kPressureStep) * P);
  if (HasError()) return 0.0L;
  // The division by 1000 turns kPa into MPa: at P = 10000 kPa the two points lie 0.002 MPa apart.
  return (rho_up - rho_down) / (2.0L * kPressureStep * P / 1000.0L);
}

Real CarbonDioxide::CriticalEnhancement(Real T, Real rho, Real P) {
  // Leaving here also spares the four engine calls of the two density derivatives.
  if (T >= kEnhancementTMax) return 0.0L;
  // cp and cv of the state itself, as SpecHeat and CVF give them: a cv
  // differenced toward lower T at constant v would carry a liquid near
  // saturation into the two-phase region, since v_f falls with T.
  ReducedState state{T, rho, TCC / T, rho * VCC};
  const DerivativeGroups g = GroupsAt(state);
  const Real Rs = R / MW;
  const Real cv = -Rs * g.C;                    // [kJ/kg-K]
  // cp - cv = Rs A^2/B, so cp grows without bound as B goes to zero at the critical point.
  const Real cp = Rs * (g.A * g.A / g.B - g.C);  // [kJ/kg-K]
  const Real drho_dP = DensityDerivative(T, P);
  if (HasError()) return 0.0L;
  const Real drho_dP_ref = DensityDerivative(kReferenceT, P);
  if (HasError()) return 0.0L;
  // Delta chi = chi(T) - chi(T_R) T_R/T, chi = rho T Pc/(rho_c^2 TCC)
  //   (d rho/d P)_T.
  const Real scale = rho * kCriticalP / (kCriticalRho * kCriticalRho * TCC);
  const Real delta_chi = scale * T * drho_dP -
                         scale * kReferenceT * drho_dP_ref * kReferenceT / T;
  // A negative value has no real fractional power, and zero would make xi zero, which is divided
  // by below.
  if (delta_chi <= 0.0L) return 0.0L;
  // For delta_chi = 0.052 the power is 1, so xi = 1.5e-10 m and qxi = 0.375.
  const Real xi = kXi0 * std::pow(delta_chi / kGamma, kNu / kGammaExp);
  // Converted because the final formula takes micro Pa s. mu checks its own range, so a
  // conductivity request below 200 K can also bring the viscosity warning.
  const Real eta = mu(T, rho) * 1E6L;  // [micro Pa s]
  const Real qxi = kQD * xi;
  const Real two_over_pi = 2.0L / std::numbers::pi_v<Real>;
  const Real omega = two_over_pi * ((cp - cv) / cp * std::atan(qxi) +
                                    cv / cp * qxi);
  const Real ratio = qxi * kCriticalRho / rho;
  // For small qxi both omega and omega0 approach 2/pi * qxi, so their difference, and with it the
  // enhancement, fades away from the critical point.
  const Real omega0 =
      two_over_pi *
      (1.0L - std::exp(-1.0L / (1.0L / qxi + ratio * ratio / 3.0L)));
  // The 1E12 combines kJ to J (1E3), micro Pa s to Pa s (1E6) and W to mW (1E3), so the result
  // adds directly to the background.
  return rho * T * kRDkB * cp * 1E12L /
         (eta * 6.0L * std::numbers::pi_v<Real> * xi) * (omega - omega0);
}

Real CarbonDioxide::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    // Quality and pressure are copied now because the enhancement's engine calls write to the same
    // cache.
    const Real x = HelmholtzRecords().StateCache[kInX];
    Real P = HelmholtzRecords().StateCache[kInP];
    ToSIUnits(kInP, P);
    // Only the pressure for the derivatives moves; T and rho stay those of the saturated state. A
    // quality outside 0 to 1 leaves P unchanged.
    if (x >= 0.0L && x <= kTwoPhaseLow) P *= kSaturatedLiquidShift;
    if (x >= kTwoPhaseHigh && x <= 1.0L) P *= kSaturatedVapourShift;
    if (T < kConductivityTMin || T > kConductivityTMax)
      TemperatureWarning("200 K <= T <= 1000 K", T,
                         " for the conductivity of CarbonDioxide");
    if (P > kConductivityPMax) PressureWarning("P <= 100 MPa");
    const Real lambda = BackgroundConductivity(T, rho) +
                        CriticalEnhancement(T, rho, P);
    // From mW/m-K to W/m-K.
    return lambda / 1000.0L;
  });
}
