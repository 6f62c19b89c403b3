// Aromatics.cpp - benzene, toluene and methanol on the Helmholtz engine.
// Benzene: Thol, Lemmon and Span, High Temp. High Press. 41 (2012) 81;
// toluene: Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785; methanol:
// de Reuck and Craven, IUPAC Methanol tables (1993), whose terms 37..44 the
// outside fluid file carries with exp(-g) folded into n (converted back
// here: n = n_file exp(g), which gives the printed rows 37 and 44).
#include "properties/helmholtz/fluids/Aromatics.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/math/GuardedMath.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

// Result kinds of FromSIUnits.
static constexpr std::int32_t kAromaticsKindViscosity = 9;
// The quality up to which a state counts as liquid.
static constexpr Real kLiquidSideX = 0.999L;

// The quality selects the branch, so a two-phase state up to 0.999 gets the liquid value. For
// benzene the liquid branch falls to 10^-1.6846, about 0.0207, at Tref, and the vapour quadratic
// gives about 0.0192 at 400 K.
Real TwoBranchConductivity::At(Real T, Real x) const {
  if (x <= kLiquidSideX)
    return PowerReal(10.0L,
                     A + B * PowerReal(1.0L - T / Tref, 2.0L / 7.0L));
  return a + T * (b + T * c);
}

// The reference temperature 562.16 K belongs to this correlation and lies 0.14 K above benzene's
// TCC, so the base of the 2/7 power is still positive at TCC.
extern const TwoBranchConductivity kBenzeneConductivity{
    -1.6846L, 1.052L, 562.16L, -0.00565L, 3.44935E-5L, 6.9298E-8L};
extern const TwoBranchConductivity kTolueneConductivity{
    -1.6735L, 0.9773L, 591.79L, -0.00776L, 4.4905E-5L, 6.4514E-8L};

// -------------------------------------------------------------- benzene
// Terms 1..5 polynomial, 6..10 exp(-delta^l), 11..14 Gaussian.
static constexpr std::array<PowerTerm, 10> kBenzeneTerms{{
    {0.03513062L, 1.0L, 4},
    {2.229707L, 0.3L, 1},
    {-3.100459L, 0.744L, 1},
    {-0.5763224L, 1.174L, 2},
    {0.2504179L, 0.68L, 3},
    {-0.7049091L, 2.5L, 1, 2},
    {-0.1393433L, 3.67L, 3, 2},
    {0.8319673L, 1.26L, 2, 1},
    {-0.3310741L, 2.6L, 2, 2},
    {-0.02793578L, 0.95L, 7, 1},
}};
static constexpr std::array<GaussianTerm, 4> kBenzeneGaussian{{
    {0.7087408L, 1.0L, 1, 1.032L, 1.867L, 1.118L, 0.7289L},
    {-0.3723906L, 2.47L, 1, 1.423L, 1.766L, 0.6392L, 0.9074L},
    {-0.06267414L, 3.35L, 3, 1.071L, 1.824L, 0.6536L, 0.7655L},
    {-0.86295L, 0.75L, 3, 14.35L, 297.5L, 1.164L, 0.8711L},
}};
// The second number of each entry is a temperature already divided by TCC: 7.323583 times 562.02 K
// is 4116 K. A change of TCC would need these rescaled.
static constexpr std::array<PlanckEinsteinTerm, 3> kBenzenePlanck{{
    {7.36374L, 7.323583L},
    {18.649L, 2.688516L},
    {4.01834L, 1.1209566L},
}};

extern const ResidualTable kBenzeneResidual{.power = kBenzeneTerms,
                                            .gaussian = kBenzeneGaussian};
extern const IdealTable kBenzeneIdeal{.a1 = -0.6740687105L,
                                      .a2 = 2.5560188958L,
                                      .ln_tau = 2.94645L,
                                      .planck_einstein = kBenzenePlanck};

// -------------------------------------------------------------- toluene
// Terms 1..6 polynomial, 7..8 exp(-delta), 9..10 exp(-delta^2), 11..12
// exp(-delta^3).
static constexpr std::array<PowerTerm, 12> kTolueneTerms{{
    {0.96464L, 0.25L, 1},
    {-2.7855L, 1.125L, 1},
    {0.86712L, 1.5L, 1},
    {-0.1886L, 1.375L, 2},
    {0.11804L, 0.25L, 3},
    {0.00025181L, 0.875L, 7},
    {0.57196L, 0.625L, 2, 1},
    {-0.029287L, 1.75L, 5, 1},
    {-0.43351L, 3.625L, 1, 2},
    {-0.1254L, 3.625L, 4, 2},
    {-0.028207L, 14.5L, 3, 3},
    {0.014076L, 12.0L, 4, 3},
}};
// The gas constant and the critical temperature are named here because both the ideal-gas table
// and the constructor use them. The table's coefficients are divided by them, so the two places
// must hold the same values.
static constexpr Real kTolueneR = 8.31451L;
static constexpr Real kTolueneTc = 591.75L;
// Planck-Einstein temperatures u [K] over TCC.
static constexpr std::array<PlanckEinsteinTerm, 5> kToluenePlanck{{
    {1.6994L, 190.0L / kTolueneTc},
    {8.0577L, 797.0L / kTolueneTc},
    {17.059L, 1619.0L / kTolueneTc},
    {8.4567L, 3072.0L / kTolueneTc},
    {8.6423L, 7915.0L / kTolueneTc},
}};

extern const ResidualTable kTolueneResidual{kTolueneTerms};
// 5591.94739861/(R T) + 29.29512378/R with T = TCC/tau.
extern const IdealTable kTolueneIdeal{
    .a1 = 29.29512378L / kTolueneR,
    .a2 = 5591.94739861L / (kTolueneR * kTolueneTc),
    .ln_tau = 3.0L,
    .planck_einstein = kToluenePlanck};

// ------------------------------------------------------------- methanol
static constexpr Real kMethanolDeltaScale = 1.00863030999L;
static constexpr Real kMethanolTauScale = 0.998480657603L;
// exp(-delta_s^c) = exp(-s^c delta^c).
static constexpr Real kMethanolG2 = kMethanolDeltaScale * kMethanolDeltaScale;
// The factor in the last column of a term has to match the exponent just before it: exponent 2
// goes with G2, 4 with G4 and 6 with G6.
static constexpr Real kMethanolG4 = kMethanolG2 * kMethanolG2;
static constexpr Real kMethanolG6 = kMethanolG4 * kMethanolG2;

// Terms 1..17 polynomial, 18..36 exp(-delta_s^c).
static constexpr std::array<PowerTerm, 36> kMethanolTerms{{
    {-2.80062505988L, 0.0L, 1},
    {12.5636372418L, 1.0L, 1},
    {-13.0310563173L, 2.0L, 1},
    {3.2659313406L, 3.0L, 1},
    {-4.11425343805L, 1.0L, 2},
    {3.46397741254L, 2.0L, 2},
    {-0.083644396759L, 3.0L, 2},
    {-0.369240098923L, 4.0L, 2},
    {0.00313180842152L, 6.0L, 2},
    {0.603201474111L, 0.0L, 3},
    {-0.231158593638L, 3.0L, 3},
    {0.106114844945L, 4.0L, 3},
    {-0.0792228164995L, 0.0L, 4},
    {-4.22419150975E-05L, 7.0L, 4},
    {0.00758196739214L, 1.0L, 5},
    {-2.44617434701E-05L, 6.0L, 6},
    {1.15080328802E-06L, 7.0L, 7},
    {-12.5099747447L, 1.0L, 1, 2, kMethanolG2},
    {27.0392835391L, 2.0L, 1, 2, kMethanolG2},
    {-21.2070717086L, 3.0L, 1, 2, kMethanolG2},
    {6.3279947227L, 4.0L, 1, 2, kMethanolG2},
    {14.3687921636L, 1.0L, 2, 2, kMethanolG2},
    {-28.7450766617L, 2.0L, 2, 2, kMethanolG2},
    {18.5397216068L, 3.0L, 2, 2, kMethanolG2},
    {-3.88720372879L, 5.0L, 2, 2, kMethanolG2},
    {-4.16602487963L, 1.0L, 3, 2, kMethanolG2},
    {5.29665875982L, 2.0L, 4, 2, kMethanolG2},
    {0.509360272812L, 1.0L, 5, 2, kMethanolG2},
    {-3.30257604839L, 2.0L, 5, 2, kMethanolG2},
    {-0.311045210826L, 4.0L, 5, 2, kMethanolG2},
    {0.273460830583L, 5.0L, 5, 2, kMethanolG2},
    {0.518916583979L, 2.0L, 6, 2, kMethanolG2},
    {-0.00227570803104L, 5.0L, 9, 2, kMethanolG2},
    {0.0211658196182L, 9.0L, 6, 4, kMethanolG4},
    {-0.0114335123221L, 14.0L, 6, 4, kMethanolG4},
    {0.00249860798459L, 19.0L, 4, 6, kMethanolG6},
}};

// n delta^d exp(b tau_s - g - (k delta_s)^c).
struct MethanolDoubleExponential {
  Real n;
  std::int32_t d;
  Real b;
  Real g;
  Real k;
  std::int32_t c;
};
// The offset g largely balances b tau_s near the critical temperature: at tau = 1 the rows with
// 23.1 and 25 give 23.066 - 25, about -1.93. A row's b and g therefore belong together.
static constexpr std::array<MethanolDoubleExponential, 8> kMethanolTail{{
    {-8.19291988442L, 1, 3.9L, 6.0L, 2.0L, 2},
    {0.478601004557L, 1, 3.9L, 6.0L, 2.0L, 3},
    {-0.444161392885L, 1, 3.9L, 6.0L, 3.0L, 2},
    {0.17962181041L, 1, 3.9L, 6.0L, 3.0L, 4},
    {-0.687602278259L, 1, 3.9L, 6.0L, 4.0L, 2},
    {2.40459848291L, 3, 23.1L, 25.0L, 3.0L, 3},
    {-6.88463987466L, 3, 23.1L, 25.0L, 4.0L, 2},
    {1.13992982501L, 3, 23.1L, 25.0L, 4.0L, 4},
}};
static constexpr std::array<PlanckEinsteinTerm, 7> kMethanolPlanck{{
    {10.9926773951L, 4.11978538315L},
    {18.3368299465L, 3.26499998052L},
    {-16.3660043791L, 3.76946349682L},
    // -6.23323476219 (the outside file's -6.2332348 rounds it); the
    // -6.22323476219 once stored here puts h and s 0.2 % off the check
    // states.
    {-6.23323476219L, 2.93149354474L},
    {2.80353628228L, 8.22555789084L},
    {1.07780989422L, 10.3162789084L},
    {0.9696569702L, 0.532489267209L},
}};

extern const ResidualTable kMethanolResidual{kMethanolTerms};
extern const IdealTable kMethanolIdeal{.a1 = 7.41125248L,
                                       .a2 = -2.39910683L,
                                       .ln_tau = 2.9007911885L,
                                       .planck_einstein = kMethanolPlanck};

// Terms 37..44 with their derivatives. With E the exponent and K =
// (k s_d)^c: delta phi_d = phi (d - c K delta^c), delta^2 phi_dd = phi
// (G (G - 1) - c^2 K delta^c) with G that factor, phi_t = phi b s_t.
static HelmholtzDerivatives MethanolTail(Real tau, Real delta) {
  // Gathers the sums of all six quantities in one pass, because they share the same exponential.
  // The callers each pick one member.
  HelmholtzDerivatives r;
  const Real tau_s = kMethanolTauScale * tau;
  for (const MethanolDoubleExponential& term : kMethanolTail) {
    const Real K_delta_c =
        IntPower(term.k * kMethanolDeltaScale * delta, term.c);
    const Real phi = term.n * IntPower(delta, term.d) *
                     std::exp(term.b * tau_s - term.g - K_delta_c);
    // G is the logarithmic slope of the term in delta. For d = 1, c = 2 and K_delta_c = 0.5 it is
    // 1 - 2 * 0.5 = 0, so the term is at its extremum; the bracket for phi_dd is then 0 - 4 * 0.5
    // = -2.
    const Real G = static_cast<Real>(term.d) - term.c * K_delta_c;
    const Real bt = term.b * kMethanolTauScale;
    r.phi += phi;
    // The slopes are formed by dividing by delta, so delta must be greater than zero here.
    r.phi_d += phi * G / delta;
    r.phi_dd += phi * (G * (G - 1.0L) - term.c * term.c * K_delta_c) /
                (delta * delta);
    // The exponent is linear in tau, so each derivative by tau only multiplies by bt, which is 3.9
    // * 0.99848 = 3.894 for the first five rows. The mixed derivative is the delta slope times the
    // same factor.
    r.phi_t += phi * bt;
    r.phi_tt += phi * bt * bt;
    r.phi_dt += phi * G * bt / delta;
  }
  return r;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// -------------------------------------------------------------- benzene

kyv::Benzene::Benzene()
    : HelmholtzFluid(&kBenzeneResidual, &kBenzeneIdeal) {
  ID = 125;
  isBlend = false;
  R = 8.314472L;
  TCC = 562.02L;
  Tf = 278.674L;
  DipoleV = 0.0L;
  // 9.866 kJ/mol (CRC Handbook), per kmol as every fluid's.
  DELTAH_Fusion = 9866.0L;
  PCC = 4894.0L;
  MW = 78.1118L;
  // Converts the critical density 3.902 mol/dm3 to about 304.8 kg/m3 and inverts it. MW must be
  // assigned first, as it is in the line above.
  VCC = 1.0L / (3.902L * MW);
  TCorrMin = Tf;
  TCorrMax = 725.0L;
  PCorrMax = 500000.0L;
  TPlotLow = 300.0L;
  TPLotHigh = 600.0L;
  TSurTenMin = 278.68L;
  TSurTenMax = 562.16L;
  SurTenC = {0.07298L, -0.0007802L, -0.0001756L};
  SurTenX = {1.232L, 0.8635L, 0.3065L};
  VisCoef = {25.0L,  287.0L,     628.0L,  -15100.0L, 25706.0L,
             -0.89797L, 0.0L,    285.0L,  562.0L,    -10.4005L,
             1181.5L, 0.014888L, -1.3713E-5L};
  ConCoef = {2.0L, 325.0L, 700.0L, 0.0L, 0.0L, 0.0L, 0.0L,
             263.0L, 713.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  // Runs after R, TCC, VCC and MW are set, since the reference state is worked out from the
  // equation of state that uses them.
  ShiftReference();
  ek = 412.3L;
  sigmaLJ = 5.349L;
}

// The leading 100 converts bar to kPa; the fit is not scaled by PCC. At TCC the exponent is
// 3.8931, giving about 4906 kPa against the 4894 kPa of PCC.
Real kyv::Benzene::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real th = 1.0L - Tr;
  return 100.0L *
         TryExp(25.5317789L - 23.9127765L * Tr + 20.35674L * Tr * Tr -
                6.94750698L * Tr * Tr * Tr + 4.81585526L * PowerReal(th, 1.7L) +
                2.66217588L * PowerReal(th, 5.1L) - 11.1351192L / Tr);
}

// At TCC all powers of th vanish and the ratio is 1, which gives 1/VCC. Elsewhere the value is the
// starting point for Improve_rho on the liquid side, marked by the last argument 0.
Real kyv::Benzene::rho_f(Real T) {
  const Real th = 1.0L - T / TCC;
  const Real rho = (1.0L + 1.9600182L * PowerReal(th, 0.35L) +
                    th * (1.0628812L + th * (-1.585664L + th * 2.0926704L))) /
                   VCC;
  return Improve_rho(T, rho, 0.0L);
}

// A quartic in the cube root of theta. At theta = 0.125, x is 0.5 and the ratio is about 0.164, or
// roughly 50 kg/m3, which Improve_rho then refines on the vapour side.
Real kyv::Benzene::rho_g(Real T) {
  const Real x = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  const Real rho =
      (1.00553982L +
       x * (-1.50808299L + x * (-2.19833L + x * (4.61085813L - x * 1.83314981L)))) /
      VCC;
  return Improve_rho(T, rho, 1.0L);
}

// The correlation does not depend on density, so the lambda leaves that argument unnamed and
// passes on the temperature and the quality that selects the branch.
Real kyv::Benzene::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [](Real T, Real, Real x) {
    return kBenzeneConductivity.At(T, x);
  });
}

// -------------------------------------------------------------- toluene

kyv::Toluene::Toluene()
    : HelmholtzFluid(&kTolueneResidual, &kTolueneIdeal) {
  ID = 91;
  isBlend = false;
  R = kTolueneR;
  TCC = kTolueneTc;
  Tf = 178.18L;
  DipoleV = 0.36L;
  DELTAH_Fusion = 6636.0L;
  PCC = 4126.3L;
  MW = 92.138L;
  VCC = 1.0L / 291.99L;
  TCorrMin = Tf;
  TCorrMax = 700.0L;
  PCorrMax = 500000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 650.0L;
  TSurTenMin = 178.18L;
  TSurTenMax = 591.75L;
  SurTenC = {0.06897L, 0.0L, 0.0L};
  SurTenX = {1.291L, 2.25L, 3.25L};
  VisCoef = {25.0L,  270.0L,      600.0L,  178700.0L, 23566.0L,
             -0.93508L, 0.0L,     200.0L,  592.0L,    -8.1649L,
             810.68L, 0.010454L, -1.0488E-5L};
  ConCoef = {2.0L,          350.0L,         800.0L,      -0.00776L,
             4.4905E-5L,    6.4514E-8L,     0.0L,        178.0L,
             562.0L,        -1.6735L,       -0.001054156L, 6.665454E-7L,
             0.0L};
  ShiftReference();
  // The 809.1 K and 2.641 A once stored here are water's: toluene has no
  // Lennard-Jones parameters of its own here.
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

Real kyv::Toluene::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  return PCC * TryExp((-10.09271L +
                       Tr * (19.189L + Tr * (-15.36683L + Tr * 6.275659L))) /
                      Tr);
}

Real kyv::Toluene::rho_f(Real T) {
  constexpr Real kAtCritical = 1E-5L;  // [K]
  const Real rho_c = 1.0L / VCC;
  // From TCC upwards, and within 1E-5 K below it, the critical density is returned directly. This
  // keeps the base of the cube root positive and leaves out the refinement where liquid and vapour
  // merge.
  if (std::fabs(T - TCC) <= kAtCritical || T >= TCC) return rho_c;
  const Real x = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  const Real rho =
      rho_c * (0.8877368L + x * (2.609414L + x * (-1.185613L + x * 1.507491L)));
  // The fit starts from 0.8877 and not from 1, so over about the last 0.05 K below TCC it would
  // give less than the critical density. Such values are replaced by rho_c before any refinement.
  if (rho <= rho_c) return rho_c;
  return Improve_rho(T, rho, 0.0L);
}

// The polynomial is the logarithm of the density ratio. At TCC it gives exp(-0.2756) = 0.759,
// about 222 kg/m3 rather than 1/VCC, and the result is returned without passing through
// Improve_rho.
Real kyv::Toluene::rho_g(Real T) {
  const Real th = 1.0L - T / TCC;
  return TryExp(-0.2755946L +
                th * (-18.44475L +
                      th * (73.68879L +
                            th * (-277.9159L +
                                  th * (452.463L - th * 326.3568L))))) /
         VCC;
}

Real kyv::Toluene::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [](Real T, Real, Real x) {
    return kTolueneConductivity.At(T, x);
  });
}

// ------------------------------------------------------------- methanol

kyv::Methanol::Methanol()
    : HelmholtzFluid(&kMethanolResidual, &kMethanolIdeal) {
  ID = 64;
  isBlend = false;
  R = 8.31448L;
  TCC = 513.38L;
  Tf = 175.61L;
  DipoleV = 1.7L;
  DELTAH_Fusion = 3180.0L;
  PCC = 8103.5L;
  MW = 32.04216L;
  VCC = 1.0L / 281.496L;
  TCorrMin = Tf;
  TCorrMax = 570.0L;
  PCorrMax = 800000.0L;
  TPlotLow = 200.0L;
  TPLotHigh = 550.0L;
  TSurTenMin = 176.0L;
  TSurTenMax = 512.6L;
  SurTenC = {0.1226257L, -0.1994044L, 0.1533744L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L, 240.0L, 1000.0L, -1423600.0L, 38935.6L, -6.2762L, 0.0L,
             -999.0L, 350.0L, 0.0L, -7.5E-5L, 0.02521645L, 0.0L};
  ConCoef = {2.0L,   280.0L,  600.0L, 0.0256L, -0.000149L, 4.864E-7L,
             -2.76E-10L, 290.0L, 350.0L, 0.2207L, -7.5E-5L, 0.0L, 0.0L};
  // Called from this constructor's body, where virtual calls already reach Methanol's overrides,
  // so the reference state includes the terms of MethanolTail. From a base constructor only the
  // table terms would count.
  ShiftReference();
  ek = 481.8L;
  sigmaLJ = 3.626L;
}

// The base sums the 36 table terms and the tail adds the other eight. This and the five derivative
// overrides below must all include the tail, since a property that combines several of them would
// otherwise mix two different equations.
Real kyv::Methanol::phi_res(Real tau, Real delta) {
  return HelmholtzFluid::phi_res(tau, delta) + MethanolTail(tau, delta).phi;
}
Real kyv::Methanol::dPhi_res_delta(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_res_delta(tau, delta) +
         MethanolTail(tau, delta).phi_d;
}
Real kyv::Methanol::dPhi_res_delta_delta(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_res_delta_delta(tau, delta) +
         MethanolTail(tau, delta).phi_dd;
}
// The mixed derivative needs the tail as well, because the tail's terms depend on both variables
// and do not drop out.
Real kyv::Methanol::dPhi_res_delta_tau(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_res_delta_tau(tau, delta) +
         MethanolTail(tau, delta).phi_dt;
}
Real kyv::Methanol::dPhi_res_tau(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_res_tau(tau, delta) +
         MethanolTail(tau, delta).phi_t;
}
Real kyv::Methanol::dPhi_res_tau_tau(Real tau, Real delta) {
  return HelmholtzFluid::dPhi_res_tau_tau(tau, delta) +
         MethanolTail(tau, delta).phi_tt;
}

Real kyv::Methanol::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  // Returning PCC here keeps the argument of the square root below from turning negative above
  // TCC.
  if (Tr >= 1.0L) return PCC;
  // The variable is the root of TCC/T - 1, and Tr times its square is just 1 - Tr. At Tr = 0.8, a
  // is 0.5, the factor is 0.2 and the exponent about -2.08, which gives roughly 1009 kPa.
  const Real a = std::sqrt(1.0L / Tr - 1.0L);
  const Real a2 = a * a;
  return PCC * TryExp(Tr * a2 *
                      (-8.8738823L +
                       a * (2.3698322L + a * (-10.852598L - a * 0.12446396L))));
}

// In terms of theta the powers are 1/3, 2/3, 4/3, 11/3 and 13/3. The two highest matter only far
// below TCC: at theta = 0.125, x^11 is about 0.0005.
Real kyv::Methanol::rho_f(Real T) {
  const Real x = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  const Real x2 = x * x;
  const Real rho = (1.0L + 1.8145364L * x + 1.2703194L * x2 -
                    1.0182657L * x2 * x2 + 2.756272L * IntPower(x, 11) -
                    1.8958692L * IntPower(x, 13)) /
                   VCC;
  return Improve_rho(T, rho, 0.0L);
}

// Builds the logarithm of the density ratio from a term in ln(Tr) and twelve powers of x, where an
// exponent e means theta^(e/3). At TCC everything vanishes and the ratio is 1. The result is a
// starting value for Improve_rho on the vapour side.
Real kyv::Methanol::rho_g(Real T) {
  struct Term {
    Real c;
    Real e;
  };
  static constexpr std::array<Term, 12> kTerms{{
      {-9.74320519L, 0.5L},   {62.7207077L, 1.0L},    {-711.162934L, 2.0L},
      {-12873.2378L, 3.5L},   {9540.90636L, 4.5L},    {-80622.9292L, 7.5L},
      {89038.0974L, 8.0L},    {-26882.7787L, 10.5L},  {15339.2797L, 15.0L},
      {-13918.6128L, 18.0L},  {-8774.28382L, 45.0L},  {9258.53159L, 63.0L},
  }};
  const Real Tr = T / TCC;
  const Real x = PowerReal(1.0L - Tr, 1.0L / 3.0L);
  // Large terms of opposite sign nearly cancel: at theta = 0.125 this one is about 983 and the
  // x^3.5 term about -1138, yet the whole sum is only about -2.24. Shortening any large
  // coefficient would therefore shift the density noticeably.
  Real sum = -7361.56195L * std::log(Tr);
  for (const Term& term : kTerms) sum += term.c * PowerReal(x, term.e);
  return Improve_rho(T, TryExp(sum) / VCC, 1.0L);
}

// A temperature part at 101.3 kPa times a pressure factor, with P in kPa. At 298.15 K tau is 0, so
// c is 79500 kPa and b is 0.441; the viscosity is 5.455E-4 Pa s at 101.3 kPa, and at 20000 kPa the
// factor raises it by about 10 %.
Real kyv::Methanol::LiquidViscosityAt(Real T, Real P) {
  const Real tau = (T - 298.15L) / 25.0L;
  const Real c = 1000.0L * (79.5L + 38.5L * tau);
  const Real b = 0.441L + 0.239L * tau;
  return 8.203E-6L * std::exp(1251.4L / T) *
         PowerReal((c + P) / (c + 101.3L), b);
}

Real kyv::Methanol::Viscosity(const PropInfoItems& Value) {
  // The state's solve would clear a pending error: test it first.
  if (Checking || HasError()) return kNoProperty;
  Real T = 0.0L;
  Real rho = 0.0L;
  Real P = 0.0L;
  // Solves the state and fills T, rho and P. It has to run before the quality is read from the
  // state cache below, and its error is tested first so that a failed solve does not reach the
  // correlation.
  GetTrhoP("Viscosity", Value, T, rho, P);
  if (HasError()) return kNoProperty;
  // A vapour, two-phase or failed state: the generic correlation, which
  // reports the error of such a state itself.
  if (HelmholtzRecords().StateCache[kInX] > 0.0L)
    return GenEOST1::Viscosity(Value);
  Real eta = LiquidViscosityAt(T, P);
  // Converts the liquid result in place from Pa s to the units in use. The generic branch above
  // has already returned, so its value does not pass through this conversion.
  FromSIUnits(kAromaticsKindViscosity, eta);
  return eta;
}
