// MethaneEthane.cpp - methane and ethane on the Helmholtz engine.
// Methane: Setzmann and Wagner, J. Phys. Chem. Ref. Data 20 (1991) 1061,
// Tables 35 and 36; ethane: Buecker and Wagner, J. Phys. Chem. Ref. Data 35
// (2006) 205, Tables 26 and 27. The transport coefficients are those of
// the engine's object-held viscosity and conductivity.
#include "properties/helmholtz/fluids/MethaneEthane.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

static constexpr std::int32_t kMethaneID = 51;
static constexpr std::int32_t kEthaneID = 48;

// Methane's residual part: terms 1..13 polynomial, 14..36 exp(-delta^l)
// with l = 1 (14..20), 2 (21..25), 3 (26..29) and 4 (30..36).
static constexpr std::array<PowerTerm, 36> kMethanePower{{
    {0.04367901028L, -0.5L, 1},
    {0.6709236199L, 0.5L, 1},
    {-1.765577859L, 1.0L, 1},
    {0.8582330241L, 0.5L, 2},
    {-1.206513052L, 1.0L, 2},
    {0.512046722L, 1.5L, 2},
    {-0.0004000010791L, 4.5L, 2},
    {-0.01247842423L, 0.0L, 3},
    {0.03100269701L, 1.0L, 4},
    {0.001754748522L, 3.0L, 4},
    {-3.171921605E-06L, 1.0L, 8},
    {-2.24034684E-06L, 3.0L, 9},
    {2.947056156E-07L, 3.0L, 10},
    {0.1830487909L, 0.0L, 1, 1},
    {0.1511883679L, 1.0L, 1, 1},
    {-0.4289363877L, 2.0L, 1, 1},
    {0.06894002446L, 0.0L, 2, 1},
    {-0.01408313996L, 0.0L, 4, 1},
    {-0.0306305483L, 2.0L, 5, 1},
    {-0.02969906708L, 2.0L, 6, 1},
    {-0.01932040831L, 5.0L, 1, 2},
    {-0.1105739959L, 5.0L, 2, 2},
    {0.09952548995L, 5.0L, 3, 2},
    {0.008548437825L, 2.0L, 4, 2},
    {-0.06150555662L, 4.0L, 4, 2},
    {-0.04291792423L, 12.0L, 3, 3},
    {-0.0181320729L, 8.0L, 5, 3},
    {0.0344590476L, 10.0L, 5, 3},
    {-0.00238591945L, 10.0L, 8, 3},
    {-0.01159094939L, 10.0L, 2, 4},
    {0.06641693602L, 14.0L, 3, 4},
    {-0.0237154959L, 12.0L, 4, 4},
    {-0.03961624905L, 18.0L, 4, 4},
    {-0.01387292044L, 22.0L, 4, 4},
    {0.03389489599L, 18.0L, 5, 4},
    {-0.002927378753L, 14.0L, 6, 4},
}};

// Terms 37..40 (terms 38..40 have d = 0 in the paper).
static constexpr std::array<GaussianTerm, 4> kMethaneGaussian{{
    {9.324799946E-05L, 2.0L, 2, 20.0L, 200.0L, 1.07L, 1.0L},
    {-6.287171518L, 0.0L, 0, 40.0L, 250.0L, 1.11L, 1.0L},
    {12.71069467L, 1.0L, 0, 40.0L, 250.0L, 1.11L, 1.0L},
    {-6.423953466L, 2.0L, 0, 40.0L, 250.0L, 1.11L, 1.0L},
}};

// Ethane's residual part: terms 1..5 polynomial, 6..39 exp(-delta^l) with
// l = 1 (6..15), 2 (16..23), 3 (24..34) and 4 (35..39).
static constexpr std::array<PowerTerm, 39> kEthanePower{{
    {0.83440745735241L, 0.25L, 1},
    {-1.4287360607171L, 1.0L, 1},
    {0.34430242210927L, 0.25L, 2},
    {-0.42096677920265L, 0.75L, 2},
    {0.012094500886549L, 0.75L, 4},
    {-0.57976201597341L, 2.0L, 1, 1},
    {-0.033127037870838L, 4.25L, 1, 1},
    {-0.1175165489413L, 0.75L, 2, 1},
    {-0.11160957833067L, 2.25L, 2, 1},
    {0.062181592654406L, 3.0L, 3, 1},
    {0.098481795434443L, 1.0L, 6, 1},
    {-0.098268582682358L, 1.25L, 6, 1},
    {-0.00023977831007049L, 2.75L, 7, 1},
    {0.00069885663328821L, 1.0L, 9, 1},
    {1.9665987803305E-05L, 2.0L, 10, 1},
    {-0.014586152207928L, 2.5L, 2, 2},
    {0.046354100536781L, 5.5L, 4, 2},
    {0.0060764622180645L, 7.0L, 4, 2},
    {-0.0026447330147828L, 0.5L, 5, 2},
    {-0.042931872689904L, 5.5L, 5, 2},
    {0.0029987786517263L, 2.5L, 6, 2},
    {0.005291933517501L, 4.0L, 8, 2},
    {-0.0010383897798198L, 2.0L, 9, 2},
    {-0.054260348214694L, 10.0L, 2, 3},
    {-0.21959362918493L, 16.0L, 3, 3},
    {0.35362456650354L, 18.0L, 3, 3},
    {-0.12477390173714L, 20.0L, 3, 3},
    {0.18425693591517L, 14.0L, 4, 3},
    {-0.16192256436754L, 18.0L, 4, 3},
    {-0.082770876149064L, 12.0L, 5, 3},
    {0.050160758096437L, 19.0L, 5, 3},
    {0.0093614326336655L, 7.0L, 6, 3},
    {-0.00027839186242864L, 15.0L, 11, 3},
    {2.3560274071481E-05L, 9.0L, 14, 3},
    {0.0039238329738527L, 26.0L, 3, 4},
    {-0.00076488325813618L, 28.0L, 3, 4},
    {-0.004994430444073L, 28.0L, 4, 4},
    {0.0018593386407186L, 22.0L, 8, 4},
    {-0.00061404353331199L, 13.0L, 10, 4},
}};

// Terms 40..44.
static constexpr std::array<GaussianTerm, 5> kEthaneGaussian{{
    {-0.0023312179367924L, 0.0L, 1, 15.0L, 150.0L, 1.05L, 1.0L},
    {0.002930104790876L, 3.0L, 1, 15.0L, 150.0L, 1.05L, 1.0L},
    {-0.00026912472842883L, 3.0L, 3, 15.0L, 150.0L, 1.05L, 1.0L},
    {184.13834111814L, 0.0L, 3, 20.0L, 275.0L, 1.22L, 1.0L},
    {-10.397127984854L, 3.0L, 2, 20.0L, 400.0L, 1.16L, 1.0L},
}};

// The second number of a pair is a characteristic temperature over TCC, so it belongs to methane's
// TCC: 3.4004324 * 190.564 K = 648 K. Changing TCC without rescaling these would shift the
// ideal-gas heat capacity.
static constexpr std::array<PlanckEinsteinTerm, 5> kMethanePlanck{{
    {0.008449L, 3.4004324L},
    {4.6942L, 10.26951575L},
    {3.4865L, 20.43932747L},
    {1.6572L, 29.93744884L},
    {1.4115L, 79.13351945L},
}};

// Reduced with ethane's TCC in the same way: 1.409105233 * 305.3221 K is about 430 K.
static constexpr std::array<PlanckEinsteinTerm, 4> kEthanePlanck{{
    {1.117433359L, 1.409105233L},
    {3.467773215L, 4.009917071L},
    {6.94194464L, 6.596709834L},
    {5.970850948L, 13.97981027L},
}};

// A const object at namespace scope would by default be private to its file; extern, matching the
// header's declaration, gives the table external linkage so other files can use it.
extern const ResidualTable kMethaneResidual{kMethanePower, kMethaneGaussian};
// With ln_tau = 3.0016 the low-temperature limit of cp0/R is ln_tau + 1 = 4.0016; the
// Planck-Einstein terms add the rise at higher temperatures.
extern const IdealTable kMethaneIdeal{.a1 = 9.91243972L,
                                      .a2 = -6.33270087L,
                                      .ln_tau = 3.0016L,
                                      .planck_einstein = kMethanePlanck};
extern const ResidualTable kEthaneResidual{kEthanePower, kEthaneGaussian};
extern const IdealTable kEthaneIdeal{.a1 = 9.212802589L,
                                     .a2 = -4.68224855L,
                                     .ln_tau = 3.003039265L,
                                     .planck_einstein = kEthanePlanck};

// Ancillary terms c th^e, th = 1 - T/TCC.
static constexpr std::array<AncillaryPower, 3> kMethanePsat{{
    {1.409353L, 1.5L}, {-0.4945199L, 2.0L}, {-1.443048L, 4.5L}}};
// Coefficient of theta to the first power, kept out of the table because VapourPressure multiplies
// it by theta directly. The table alone is therefore not the whole sum.
static constexpr Real kMethanePsatLinear = -6.036219L;
static constexpr std::array<AncillaryPower, 3> kMethaneLiquid{{
    {1.9906389L, 0.354L}, {-0.78756197L, 0.5L}, {0.036976723L, 2.5L}}};
// Also without a TCC/T factor, unlike ethane's vapour table, so the two tables cannot share one
// formula. The exponents are written as quotients to keep full Real precision.
static constexpr std::array<AncillaryPower, 6> kMethaneVapour{{
    {-1.880284L, 0.354L},
    {-2.8526531L, 5.0L / 6.0L},
    {-3.000648L, 1.5L},
    {-5.251169L, 2.5L},
    {-13.191859L, 25.0L / 6.0L},
    {-37.553961L, 47.0L / 6.0L},
}};

static constexpr std::array<AncillaryPower, 4> kEthanePsat{{
    {1.47010078L, 1.5L},
    {-1.66261122L, 2.5L},
    {3.57898378L, 3.5L},
    {-4.79105705L, 4.0L},
}};
// First-power coefficient of ethane's vapour pressure, added separately as for methane.
static constexpr Real kEthanePsatLinear = -6.48647577L;
static constexpr std::array<AncillaryPower, 4> kEthaneLiquid{{
    {1.56138026L, 0.329L},
    {-0.381552776L, 2.0L / 3.0L},
    {0.078537204L, 4.0L / 3.0L},
    {0.0370315089L, 19.0L / 6.0L},
}};
// Fitted with TCC/T in front of the sum; Ethane::rho_g supplies that factor, and without it the
// starting density would be too high below TCC.
static constexpr std::array<AncillaryPower, 6> kEthaneVapour{{
    {-1.89879145L, 0.346L},
    {-3.65459262L, 5.0L / 6.0L},
    {0.850562745L, 1.0L},
    {0.363965487L, 2.0L},
    {-1.50005943L, 3.0L},
    {-2.26690389L, 5.0L},
}};

}  // namespace kyv

using kyv::Ethane;
using kyv::Methane;
using kyv::Real;

// The base gets the term tables first, then the body fills in the constants that those tables are
// reduced with. TCC and VCC must stay the values of the fit, since tau = TCC/T and delta = rho VCC
// scale the terms.
Methane::Methane() : HelmholtzFluid(&kMethaneResidual, &kMethaneIdeal) {
  ID = kMethaneID;
  isBlend = false;
  R = 8.3144L;
  TCC = 190.564L;
  PCC = 4599.2L;
  // Mass-based, in m3/kg: 1/VCC is 162.66 kg/m3, the critical density that rho_f and rho_g
  // multiply.
  VCC = 0.0061477929423337L;
  MW = 16.043L;
  // Three nearby temperatures are kept apart on purpose of their values: the correlation starts at
  // 90.7, Tf is 90.694 and Tt is 90.68. One cannot stand in for another without moving a limit.
  TCorrMin = 90.7L;
  TCorrMax = 625.0L;
  PCorrMax = 100000.0L;
  Tf = 90.694L;
  TPlotLow = 100.0L;
  TPLotHigh = 300.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 940.0L;
  // Copies Tf and TCC as they are now, so both must be assigned above; a later change to either
  // does not carry over.
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.03825L, 0.0L, 0.0L};
  SurTenX = {1.191L, 1.0L, 1.0L};
  Tt = 90.68L;
  // On a different scale from PCC, which is in kPa: the vapour-pressure ancillary gives about 11.7
  // kPa at Tt, and this number is a thousandth of that, hence MPa.
  Pt = 0.011744L;
  // Molar, in mol/dm3, while rho_f and rho_g return mass densities: 28.147 * 16.043 is about 451.6
  // kg/m3.
  rhotl = 28.147L;
  rhotv = 0.015679L;
  sigma = 0.3758L;
  eps_k = 148.6L;
  C0 = 0.106925257L;
  // The leading 0.0 in this and the following coefficient arrays puts the first coefficient at
  // index 1. Dropping it would shift the whole set by one place.
  Fv = {0.0L, 0.16969859271L, -0.013337234608L, 1.4L, 168.0L};
  Ev = {0.0L,           -16.20427429L, 427.0589027L,  14.02597278L,
        -3916.837745L,  -0.0347709909L, 21.36542674L, 1436.802482L};
  Et = {0.0L,
        0.002325800819L,
        -0.2477927999L,
        38.80593713L,
        -1.579519146E-07L,
        0.003717991328L,
        -0.9616989434L,
        -0.0301735277L,
        0.4298153386L};
  Gt = {0.0L, 1.346953698L, -0.3254677753L};
  Gi = {0.0L,           -1804475.0507L,  77426.666393L,
        -1324.165875L,  15.438149595L,   -0.051479005257L,
        1.0809172196E-04L, -6.5501783437E-08L, -6.7490056171L,
        3000.0L};
  // Comes after the tables, R, MW and the critical constants are in place; called earlier, it
  // would see those fields as the base constructor left them.
  ShiftReference();
  // The same length as sigma but in angstrom instead of nm, 3.758 against 0.3758. For methane ek
  // also equals eps_k.
  sigmaLJ = 3.758L;
  ek = 148.6L;
}

// The second argument is ignored because a pure fluid has one saturation pressure for liquid and
// vapour. At 100 K the bracket is -2.5694, times 1.90564 gives -4.896, and 4599.2 * exp(-4.896) is
// about 34.4 kPa. At TCC theta is 0 and the result is PCC.
Real Methane::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T *
                        (kMethanePsatLinear * theta +
                         AncillarySum(kMethanePsat, theta)));
}

Real Methane::rho_f(Real T) {
  // Beyond TCC theta is negative and its fractional powers have no real value, so the critical
  // density is returned before the sum is formed.
  if (T >= TCC) return 1.0L / VCC;
  const Real theta = 1.0L - T / TCC;
  return std::exp(AncillarySum(kMethaneLiquid, theta)) / VCC;
}

// The explicit fit is the final answer, with no iteration on the equation of state. At 100 K the
// sum is -5.485, giving about 0.675 kg/m3.
Real Methane::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  return std::exp(AncillarySum(kMethaneVapour, theta)) / VCC;
}

Ethane::Ethane() : HelmholtzFluid(&kEthaneResidual, &kEthaneIdeal) {
  ID = kEthaneID;
  isBlend = false;
  R = 8.3144L;
  TCC = 305.3221L;
  PCC = 4872.2L;
  // In m3/kg; its inverse is about 206.2 kg/m3, the reducing density for delta and for both
  // ancillaries.
  VCC = 0.0048501309535357L;
  MW = 30.07L;
  TCorrMin = 90.348L;
  TCorrMax = 675.0L;
  PCorrMax = 900000.0L;
  Tf = 90.368L;
  TPlotLow = 100.0L;
  TPLotHigh = 400.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 2860.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.07602L, -0.02912L, 0.0L};
  SurTenX = {1.32L, 1.676L, 1.0L};
  Tt = 90.348L;
  Pt = 1.1308E-06L;
  rhotl = 21.68L;
  rhotv = 1.5154E-06L;
  // This pair is not the pair set at the end of the constructor: sigma 0.44011 nm and eps_k 240
  // here, sigmaLJ 4.443 angstrom and ek 215.7 there. They belong to different correlations, so
  // neither may be derived from the other.
  sigma = 0.44011L;
  eps_k = 240.0L;
  C0 = 0.146388493L;
  Fv = {0.0L, 2.102436247L, -1.065920192L, 1.4L, 305.33L};
  Ev = {0.0L,          -19.03481042L, 1799.260494L, 15.61316986L,
        -14972.21136L, 0.1130374601L, -21.86440756L, 8235.954037L};
  Et = {0.0L,
        0.002863803648L,
        -0.459858003L,
        77.72750057L,
        1.38460594E-06L,
        0.018740040714L,
        -3.009947821L,
        -0.04225741011L,
        1.028764297L};
  Gt = {0.0L, 1.545691277L, -0.5086287855L};
  Gi = {0.0L,           -693414.06909L,  31534.834135L,
        -610.3375287L,  9.9507922459L,   -0.028657877948L,
        9.0922897821E-05L, -5.2750109915E-08L, -14.243593411L,
        3000.0L};
  // Follows the reduction constants for the same reason as in methane's constructor.
  ShiftReference();
  sigmaLJ = 4.443L;
  ek = 215.7L;
}

// Ignores the quality as methane's does. At 200 K theta is 0.34495, the bracket -2.0374 and the
// factor TCC/T 1.5266, which gives about 217 kPa.
Real Ethane::VapourPressure(Real T, Real) {
  const Real theta = 1.0L - T / TCC;
  return PCC * std::exp(TCC / T *
                        (kEthanePsatLinear * theta +
                         AncillarySum(kEthanePsat, theta)));
}

// The ancillary is just the starting value, about 524 kg/m3 at 200 K, and Improve_rho moves it to
// the density consistent with the equation of state.
Real Ethane::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real rho = std::exp(AncillarySum(kEthaneLiquid, theta)) / VCC;
  // The last argument names the phase: 0 for saturated liquid here, 1 for saturated vapour in
  // rho_g. It has to agree with the ancillary that produced the starting value.
  return Improve_rho(T, rho, 0.0L);
}

// Differs from the liquid side in the TCC/T factor inside the exponential, which belongs to the
// fit, and in the phase passed on for refinement.
Real Ethane::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real rho =
      std::exp(TCC / T * AncillarySum(kEthaneVapour, theta)) / VCC;
  return Improve_rho(T, rho, 1.0L);
}
