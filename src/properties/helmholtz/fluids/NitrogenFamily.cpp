// NitrogenFamily.cpp - nitrogen, argon and oxygen on the Helmholtz engine
// and the transport of Lemmon and Jacobsen (Int. J. Thermophys. 25 (2004)
// 21). Residual terms: nitrogen Span et al., J. Phys. Chem. Ref. Data 29
// (2000) 1361; argon Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28
// (1999) 779; oxygen Schmidt and Wagner, Fluid Phase Equilib. 19 (1985)
// 175.
#include "properties/helmholtz/fluids/NitrogenFamily.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Terms 1..6 polynomial, 7..32 exp(-delta^c), c = 1, 2, 3, 4.
static constexpr std::array<PowerTerm, 32> kNitrogenPower{{
    {0.924803575275L, 0.25L, 1},
    {-0.492448489428L, 0.875L, 1},
    {0.661883336938L, 0.5L, 2},
    {-1.92902649201L, 0.875L, 2},
    {-0.0622469309629L, 0.375L, 3},
    {0.349943957581L, 0.75L, 3},
    {0.564857472498L, 0.5L, 1, 1},
    {-1.61720005987L, 0.75L, 1, 1},
    {-0.481395031883L, 2.0L, 1, 1},
    {0.421150636384L, 1.25L, 3, 1},
    {-0.0161962230825L, 3.5L, 3, 1},
    {0.172100994165L, 1.0L, 4, 1},
    {0.00735448924933L, 0.5L, 6, 1},
    {0.0168077305479L, 3.0L, 6, 1},
    {-0.00107626664179L, 0.0L, 7, 1},
    {-0.0137318088513L, 2.75L, 7, 1},
    {0.000635466899859L, 0.75L, 8, 1},
    {0.00304432279419L, 2.5L, 8, 1},
    {-0.0435762336045L, 4.0L, 1, 2},
    {-0.0723174889316L, 6.0L, 2, 2},
    {0.0389644315272L, 6.0L, 3, 2},
    {-0.021220136391L, 3.0L, 4, 2},
    {0.00408822981509L, 3.0L, 5, 2},
    {-5.51990017984E-05L, 6.0L, 8, 2},
    {-0.0462016716479L, 16.0L, 4, 3},
    {-0.00300311716011L, 11.0L, 5, 3},
    {0.0368825891208L, 15.0L, 5, 3},
    {-0.0025585684622L, 12.0L, 8, 3},
    {0.00896915264558L, 12.0L, 3, 4},
    {-0.0044151337035L, 7.0L, 5, 4},
    {0.00133722924858L, 4.0L, 6, 4},
    {0.000264832491957L, 16.0L, 9, 4},
}};
// Terms 33..36.
static constexpr std::array<GaussianTerm, 4> kNitrogenGaussian{{
    {19.6688194015L, 0.0L, 1, 20.0L, 325.0L, 1.16L, 1.0L},
    {-20.911560073L, 1.0L, 1, 20.0L, 325.0L, 1.16L, 1.0L},
    {0.0167788306989L, 2.0L, 3, 15.0L, 300.0L, 1.13L, 1.0L},
    {2627.67566274L, 3.0L, 2, 25.0L, 275.0L, 1.25L, 1.0L},
}};
// Terms 1..12 polynomial, 13..37 exp(-delta^c), c = 1, 2, 3, 4.
static constexpr std::array<PowerTerm, 37> kArgonPower{{
    {0.088722304990011L, 0.0L, 1},
    {0.70514805167298L, 0.25L, 1},
    {-1.682011565409L, 1.0L, 1},
    {-0.14909014431486L, 2.75L, 1},
    {-0.1202480460094L, 4.0L, 1},
    {-0.12164978798599L, 0.0L, 2},
    {0.40035933626752L, 0.25L, 2},
    {-0.27136062699129L, 0.75L, 2},
    {0.24211924579645L, 2.75L, 2},
    {0.005788958318557L, 0.0L, 3},
    {-0.041097335615341L, 2.0L, 3},
    {0.024710761541614L, 0.75L, 4},
    {-0.32181391750702L, 3.0L, 1, 1},
    {0.33230017695794L, 3.5L, 1, 1},
    {0.031019986287345L, 1.0L, 3, 1},
    {-0.030777086002437L, 2.0L, 4, 1},
    {0.093891137419581L, 4.0L, 4, 1},
    {-0.090643210682031L, 3.0L, 5, 1},
    {-0.00045778349276654L, 0.0L, 7, 1},
    {-8.2659729025197E-05L, 0.5L, 10, 1},
    {0.00013013415603147L, 1.0L, 10, 1},
    {-0.011397840001996L, 1.0L, 2, 2},
    {-0.024455169960535L, 7.0L, 2, 2},
    {-0.064324067175955L, 5.0L, 4, 2},
    {0.058889471093674L, 6.0L, 4, 2},
    {-0.00064933552112965L, 6.0L, 8, 2},
    {-0.013889862158435L, 10.0L, 3, 3},
    {0.4048983929691L, 13.0L, 5, 3},
    {-0.38612519594749L, 14.0L, 5, 3},
    {-0.18817142332233L, 11.0L, 6, 3},
    {0.15977647596482L, 14.0L, 6, 3},
    {0.053985518513856L, 8.0L, 7, 3},
    {-0.028953417958014L, 14.0L, 7, 3},
    {-0.013025413381384L, 6.0L, 8, 3},
    {0.0028948696775778L, 7.0L, 9, 3},
    {-0.0022647134304796L, 24.0L, 5, 4},
    {0.0017616456196368L, 22.0L, 6, 4},
}};
// Terms 38..41.
static constexpr std::array<GaussianTerm, 4> kArgonGaussian{{
    {0.0058552454482774L, 3.0L, 2, 20.0L, 250.0L, 1.11L, 1.0L},
    {-0.69251908270028L, 1.0L, 1, 20.0L, 375.0L, 1.14L, 1.0L},
    {1.5315490030516L, 0.0L, 2, 20.0L, 300.0L, 1.17L, 1.0L},
    {-0.00273804474498L, 0.0L, 3, 20.0L, 225.0L, 1.11L, 1.0L},
}};
// Terms 1..13 polynomial, 14..24 exp(-delta^2), 25..32 exp(-delta^4).
static constexpr std::array<PowerTerm, 32> kOxygenPower{{
    {0.3983768749L, 0.0L, 1},
    {-1.846157454L, 1.5L, 1},
    {0.4183473197L, 2.5L, 1},
    {0.02370620711L, -0.5L, 2},
    {0.09771730573L, 1.5L, 2},
    {0.03017891294L, 2.0L, 2},
    {0.02273353212L, 0.0L, 3},
    {0.01357254086L, 1.0L, 3},
    {-0.04052698943L, 2.5L, 3},
    {0.0005454628515L, 0.0L, 6},
    {0.0005113182277L, 2.0L, 7},
    {2.953466883E-07L, 5.0L, 7},
    {-8.687645072E-05L, 2.0L, 8},
    {-0.2127082589L, 5.0L, 1, 2},
    {0.08735941958L, 6.0L, 1, 2},
    {0.127550919L, 3.5L, 2, 2},
    {-0.09067701064L, 5.5L, 2, 2},
    {-0.03540084206L, 3.0L, 3, 2},
    {-0.03623278059L, 7.0L, 3, 2},
    {0.0132769929L, 6.0L, 5, 2},
    {-0.0003254111865L, 8.5L, 6, 2},
    {-0.008313582932L, 4.0L, 7, 2},
    {0.002124570559L, 6.5L, 8, 2},
    {-0.0008325206232L, 5.5L, 10, 2},
    {-2.626173276E-05L, 22.0L, 2, 4},
    {0.002599581482L, 11.0L, 3, 4},
    {0.009984649663L, 18.0L, 3, 4},
    {0.002199923153L, 11.0L, 4, 4},
    {-0.02591350486L, 23.0L, 4, 4},
    {-0.1259630848L, 17.0L, 5, 4},
    {0.1478355637L, 18.0L, 5, 4},
    {-0.01011251078L, 23.0L, 5, 4},
}};

// Pairs of coefficient and exponent of tau. As tau = TCC/T, the negative exponents are rising
// powers of temperature: tau^-2 is (T/TCC)^2.
static constexpr std::array<IdealPowerTerm, 3> kNitrogenIdealPowers{{
    {-1.934819E-04L, -1.0L},
    {-1.247742E-05L, -2.0L},
    {6.678326E-08L, -3.0L},
}};
// One term for the single vibration of a diatomic molecule: 26.65788 * 126.192 K is about 3364 K,
// so it hardly contributes at room temperature.
static constexpr std::array<PlanckEinsteinTerm, 1> kNitrogenPlanck{{
    {1.012941L, 26.65788L},
}};
// Mixes signs: the 1.5 term grows on cooling and the -2 term on heating.
static constexpr std::array<IdealPowerTerm, 2> kOxygenIdealPowers{{
    {-7.40775055975210E-04L, 1.5L},
    {-6.64930128758350E-05L, -2.0L},
}};
// Oxygen's vibration, 14.506634 * 154.581 K, about 2242 K, reduced with oxygen's own TCC.
static constexpr std::array<PlanckEinsteinTerm, 1> kOxygenPlanck{{
    {1.01258L, 14.506634062401L},
}};

// a th^t of an ancillary, th = 1 - T/TCC.
// Nitrogen: ln(P/PCC) = TCC/T sum; ln(rho'/rho_c) = sum;
// ln(rho''/rho_c) = TCC/T sum.
static constexpr std::array<AncillaryPower, 4> kNitrogenPsat{{
    {-6.12445284L, 1.0L},
    {1.2632722L, 1.5L},
    {-0.765910082L, 2.5L},
    {-1.77570564L, 5.0L},
}};
// Gives the starting value for the liquid density: at 77.355 K theta is 0.3870, the sum 0.9450 and
// the density about 806 kg/m3.
static constexpr std::array<AncillaryPower, 4> kNitrogenLiquid{{
    {1.48654237L, 0.3294L},
    {-0.280476066L, 2.0L / 3.0L},
    {0.0894143085L, 8.0L / 3.0L},
    {-0.119879866L, 35.0L / 6.0L},
}};
// Its sum needs the TCC/T factor that the liquid table does not have.
static constexpr std::array<AncillaryPower, 5> kNitrogenVapour{{
    {-1.70127164L, 0.34L},
    {-3.70402649L, 5.0L / 6.0L},
    {1.29859383L, 7.0L / 6.0L},
    {-0.561424977L, 13.0L / 6.0L},
    {-2.68505381L, 14.0L / 3.0L},
}};
// Argon: the same forms.
static constexpr std::array<AncillaryPower, 4> kArgonPsat{{
    {-5.94097847L, 1.0L},
    {1.35538882L, 1.5L},
    {-0.464976071L, 2.0L},
    {-1.53990433L, 4.5L},
}};
// Its result is used as it stands, since Argon::rho_f does not refine it; the vapour table below
// yields a starting value.
static constexpr std::array<AncillaryPower, 4> kArgonLiquid{{
    {1.50042624L, 0.334L},
    {-0.313812895L, 2.0L / 3.0L},
    {0.0864616215L, 7.0L / 3.0L},
    {-0.0414775245L, 4.0L},
}};
static constexpr std::array<AncillaryPower, 4> kArgonVapour{{
    {-1.70695656L, 0.345L},
    {-4.02739448L, 5.0L / 6.0L},
    {1.55177558L, 1.0L},
    {-2.30683228L, 13.0L / 3.0L},
}};
// Oxygen: ln(P/PCC) = TCC/T sum; rho'/rho_c = 1 + sum (the two root
// exponents are ten-digit decimals); ln(rho''/rho_c) = sum.
static constexpr std::array<AncillaryPower, 5> kOxygenPsat{{
    {-6.043938L, 1.0L},
    {1.175627L, 1.5L},
    {-0.994086L, 3.0L},
    {-3.456781L, 7.0L},
    {3.361499L, 9.0L},
}};
// The sum is added to 1 and not put in an exponential, so these coefficients cannot be used with
// the other fluids' liquid formula.
static constexpr std::array<AncillaryPower, 3> kOxygenLiquid{{
    {1.507678L, 0.3333333333L},
    {0.85810805L, 0.6666666667L},
    {0.19035504L, 3.0L},
}};
// Logarithmic like argon's vapour table but without TCC/T in front.
static constexpr std::array<AncillaryPower, 6> kOxygenVapour{{
    {-1.498431L, 1.0L / 3.0L},
    {-2.116826L, 2.0L / 3.0L},
    {-0.905713L, 1.0L},
    {-5.65999L, 5.0L / 3.0L},
    {-18.90964L, 4.0L},
    {-53.780774L, 9.0L},
}};

// Collision integral: ln Omega = sum b_i (ln T*)^i.
static constexpr std::array<Real, 5> kNitrogenFamilyCollision{
    0.431L, -0.4623L, 0.08406L, 0.005341L, -0.00331L};
// eta0 = kDilute sqrt(MW T) / (sigma^2 Omega) [micro Pa s], sigma in nm.
static constexpr Real kDilute = 0.0266958L;
// Critical enhancement: Gamma, nu/gamma (0.63/1.2415), R0 k_B [J/K].
static constexpr Real kNitrogenFamilyGamma = 0.055L;
// Exponent that turns the reduced compressibility difference into a correlation length in
// CriticalEnhancement.
static constexpr Real kNuOverGamma = 0.507450664518727L;
// The product of the amplitude 1.01 and k_B = 1.380658E-23 J/K, folded into one factor.
static constexpr Real kR0Boltzmann = 1.39446458E-23L;
// rho [mol/dm3] cp [J/mol-K] k T / (xi [nm] eta [micro Pa s]) to mW/m-K.
static constexpr Real kEnhancementScale = 1E21L;
// Volumes of the two states of the compressibility, relative to the
// state's. Each pair points away from the two-phase region: a smaller
// volume next to the dew line is two-phase, and a state there answers
// with the ancillary's pressure, not the equation's, which would spoil the
// difference. A saturated state itself has the ancillary's pressure, so
// both of its states lie beyond its line.
struct ChiVolumes {
  // Factors on the state's own volume, so 0.9999 means a state about 0.01 % denser. Which one
  // comes first does not matter to Chi: swapping them changes the sign of both differences and
  // leaves the quotient alone.
  Real first;
  Real second;
};
// For single-phase liquid and for the reference state: the state itself and a slightly denser one.
static constexpr ChiVolumes kChiDenser{1.0L, 0.9999L};
// For single-phase vapour and supercritical states: expansion leads away from the dew line.
static constexpr ChiVolumes kChiLighter{1.0L, 1.0001L};
// For saturated vapour: neither factor is 1, because the state on the line would answer with the
// ancillary's pressure.
static constexpr ChiVolumes kChiBeyondDew{1.0001L, 1.0002L};
// The mirror image for saturated liquid, with both states compressed.
static constexpr ChiVolumes kChiBeyondBubble{0.9999L, 0.9998L};

// n tau^t delta^d exp(-g delta^l) summed over a transport table.
template <std::size_t N>
static Real TransportSum(const std::array<Real, N>& n,
                         const std::array<Real, N>& t,
                         const std::array<std::int32_t, N>& d,
                         const std::array<std::int32_t, N>& l,
                         const std::array<std::int32_t, N>& g, std::size_t first,
                         Real tau, Real delta) {
  // Starts at first, which lets one table hold several groups: the viscosity sums from 1, the
  // conductivity from 4 because its terms 1 to 3 are the dilute part.
  Real sum = 0.0L;
  for (std::size_t i = first; i < N; ++i) {
    // Passes over the filler entries that pad the shorter tables to the common array length,
    // before any power is formed.
    if (n[i] == 0.0L) continue;
    Real term = n[i] * PowerReal(tau, t[i]) * IntPower(delta, d[i]);
    // The flag is needed because l = 0 means no exponential at all. Without the test delta^0 = 1
    // would multiply such a term by exp(-1), about 0.37.
    if (g[i] != 0) term *= std::exp(-IntPower(delta, l[i]));
    sum += term;
  }
  return sum;
}

// The object's call codes and the warnings switch, as they were before the
// compressibility's auxiliary states, whatever those end in; no warning of
// theirs is recorded.
class AuxiliaryStateGuard {
 public:
  // Copies the codes and the count before the caller overwrites them, so the guard has to be
  // constructed ahead of those assignments.
  explicit AuxiliaryStateGuard(PropertyObject& o)
      : o_(o), codes_(o.VarType), count_(o.NIndVar) {}
  // The codes are restored in the body, while quiet_ is still alive; members are destroyed after
  // it, so warnings come back last. This runs on early returns too.
  ~AuxiliaryStateGuard() {
    o_.VarType = codes_;
    o_.NIndVar = count_;
  }
  // Copying is barred because a second guard would write the saved codes back a second time,
  // possibly over newer ones.
  AuxiliaryStateGuard(const AuxiliaryStateGuard&) = delete;
  AuxiliaryStateGuard& operator=(const AuxiliaryStateGuard&) = delete;

 private:
  // A reference, so the object must outlive the guard; here the guard is a local of one of the
  // object's own methods.
  PropertyObject& o_;
  VarTypeArray codes_;
  std::int32_t count_;
  // Held for its lifetime alone: nothing calls it, yet removing it would let the auxiliary states'
  // warnings be recorded.
  QuietWarnings quiet_;
};

extern const ResidualTable kNitrogenResidual{kNitrogenPower, kNitrogenGaussian};
extern const IdealTable kNitrogenIdeal{.a1 = -12.76952708L,
                                       .a2 = -0.00784163L,
                                       .ln_tau = 2.5L,
                                       .powers = kNitrogenIdealPowers,
                                       .planck_einstein = kNitrogenPlanck};
extern const ResidualTable kArgonResidual{kArgonPower, kArgonGaussian};
// Argon is monatomic, so there are no vibration terms: ln_tau = 1.5 makes cp0/R equal to 2.5 at
// every temperature.
extern const IdealTable kArgonIdeal{
    .a1 = 8.316662434L, .a2 = -4.946511643L, .ln_tau = 1.5L};
// Oxygen's equation has power terms alone, hence no Gaussian table.
extern const ResidualTable kOxygenResidual{kOxygenPower};
extern const IdealTable kOxygenIdeal{.a1 = 9.95768889L,
                                     .a2 = -6.75959023L,
                                     .ln_tau = 2.50042L,
                                     .powers = kOxygenIdealPowers,
                                     .planck_einstein = kOxygenPlanck};

}  // namespace kyv

using kyv::Argon;
using kyv::Nitrogen;
using kyv::Oxygen;
using kyv::PropInfoItems;
using kyv::Real;

// For argon and oxygen, which inherit the transport methods but bring their own tables. It sets no
// constants and does not call ShiftReference, so a derived constructor must fill in the whole set
// and then call both DeriveExponentialFlags and ShiftReference.
Nitrogen::Nitrogen(const ResidualTable* residual, const IdealTable* ideal)
    : HelmholtzFluid(residual, ideal) {}

// Order matters in the body: MW before VCC, the exponent tables before their flags, and the
// constants before ShiftReference.
Nitrogen::Nitrogen() : HelmholtzFluid(&kNitrogenResidual, &kNitrogenIdeal) {
  ID = 28;
  isBlend = false;
  R = 8.31451L;
  TCC = 126.192L;
  PCC = 3395.8L;
  MW = 28.0134L;
  // Converts the critical density from 11.1839 mol/dm3 to a mass volume: 11.1839 * 28.0134 is
  // 313.3 kg/m3, so VCC is about 0.0031918 m3/kg. MW has to be assigned already.
  VCC = 1.0L / (11.1839L * MW);
  TCorrMin = 63.148L;
  TCorrMax = 2000.0L;
  PCorrMax = 2200000.0L;
  Tf = 63.151L;
  TPlotLow = 65.0L;
  TPLotHigh = 233.15L;
  DipoleV = 0.0L;
  // In angstrom; DiluteViscosity divides by 10 to get nm. With ek it sets the collision integral
  // and so also the leading term of the dilute conductivity.
  sigmaLJ = 3.656L;
  ek = 98.94L;
  DELTAH_Fusion = 710.0L;
  TSurTenMin = 63.151L;
  TSurTenMax = 126.192L;
  SurTenC = {0.02898L, 0.0L, 0.0L};
  SurTenX = {1.246L, 1.0L, 1.0L};
  // Index 0 is filler and the terms start at 1; the four viscosity arrays are read in parallel.
  // The last slot is zero here because nitrogen has five terms, while argon fills all six.
  Nmu = {0.0L, 10.72L, 0.03989L, 0.001208L, -7.402L, 4.62L, 0.0L};
  ptmu = {0.0L, 0.1L, 0.25L, 3.2L, 0.9L, 0.3L, 0.0L};
  pdmu = {0, 2, 10, 12, 2, 1, 0};
  plmu = {0, 0, 1, 1, 2, 3, 0};
  // Two groups in one array: 1 to 3 are the dilute gas, 4 onwards the residual part. Moving a term
  // across that border changes which formula reads it.
  Nk = {0.0L, 1.511L, 2.117L, -3.332L, 8.862L, 31.11L, -73.13L, 20.03L,
        -0.7096L, 0.2672L, 0.0L};
  ptk = {0.0L, 0.0L, -1.0L, -0.7L, 0.0L, 0.03L, 0.2L, 0.8L, 0.6L, 1.9L, 0.0L};
  pdk = {0, 0, 0, 0, 1, 2, 3, 4, 8, 10, 0};
  plk = {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 0};
  // Reads plmu and plk, so it must follow them and be repeated whenever they are replaced.
  DeriveExponentialFlags();
  // The lengths xi0 and qd are both in nm; CriticalEnhancement uses their unit in y and in the
  // final scale.
  xi0 = 0.17L;
  qd = 0.40L;
  // Twice the critical temperature, 2 * 126.192 K, far enough above it for the critical anomaly to
  // have faded.
  Tref = 252.384L;
  ShiftReference();
}

// Sets a term's exponential flag exactly when its l is nonzero, so flags and exponents cannot
// disagree. Filler entries get 0.
void Nitrogen::DeriveExponentialFlags() {
  for (std::size_t i = 0; i < plmu.size(); ++i) Gammamu[i] = plmu[i] != 0;
  for (std::size_t i = 0; i < plk.size(); ++i) gammak[i] = plk[i] != 0;
}

// At 77.355 K the sum is -2.1528 and TCC/T is 1.6313, which gives about 101.3 kPa. The quality is
// ignored, as a pure fluid has one pressure for both phases.
Real Nitrogen::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T * AncillarySum(kNitrogenPsat, theta));
}

// The ancillary supplies a liquid-side starting value and Improve_rho refines it on the equation
// of state; 0.0L names the liquid.
Real Nitrogen::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real rho = std::exp(AncillarySum(kNitrogenLiquid, theta)) / VCC;
  return Improve_rho(T, rho, 0.0L);
}

// As rho_f, with TCC/T inside the exponential and 1.0L naming the vapour.
Real Nitrogen::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real rho =
      std::exp(TCC / T * AncillarySum(kNitrogenVapour, theta)) / VCC;
  return Improve_rho(T, rho, 1.0L);
}

// Evaluates the polynomial in ln(T/ek) by Horner's rule from the highest coefficient down. The
// test i-- > 0 lets the unsigned index reach 0 without wrapping. At T = ek the logarithm is 0 and
// the result is exp(0.431), about 1.54.
Real Nitrogen::CollisionInt(Real T) const {
  const Real ln_t = std::log(T / ek);
  Real sum = 0.0L;
  for (std::size_t i = kNitrogenFamilyCollision.size(); i-- > 0;)
    sum = sum * ln_t + kNitrogenFamilyCollision[i];
  return std::exp(sum);
}

// In micro Pa s. For nitrogen at 300 K: sqrt(28.0134 * 300) = 91.67, sigma^2 = 0.13366 nm2 and the
// collision integral 1.0242 give about 17.9.
Real Nitrogen::DiluteViscosity(Real T) const {
  const Real sigma = sigmaLJ / 10.0L;  // [nm]
  return kDilute * std::sqrt(MW * T) / (sigma * sigma * CollisionInt(T));
}

// Takes rho in mol/dm3; times MW it is kg/m3, and times VCC the reduced density. The result is in
// micro Pa s like the dilute part, so the two can be added.
Real Nitrogen::ResidualViscosity(Real T, Real rho) const {
  return TransportSum(Nmu, ptmu, pdmu, plmu, Gammamu, 1, TCC / T,
                      rho * MW * VCC);
}

// In mW/m-K. The first term needs the viscosity in micro Pa s. For nitrogen at 300 K the three
// terms are about 27.01, 5.03 and -6.11, together 25.9.
Real Nitrogen::DiluteConductivity(Real T) const {
  const Real tau = TCC / T;
  return Nk[1] * DiluteViscosity(T) + Nk[2] * PowerReal(tau, ptk[2]) +
         Nk[3] * PowerReal(tau, ptk[3]);
}

// Starts at term 4, since the first three are already counted in DiluteConductivity; starting
// lower would add them twice.
Real Nitrogen::ResidualConductivity(Real T, Real rho) const {
  return TransportSum(Nk, ptk, pdk, plk, gammak, 4, TCC / T, rho * MW * VCC);
}

// The density handed to the lambda is a mass density, so it is divided by MW before the sums. The
// factor 1E-6 turns micro Pa s into Pa s.
Real Nitrogen::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true, [this](Real T, Real rho) {
    const Real rho_molar = rho / MW;
    return (DiluteViscosity(T) + ResidualViscosity(T, rho_molar)) * 1E-6L;
  });
}

Real Nitrogen::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    // The call's state is still the cached one.
    const Real x = HelmholtzRecords().StateCache[kInX];
    const Real rho_molar = rho / MW;
    // Kept in micro Pa s and not taken from Viscosity, because kEnhancementScale in
    // CriticalEnhancement counts on that unit.
    const Real eta = DiluteViscosity(T) + ResidualViscosity(T, rho_molar);
    // x was read beforehand and is passed in, so the choice of volumes does not depend on what the
    // cache holds once the auxiliary states have been computed.
    const Real lambda = DiluteConductivity(T) +
                        ResidualConductivity(T, rho_molar) +
                        CriticalEnhancement(T, rho_molar, x, eta);
    // From mW/m-K to W/m-K.
    return lambda / 1000.0L;
  });
}

// Reduced compressibility PCC rho/rho_c^2 (drho/dP) at constant T, by a finite difference of two
// states. It expects the caller to have set the input codes to T and V. On false chi is left
// untouched.
bool Nitrogen::Chi(Real T, Real rho, const ChiVolumes& volumes, Real& chi) {
  // The states at T and molar volumes first/rho and second/rho, with the
  // inputs in the user's units.
  PropInfoItems in{T, 1.0L / (rho * MW), 0.0L};  // [K], [m3/kg]
  // GetTrhoP reads its inputs as a user's call would give them, so the SI values are converted
  // first.
  FromSIUnits(kInT, in[0]);
  FromSIUnits(kInV, in[1]);
  // On a molar basis the volume is wanted per kmol: m3/kg times kg/kmol.
  if (PropertyUnitsInForce().Specific == Molar) in[1] *= MW;
  // Kept aside because in[1] is overwritten for either state; scaling the already scaled value
  // would compound the two factors.
  const Real v = in[1];
  in[1] = volumes.first * v;
  Real T1 = 0.0L, rho1 = 0.0L, P1 = 0.0L;
  GetTrhoP("Conductivity", in, T1, rho1, P1);
  // Checked before the second call, so that an unusable first state does not enter the difference.
  if (HasError()) return false;
  in[1] = volumes.second * v;
  Real T2 = 0.0L, rho2 = 0.0L, P2 = 0.0L;
  GetTrhoP("Conductivity", in, T2, rho2, P2);
  if (HasError()) return false;
  // Equal pressures would make the quotient below divide by zero; the caller then goes without an
  // enhancement.
  if (P2 == P1) return false;
  // On a mass basis the densities come back per kg and are brought to mol/dm3, the unit of rho and
  // rho_c. On a molar basis they already are, and dividing would be wrong by a factor MW.
  if (PropertyUnitsInForce().Specific != Molar) {
    rho1 /= MW;
    rho2 /= MW;
  }
  const Real rho_c = 1.0L / (VCC * MW);  // [mol/dm3]
  // Dimensionless: the pressure unit cancels between PCC and P2 - P1, the density units among the
  // rest.
  chi = PCC * rho / (rho_c * rho_c) * (rho2 - rho1) / (P2 - P1);
  return true;
}

// The part of the conductivity that peaks near the critical point, in mW/m-K, with rho in mol/dm3
// and eta in micro Pa s. Compressibilities at T and at Tref give a correlation length xi, and xi
// with cp and cv gives the crossover functions. Any step that cannot be evaluated ends in 0,
// leaving the dilute and residual parts.
Real Nitrogen::CriticalEnhancement(Real T, Real rho, Real x, Real eta) {
  // Also keeps the zero-density limit out of the divisions by rho in Chi and in omega0.
  if (rho <= 0.0L) return 0.0L;
  // Single-phase states carry x = 100 (vapour, supercritical) or -100.
  const bool saturated = x >= 0.0L && x <= 1.0L;
  // Covers both codings: x = -100 and x = 0 are liquid, x = 1 and x = 100 are not.
  const bool liquid = x < 0.5L;
  // So x = -100 takes kChiDenser, 0 kChiBeyondBubble, 1 kChiBeyondDew and 100 kChiLighter.
  const ChiVolumes& volumes =
      liquid ? (saturated ? kChiBeyondBubble : kChiDenser)
             : (saturated ? kChiBeyondDew : kChiLighter);
  Real chi = 0.0L;
  Real chi_ref = 0.0L;
  {
    // The braces limit the guard to the two Chi calls; the caller's codes are back before the
    // state's own properties are computed.
    AuxiliaryStateGuard guard(*this);
    // Auxiliary states are given by T and V whatever the user's call used. These assignments must
    // stay below the guard, or it would save the changed codes.
    NIndVar = 2;
    VarType = {kInT, kInV, 0};
    if (!Chi(T, rho, volumes, chi)) return 0.0L;
    // Same density at Tref. That is well above TCC, where no phase boundary exists, so the pair
    // needs no choice.
    if (!Chi(Tref, rho, kChiDenser, chi_ref)) return 0.0L;
  }
  // Subtracting the reference value, scaled by Tref/T, removes the ordinary background
  // compressibility, so what remains is the critical part. The result is in nm, from xi0.
  const Real xi =
      xi0 * PowerReal((chi - chi_ref * Tref / T) / kNitrogenFamilyGamma,
                      kNuOverGamma);
  // xi is a divisor below, directly and through 1/y, so a zero length has to leave here with no
  // enhancement.
  if (xi <= 0.0L) return 0.0L;
  // cp and cv [kJ/kmol-K] of the state itself.
  ReducedState r;
  // Built by hand from T and rho, since the auxiliary states came in between. The density goes
  // back to kg/m3 because VCC is per kg.
  r.T = T;
  r.rho = rho * MW;
  r.tau = TCC / T;
  r.delta = r.rho * VCC;
  const DerivativeGroups g = GroupsAt(r);
  const Real cv = -R * g.C;
  // cp - cv is R A^2/B; with A = B = 1 it reduces to the ideal gas's R. As R is per kmol in kJ,
  // the value is numerically in J/mol-K, as the final scale needs.
  const Real cp = R * (g.A * g.A / g.B - g.C);
  const Real rho_c = 1.0L / (VCC * MW);
  // qd is used as a length here, so y is a plain ratio of two lengths in nm.
  const Real y = xi / qd;
  constexpr Real kTwoOverPi = 2.0L / std::numbers::pi_v<Real>;
  const Real omega =
      kTwoOverPi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
  // Cancels omega for small y: both tend to (2/pi) y, so the enhancement dies out away from the
  // critical point instead of leaving an offset.
  const Real omega0 =
      kTwoOverPi *
      (1.0L - std::exp(-1.0L / (y * y / 3.0L * (rho_c / rho) * (rho_c / rho) +
                                1.0L / y)));
  // The scale collects the units: 1E3 from dm3 to m3, 1E6 from micro Pa s, 1E9 from nm and 1E3
  // from W to mW, together 1E21.
  return kR0Boltzmann * T * rho * cp /
         (6.0L * std::numbers::pi_v<Real> * eta * xi) * (omega - omega0) *
         kEnhancementScale;
}

// Inherits nitrogen's methods for viscosity and conductivity and overrides the saturation
// ancillaries. The inherited code reads the members set here, so a constant left out would not
// fall back to nitrogen's.
Argon::Argon() : Nitrogen(&kArgonResidual, &kArgonIdeal) {
  ID = 59;
  isBlend = false;
  R = 8.31451L;
  TCC = 150.687L;
  PCC = 4863.0L;
  // In m3/kg: the inverse is about 535.6 kg/m3, or 13.41 mol/dm3 with argon's MW.
  VCC = 0.0018670649738611L;
  MW = 39.948L;
  TCorrMin = 83.806L;
  TCorrMax = 700.0L;
  PCorrMax = 1000000.0L;
  Tf = 83.806L;
  TPlotLow = 85.0L;
  TPLotHigh = 240.0L;
  DipoleV = 0.0L;
  sigmaLJ = 3.35L;
  ek = 143.2L;
  DELTAH_Fusion = 1120.0L;
  // Narrower than the range from Tf to TCC, unlike nitrogen's and oxygen's limits.
  TSurTenMin = 90.0L;
  TSurTenMax = 145.0L;
  SurTenC = {0.03797L, 0.0L, 0.0L};
  SurTenX = {1.2804L, 1.0L, 1.0L};
  // Fills all six viscosity terms, so the arrays' length is set by argon.
  Nmu = {0.0L, 12.19L, 13.99L, 0.005027L, -18.93L, -6.698L, -3.827L};
  ptmu = {0.0L, 0.42L, 0.0L, 0.95L, 0.5L, 0.9L, 0.8L};
  pdmu = {0, 1, 2, 10, 5, 1, 2};
  plmu = {0, 0, 0, 0, 2, 4, 4};
  // The zero at index 3 removes the third dilute term, which makes the exponent there irrelevant.
  // Index 10 holds a real residual term, unlike in the other two fluids.
  Nk = {0.0L, 0.8158L, -0.432L, 0.0L, 13.73L, 10.07L, 0.7375L, -33.96L,
        20.47L, -2.274L, -3.973L};
  ptk = {0.0L, 0.0L, -0.77L, -1.0L, 0.0L, 0.0L, 0.0L, 0.8L, 1.2L, 0.8L, 0.5L};
  pdk = {0, 0, 0, 0, 1, 2, 4, 5, 6, 9, 1};
  plk = {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 4};
  // Must run for argon's own exponents, since the base constructor used here does not derive any
  // flags.
  DeriveExponentialFlags();
  xi0 = 0.13L;
  qd = 0.32L;
  // Again twice TCC, 2 * 150.687 K.
  Tref = 301.374L;
  ShiftReference();
}

Real Argon::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T * AncillarySum(kArgonPsat, theta));
}

// Returned without refinement, so it agrees with the equation of state just as closely as the fit
// does. At 100 K the sum is 0.8972 and the density about 1314 kg/m3.
Real Argon::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  return std::exp(AncillarySum(kArgonLiquid, theta)) / VCC;
}

// Refined, unlike the liquid density, with 1.0L naming the vapour side.
Real Argon::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real rho = std::exp(TCC / T * AncillarySum(kArgonVapour, theta)) / VCC;
  return Improve_rho(T, rho, 1.0L);
}

// Set up like argon, with oxygen's tables, constants and ancillaries under the inherited transport
// methods.
Oxygen::Oxygen() : Nitrogen(&kOxygenResidual, &kOxygenIdeal) {
  ID = 31;
  isBlend = false;
  R = 8.31434L;
  TCC = 154.581L;
  PCC = 5043.0L;
  VCC = 0.0022928228225749L;
  MW = 31.9988L;
  TCorrMin = 54.36L;
  TCorrMax = 2000.0L;
  PCorrMax = 82000.0L;
  Tf = 54.361L;
  TPlotLow = 60.0L;
  TPLotHigh = 300.0L;
  DipoleV = 0.0L;
  sigmaLJ = 3.428L;
  ek = 118.5L;
  DELTAH_Fusion = 440.0L;
  TSurTenMin = 54.361L;
  TSurTenMax = 154.581L;
  SurTenC = {0.03843L, 0.0L, 0.0L};
  SurTenX = {1.225L, 1.0L, 1.0L};
  // Five terms and a zero in the last slot, which TransportSum skips.
  Nmu = {0.0L, 17.67L, 0.4042L, 1.077E-04L, 0.351L, -13.67L, 0.0L};
  ptmu = {0.0L, 0.05L, 0.0L, 2.1L, 0.0L, 0.5L, 0.0L};
  pdmu = {0, 1, 5, 12, 8, 1, 0};
  plmu = {0, 0, 0, 0, 1, 2, 0};
  Nk = {0.0L, 1.036L, 6.283L, -4.262L, 15.31L, 8.898L, -0.7336L, 6.728L,
        -4.374L, -0.4747L, 0.0L};
  ptk = {0.0L, 0.0L, -0.9L, -0.6L, 0.0L, 0.0L, 0.3L, 4.3L, 0.5L, 1.8L, 0.0L};
  pdk = {0, 0, 0, 0, 1, 3, 4, 5, 7, 10, 0};
  plk = {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0};
  DeriveExponentialFlags();
  xi0 = 0.24L;
  qd = 0.51L;
  // Twice TCC once more, 2 * 154.581 K.
  Tref = 309.162L;
  ShiftReference();
}

Real Oxygen::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T * AncillarySum(kOxygenPsat, theta));
}

// Linear in the sum, not exponential. At 90 K theta is 0.4178 and the sum 1.6205, so the density
// is 2.6205 / VCC, about 1143 kg/m3. Theta = 0 gives the critical density.
Real Oxygen::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  return (1.0L + AncillarySum(kOxygenLiquid, theta)) / VCC;
}

// Exponential without TCC/T and without refinement. At 90 K the sum is -4.600, which gives about
// 4.38 kg/m3.
Real Oxygen::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  return std::exp(AncillarySum(kOxygenVapour, theta)) / VCC;
}
