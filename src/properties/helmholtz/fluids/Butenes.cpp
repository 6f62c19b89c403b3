// Butenes.cpp - the butenes' coefficients, their generic transport
// records, and the tables built from an object's coefficients.
#include "properties/helmholtz/fluids/Butenes.h"

#include <cstddef>
#include <cstdint>

#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// Builds four isomers from one pattern: a compile-time record of constants for each, and a
// constructor that writes the isomer's coefficients into the object and then calls Complete.
// Complete turns the coefficients into the term arrays behind the engine's tables and ends by
// passing the record to Construct. Each constructor first goes through the Unfilled one, which
// wires the tables while the coefficients are still zero, so the object must not be evaluated
// before Complete has run. The isomers have the same formula, hence the single molar mass here.
static constexpr Real kMW = 56.107L;    // [kg/kmol]

// Exponents of the ancillaries (theta = 1 - T/TCC), in coefficient order.
static constexpr std::array<Real, 6> kPsatExponents{0.2L, 1.0L, 1.5L,
                                                    2.5L, 5.0L, 8.0L};
// The order pairs with the coefficient arrays by index and is not ascending, so it must not be
// sorted. Since the exponents are all positive, every term vanishes at theta = 0, the critical
// point.
static constexpr std::array<Real, 5> kLiquidExponents{12.0L, 0.33L, 0.5L,
                                                      1.5L, 2.5L};
static constexpr std::array<Real, 6> kVapourExponents{0.1L, 13.9L, 0.2L,
                                                      2.4L, 5.8L, 0.8L};

// Both arrays share N, so a coefficient list whose length differs from its exponent list fails to
// compile.
template <std::size_t N>
static std::array<AncillaryPower, N> Powers(const std::array<Real, N>& a,
                                            const std::array<Real, N>& t) {
  std::array<AncillaryPower, N> out{};
  for (std::size_t k = 0; k < N; ++k) out[k] = AncillaryPower{a[k], t[k]};
  return out;
}

// The constants every butene shares around its own.
static constexpr FluidRecord ButeneRecord(
    std::int32_t id, Real TCC, Real Tf, Real dipole, Real fusion, Real PCC,
    Real rho_c_molar, Real surten_c, Real surten_x,
    const std::array<Real, 13>& vis, const std::array<Real, 13>& con,
    Real ek, Real sigma) {
  // The initialisers are positional and must follow the field order of FluidRecord. The critical
  // volume comes from the molar critical density: for 1-butene 4.24 kmol/m3 times 56.107 kg/kmol
  // is 237.89 kg/m3, giving 0.0042036 m3/kg. Tf is entered twice, the second time directly after
  // that volume.
  return FluidRecord{id,
                     kShortFormGasConstant,
                     TCC,
                     Tf,
                     dipole,
                     fusion,
                     PCC,
                     kMW,
                     1.0L / (rho_c_molar * kMW),
                     Tf,
                     525.0L,
                     50000.0L,
                     220.0L,
                     500.0L,
                     {surten_c, 0.0L, 0.0L},
                     {surten_x, 1.76L, 2.26L},
                     vis,
                     con,
                     ek,
                     sigma};
}

static constexpr Real kButene1TCC = 419.29L;
static constexpr Real kButene1Tf = 87.8L;
static constexpr FluidRecord kButene1 = ButeneRecord(
    140, kButene1TCC, kButene1Tf, 0.34L, 3848.0L, 4005.1L, 4.24L, 0.05644L,
    1.248L,
    {25.0L, 175.0L, 800.0L, -914300.0L, 31562.0L, -8.4164L, 0.0L, 160.0L,
     kButene1TCC, -7.9218L, 495.03L, 0.01439L, -0.000020853L},
    {2.1L, 220.0L, 800.0L, -0.00293L, 0.000030205L, 1.0192e-7L, 0.0L,
     kButene1Tf, 400.0L, -1.6539L, 0.9786L, 419.59L, 0.0L},
    332.95L, 5.0L);

static constexpr Real kIsobuteneTCC = 418.09L;
static constexpr Real kIsobuteneTf = 132.4L;
// The 417.9 in the second coefficient list is not the critical temperature 418.09; the other three
// records differ there too, so it must not be replaced by the TCC constant.
static constexpr FluidRecord kIsobutene = ButeneRecord(
    141, kIsobuteneTCC, kIsobuteneTf, 0.5L, 5931.0L, 4009.8L, 4.17L, 0.0545L,
    1.23L,
    {25.0L, 175.0L, 1000.0L, -863000.0L, 32415.0L, -7.1963L, 0.0L, 240.0L,
     kIsobuteneTCC, -8.119L, 341.26L, 0.019893L, -0.000031057L},
    {2.1L, 250.0L, 850.0L, -0.00327L, 0.000030146L, 1.2529e-7L, 0.0L,
     kIsobuteneTf, 397.0L, -1.4902L, 0.8491L, 417.9L, 0.0L},
    332.0L, 5.026L);

static constexpr Real kCis2ButeneTCC = 435.75L;
static constexpr Real kCis2ButeneTf = 134.3L;
static constexpr FluidRecord kCis2Butene = ButeneRecord(
    146, kCis2ButeneTCC, kCis2ButeneTf, 0.3L, 7310.0L, 4225.5L, 4.244L,
    0.05881L, 1.245L,
    {25.0L, 277.0L, 450.0L, -992300.0L, 32622.0L, -10.258L, 0.0L, 200.0L,
     kCis2ButeneTCC, -9.3837L, 685.24L, 0.018356L, -0.000023948L},
    {2.1L, 270.0L, 1000.0L, -0.02545L, 0.00012682L, 2.2968e-9L, 0.0L,
     kCis2ButeneTf, 414.0L, -1.6584L, 0.9867L, 435.58L, 0.0L},
    346.0L, 5.0264L);

static constexpr Real kTrans2ButeneTCC = 428.61L;
static constexpr Real kTrans2ButeneTf = 167.6L;
// The dipole moment is zero because the trans molecule is symmetric about its centre.
static constexpr FluidRecord kTrans2Butene = ButeneRecord(
    147, kTrans2ButeneTCC, kTrans2ButeneTf, 0.0L, 9758.0L, 4027.3L, 4.213L,
    0.06764L, 1.405L,
    {25.0L, 277.0L, 450.0L, -992300.0L, 32622.0L, -10.258L, 0.0L, 200.0L,
     kTrans2ButeneTCC, -10.9461L, 813.34L, 0.024583L, -0.000032036L},
    {2.1L, 285.0L, 1257.0L, -0.02331L, 0.00012197L, 4.7243e-9L, 0.0L,
     kTrans2ButeneTf, 407.0L, -1.6736L, 0.999L, 428.63L, 0.0L},
    340.0L, 5.01L);

}  // namespace kyv

using kyv::Butene1;

// The base receives addresses of members that are not constructed yet, so it may keep them but not
// read through them. The arrays are declared ahead of the tables that refer to them, and Complete
// later refills the arrays without wiring the tables again.
Butene1::Butene1(Unfilled)
    : AncillaryFluid(&residual_table_, &ideal_table_, &own_forms_),
      terms_(TermsOf(kButeneExponents, std::array<Real, 12>{})),
      residual_table_{.power = terms_},
      ideal_table_{.planck_einstein = planck_},
      own_forms_{psat_, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
             {liquid_, false, false, false},
             {vapour_, true, false, false}} {}

// Needs all the coefficient members set beforehand, as it reads every one of them.
void Butene1::Complete(const FluidRecord& r) {
  terms_ = TermsOf(kButeneExponents, a);
  // The engine works in tau = TCC/T, so u in kelvin is divided by TCC: 274 / 419.29 = 0.6535 for
  // 1-butene, and 0.6535 tau is again 274/T. The record's TCC is used because Construct has yet to
  // run.
  for (std::size_t k = 0; k < planck_.size(); ++k)
    planck_[k] = PlanckEinsteinTerm{v[k], u[k] / r.TCC};
  ideal_table_.a1 = a1;
  ideal_table_.a2 = a2;
  // With this term cp0/R tends to c0 at low temperature, where the Planck-Einstein terms die out;
  // c0 = 4 for isobutene gives 3 here.
  ideal_table_.ln_tau = c0 - 1.0L;
  psat_ = Powers(NP, kPsatExponents);
  liquid_ = Powers(Nf, kLiquidExponents);
  vapour_ = Powers(Ng, kVapourExponents);
  // Comes last because the reference state is computed from the tables filled above.
  Construct(r);
}

Butene1::Butene1() : Butene1(Unfilled{}) {
  a1 = -0.00101126L;
  a2 = 2.3869174L;
  c0 = 3.9197L;
  u = {274.0L, 951.0L, 2127.0L, 5752.0L};
  v = {2.9406L, 6.5395L, 14.535L, 5.8971L};
  a = {0.78084L, -2.8258L, 0.99403L, 0.017951L, 0.088889L, 0.00024673L,
       0.22846L, -0.074009L, -0.22913L, -0.062334L, -0.025385L, 0.01104L};
  NP = {0.1373067L, -10.30516L, 9.838019L, -11.247L, 6.224628L, 1.359148L};
  Nf = {2.060048L, 1.405101L, 0.9041566L, 0.3611366L, -0.03052004L};
  Ng = {2.139592L, -67.72021L, -4.1984L, -14.13511L, -52.62415L, -3.524763L};
  Complete(kButene1);
}

// Delegates to the Unfilled constructor, not the default one, which would first complete the
// object as 1-butene.
kyv::Isobutene::Isobutene() : Butene1(Unfilled{}) {
  a1 = -0.12737888L;
  a2 = 2.3125128L;
  c0 = 4.0L;
  u = {399.0L, 1270.0L, 2005.0L, 4017.0L};
  v = {4.8924L, 7.832L, 7.2867L, 8.7293L};
  a = {0.77111L, -2.7971L, 1.0118L, 0.02073L, 0.085086L, 0.00021968L,
       0.20633L, -0.078843L, -0.23726L, -0.080211L, -0.027001L, 0.013072L};
  NP = {-0.07825571L, -4.734515L, -4.645976L, 7.65221L, -24.15978L,
        39.62113L};
  Nf = {27.1537L, 2.353455L, -0.6724812L, 3.088867L, -3.285697L};
  Ng = {0.6401383L, -478.5125L, -1.957165L, -15.0178L, -35.67538L,
        -4.580696L};
  Complete(kIsobutene);
}

kyv::cis_2_butene::cis_2_butene() : Butene1(Unfilled{}) {
  a1 = 0.2591542L;
  a2 = 2.4189888L;
  c0 = 3.9687L;
  u = {248.0L, 1183.0L, 2092.0L, 4397.0L};
  v = {3.2375L, 7.0437L, 11.414L, 7.3722L};
  a = {0.77827L, -2.8064L, 1.003L, 0.013762L, 0.085514L, 0.00021268L,
       0.22962L, -0.072442L, -0.23722L, -0.074071L, -0.026547L, 0.012032L};
  NP = {0.05249372L, -8.49065L, 5.699615L, -7.922267L, 10.20684L,
        -22.47415L};
  Nf = {-2.462855L, 1.127363L, 1.513747L, -0.5092254L, 0.943148L};
  Ng = {1.679022L, -1210.363L, -3.802277L, -22.17365L, 4.348894L,
        -2.345943L};
  Complete(kCis2Butene);
}

kyv::trans_2_butene::trans_2_butene() : Butene1(Unfilled{}) {
  a1 = 0.5917816L;
  a2 = 2.1427758L;
  c0 = 3.9988L;
  u = {362.0L, 1603.0L, 3729.0L, 4527.0L};
  v = {5.3276L, 13.29L, 9.6745L, 0.40087L};
  a = {0.81107L, -2.8846L, 1.0265L, 0.016591L, 0.086511L, 0.00023256L,
       0.22654L, -0.072182L, -0.24849L, -0.071374L, -0.024737L, 0.011843L};
  NP = {0.003942353L, -7.507757L, 2.934252L, -3.834709L, 2.583226L,
        -11.35471L};
  // The large first coefficient acts on theta^12: even at Tf, where theta = 0.609, it contributes
  // only about -0.62.
  Nf = {-239.042L, 0.5367108L, 2.611506L, -3.304297L, 5.164473L};
  Ng = {1.180906L, -3317.84L, -3.037573L, -21.33753L, 20.3626L,
        -3.101167L};
  Complete(kTrans2Butene);
}
