// EthersAndSingles.cpp - R143m, dimethyl ether, dimethyl carbonate, R161
// and SES36: coefficients, ancillaries and generic transport records.
#include "properties/helmholtz/fluids/EthersAndSingles.h"

#include <array>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// Not available: the engine reports error 215.
static constexpr Real kNone = -999.0L;

// ---------------------------------------------------------------- R143m

static constexpr Real kR143mTCC = 377.921L;
// 1..5 polynomial, 6..17 exp(-delta^l).
static constexpr std::array<PowerTerm, 17> kR143mTerms{{
    {7.7715884L, 0.682L, 1},       {-8.704257L, 0.851L, 1},
    {-0.28095049L, 1.84L, 1},      {0.14540153L, 1.87L, 2},
    {0.0092291277L, 0.353L, 5},    {-0.2141651L, 3.92L, 1, 1},
    {0.099475155L, 1.14L, 3, 1},   {0.023247135L, 0.104L, 5, 1},
    {-0.012873573L, 1.19L, 7, 1},  {-0.057366549L, 6.58L, 1, 2},
    {0.3650465L, 6.73L, 2, 2},     {-0.25433763L, 7.99L, 2, 2},
    {-0.090896436L, 7.31L, 3, 2},  {0.083503619L, 7.45L, 4, 2},
    {0.015477603L, 16.5L, 2, 3},   {-0.016641941L, 24.8L, 3, 3},
    {0.0052410163L, 10.5L, 5, 3},
}};
// R143m has power terms alone, so `gaussian` is left out and keeps the table's default. The other
// residual tables here set both members.
static const ResidualTable kR143mResidual{.power = kR143mTerms};
// cp0 [kJ/kmol-K] from T0 = 273.15 K, P0 = 256.64 kPa, with h0 [kJ/kmol]
// and s0 [kJ/kmol-K] there.
static constexpr std::array<HeatCapacityPower, 4> kR143mCp{{
    {20.37L, 0}, {0.2918L, 1}, {-0.000195L, 2}, {4.65e-8L, 3}}};
static const IntegratedIdeal kR143mIdeal{
    .T0 = 273.15L,
    .P0 = 256.64L,
    .cp = {kR143mCp},
    .cp_basis = EnergyBasis::PerKmol,
    .h0 = 40617.6L,
    .s0 = 174.758L,
    .h0_basis = EnergyBasis::PerKmol,
};
// ln(P/PCC) Tr: the theta and theta^5 terms apart (whole powers of a
// negative theta above TCC), the others real powers.
static constexpr Real kR143mN1 = -7.44314L;
static constexpr Real kR143mN5 = -4.094L;
static constexpr std::array<AncillaryPower, 2> kR143mPsatReal{{
    {1.69164L, 1.5L}, {-2.27778L, 2.5L}}};
static constexpr std::array<AncillaryPower, 4> kR143mLiquid{{
    {1.20552L, 0.33L}, {1.33568L, 0.5L}, {0.0981486L, 1.5L},
    {0.248917L, 2.5L}}};
static constexpr std::array<AncillaryPower, 4> kR143mVapour{{
    {-3.02576L, 0.38L}, {-6.97239L, 1.24L}, {-20.2601L, 3.2L},
    {-53.4441L, 6.9L}}};

// -------------------------------------------------------- DimethylEther

static constexpr Real kDmeTCC = 400.378L;
// 1..5 polynomial, 6..11 exp(-delta^l), then four Gaussian terms.
static constexpr std::array<PowerTerm, 11> kDmeTerms{{
    {0.029814139L, 1.0L, 4},       {1.43517L, 0.4366L, 1},
    {-2.64964L, 1.011L, 1},        {-0.29515532L, 1.137L, 2},
    {0.17035607L, 0.45L, 3},       {-0.94642918L, 2.83L, 1, 2},
    {-0.099250514L, 1.5L, 3, 2},   {1.1264071L, 1.235L, 2, 1},
    {-0.76936548L, 2.675L, 2, 2},  {-0.020717696L, 0.7272L, 7, 1},
    {0.24527037L, 1.816L, 1, 1},
}};
// Each row is n, t, d, eta, beta, gamma, epsilon of n delta^d tau^t exp(-eta (delta - epsilon)^2 -
// beta (tau - gamma)^2). The last row is a narrow peak: with beta = 197.681 it falls by a factor e
// within 0.071 of tau = 1.13849, which is 351.7 K.
static constexpr std::array<GaussianTerm, 4> kDmeGaussian{{
    {1.1863438L, 1.783L, 1, 0.965336L, 1.28719L, 1.27772L, 0.672698L},
    {-0.49398368L, 3.779L, 1, 1.50858L, 0.806235L, 0.43075L, 0.924246L},
    {-0.16388716L, 3.282L, 3, 0.963855L, 0.777942L, 0.429607L, 0.750815L},
    {-0.027583584L, 1.059L, 3, 9.72643L, 197.681L, 1.13849L, 0.800022L},
}};
// Dividing by kDmeTCC turns each temperature u into a factor of tau = TCC/T, so that the exponent
// comes back to u/T. This holds only while the record below passes the same kDmeTCC as the
// reducing temperature.
static constexpr std::array<PlanckEinsteinTerm, 4> kDmePlanck{{
    {2.641L, 361.0L / kDmeTCC},
    {2.123L, 974.0L / kDmeTCC},
    {8.992L, 1916.0L / kDmeTCC},
    {6.191L, 4150.0L / kDmeTCC},
}};
static const ResidualTable kDmeResidual{.power = kDmeTerms,
                                        .gaussian = kDmeGaussian};
// The logarithm's factor is entered already reduced by one, unlike the tables that write c0 - 1
// out: 3.039 stands for a constant part of cp0/R of 4.039. Adding the four Planck-Einstein factors
// gives the high-temperature limit, 23.986.
static const IdealTable kDmeIdeal{.a1 = -1.980968L,
                                  .a2 = 3.171094L,
                                  .ln_tau = 3.039L,
                                  .planck_einstein = kDmePlanck};
// At Tr = 0.8 (320.3 K) the four products add up to -1.2877. Divided by Tr that is -1.6096, and
// exp of it times the record's 5366.8 kPa gives about 1073 kPa.
static constexpr std::array<AncillaryPower, 4> kDmePsat{{
    {-7.112782L, 1.0L}, {1.971239L, 1.5L}, {-2.276083L, 2.5L},
    {-2.215774L, 5.0L}}};
static constexpr std::array<AncillaryPower, 4> kDmeLiquid{{
    {7.884834L, 0.54L}, {-10.516328L, 0.74L}, {5.39142L, 0.95L},
    {0.40489L, 11.43L}}};
// In powers of s = theta^(1/3).
static constexpr std::array<AncillaryPower, 5> kDmeVapour{{
    {-4.136444L, 1.467L}, {-4.302025L, 4.2L}, {-12.03214L, 8.0L},
    {-39.527936L, 17.0L}, {-89.47686L, 36.0L}}};
// The vapour entry alone has its second flag set, matching exponents written for s: s^4.2 is
// theta^1.4. Its sum is negative below TCC and so serves as a logarithm: at theta = 0.2 it is
// -2.504, which makes rho'' about 0.082 of the critical density.
static const AncillaryForms kDmeForms{
    kDmePsat, /*divided_by_tr=*/true, CriticalGuard::kHeldWithThetaFloor,
    {kDmeLiquid, false, false, false}, {kDmeVapour, true, true, false}};

// ---------------------------------------------------- dimethylcarbonate

// The equation's reducing temperature (Zhou et al. 2011); 557.38 K put
// its vapour pressure 0.8 % low.
static constexpr Real kDmcTCC = 557.0L;
// 1..6 polynomial, 7..12 exp(-delta^l), then six Gaussian terms. n1 to
// the digits of the equation's coefficient table.
static constexpr std::array<PowerTerm, 12> kDmcTerms{{
    {0.00052683187L, 1.0L, 5},    {1.353396L, 0.227L, 1},
    {-2.649283L, 1.05L, 1},       {-0.2785412L, 1.06L, 2},
    {0.1742554L, 0.5L, 3},        {0.031606252L, 0.78L, 4},
    {0.399866L, 1.3L, 1, 1},      {1.178144L, 1.347L, 2, 1},
    {-0.0235281L, 0.706L, 7, 1},  {-1.015L, 2.0L, 1, 2},
    {-0.7880436L, 2.5L, 2, 2},    {-0.12696L, 4.262L, 3, 2},
}};
// The fifth row is the sharp one, with beta = 437: it fades within about 0.05 of tau = 1.1243, or
// 495 K. Rounding its gamma or epsilon shifts the peak and changes the derivatives around it.
static constexpr std::array<GaussianTerm, 6> kDmcGaussian{{
    {1.2198L, 1.0L, 1, 0.9667L, 1.24L, 1.2827L, 0.6734L},
    {-0.4883L, 2.124L, 1, 1.5154L, 0.821L, 0.4317L, 0.9239L},
    {-0.0033293L, 0.4L, 2, 1.0591L, 15.45L, 1.1217L, 0.8636L},
    {-0.0035387L, 3.5L, 2, 1.6642L, 2.21L, 1.1871L, 1.0507L},
    {-0.51172L, 0.5L, 3, 12.4856L, 437.0L, 1.1243L, 0.8482L},
    {-0.16882L, 2.7L, 3, 0.9662L, 0.743L, 0.4203L, 0.7522L},
}};
static constexpr std::array<PlanckEinsteinTerm, 4> kDmcPlanck{{
    {1.48525L, 21.0L / kDmcTCC},
    {0.822585L, 1340.0L / kDmcTCC},
    {16.2453L, 1672.0L / kDmcTCC},
    {1.15925L, 7395.0L / kDmcTCC},
}};
static const ResidualTable kDmcResidual{.power = kDmcTerms,
                                        .gaussian = kDmcGaussian};
// (c0 - 1) ln tau with c0 = 9.28421.
static const IdealTable kDmcIdeal{.a1 = 4.9916462L,
                                  .a2 = -0.1709449L,
                                  .ln_tau = 9.28421L - 1.0L,
                                  .planck_einstein = kDmcPlanck};
static constexpr std::array<AncillaryPower, 4> kDmcPsat{{
    {-8.238487L, 1.0L}, {2.984734L, 1.5L}, {-3.670426L, 2.5L},
    {-2.94917L, 5.0L}}};
// The theta^12 term acts only on cold liquid. At 278.5 K (theta = 0.5) it takes 0.108 off a
// reduced density of about 3.01, giving 1086 kg/m3; at 445.6 K (theta = 0.2) it is below 0.000002.
static constexpr std::array<AncillaryPower, 5> kDmcLiquid{{
    {-444.3985L, 12.0L}, {0.06784436L, 0.33L}, {3.578357L, 0.5L},
    {-4.463568L, 1.5L}, {6.317438L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kDmcVapour{{
    {2.106637L, 0.1L}, {-1060.622L, 13.9L}, {-4.35004L, 0.2L},
    {-17.97589L, 2.4L}, {-44.83314L, 5.8L}, {-3.73304L, 0.8L}}};
// Every exponent in kDmcPsat is positive, so its sum vanishes at theta = 0 and the curve reaches
// exactly PCC at TCC. A constant term in the array would put a step there.
static const AncillaryForms kDmcForms{
    kDmcPsat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kDmcLiquid, false, false, false}, {kDmcVapour, true, false, false}};

// ----------------------------------------------------------------- R161

static constexpr Real kR161TCC = 375.25L;
// 1..5 polynomial, 6..10 exp(-delta^l), then five Gaussian terms.
static constexpr std::array<PowerTerm, 10> kR161Terms{{
    {1.511L, 0.37L, 1},      {-2.3L, 0.97L, 1},      {-0.457L, 1.14L, 2},
    {0.1683L, 0.744L, 3},    {0.04133L, 1.0L, 4},    {0.62187L, 1.26L, 2, 1},
    {-0.0265L, 1.0L, 7, 1},  {-1.03L, 1.8L, 1, 2},   {-0.285L, 3.0L, 2, 2},
    {-0.476L, 2.25L, 3, 2},
}};
static constexpr std::array<GaussianTerm, 5> kR161Gaussian{{
    {0.82L, 1.0L, 1, 0.96L, 2.7L, 0.9L, 0.683L},
    {-0.3532L, 1.2L, 1, 1.35L, 5.2L, 0.69L, 0.892L},
    {-0.116L, 5.3L, 3, 1.26L, 3.9L, 0.67L, 0.785L},
    {-0.0220583L, 1.0L, 3, 1.23L, 4.7L, 0.67L, 1.33L},
    {-1.63148L, 4.0L, 3, 16.8L, 413.0L, 1.15L, 0.86L},
}};
static constexpr std::array<PlanckEinsteinTerm, 3> kR161Planck{{
    {2.059L, 420.0L / kR161TCC},
    {9.253L, 1548.0L / kR161TCC},
    {6.088L, 3882.0L / kR161TCC},
}};
static const ResidualTable kR161Residual{.power = kR161Terms,
                                         .gaussian = kR161Gaussian};
// As for dimethyl ether, 3.0 is already c0 - 1, so cp0/R starts from 4.0 and tends to 21.4 once
// the three Planck-Einstein terms are fully excited.
static const IdealTable kR161Ideal{.a1 = -6.9187L,
                                   .a2 = 5.4788L,
                                   .ln_tau = 3.0L,
                                   .planck_einstein = kR161Planck};
static constexpr std::array<AncillaryPower, 4> kR161Psat{{
    {-7.139065L, 1.0L}, {1.731613L, 1.5L}, {-1.95318L, 2.5L},
    {-2.698969L, 5.0L}}};
static constexpr std::array<AncillaryPower, 5> kR161Liquid{{
    {3.187771L, 12.0L}, {0.7545749L, 0.33L}, {2.178787L, 0.5L},
    {-1.025124L, 1.5L}, {0.814193L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kR161Vapour{{
    {0.7151876L, 0.1L}, {-175.0645L, 13.9L}, {-2.07965L, 0.2L},
    {-13.45005L, 2.4L}, {-45.74117L, 5.8L}, {-5.078172L, 0.8L}}};
static const AncillaryForms kR161Forms{
    kR161Psat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kR161Liquid, false, false, false}, {kR161Vapour, true, false, false}};

// ---------------------------------------------------------------- SES36

static constexpr Real kSes36TCC = 450.7L;
static constexpr Real kSes36MW = 184.85L;
// 1..5 polynomial, 6..10 exp(-delta^l), then four Gaussian terms.
static constexpr std::array<PowerTerm, 10> kSes36Terms{{
    {0.0675748L, 1.0L, 4},     {1.76939L, 0.3L, 1},
    {-2.7609L, 0.947L, 1},     {-0.566938L, 1.08L, 2},
    {0.243576L, 0.44L, 3},     {-1.50937L, 1.7L, 1, 2},
    {-0.774081L, 1.5L, 3, 2},  {0.953907L, 1.35L, 2, 1},
    {-1.43736L, 2.1L, 2, 2},   {-0.0458514L, 0.97L, 7, 1},
}};
static constexpr std::array<GaussianTerm, 4> kSes36Gaussian{{
    {2.46053L, 0.8L, 1, 1.023L, 1.7L, 1.1L, 0.713L},
    {-0.903158L, 2.0L, 1, 1.383L, 1.55L, 0.64L, 0.917L},
    {-0.288664L, 2.5L, 3, 1.0L, 1.07L, 0.5L, 0.69L},
    {0.061038L, 4.0L, 3, 7.0L, 87.0L, 1.26L, 0.748L},
}};
// This single term carries the whole temperature dependence of cp0. At TCC it adds about 15.7 to
// the constant 13.09, so cp0/R is near 28.8 there.
static constexpr std::array<PlanckEinsteinTerm, 1> kSes36Planck{{
    {85.26L, 2197.0L / kSes36TCC}}};
// MW h_s/(R T) - MW s_s/R with h_s [kJ/kg] and s_s [kJ/kg-K] per mass.
static constexpr Real kSes36Hs = 199.04746318L;
// The molar mass turns the per-mass pair into 197.11 kJ/kmol-K and 36793.9 kJ/kmol. Only the
// enthalpy is also divided by kSes36TCC, because a2 multiplies tau = TCC/T and the two TCC cancel
// to leave h_s/(R T).
static constexpr Real kSes36Ss = 1.06633886L;
static const ResidualTable kSes36Residual{.power = kSes36Terms,
                                          .gaussian = kSes36Gaussian};
// (c0 - 1) ln tau, c0 = 13.09 the constant part of cp0/R: with 13.09 ln
// tau cp0 would be R (5 %) too high.
static const IdealTable kSes36Ideal{
    .a1 = -kSes36MW * kSes36Ss / kShortFormGasConstant,
    .a2 = kSes36MW * kSes36Hs / (kShortFormGasConstant * kSes36TCC),
    .ln_tau = 13.09L - 1.0L,
    .planck_einstein = kSes36Planck};
static constexpr std::array<AncillaryPower, 4> kSes36Psat{{
    {-7.9188L, 1.0L}, {2.4297L, 1.5L}, {-5.1434L, 2.5L}, {11.301L, 4.5L}}};
// Exponents k/3, each the whole k divided by 3.
static constexpr std::array<AncillaryPower, 5> kSes36Liquid{{
    {-0.3968L, 1.0L / 3.0L}, {17.9889L, 2.0L / 3.0L}, {-52.375L, 3.0L / 3.0L},
    {67.9231L, 4.0L / 3.0L}, {-31.7301L, 5.0L / 3.0L}}};
// theta^0 through PowerReal: 0 at TCC itself, 1 below it.
static constexpr std::array<AncillaryPower, 7> kSes36Vapour{{
    {-0.155721L, 0.0L}, {-13.669499L, 2.452194L}, {-6.186741L, 0.635276L},
    {-5.454902L, 2.573221L}, {-3.51297L, 5.915373L},
    {-1.760205L, 7.207006L}, {-0.547867L, 7.850921L}}};
// A scale for the liquid ancillary alone. It differs from the record's critical density, 2.8 x
// 184.85 = 517.6 kg/m3, so replacing it by 1/VCC would lower every ancillary liquid density by
// about 4 %.
static constexpr Real kSes36LiquidRhoC = 538.0L;  // [kg/m3]
static const AncillaryForms kSes36Forms{
    kSes36Psat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kSes36Liquid, false, false, false, kSes36LiquidRhoC},
    {kSes36Vapour, true, false, false}};

// ------------------------------------------------------------- records

static constexpr Real kDmeMW = 46.06844L;
static constexpr Real kDmeTf = 131.65L;
// The values are positional and run in the order in which R143m's constructor assigns its members,
// from ID to sigmaLJ, without isBlend and the surface-tension range. VCC [m3/kg] is built from the
// molar critical density: 5.94 kmol/m3 x 46.06844 kg/kmol = 273.6 kg/m3.
static constexpr FluidRecord kDmeRecord{
    126,
    kShortFormGasConstant,
    kDmeTCC,
    kDmeTf,
    1.3L,
    4937.0L,
    5366.8L,
    kDmeMW,
    1.0L / (5.94L * kDmeMW),
    kDmeTf,
    525.0L,
    40000.0L,
    280.0L,
    480.0L,
    {0.063157L, 0.0L, 0.0L},
    {1.2595L, 1.76L, 2.26L},
    {25.0L, 216.0L, 373.0L, -427600.0L, 30262.0L, 6.3528L, 0.0L, 132.0L,
     kDmeTCC, -10.4844L, 583.92L, 0.027815L, -0.000040433L},
    {2.1L, 273.0L, 1500.0L, -0.0315L, 0.00015032L, 1.3879e-9L, 0.0L, kDmeTf,
     483.0L, -1.5099L, 0.9936L, 400.1L, 0.0L},
    395.0L,
    4.307L};

static constexpr Real kDmcMW = 90.0779L;
// Serves as Tf, as TCorrMin and as the lower end of all four transport ranges in the record, so a
// change here moves them together.
static constexpr Real kDmcTf = 277.06L;
static constexpr FluidRecord kDmcRecord{
    135,
    kShortFormGasConstant,
    kDmcTCC,
    kDmcTf,
    kNone,
    kNone,
    4908.8L,
    kDmcMW,
    1.0L / (4.0L * kDmcMW),
    kDmcTf,
    600.0L,
    60000.0L,
    280.0L,
    600.0L,
    {0.0377616L, 0.1472082L, -0.1491519L},
    {1.25L, 2.25L, 3.25L},
    {20.0L, kDmcTf, 600.0L, -88620.12L, 25585.23L, -2.362957L, 0.0L, kDmcTf,
     450.0L, 12619.87L, -89.71234L, 0.2201886L, -0.0001834299L},
    {2.0L, kDmcTf, 600.0L, -0.006681992L, 0.0000489536L, 0.0L, 0.0L, kDmcTf,
     kDmcTCC, 0.414023L, -0.001627701L, 0.000003670667L, -3.509395e-9L},
    kNone,
    kNone};

static constexpr Real kR161MW = 48.0595L;
static constexpr Real kR161Tf = 130.0L;
static constexpr FluidRecord kR161Record{
    136,
    kShortFormGasConstant,
    kR161TCC,
    kR161Tf,
    kNone,
    kNone,
    5010.0L,
    kR161MW,
    1.0L / (6.28L * kR161MW),
    kR161Tf,
    450.0L,
    5000.0L,
    180.0L,
    430.0L,
    {0.05385L, 0.0L, 0.0L},
    {1.111L, 2.25L, 3.25L},
    {25.0L, 235.0L, 1000.0L, -456900.0L, 39509.0L, -9.5177L, 0.0L, 130.0L,
     kR161TCC, -8.4713L, 484.51L, 0.018733L, -0.000029742L},
    {2.1L, 273.0L, 1500.0L, -0.00772L, 0.000067262L, 1.6128e-8L, 0.0L, kR161Tf,
     357.0L, -1.5942L, 0.997L, 375.31L, 0.0L},
    kNone,
    kNone};

// The codes without ranges: no transport data.
static constexpr FluidRecord kSes36Record{
    156,
    kShortFormGasConstant,
    kSes36TCC,
    kNone,
    kNone,
    kNone,
    2849.0L,
    kSes36MW,
    1.0L / (2.8L * kSes36MW),
    200.0L,
    1500.0L,
    50000.0L,
    200.0L,
    600.0L,
    {0.04193L, 0.0L, 0.0L},
    {1.26L, 1.26L, 3.25L},
    {25.0L, kNone, kNone, 0.0L, 0.0L, 0.0L, 0.0L, kNone, kNone, 0.0L, 0.0L,
     0.0L, 0.0L},
    {2.1L, kNone, kNone, 0.0L, 0.0L, 0.0L, 0.0L, kNone, kNone, 0.0L, 0.0L, 0.0L,
     0.0L},
    kNone,
    kNone};

}  // namespace kyv

using kyv::Real;

// The constants are assigned one by one here, where the other four fluids' constructors hand a
// FluidRecord to Construct. This class also evaluates its own ancillaries instead of passing an
// AncillaryForms table.
kyv::R143m::R143m() : IntegratedIdealFluid(&kR143mResidual, &kR143mIdeal) {
  ID = 130;
  isBlend = false;
  R = kShortFormGasConstant;
  TCC = kR143mTCC;
  // With no Tf to start from, the lower limits below are the literal 240 K.
  Tf = kNone;
  DipoleV = kNone;
  DELTAH_Fusion = kNone;
  PCC = 3635.0L;
  MW = 100.04L;
  VCC = 1.0L / 465.0L;
  TCorrMin = 240.0L;
  TCorrMax = 420.0L;
  PCorrMax = 7200.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = 240.0L;
  // Reads the member set above, as do VisCoef and ConCoef for the end of their second range, so
  // the TCC assignment must stay ahead of all three.
  TSurTenMax = TCC;
  SurTenC = {0.06015L, 0.0L, 0.0L};
  SurTenX = {1.2596L, 1.0L, 1.0L};
  VisCoef = {21.0L,   240.0L,     450.0L,      -60589.96L, 38622.22L,
             -4.991085L, 0.0L,    240.0L,      TCC,        2128.03L,
             -10.34724L, 0.01292202L, 0.0L};
  ConCoef = {2.0L,          240.0L, 450.0L,          -0.02312232L,
             0.0001672565L, -1.543407e-7L, 0.0L,     240.0L,
             TCC,           0.0804L, 0.00047L,       -0.00000156465L,
             0.0L};
  // Kept below the assignments of R, TCC, PCC, MW and VCC, so that the shift starts from this
  // fluid's constants and not from what the base constructor left.
  ShiftReference();
  ek = kNone;
  sigmaLJ = kNone;
}

// Tr is not capped, so the formula simply continues above TCC. At Tr = 0.8 (302.3 K) the sum is
// -1.3794; divided by Tr it is -1.7242, and the result is 0.1783 x 3635, about 648 kPa. At TCC the
// sum is zero and the result is PCC.
Real kyv::R143m::VapourPressureAncillary(Real T) const {
  const Real Tr = T / TCC;
  const Real theta = 1.0L - Tr;
  const Real sum = kR143mN1 * theta + AncillarySum(kR143mPsatReal, theta) +
                   kR143mN5 * IntPower(theta, 5);
  return PCC * TryExp(sum / Tr);
}

// The second argument is ignored: a pure fluid boils and condenses at one pressure.
Real kyv::R143m::VapourPressure(Real T, Real) {
  return VapourPressureAncillary(T);
}

// Taken straight from the ancillary, with no refinement on the equation of state as in
// n_dodecane::rho_f. At theta = 0.2 the sum is 1.319, so the density is 2.319 x 465, about 1078
// kg/m3.
Real kyv::R143m::rho_f(Real T) {
  return (1.0L + AncillarySum(kR143mLiquid, 1.0L - T / TCC)) / VCC;
}

// The sum is the logarithm of the reduced density: -2.707 at theta = 0.2 gives 0.0667 x 465, about
// 31 kg/m3. At TCC it is zero, so this branch meets rho_f at 1/VCC.
Real kyv::R143m::rho_g(Real T) {
  return TryExp(AncillarySum(kR143mVapour, 1.0L - T / TCC)) / VCC;
}

// The base receives addresses of this file's static tables, which exist for the whole program.
// Equation, ancillaries and record must belong to the same fluid, since all are scaled by the same
// TCC.
kyv::DimethylEther::DimethylEther()
    : AncillaryFluid(&kDmeResidual, &kDmeIdeal, &kDmeForms) {
  Construct(kDmeRecord);
}

kyv::dimethylcarbonate::dimethylcarbonate()
    : AncillaryFluid(&kDmcResidual, &kDmcIdeal, &kDmcForms) {
  Construct(kDmcRecord);
}

kyv::R161::R161() : AncillaryFluid(&kR161Residual, &kR161Ideal, &kR161Forms) {
  Construct(kR161Record);
}

kyv::SES36::SES36()
    : AncillaryFluid(&kSes36Residual, &kSes36Ideal, &kSes36Forms) {
  Construct(kSes36Record);
  // The record has no field for the surface-tension range, so its lower end is set here, after
  // Construct, where nothing the record supplies can replace it. It lies 10 K above the record's
  // TCorrMin.
  TSurTenMin = 210.0L;
}
