// Hydrogens.cpp - the three hydrogen isomers: term tables, ancillaries,
// normal hydrogen's conductivity and parahydrogen's transport.
#include "properties/helmholtz/fluids/Hydrogens.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/helmholtz/Polynomial.h"
#include "properties/helmholtz/fluids/ConductivityCorrelation.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The isomers' Gaussian terms as the equation writes them: exp(phi (delta
// - D)^2 + beta (tau - gamma)^2) with phi and beta negative.
struct StoredGaussian {
  Real n;
  Real t;
  std::int32_t d;
  Real phi;
  Real beta;
  Real gamma;
  Real D;
};
// Flips the signs of phi and beta and copies the rest, so a GaussianTerm carries positive factors:
// the first normal term's -1.685 and -0.171 become 1.685 and 0.171. gamma and D are centres and
// keep their sign.
static constexpr GaussianTerm Gaussian(const StoredGaussian& s) {
  return GaussianTerm{s.n, s.t, s.d, -s.phi, -s.beta, s.gamma, s.D};
}
// The index pack I = 0..N-1 builds every element inside one braced initialiser, so the terms keep
// their table order and the result is a compile-time constant.
template <std::size_t N, std::size_t... I>
static constexpr std::array<GaussianTerm, N> Gaussians(
    const std::array<StoredGaussian, N>& stored, std::index_sequence<I...>) {
  return {{Gaussian(stored[I])...}};
}
// Callers must spell N out, as in Gaussians<5>, because it cannot be deduced from a nested brace
// list. Too small a count does not compile; too large a one compiles and adds zero rows.
template <std::size_t N>
static constexpr std::array<GaussianTerm, N> Gaussians(
    const std::array<StoredGaussian, N>& stored) {
  return Gaussians(stored, std::make_index_sequence<N>());
}

// a1, a2 and the Planck-Einstein terms v ln(1 - exp(b tau)), b < 0.
struct StoredPlanck {
  Real v;
  Real b;
};
// Negates b on the way, so the stored -16.02 becomes 16.02, the sign that ethylene's and
// propylene's tables hold directly. N is given by hand here too.
template <std::size_t N>
static constexpr std::array<PlanckEinsteinTerm, N> Plancks(
    const std::array<StoredPlanck, N>& stored) {
  std::array<PlanckEinsteinTerm, N> out{};
  for (std::size_t k = 0; k < N; ++k)
    out[k] = PlanckEinsteinTerm{stored[k].v, -stored[k].b};
  return out;
}

// ------------------------------------------------------------- Hydrogen
// Terms 1..7 polynomial, 8..9 exp(-delta), 10..14 Gaussian.
static constexpr std::array<PowerTerm, 9> kNormalTerms{{
    {-6.93643L, 0.6844L, 1},
    {0.01L, 1.0L, 4},
    {2.1101L, 0.989L, 1},
    {4.52059L, 0.489L, 1},
    {0.732564L, 0.803L, 2},
    {-1.34086L, 1.1444L, 2},
    {0.130985L, 1.409L, 3},
    {-0.777414L, 1.754L, 1, 1},
    {0.351944L, 1.311L, 3, 1},
}};
static constexpr auto kNormalGaussian = Gaussians<5>({{
    {-0.0211716L, 4.187L, 2, -1.685L, -0.171L, 0.7164L, 1.506L},
    {0.0226312L, 5.646L, 1, -0.489L, -0.2245L, 1.3444L, 0.156L},
    {0.032187L, 0.791L, 3, -0.103L, -0.1304L, 1.4517L, 1.736L},
    {-0.0231752L, 7.249L, 1, -2.506L, -0.2785L, 0.7204L, 0.67L},
    {0.0557346L, 2.986L, 1, -1.607L, -0.3967L, 1.5445L, 1.662L},
}});
// Each b is a temperature divided by this isomer's TCC: 531 K / 33.145 K = 16.0205. The table is
// therefore tied to the TCC set in the constructor and cannot be shared between isomers.
static constexpr auto kNormalPlanck = Plancks<5>({{
    {1.616L, -16.0205159149L},
    {-0.4117L, -22.6580178006L},
    {-0.792L, -60.0090511389L},
    {0.758L, -74.9434303817L},
    {1.217L, -206.9392065168L},
}});
// The constructor passes on the address of this table; static storage keeps that address valid for
// the whole run.
static const ResidualTable kNormalResidual{.power = kNormalTerms,
                                           .gaussian = kNormalGaussian};
// The coefficient 1.5 of ln tau stands for cv0/R = 1.5, so cp0/R is 2.5 before the Planck-Einstein
// terms add their share.
static const IdealTable kNormalIdeal{.a1 = -1.4579856475L,
                                     .a2 = 1.888076782L,
                                     .ln_tau = 1.5L,
                                     .planck_einstein = kNormalPlanck};
static constexpr std::array<AncillaryPower, 4> kNormalPsat{{
    {-4.89789L, 1.0L},
    {0.988558L, 1.5L},
    {0.349689L, 2.0L},
    {0.499356L, 2.85L},
}};
// In s = th^(1/3), s^0..s^6.
static constexpr std::array<Real, 7> kNormalLiquid{
    0.973225562L, 1.09127083L,  4.04453506L, -12.3837358L,
    20.5053534L,  -16.4671914L, 4.9783632L};
// Same powers of s as the liquid table. The first coefficient is the value at TCC, where s = 0:
// 1.025 times the critical density.
static constexpr std::array<Real, 7> kNormalVapour{
    1.02510517L,  -1.06608177L, -4.1552886L, 14.7014337L,
    -26.5006503L, 24.9283518L,  -8.93667121L};

// --------------------------------------------------------- ParaHydrogen
static constexpr std::array<PowerTerm, 9> kParaTerms{{
    {-7.33375L, 0.6855L, 1},
    {0.01L, 1.0L, 4},
    {2.60375L, 1.0L, 1},
    {4.66279L, 0.489L, 1},
    {0.68239L, 0.774L, 2},
    {-1.47078L, 1.133L, 2},
    {0.135801L, 1.386L, 3},
    {-1.05327L, 1.619L, 1, 1},
    {0.328239L, 1.162L, 3, 1},
}};
static constexpr auto kParaGaussian = Gaussians<5>({{
    {-0.0577833L, 3.96L, 2, -1.7437L, -0.194L, 0.8048L, 1.5487L},
    {0.0449743L, 5.276L, 1, -0.5516L, -0.2019L, 1.5248L, 0.1785L},
    {0.0703464L, 0.99L, 3, -0.0634L, -0.0301L, 0.6648L, 1.28L},
    {-0.0401766L, 6.791L, 1, -2.1341L, -0.2383L, 0.6832L, 0.6319L},
    {0.11951L, 3.19L, 1, -1.777L, -0.3253L, 1.493L, 1.7104L},
}});
// Divided by parahydrogen's own TCC: 499 K / 32.938 K = 15.1497. A negative v is a fitted weight,
// and only the sum of the seven terms has a physical meaning.
static constexpr auto kParaPlanck = Plancks<7>({{
    {4.30256L, -15.1496751472L},
    {13.0289L, -25.0925982148L},
    {-47.7365L, -29.4735563787L},
    {50.0013L, -35.4059141417L},
    {-18.6261L, -40.724998482L},
    {0.993973L, -163.7925799988L},
    {0.536078L, -309.2173173842L},
}});
static const ResidualTable kParaResidual{.power = kParaTerms,
                                         .gaussian = kParaGaussian};
static const IdealTable kParaIdeal{.a1 = -1.4485891134L,
                                   .a2 = 1.884521239L,
                                   .ln_tau = 1.5L,
                                   .planck_einstein = kParaPlanck};
static constexpr std::array<AncillaryPower, 4> kParaPsat{{
    {-4.87767L, 1.0L},
    {1.03359L, 1.5L},
    {0.82668L, 2.65L},
    {-0.129412L, 7.4L},
}};
// Powers s^0..s^4, two fewer than normal hydrogen's.
static constexpr std::array<Real, 5> kParaLiquid{
    0.928519585L, 1.84356238L, -0.726958163L, 1.80896997L, -1.14218534L};
static constexpr std::array<Real, 5> kParaVapour{
    1.05271881L, -1.64036754L, 0.0755177589L, -0.255238129L, 0.861219545L};

// -------------------------------------------------------- OrthoHydrogen
static constexpr std::array<PowerTerm, 9> kOrthoTerms{{
    {-6.83148L, 0.7333L, 1},
    {0.01L, 1.0L, 4},
    {2.11505L, 1.1372L, 1},
    {4.38353L, 0.5136L, 1},
    {0.211292L, 0.5638L, 2},
    {-1.00939L, 1.6248L, 2},
    {0.142086L, 1.829L, 3},
    {-0.87696L, 2.404L, 1, 1},
    {0.804927L, 2.105L, 3, 1},
}};
static constexpr auto kOrthoGaussian = Gaussians<5>({{
    {-0.710775L, 4.1L, 2, -1.169L, -0.4555L, 1.5444L, 0.6366L},
    {0.0639688L, 7.658L, 1, -0.894L, -0.4046L, 0.6627L, 0.3876L},
    {0.0710858L, 1.259L, 3, -0.04L, -0.0869L, 0.763L, 0.9437L},
    {-0.087654L, 7.589L, 1, -2.072L, -0.4415L, 0.6587L, 0.3976L},
    {0.647088L, 3.946L, 1, -1.306L, -0.5743L, 1.4327L, 0.9626L},
}});
// Here the divisor is 33.22 K: 856 K / 33.22 K = 25.7676.
static constexpr auto kOrthoPlanck = Plancks<4>({{
    {2.54151L, -25.7676098736L},
    {-2.3661L, -43.4677904877L},
    {1.00365L, -66.04455175L},
    {1.22447L, -209.7531607465L},
}});
static const ResidualTable kOrthoResidual{.power = kOrthoTerms,
                                          .gaussian = kOrthoGaussian};
static const IdealTable kOrthoIdeal{.a1 = -1.4675442336L,
                                    .a2 = 1.8845068862L,
                                    .ln_tau = 1.5L,
                                    .planck_einstein = kOrthoPlanck};
static constexpr std::array<AncillaryPower, 4> kOrthoPsat{{
    {-4.88684L, 1.0L},
    {1.0531L, 1.5L},
    {0.856947L, 2.7L},
    {-0.185355L, 6.2L},
}};
// rho' VCC = 1 + sum b_i s^i, i = 1..6.
static constexpr std::array<Real, 7> kOrthoLiquid{
    1.0L, 0.4308736L, 7.914855L, -22.8421L, 35.75502L, -28.11462L, 8.636835L};
// Exponents of th itself, not of s, for the logarithm of the reduced density. The last row, th^10,
// matters only far below TCC.
static constexpr std::array<AncillaryPower, 5> kOrthoVapour{{
    {-1.369172L, 0.3333L},
    {-1.983922L, 0.6666L},
    {-0.4109676L, 1.0L},
    {-6.613686L, 2.0L},
    {-180.8177L, 10.0L},
}};

static constexpr Real kHydrogensThird = 1.0L / 3.0L;
static constexpr Real kHydrogensMolarMass = 2.01594L;

// The constants the three share (they differ in TCC, PCC, VCC, Tf and the
// transport and surface-tension records).
static void SetCommon(GenEOS& f) {
  f.isBlend = false;
  // Has to be set before the constructors work out VCC, which divides by MW.
  f.MW = kHydrogensMolarMass;
  f.DipoleV = 0.0L;
  f.TCorrMax = 1000.0L;
  f.PCorrMax = 2000000.0L;
  f.TPlotLow = 15.0L;
  f.TPLotHigh = 50.0L;
}

}  // namespace kyv

using kyv::Real;

Real kyv::HydrogenIsomer::VapourPressure(Real T, Real) {
  // For normal hydrogen at 20 K, th = 0.3966 and the sum is -1.605; times TCC/T = 1.657 that gives
  // -2.660, and PCC exp(-2.660) is about 90.7 kPa. The second argument has no influence.
  return PCC * TryExp(TCC / T * AncillarySum(vapour_pressure_, 1.0L - T / TCC));
}

// ------------------------------------------------------------- Hydrogen

kyv::Hydrogen::Hydrogen()
    : HydrogenIsomer(&kNormalResidual, &kNormalIdeal, kNormalPsat) {
  // Must come first: the VCC line below reads the MW set here.
  SetCommon(*this);
  ID = 65;
  R = 8.31434L;
  TCC = 33.145L;
  PCC = 1296.4L;
  // From the critical density in mol/l: 15.508 * 2.01594 = 31.263 kg/m3, so VCC = 0.03199 m3/kg.
  VCC = 1.0L / (15.508L * MW);
  Tf = 13.957L;
  TCorrMin = Tf;
  DELTAH_Fusion = 120.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0064906L, 0.00051694L, -0.0026287L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {21.0L,      18.0L,       1000.0L,      749528.5L, 35234.07L,
             -29.31211L, 0.01363444L, 14.0L,        32.0L,     111.494L,
             -10.5763L,  0.3761205L,  -0.004680285L};
  // Stays below R, MW and the critical constants, since the property functions read them; an
  // earlier call would work with values not yet set.
  ShiftReference();
  ek = 59.7L;
  sigmaLJ = 2.827L;
}

Real kyv::Hydrogen::rho_f(Real T) {
  // At 20 K, s = 0.7347 and the polynomial gives 2.2795, so the density is 2.2795 * 31.263 = 71.3
  // kg/m3. This is the final result, not a starting value for a refinement.
  return Polynomial(kNormalLiquid, PowerReal(1.0L - T / TCC, kHydrogensThird)) /
         VCC;
}

Real kyv::Hydrogen::rho_g(Real T) {
  // The terms nearly cancel at low temperature: at 20 K they leave only 0.0386, or 1.21 kg/m3.
  // Shortening the coefficients would show here first.
  return Polynomial(kNormalVapour, PowerReal(1.0L - T / TCC, kHydrogensThird)) /
         VCC;
}

Real kyv::Hydrogen::Conductivity(const PropInfoItems& Value) {
  // The lambda evaluates the correlation at one temperature and density, which OwnTransport hands
  // to it; viscosity=false asks for the conductivity side.
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return kNormalHydrogenConductivity.At(*this, T, rho,
                                          EnhancementViscosity(*this, T, rho));
  });
}

// --------------------------------------------------------- ParaHydrogen

kyv::ParaHydrogen::ParaHydrogen()
    : HydrogenIsomer(&kParaResidual, &kParaIdeal, kParaPsat) {
  SetCommon(*this);
  ID = 104;
  R = 8.314472L;
  TCC = 32.938L;
  PCC = 1285.8L;
  // 15.538 * 2.01594 = 31.324 kg/m3 at the critical point, again with the MW from SetCommon.
  VCC = 1.0L / (15.538L * MW);
  Tf = 13.8033L;
  TCorrMin = 13.8033L;
  DELTAH_Fusion = 120.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.005314L, 0.0L, 0.0L};
  SurTenX = {1.06L, 2.25L, 3.25L};
  ShiftReference();
  ek = 59.7L;
  sigmaLJ = 2.827L;
}

Real kyv::ParaHydrogen::rho_f(Real T) {
  return Polynomial(kParaLiquid, PowerReal(1.0L - T / TCC, kHydrogensThird)) /
         VCC;
}

Real kyv::ParaHydrogen::rho_g(Real T) {
  return Polynomial(kParaVapour, PowerReal(1.0L - T / TCC, kHydrogensThird)) /
         VCC;
}

// eta0 (dilute gas) + F exp(H/T), F and H of the density in g/cm3.
Real kyv::ParaHydrogen::ViscosityAt(Real T, Real rho) {
  // The bracketed correlation is in micropoise; 1E-6 * 0.1 turns it into Pa s. At 300 K it gives
  // 89.6 micropoise, or 8.96E-6 Pa s.
  const Real eta0 = 8.5558L * PowerReal(T, 1.5L) / (T + 19.55L) *
                    (T + 650.39L) / (T + 1175.9L) * 1E-6L * 0.1L;
  const Real r_g = 0.001L * rho;  // [g/cm3]
  // The density must be positive for the logarithm. As it goes to 0, ln r_g runs to minus infinity
  // and F to 0, which leaves the dilute-gas value alone.
  const Real A = std::log(r_g) + 5.7694L + 65.0L * PowerReal(r_g, 1.5L) -
                 0.000006L * std::exp(127.2L * r_g);
  const Real F = std::exp(A) * 1E-6L * 0.1L;
  const Real r = r_g / 0.07L;
  // r is the density relative to 0.07 g/cm3. At r = 1 the two powers cancel and the last
  // exponential is negligible, so H = 10; towards r = 0, H falls to 10 - 17.63 = -7.63.
  const Real H = 10.0L + 7.2L * (IntPower(r, 6) - PowerReal(r, 1.5L)) -
                 17.63L * std::exp(-58.75L * PowerReal(r, 3.0L));
  // At 20 K and 70 kg/m3, F = 7.15E-6 and exp(10/20) = 1.649; with eta0 = 1.08E-6 the sum is about
  // 1.29E-5 Pa s.
  return eta0 + F * std::exp(H / T);
}

Real kyv::ParaHydrogen::Viscosity(const PropInfoItems& Value) {
  // ViscosityAt is static and needs no object, so it is passed as it is, without a capturing
  // lambda.
  return OwnTransport(Value, /*viscosity=*/true, ViscosityAt);
}

Real kyv::ParaHydrogen::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return kParaHydrogenConductivity.At(*this, T, rho,
                                        EnhancementViscosity(*this, T, rho));
  });
}

// -------------------------------------------------------- OrthoHydrogen

kyv::OrthoHydrogen::OrthoHydrogen()
    : HydrogenIsomer(&kOrthoResidual, &kOrthoIdeal, kOrthoPsat) {
  SetCommon(*this);
  ID = 166;
  R = 8.314472L;
  TCC = 33.22L;
  PCC = 1310.65L;
  VCC = 1.0L / (15.445L * MW);
  Tf = 14.008L;
  TCorrMin = Tf;
  DELTAH_Fusion = -999.0L;
  // -999 marks the range as having no data. SurTenC and SurTenX below repeat parahydrogen's
  // values, so the range is what tells the two cases apart.
  TSurTenMin = -999.0L;
  TSurTenMax = -999.0L;
  SurTenC = {0.005314L, 0.0L, 0.0L};
  SurTenX = {1.06L, 2.25L, 3.25L};
  // Negative ranges: no conductivity data (the coefficients are
  // parahydrogen's).
  ConCoef = {2.0L,           -999.0L,       -999.0L,       -0.001810247L,
             0.0009222169L,  -9.862452E-7L, 5.205459E-10L, -999.0L,
             -999.0L,        -0.1551083L,   0.02798694L,   -0.0009572564L,
             0.000009817212L};
  ShiftReference();
  ek = 59.7L;
  sigmaLJ = 2.827L;
}

Real kyv::OrthoHydrogen::rho_f(Real T) {
  // The table starts with exactly 1, so at TCC this gives the critical density 1/VCC = 31.136
  // kg/m3, unlike the fits of the other two isomers.
  return Polynomial(kOrthoLiquid, PowerReal(1.0L - T / TCC, kHydrogensThird)) /
         VCC;
}

Real kyv::OrthoHydrogen::rho_g(Real T) {
  // The exponential keeps the starting density positive; at TCC the sum is 0 and the start is
  // 1/VCC.
  const Real rho = TryExp(AncillarySum(kOrthoVapour, 1.0L - T / TCC)) / VCC;
  // The last argument names the phase: 1 for vapour, as against the 0 that the liquid densities in
  // LightHydrocarbons.cpp pass.
  return Improve_rho(T, rho, 1.0L);
}

Real kyv::OrthoHydrogen::Viscosity(const PropInfoItems&) {
  // The argument is not read, so no state makes this succeed; callers get kNoProperty together
  // with the error.
  SetError(kErrFreeText);
  ErrorState().ErrorText =
      "Viscosity information for orthoHydrogen are not available.";
  return kNoProperty;
}
