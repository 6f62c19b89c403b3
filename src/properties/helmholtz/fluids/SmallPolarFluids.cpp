// SmallPolarFluids.cpp - hydrogen chloride, diethyl ether, R40, R41 and
// hydrogen sulfide: coefficients, ancillaries and generic transport
// records. Every vapour pressure is held at T/TCC = 0.999999 above TCC.
#include "properties/helmholtz/fluids/SmallPolarFluids.h"

#include <array>

#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// ---------------------------------------------------- hydrogen chloride
static constexpr std::array<PowerTerm, 16> kHydrogenChlorideTerms = TermsOf(
    kSixteenTermExponents,
    {-0.40937324976033L, 0.94399457447835L, -1.7883047746198L,
     0.12861904445157L, 0.0043901842682022L, 0.01304809081614L,
     0.0016938778195057L, 0.75155906045471L, -0.80000742674245L,
     0.43093593894956L, 0.0045431945743362L, -0.15217225901373L,
     -0.043617405929386L, -0.0097062596401943L, 0.01011440982133L,
     0.0037699164395035L});
// Each row is a coefficient and its power of tau. A term c tau^t adds -t(t - 1) c tau^t to cp0/R,
// so at TCC the first row gives +0.0083 and the second -0.0048.
static constexpr std::array<IdealPowerTerm, 2> kHydrogenChloridePowers{{
    {-0.004149937L, -1.0L}, {0.0008019202L, -2.0L}}};
// The second value is already reduced: 12.41138 x 324.55 K is 4028 K. A constant given in kelvin
// has to be divided by TCC first, as kR41Planck does.
static constexpr std::array<PlanckEinsteinTerm, 1> kHydrogenChloridePlanck{{
    {1.054392L, 12.41138L}}};
// The coefficients are listed without exponents, so a value's place in the list is what ties it to
// its row of kSixteenTermExponents. Diethyl ether and R40 use the same exponents; changing them
// moves all three fluids.
static const ResidualTable kHydrogenChlorideResidual{
    .power = kHydrogenChlorideTerms};
// a1 and a2 tau vanish in the second tau derivative, so they set the zero of enthalpy and entropy
// and leave cp0 alone. The 2.5 ln tau gives cp0/R = 3.5 before the other terms, the value of a
// rigid linear molecule.
static const IdealTable kHydrogenChlorideIdeal{
    .a1 = -4.047772L,
    .a2 = 3.990864L,
    .ln_tau = 2.5L,
    .powers = kHydrogenChloridePowers,
    .planck_einstein = kHydrogenChloridePlanck};
// Rows are coefficient and power of theta = 1 - T/TCC. At T/TCC = 0.7 the sum is -1.8191; divided
// by 0.7 it is -2.599, and p = 0.0744 PCC. Without the division it would be 0.162 PCC, so the
// coefficients and the divided_by_tr flag belong together.
static constexpr std::array<AncillaryPower, 5> kHydrogenChloridePsat{{
    {-6.5452L, 1.0L}, {1.231L, 1.5L}, {-1.451L, 2.55L}, {1.45L, 3.7L},
    {-2.67L, 4.9L}}};
// All exponents are positive, so each term dies out at TCC. The smallest, 0.348, governs how
// steeply the liquid curve falls just below it.
static constexpr std::array<AncillaryPower, 4> kHydrogenChlorideLiquid{{
    {2.2144L, 0.348L}, {0.7577L, 1.15L}, {-0.2245L, 2.5L},
    {-0.3741L, 5.0L}}};
// The theta^11 row matters at the cold end: at 131.4 K, theta = 0.595, it contributes -0.21, at
// theta = 0.3 about -0.0001.
static constexpr std::array<AncillaryPower, 5> kHydrogenChlorideVapour{{
    {-3.5005L, 0.47L}, {-4.7503L, 1.32L}, {-8.837L, 2.5L},
    {-29.954L, 5.4L}, {-62.445L, 11.0L}}};
static const AncillaryForms kHydrogenChlorideForms{
    kHydrogenChloridePsat, /*divided_by_tr=*/true,
    CriticalGuard::kHeldBelowTcc,
    {kHydrogenChlorideLiquid, false, false, false},
    {kHydrogenChlorideVapour, true, false, false}};

// -------------------------------------------------------- diethyl ether
static constexpr std::array<PowerTerm, 16> kDiethylEtherTerms = TermsOf(
    kSixteenTermExponents,
    {0.37670049856531L, -0.11663033427561L, -0.73801498033072L,
     -0.27257010038884L, -0.049792309995641L, 0.17226702864911L,
     0.0044161890982677L, -1.5395161186826L, 1.1560605212975L,
     -0.018450401885875L, -0.10180059922897L, -0.40359870380574L,
     0.0021305557123223L, -0.15474197558782L, 0.012095055234488L,
     -0.01431063712021L});
// With no Planck-Einstein terms, these three rows carry the whole temperature dependence of cp0.
// At TCC they add 17.888, -3.277 and 0.199 to 4.363, so cp0/R is 19.17, about 159 J/(mol K).
static constexpr std::array<IdealPowerTerm, 3> kDiethylEtherPowers{{
    {-8.943822L, -1.0L}, {0.54621L, -2.0L}, {-0.016604L, -3.0L}}};
static const ResidualTable kDiethylEtherResidual{.power = kDiethylEtherTerms};
// planck_einstein is left out and so keeps its default; the ideal part is complete without it.
static const IdealTable kDiethylEtherIdeal{.a1 = 7.029616438L,
                                           .a2 = 0.510048681L,
                                           .ln_tau = 3.36281L,
                                           .powers = kDiethylEtherPowers};
static constexpr std::array<AncillaryPower, 4> kDiethylEtherPsat{{
    {-7.420499L, 1.0L}, {1.804996L, 1.5L}, {-2.594493L, 2.5L},
    {-3.168639L, 5.0L}}};
// The rows are not in order of exponent, which a sum allows. The theta^12 row is a low temperature
// correction: 0.070 at 156.92 K, where theta = 0.664, and about 0.000005 at theta = 0.3.
static constexpr std::array<AncillaryPower, 5> kDiethylEtherLiquid{{
    {9.61047L, 12.0L}, {1.572873L, 0.33L}, {0.7397326L, 0.5L},
    {0.6379747L, 1.5L}, {-0.3282321L, 2.5L}}};
// The large 521.9005 is tamed by its exponent: at 156.92 K the term is 1.75, at theta = 0.3 about
// 0.00003. An error in it would therefore show only in cold vapour.
static constexpr std::array<AncillaryPower, 6> kDiethylEtherVapour{{
    {0.6323855L, 0.1L}, {521.9005L, 13.9L}, {-1.920287L, 0.2L},
    {-14.15311L, 2.4L}, {-58.68648L, 5.8L}, {-5.408343L, 0.8L}}};
// The three flags after each density series are part of its fit and differ between fluids, so they
// move with the coefficients when a series is replaced.
static const AncillaryForms kDiethylEtherForms{
    kDiethylEtherPsat, /*divided_by_tr=*/true, CriticalGuard::kHeldBelowTcc,
    {kDiethylEtherLiquid, false, false, true},
    {kDiethylEtherVapour, true, false, false}};

// ----------------------------------------------------------------- R40
static constexpr std::array<PowerTerm, 16> kR40Terms = TermsOf(
    kSixteenTermExponents,
    {0.2745720578104L, 0.010423592357508L, -1.2572771013916L,
     0.0022560919939033L, -0.033183042124358L, 0.091844087817759L,
     0.0026105960803632L, -0.094888096563758L, -0.084363483561506L,
     0.22626365996238L, -0.047076594044962L, -0.19661040452502L,
     -0.020431892937837L, -0.069214500893541L, 0.014897484369073L,
     -0.0064254448546645L});
// At TCC these rows add 0.122, 0.692 and -0.130 to cp0/R. With 3.925 from the ln tau term and
// 1.333 from kR40Planck the total is 5.94, about 49 J/(mol K).
static constexpr std::array<IdealPowerTerm, 3> kR40Powers{{
    {-0.060842L, -1.0L}, {-0.11525L, -2.0L}, {0.010843L, -3.0L}}};
// Reduced like hydrogen chloride's: 3.7101 x 416.3 K is 1544.5 K.
static constexpr std::array<PlanckEinsteinTerm, 1> kR40Planck{{
    {3.764997L, 3.7101L}}};
static const ResidualTable kR40Residual{.power = kR40Terms};
static const IdealTable kR40Ideal{.a1 = -9.073802L,
                                  .a2 = 6.246877L,
                                  .ln_tau = 2.92518L,
                                  .powers = kR40Powers,
                                  .planck_einstein = kR40Planck};
// The last three rows are large and of opposite sign and partly cancel, so they can't be rounded
// or replaced one at a time.
static constexpr std::array<AncillaryPower, 5> kR40Psat{{
    {-6.5074L, 1.0L}, {0.752L, 1.5L}, {-9.4148L, 4.5L}, {19.654L, 5.8L},
    {-20.19L, 7.1L}}};
static constexpr std::array<AncillaryPower, 6> kR40Liquid{{
    {2.1809L, 0.37L}, {0.9228L, 1.16L}, {-2.4615L, 2.0L}, {7.9722L, 2.9L},
    {-13.023L, 3.9L}, {9.284L, 5.1L}}};
// Strong cancellation: at theta = 0.3 the rows give -1.40, -6.86, 12.48, -12.32, 5.71 and -1.11,
// which leave -3.51. A small relative change in one coefficient is magnified in the sum, and again
// by an exponential.
static constexpr std::array<AncillaryPower, 6> kR40Vapour{{
    {-2.01325L, 0.3L}, {-54.706L, 1.725L}, {232.68L, 2.43L},
    {-546.7L, 3.15L}, {647.5L, 3.93L}, {-359.6L, 4.8L}}};
static const AncillaryForms kR40Forms{
    kR40Psat, /*divided_by_tr=*/true, CriticalGuard::kHeldBelowTcc,
    {kR40Liquid, false, false, false}, {kR40Vapour, true, false, false}};

// ----------------------------------------------------------------- R41
static constexpr Real kR41TCC = 317.28L;
static constexpr std::array<PowerTerm, 12> kR41Terms = TermsOf(
    kPolarExponents,
    {0.85316L, -2.6366L, 0.69129L, 0.054681L, 0.00012796L, -0.37093L,
     0.3392L, -0.0017413L, -0.095417L, -0.078852L, -0.030729L, -0.011497L});
// cp0/R = ... + c1 T integrates to -(c1 TCC / 2) / tau.
static constexpr std::array<IdealPowerTerm, 1> kR41LinearCp{{
    {-0.00016937L * kR41TCC / 2.0L, -1.0L}}};
// Characteristic temperatures in kelvin, reduced here to 13.338 and 5.802. They depend on kR41TCC,
// as does kR41LinearCp, so a change of that constant reaches the ideal part too.
static constexpr std::array<PlanckEinsteinTerm, 2> kR41Planck{{
    {2.9351L, 4232.0L / kR41TCC}, {5.6936L, 1841.0L / kR41TCC}}};
static const ResidualTable kR41Residual{.power = kR41Terms};
// The linear cp0 row comes out as -0.026869 / tau. Differentiated back it gives 2 x 0.026869 T/TCC
// = 0.00016937 T, the slope it was made from, on top of cp0/R = 4 from the ln tau term.
static const IdealTable kR41Ideal{.a1 = -4.867644116L,
                                  .a2 = 4.2527951258L,
                                  .ln_tau = 3.0L,
                                  .powers = kR41LinearCp,
                                  .planck_einstein = kR41Planck};
// These coefficients already absorb the 1/Tr factor. At T/TCC = 0.7 the sum is -2.767 and p =
// 0.063 PCC; dividing by 0.7 as for the other fluids would give 0.019 PCC.
static constexpr std::array<AncillaryPower, 5> kR41Psat{{
    {-7.8675378L, 1.0L}, {7.09581799L, 1.5L}, {-17.1739286L, 2.0L},
    {2.62165558L, 3.5L}, {-49.3748584L, 5.5L}}};
// The exponents here and in kR41Vapour are whole numbers, unlike the other fluids' density series.
// kR41Forms sets the second flag for both, which the other four leave false; exponents and flag
// have to change together.
static constexpr std::array<AncillaryPower, 5> kR41Liquid{{
    {1.59940896L, 1}, {1.26785128L, 2}, {-0.41465468L, 4},
    {1.17341833L, 8}, {-0.753048817L, 10}}};
static constexpr std::array<AncillaryPower, 6> kR41Vapour{{
    {-1.54483135L, 1}, {-30.5165631L, 3}, {68.2098311L, 4},
    {-648.168867L, 7}, {1249.42594L, 8}, {-688.413902L, 9}}};
static const AncillaryForms kR41Forms{
    kR41Psat, /*divided_by_tr=*/false, CriticalGuard::kHeldBelowTcc,
    {kR41Liquid, false, true, true}, {kR41Vapour, true, true, true}};

// ---------------------------------------------------- hydrogen sulfide
static constexpr std::array<PowerTerm, 23> kH2STerms{{
    {0.154578L, 0.241L, 1},
    {-1.717693L, 0.705L, 1},
    {-1.595211L, 1.0L, 1},
    {2.046589L, 0.626L, 2},
    {-1.690358L, 1.12L, 2},
    {0.9483623L, 1.63L, 2},
    {-0.06800772L, 0.21L, 3},
    {0.004372273L, 3.08L, 4},
    {0.00003788552L, 0.827L, 8},
    {-0.0000368098L, 3.05L, 9},
    {0.000008710726L, 3.05L, 10},
    {0.6886876L, 0.11L, 1, 1},
    {2.751922L, 1.07L, 1, 1},
    {-1.492558L, 1.95L, 1, 1},
    {0.9202832L, 0.142L, 2, 1},
    {-0.2103469L, 2.13L, 5, 1},
    {0.001084359L, 4.92L, 1, 2},
    {0.03754723L, 1.75L, 4, 2},
    {-0.05885793L, 3.97L, 4, 2},
    {-0.02329265L, 11.8L, 3, 3},
    {-0.00012726L, 10.0L, 8, 3},
    {-0.01336824L, 9.83L, 2, 4},
    {0.01053057L, 14.2L, 3, 4},
}};
// In kelvin these are 1682.5 and 3791.7, that is 4.506266 and 10.15526 times 373.37.
static constexpr std::array<PlanckEinsteinTerm, 2> kH2SPlanck{{
    {0.9767422L, 4.506266L}, {2.151898L, 10.15526L}}};
// The first eleven rows give no fourth value and are plain polynomial terms. The other twelve
// carry the l of exp(-delta^l): five with 1, three with 2, two with 3 and two with 4.
static const ResidualTable kH2SResidual{.power = kH2STerms};
// The 3 ln tau gives cp0/R = 4, a rigid bent molecule; the two vibrations of kH2SPlanck raise it
// with temperature.
static const IdealTable kH2SIdeal{.a1 = 7.881037L,
                                  .a2 = -3.20986L,
                                  .ln_tau = 3.0L,
                                  .planck_einstein = kH2SPlanck};
static constexpr std::array<AncillaryPower, 4> kH2SPsat{{
    {-6.423889L, 1.0L}, {1.699405L, 1.5L}, {-1.211219L, 2.0L},
    {-2.217591L, 4.5L}}};
// At theta = 0.3 these rows sum to 0.904. As an exponent that means 2.47 critical densities, about
// 858 kg/m3, while 1 + sum would give 1.90. Hence the first flag of kH2SForms is true for the
// liquid too, here alone among the five fluids.
static constexpr std::array<AncillaryPower, 3> kH2SLiquid{{
    {2.122841L, 0.354L}, {-0.8907727L, 0.5L}, {0.1148276L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kH2SVapour{{
    {-2.001663L, 0.354L}, {-3.339645L, 5.0L / 6.0L},
    {-0.6781599L, 1.5L}, {-13.33131L, 2.5L}, {-3.988066L, 25.0L / 6.0L},
    {-75.23041L, 47.0L / 6.0L}}};
static const AncillaryForms kH2SForms{
    kH2SPsat, /*divided_by_tr=*/true, CriticalGuard::kHeldBelowTcc,
    {kH2SLiquid, true, false, true}, {kH2SVapour, true, false, true}};

// ------------------------------------------------------------ constants
static constexpr Real kHydrogenChlorideTCC = 324.55L;
// The values are positional, so one inserted or dropped shifts all that follow. Critical volume is
// per kilogram, written as the inverse of 410.97 kg/m3. The surface tension row has two zero
// amplitudes, which leave its second and third exponents without effect.
static constexpr FluidRecord kHydrogenChlorideRecord{
    164,
    kShortFormGasConstant,
    kHydrogenChlorideTCC,
    131.4L,
    1.08L,
    1998.0L,
    8325.417L,
    36.460939L,
    1.0L / 410.97L,
    155.0L,
    330.0L,
    100000.0L,
    160.0L,
    330.0L,
    {0.0852L, 0.0L, 0.0L},
    {1.297L, 1.76L, 2.26L},
    {25.0L, 200.0L, 1000.0L, -911800.0L, 55500.0L, -11.1L, 0.0L, 159.0L,
     kHydrogenChlorideTCC, -4.515L, 194.6L, 0.003067L, -1.376e-5L},
    {2.2L, 159.0L, 1000.0L, 0.00119L, 4.4775e-5L, 2.0997e-10L, 0.0L, 273.0L,
     kHydrogenChlorideTCC, 0.8045L, -0.002102L, -2.3238e-16L, 0.0L},
    344.7L,
    3.339L};

// Used three times in the record: as critical temperature, as upper limit of the liquid viscosity
// and inside the liquid conductivity row.
static constexpr Real kDiethylEtherTCC = 466.7L;
static constexpr Real kDiethylEtherTf = 156.92L;
// In the conductivity row the last but one value is TCC, where hydrogen chloride has a coefficient
// of -2.3238e-16. The leading number differs as well, 2.1 against 2.2, so such rows are to be
// copied whole and not value by value.
static constexpr FluidRecord kDiethylEtherRecord{
    163,
    kShortFormGasConstant,
    kDiethylEtherTCC,
    kDiethylEtherTf,
    1.15L,
    7190.0L,
    3644.0L,
    74.1216L,
    1.0L / 264.0L,
    270.0L,
    500.0L,
    100000.0L,
    280.0L,
    500.0L,
    {0.057356L, 0.0L, 0.0L},
    {1.228L, 1.76L, 2.26L},
    {25.0L, 200.0L, 1000.0L, -793200.0L, 30235.0L, -7.3858L, 0.0L,
     kDiethylEtherTf, kDiethylEtherTCC, -11.506L, 1002.0L, 0.022753L,
     -2.578e-5L},
    {2.1L, 200.0L, 600.0L, -0.00032L, 1.653e-5L, 1.1709e-7L, 0.0L,
     kDiethylEtherTf, 443.0L, -1.5629L, 0.9357L, kDiethylEtherTCC, 0.0L},
    313.8L,
    5.679L};

static constexpr Real kR40TCC = 416.3L;
static constexpr Real kR40Tf = 175.0L;
// The liquid conductivity ends at 395 K, short of TCC, while the liquid viscosity runs up to
// kR40TCC.
static constexpr FluidRecord kR40Record{
    162,
    kShortFormGasConstant,
    kR40TCC,
    kR40Tf,
    1.87L,
    6548.0L,
    6679.0L,
    50.48752L,
    1.0L / 363.219L,
    230.0L,
    630.0L,
    100000.0L,
    240.0L,
    440.0L,
    {0.068594L, 0.0L, 0.0L},
    {1.1966L, 1.76L, 2.26L},
    {25.0L, 230.0L, 700.0L, -137400.0L, 38627.0L, -4.865L, 0.0L, kR40Tf,
     kR40TCC, -10.3473L, 853.95L, 0.019485L, -2.3484e-5L},
    {2.1L, 213.0L, 750.0L, -0.00185L, 2.0296e-5L, 7.3234e-8L, 0.0L, kR40Tf,
     395.0L, -1.7528L, 1.3686L, kR40TCC, 0.0L},
    350.0L,
    4.182L};

static constexpr Real kR41Tf = 129.82L;
// The liquid conductivity row holds its own 317.7 beside a TCC of 317.28. It belongs to that
// correlation; putting kR41TCC there would change the conductivity.
static constexpr FluidRecord kR41Record{
    99,
    kShortFormGasConstant,
    kR41TCC,
    kR41Tf,
    1.85L,
    -999.0L,
    5897.0L,
    34.03292L,
    1.0L / 316.51L,
    kR41Tf,
    425.0L,
    70000.0L,
    140.0L,
    400.0L,
    {0.05049L, 0.0L, 0.0L},
    {1.242L, 1.76L, 2.26L},
    {25.0L, kR41Tf, 1000.0L, -90100.0L, 47265.0L, -12.197L, 0.0L, kR41Tf,
     kR41TCC, -10.1229L, 504.87L, 0.030365L, -5.4345e-5L},
    {2.1L, kR41Tf, 1000.0L, -0.00436L, 6.3911e-5L, -3.4987e-9L, 0.0L, kR41Tf,
     kR41TCC, -1.2953L, 0.9173L, 317.7L, 0.0L},
    244.88L,
    4.123L};

// Converts the record's specific and molar data: 69.7 x 34.082 = 2375.5 per kmol for fusion, and
// 10.2 x 34.082 = 347.64 kg/m3 for the critical density.
static constexpr Real kH2SMW = 34.082L;
static constexpr Real kH2STf = 187.67L;
// 3.623 A with the 301.1 K of Bird, Stewart and Lightfoot, Transport
// Phenomena, Table E.1 (2.641 A is water's diameter).
static constexpr FluidRecord kH2SRecord{
    88,
    kShortFormGasConstant,
    373.37L,
    kH2STf,
    0.9L,
    69.7L * kH2SMW,
    8962.91L,
    kH2SMW,
    1.0L / (10.2L * kH2SMW),
    kH2STf,
    760.0L,
    170000.0L,
    250.0L,
    450.0L,
    {0.078557L, 0.0L, 0.0L},
    {1.2074L, 2.0L, 1.0L},
    {21.0L, 250.0L, 500.0L, 26663857.0L, -173562.7L, 566.6686L, -0.4819088L,
     190.0L, 350.0L, 6125.917L, -56.81032L, 0.1810235L, -0.0001946164L},
    // No liquid data: a negative lower bound.
    {2.0L, 213.0L, 600.0L, -0.009621652L, 8.894781e-5L, -3.275404e-8L, 0.0L,
     -1.0L, -1.0L, -0.70761L, 0.0085924L, -2.1619e-5L, 2.0466e-8L},
    301.1L,
    3.623L};

}  // namespace kyv

// The base receives addresses, not tables, so objects of this class share one set. The tables have
// static storage and outlive them.
kyv::HydrogenChloride::HydrogenChloride()
    : AncillaryFluid(&kHydrogenChlorideResidual, &kHydrogenChlorideIdeal,
                     &kHydrogenChlorideForms) {
  // Runs once the base already holds the three tables; the record supplies the constants that go
  // with them, such as the TCC behind the reduced values above.
  Construct(kHydrogenChlorideRecord);
}

kyv::DiethylEther::DiethylEther()
    : AncillaryFluid(&kDiethylEtherResidual, &kDiethylEtherIdeal,
                     &kDiethylEtherForms) {
  Construct(kDiethylEtherRecord);
}

kyv::R40::R40() : AncillaryFluid(&kR40Residual, &kR40Ideal, &kR40Forms) {
  Construct(kR40Record);
}

kyv::R41::R41() : AncillaryFluid(&kR41Residual, &kR41Ideal, &kR41Forms) {
  Construct(kR41Record);
}

// Same path as the other four fluids; what sets this one apart lies wholly in its tables and
// record.
kyv::H2S::H2S() : AncillaryFluid(&kH2SResidual, &kH2SIdeal, &kH2SForms) {
  Construct(kH2SRecord);
}
