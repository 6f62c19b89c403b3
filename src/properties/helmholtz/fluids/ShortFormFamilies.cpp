// ShortFormFamilies.cpp - coefficients, ancillaries and generic transport
// records of the nonpolar and polar short-form fluids (Lemmon and Span,
// J. Chem. Eng. Data 51 (2006) 785).
#include "properties/helmholtz/fluids/ShortFormFamilies.h"

#include <array>

#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// ----------------------------------------------------- nonpolar fluids
// ln(P/PCC) = (N1 theta + N2 theta^1.5 + N3 theta^2.5 + N4 theta^5)/Tr;
// rho'/rho_c = 1 + L1 theta^12 + L2 theta^0.33 + L3 theta^0.5
// + L4 theta^1.5 + L5 theta^2.5; ln(rho''/rho_c) on theta^0.1, 13.9,
// 0.2, 2.4, 5.8, 0.8; none refined.
static constexpr Real kNeopentaneTCC = 433.74L;
// TermsOf pairs the twelve coefficients with kNonpolarExponents by position, so a coefficient has
// no exponent beside it. Swapping two of them still compiles but gives another equation of state.
static constexpr std::array<PowerTerm, 12> kNeopentaneTerms = TermsOf(
    kNonpolarExponents,
    {1.1136L, -3.1792L, 1.1411L, -0.10467L, 0.11754L, 0.00034058L, 0.29553L,
     -0.074765L, -0.31474L, -0.099401L, -0.039569L, 0.023177L});
// Each pair is a coefficient and a temperature divided by TCC. With tau = TCC/T the ratio times
// tau gives back the temperature over T: 710/433.74 = 1.6369, at 300 K tau = 1.4458, and the
// product is 2.3667 = 710/300.
static constexpr std::array<PlanckEinsteinTerm, 4> kNeopentanePlanck{{
    {14.422L, 710.0L / kNeopentaneTCC},
    {12.868L, 1725.0L / kNeopentaneTCC},
    {17.247L, 3280.0L / kNeopentaneTCC},
    {12.663L, 7787.0L / kNeopentaneTCC},
}};
static const ResidualTable kNeopentaneResidual{.power = kNeopentaneTerms};
// ln_tau is one less than the constant part of cp0/R, since c ln tau adds c to cp0/R beside the 1
// of the ideal gas: 3.0 here means a constant part of 4. a1 and a2 tau vanish in the second tau
// derivative, so they set only the zeros of entropy and enthalpy and leave the heat capacity
// alone.
static const IdealTable kNeopentaneIdeal{.a1 = 0.8702452614L,
                                         .a2 = 1.6071746358L,
                                         .ln_tau = 3.0L,
                                         .planck_einstein = kNeopentanePlanck};
// Pairs of coefficient and power of theta = 1 - T/TCC. At T/TCC = 0.7, theta is 0.3, the sum is
// -1.928, division by Tr makes it -2.754, and P/PCC = exp(-2.754) = 0.0637. At theta = 0 every
// term vanishes and the form meets PCC.
static constexpr std::array<AncillaryPower, 4> kNeopentanePsat{{
    {-6.985228L, 1.0L}, {1.685782L, 1.5L}, {-2.100779L, 2.5L},
    {-2.381124L, 5.0L}}};
// The large first coefficient belongs to theta^12 and stays small in effect: at theta = 0.3 it
// adds 0.00026, at 0.4 about 0.008. The whole sum at 0.3 is 1.452, so rho'/rho_c = 2.452.
static constexpr std::array<AncillaryPower, 5> kNeopentaneLiquid{{
    {485.6439L, 12.0L}, {1.335738L, 0.33L}, {0.8646004L, 0.5L},
    {0.7140856L, 1.5L}, {-0.7576371L, 2.5L}}};
// The exponents are not sorted, which does no harm because each coefficient carries its own. At
// theta = 0.3 the sum is -3.628 and rho''/rho_c = exp(-3.628) = 0.0266.
static constexpr std::array<AncillaryPower, 6> kNeopentaneVapour{{
    {0.5225443L, 0.1L}, {961.2087L, 13.9L}, {-1.757107L, 0.2L},
    {-12.89505L, 2.4L}, {-50.53724L, 5.8L}, {-5.099012L, 0.8L}}};
// The first flag of each density form tells how its sum is used: false for the liquid, where it is
// added to 1, and true for the vapour, where it is the logarithm of the ratio. The other two are
// both false here, for plain powers of theta without refinement. The pressure flag must agree with
// the fit: without the division by Tr the -1.928 of the example above would give 0.145 instead of
// 0.0637.
static const AncillaryForms kNeopentaneForms{
    kNeopentanePsat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kNeopentaneLiquid, false, false, false},
    {kNeopentaneVapour, true, false, false}};

// Declared ahead of the tables because the Planck-Einstein temperatures are divided by it; the
// record further down uses the same constant. Tables and record must reduce T by one and the same
// value, or the ideal part would be evaluated at shifted temperatures.
static constexpr Real kIsohexaneTCC = 497.7L;
static constexpr std::array<PowerTerm, 12> kIsohexaneTerms = TermsOf(
    kNonpolarExponents,
    {1.1027L, -2.9699L, 1.0295L, -0.21238L, 0.11897L, 0.00027738L, 0.40103L,
     -0.034238L, -0.43584L, -0.11693L, -0.019262L, 0.0080783L});
// Far above its own temperature a Planck-Einstein term tends to its coefficient in cp0/R. The
// limit here is therefore 4 + 7.9127 + 16.871 + 19.257 + 14.075 = 62.12, a quick check after an
// edit.
static constexpr std::array<PlanckEinsteinTerm, 4> kIsohexanePlanck{{
    {7.9127L, 325.0L / kIsohexaneTCC},
    {16.871L, 1150.0L / kIsohexaneTCC},
    {19.257L, 2397.0L / kIsohexaneTCC},
    {14.075L, 5893.0L / kIsohexaneTCC},
}};
static const ResidualTable kIsohexaneResidual{.power = kIsohexaneTerms};
static const IdealTable kIsohexaneIdeal{.a1 = 6.9259123919L,
                                        .a2 = -0.3128629679L,
                                        .ln_tau = 3.0L,
                                        .planck_einstein = kIsohexanePlanck};
static constexpr std::array<AncillaryPower, 4> kIsohexanePsat{{
    {-7.488134L, 1.0L}, {1.933808L, 1.5L}, {-2.577446L, 2.5L},
    {-2.838486L, 5.0L}}};
static constexpr std::array<AncillaryPower, 5> kIsohexaneLiquid{{
    {0.4153045L, 12.0L}, {1.468561L, 0.33L}, {1.008419L, 0.5L},
    {0.04709262L, 1.5L}, {0.3450363L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kIsohexaneVapour{{
    {2.07581L, 0.1L}, {-127.1087L, 13.9L}, {-3.968742L, 0.2L},
    {-15.33236L, 2.4L}, {-50.43554L, 5.8L}, {-4.322969L, 0.8L}}};
// Same flags and guard as neopentane, since the coefficients were written for the same exponents:
// pressure sum divided by Tr, densities unrefined.
static const AncillaryForms kIsohexaneForms{
    kIsohexanePsat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kIsohexaneLiquid, false, false, false},
    {kIsohexaneVapour, true, false, false}};

static constexpr Real kCarbonylSulfideTCC = 378.77L;
static constexpr std::array<PowerTerm, 12> kCarbonylSulfideTerms = TermsOf(
    kNonpolarExponents,
    {0.94374L, -2.5348L, 0.59058L, -0.021488L, 0.082083L, 0.00024689L,
     0.21226L, -0.041251L, -0.22333L, -0.050828L, -0.028333L, 0.016983L});
static constexpr std::array<PlanckEinsteinTerm, 4> kCarbonylSulfidePlanck{{
    {2.1651L, 768.0L / kCarbonylSulfideTCC},
    {0.93456L, 1363.0L / kCarbonylSulfideTCC},
    {1.0623L, 3175.0L / kCarbonylSulfideTCC},
    {0.34269L, 12829.0L / kCarbonylSulfideTCC},
}};
static const ResidualTable kCarbonylSulfideResidual{
    .power = kCarbonylSulfideTerms};
// ln_tau = 2.5 gives a constant part of cp0/R of 3.5, that of a rigid linear molecule (5/2 for
// translation and rotation, plus 1). The vibrations come from the four Planck-Einstein terms.
static const IdealTable kCarbonylSulfideIdeal{
    .a1 = -3.6587449805L,
    .a2 = 3.7349245016L,
    .ln_tau = 2.5L,
    .planck_einstein = kCarbonylSulfidePlanck};
static constexpr std::array<AncillaryPower, 4> kCarbonylSulfidePsat{{
    {-6.519399L, 1.0L}, {1.569714L, 1.5L}, {-1.345895L, 2.5L},
    {-2.07816L, 5.0L}}};
static constexpr std::array<AncillaryPower, 5> kCarbonylSulfideLiquid{{
    {0.922357L, 12.0L}, {0.9445931L, 0.33L}, {1.416177L, 0.5L},
    {-0.005754686L, 1.5L}, {0.2440624L, 2.5L}}};
static constexpr std::array<AncillaryPower, 6> kCarbonylSulfideVapour{{
    {0.7428009L, 0.1L}, {-599.5839L, 13.9L}, {-2.033498L, 0.2L},
    {-11.18721L, 2.4L}, {-38.69324L, 5.8L}, {-4.667124L, 0.8L}}};
static const AncillaryForms kCarbonylSulfideForms{
    kCarbonylSulfidePsat, /*divided_by_tr=*/true, CriticalGuard::kPccFromTcc,
    {kCarbonylSulfideLiquid, false, false, false},
    {kCarbonylSulfideVapour, true, false, false}};

// n-nonane, n-decane and the polar fluids: ln(P/PCC) = N1 theta +
// N2 theta^1.5 + N3 theta^2 + N4 theta^3.5 + N5 theta^5.5 (+ N6/theta),
// not divided by Tr; densities in whole powers of theta^(1/3), refined.
static constexpr Real kNonaneTCC = 594.55L;
// Still the nonpolar exponents: n-nonane and n-decane share the residual form of the three fluids
// above and differ from them in the ancillary forms.
static constexpr std::array<PowerTerm, 12> kNonaneTerms = TermsOf(
    kNonpolarExponents,
    {1.1151L, -2.702L, 0.83416L, -0.38828L, 0.1376L, 0.00028185L, 0.62037L,
     0.015847L, -0.61726L, -0.15043L, -0.012982L, 0.0044325L});
static constexpr std::array<PlanckEinsteinTerm, 4> kNonanePlanck{{
    {24.926L, 1221.0L / kNonaneTCC},
    {24.842L, 2244.0L / kNonaneTCC},
    {11.188L, 5008.0L / kNonaneTCC},
    {17.483L, 11724.0L / kNonaneTCC},
}};
static const ResidualTable kNonaneResidual{.power = kNonaneTerms};
// The constant part of cp0/R is 17.349, far above the 4 of a rigid molecule, so ln_tau here takes
// up part of the vibrations as well. It belongs with the four Planck-Einstein terms and cannot be
// changed without them.
static const IdealTable kNonaneIdeal{.a1 = 10.7927224829L,
                                     .a2 = -8.2418318753L,
                                     .ln_tau = 16.349L,
                                     .planck_einstein = kNonanePlanck};
// This sum is not divided by Tr. At T/TCC = 0.7 it is -3.331, so P/PCC = exp(-3.331) = 0.0357.
// There is no 1/theta term, so the sum stays finite up to TCC.
static constexpr std::array<AncillaryPower, 5> kNonanePsat{{
    {-10.505866L, 1.0L}, {16.4018404L, 1.5L}, {-33.0326185L, 2.0L},
    {14.2890695L, 3.5L}, {-84.9033086L, 5.5L}}};
// The whole numbers are powers of s = theta^(1/3), not of theta: 1, 2 and 4 mean theta^(1/3),
// theta^(2/3) and theta^(4/3). At T/TCC = 0.7, s = 0.6694, the sum is 1.6525 and rho'/rho_c =
// 2.6525, the starting value that is then refined.
static constexpr std::array<AncillaryPower, 5> kNonaneLiquid{{
    {1.84984016L, 1}, {1.17937792L, 2}, {-0.943843618L, 4},
    {2.65187124L, 8}, {-1.75748577L, 10}}};
// Large terms of opposite sign cancel here, so the digits of the coefficients must be kept. At s =
// 0.6694 the last four terms are 126.04, -268.58, 207.79 and -57.12, yet the whole sum is only
// -4.289, a density ratio of 0.0137. A change of one part in a thousand in the -6659 coefficient
// would shift the logarithm by 0.27.
static constexpr std::array<AncillaryPower, 7> kNonaneVapour{{
    {-1.98692695L, 1}, {3.4049584L, 3}, {-60.2893991L, 4},
    {2091.97237L, 7}, {-6659.17106L, 8}, {7695.99634L, 9},
    {-3160.29828L, 10}}};
// All three flags of the vapour are true: logarithmic, in powers of theta^(1/3), and refined. The
// liquid differs in the first alone. The flags have to change together with the exponents, because
// 1 to 10 read as plain powers of theta would give quite other densities.
static const AncillaryForms kNonaneForms{
    kNonanePsat, /*divided_by_tr=*/false, CriticalGuard::kHeldBelowTcc,
    {kNonaneLiquid, false, true, true}, {kNonaneVapour, true, true, true}};

static constexpr Real kDecaneTCC = 617.7L;
static constexpr std::array<PowerTerm, 12> kDecaneTerms = TermsOf(
    kNonpolarExponents,
    {1.0461L, -2.4807L, 0.74372L, -0.52579L, 0.15315L, 0.00032865L, 0.84178L,
     0.055424L, -0.73555L, -0.18507L, -0.020775L, 0.012335L});
static constexpr std::array<PlanckEinsteinTerm, 4> kDecanePlanck{{
    {25.685L, 1193.0L / kDecaneTCC},
    {28.233L, 2140.0L / kDecaneTCC},
    {12.417L, 4763.0L / kDecaneTCC},
    {10.035L, 10862.0L / kDecaneTCC},
}};
static const ResidualTable kDecaneResidual{.power = kDecaneTerms};
static const IdealTable kDecaneIdeal{.a1 = 13.9361966549L,
                                     .a2 = -10.5265128286L,
                                     .ln_tau = 18.109L,
                                     .planck_einstein = kDecanePlanck};
// The last pair is the N6/theta term, with power -1. It is negligible well below the critical
// point (0.0001 at theta = 0.3) but grows without bound towards TCC (0.034 at theta = 0.001) and
// would divide by zero at TCC itself.
static constexpr std::array<AncillaryPower, 6> kDecanePsat{{
    {-10.0765252L, 1.0L}, {12.4452132L, 1.5L}, {-26.9833021L, 2.0L},
    {5.35033766L, 3.5L}, {-78.3154369L, 5.5L}, {0.0000336718932L, -1.0L}}};
static constexpr std::array<AncillaryPower, 5> kDecaneLiquid{{
    {1.94371187L, 1}, {0.658780948L, 2}, {0.242165984L, 4},
    {-0.309148898L, 8}, {0.730010872L, 10}}};
static constexpr std::array<AncillaryPower, 7> kDecaneVapour{{
    {-1.91626389L, 1}, {-3.88155641L, 3}, {-35.0787501L, 4},
    {1550.52827L, 7}, {-5097.62599L, 8}, {6052.53168L, 9},
    {-2553.66477L, 10}}};
// kHeldWithThetaFloor goes with the 1/theta term of the pressure sum: within 1e-6 of TCC the
// pressure is PCC, so the sum is not taken where that term diverges. n-nonane has no such term and
// uses the plainer guard.
static const AncillaryForms kDecaneForms{
    kDecanePsat, /*divided_by_tr=*/false, CriticalGuard::kHeldWithThetaFloor,
    {kDecaneLiquid, false, true, true}, {kDecaneVapour, true, true, true}};

// -------------------------------------------------------- polar fluids
static constexpr Real kAcetoneTCC = 508.1L;
// The polar fluids have their own exponent set. Both sets take twelve coefficients, so the wrong
// one would compile; the set named here must be the one the coefficients were fitted with.
static constexpr std::array<PowerTerm, 12> kAcetoneTerms = TermsOf(
    kPolarExponents,
    {0.90041L, -2.1267L, -0.083409L, 0.065683L, 0.00016527L, -0.039663L,
     0.72085L, 0.0092318L, -0.17217L, -0.14961L, -0.076124L, -0.018166L});
// The temperatures need not ascend (310, 3480, 1576), since the terms are summed. What matters is
// that each coefficient stays with its own temperature.
static constexpr std::array<PlanckEinsteinTerm, 3> kAcetonePlanck{{
    {3.7072L, 310.0L / kAcetoneTCC},
    {7.0675L, 3480.0L / kAcetoneTCC},
    {11.012L, 1576.0L / kAcetoneTCC},
}};
static const ResidualTable kAcetoneResidual{.power = kAcetoneTerms};
static const IdealTable kAcetoneIdeal{.a1 = -9.4883659997L,
                                      .a2 = 7.1422719708L,
                                      .ln_tau = 3.0L,
                                      .planck_einstein = kAcetonePlanck};
// The coefficient of 1/theta is only 1.99e-7, so it adds less than 1e-6 at theta = 0.3, but its
// power of -1 still requires the guard with the theta floor.
static constexpr std::array<AncillaryPower, 6> kAcetonePsat{{
    {-9.749559L, 1.0L}, {15.43842L, 1.5L}, {-30.72368L, 2.0L},
    {15.6914L, 3.5L}, {-72.81602L, 5.5L}, {1.990941e-7L, -1.0L}}};
static constexpr std::array<AncillaryPower, 5> kAcetoneLiquid{{
    {2.015342L, 1}, {0.1718567L, 2}, {1.322591L, 4}, {-2.794928L, 8},
    {2.591093L, 10}}};
static constexpr std::array<AncillaryPower, 7> kAcetoneVapour{{
    {-2.651191L, 1}, {26.70135L, 3}, {-118.1185L, 4}, {2585.906L, 7},
    {-7690.54L, 8}, {8435.292L, 9}, {-3313.765L, 10}}};
static const AncillaryForms kAcetoneForms{
    kAcetonePsat, /*divided_by_tr=*/false, CriticalGuard::kHeldWithThetaFloor,
    {kAcetoneLiquid, false, true, true}, {kAcetoneVapour, true, true, true}};

static constexpr Real kNitrousOxideTCC = 309.52L;
static constexpr std::array<PowerTerm, 12> kNitrousOxideTerms = TermsOf(
    kPolarExponents,
    {0.88045L, -2.4235L, 0.38237L, 0.068917L, 0.00020367L, 0.13122L,
     0.46032L, -0.0036985L, -0.23263L, -0.00042859L, -0.04281L, -0.023038L});
static constexpr std::array<PlanckEinsteinTerm, 3> kNitrousOxidePlanck{{
    {2.1769L, 879.0L / kNitrousOxideTCC},
    {1.6145L, 2372.0L / kNitrousOxideTCC},
    {0.48393L, 5447.0L / kNitrousOxideTCC},
}};
static const ResidualTable kNitrousOxideResidual{.power = kNitrousOxideTerms};
// As for carbonyl sulfide, 2.5 stands for the 3.5 of a rigid linear molecule. With the three
// Planck-Einstein coefficients cp0/R tends to 7.775 at high temperature.
static const IdealTable kNitrousOxideIdeal{
    .a1 = -4.4262736272L,
    .a2 = 4.3120475243L,
    .ln_tau = 2.5L,
    .planck_einstein = kNitrousOxidePlanck};
static constexpr std::array<AncillaryPower, 6> kNitrousOxidePsat{{
    {-6.94181631L, 1.0L}, {2.79254597L, 1.5L}, {-9.61833807L, 2.0L},
    {-9.80540767L, 3.5L}, {-31.2497524L, 5.5L}, {7.16390377e-11L, -1.0L}}};
// Three terms suffice here, in theta^(1/3), theta^(2/3) and theta. At T/TCC = 0.7 they sum to
// 1.503, so rho'/rho_c = 2.503. The array length must follow the list: a longer array would be
// filled up with default terms without a compile error.
static constexpr std::array<AncillaryPower, 3> kNitrousOxideLiquid{{
    {1.81553617L, 1}, {0.0864002646L, 2}, {0.829691425L, 3}}};
// Powers 1 to 6 of theta^(1/3), unlike the 1, 3, 4, 7, 8, 9, 10 of the other refined fluids, so
// coefficients cannot be carried over by position. The same strong cancellation between terms
// applies.
static constexpr std::array<AncillaryPower, 6> kNitrousOxideVapour{{
    {-0.218043305L, 1}, {-24.5847101L, 2}, {124.64788L, 3},
    {-335.052623L, 4}, {424.739621L, 5}, {-217.490929L, 6}}};
static const AncillaryForms kNitrousOxideForms{
    kNitrousOxidePsat, /*divided_by_tr=*/false,
    CriticalGuard::kHeldWithThetaFloor,
    {kNitrousOxideLiquid, false, true, true},
    {kNitrousOxideVapour, true, true, true}};

static constexpr Real kSulfurDioxideTCC = 430.64L;
static constexpr std::array<PowerTerm, 12> kSulfurDioxideTerms = TermsOf(
    kPolarExponents,
    {0.93061L, -1.9528L, -0.17467L, 0.061524L, 0.00017711L, 0.21615L,
     0.51353L, 0.010419L, -0.25286L, -0.05472L, -0.059856L, -0.016523L});
static constexpr std::array<PlanckEinsteinTerm, 2> kSulfurDioxidePlanck{{
    {1.062L, 775.0L / kSulfurDioxideTCC},
    {1.9401L, 1851.0L / kSulfurDioxideTCC},
}};
// cp0/R = c0 + ... + c1 T integrates to -(c1 TCC / 2) / tau.
static constexpr std::array<IdealPowerTerm, 1> kSulfurDioxideLinearCp{{
    {-0.000072453L * kSulfurDioxideTCC / 2.0L, -1.0L}}};
static const ResidualTable kSulfurDioxideResidual{
    .power = kSulfurDioxideTerms};
// The power term supplies the part of cp0/R linear in T. Its second tau derivative, times -tau^2,
// is c1 TCC/tau = c1 T: at 300 K, 0.000072453 * 300 = 0.0217, added to the constant 4 and the two
// Planck-Einstein terms. Designated initialisers must follow the order of declaration, hence
// powers before planck_einstein.
static const IdealTable kSulfurDioxideIdeal{
    .a1 = -4.5328346436L,
    .a2 = 4.4777967379L,
    .ln_tau = 3.0L,
    .powers = kSulfurDioxideLinearCp,
    .planck_einstein = kSulfurDioxidePlanck};
// The 1/theta coefficient is negative here, unlike those of n-decane, acetone and nitrous oxide,
// so close to TCC it lowers the pressure instead of raising it. The sign is easily lost when
// copying.
static constexpr std::array<AncillaryPower, 6> kSulfurDioxidePsat{{
    {-7.84550975L, 1.0L}, {5.70342692L, 1.5L}, {-15.0744334L, 2.0L},
    {-3.69890771L, 3.5L}, {-48.2761325L, 5.5L}, {-3.49204084e-7L, -1.0L}}};
static constexpr std::array<AncillaryPower, 5> kSulfurDioxideLiquid{{
    {1.72285936L, 1}, {0.932654572L, 2}, {0.00189605975L, 4},
    {0.496432544L, 8}, {-0.275984797L, 10}}};
static constexpr std::array<AncillaryPower, 7> kSulfurDioxideVapour{{
    {-1.74833502L, 1}, {-14.3611932L, 3}, {16.0965334L, 4},
    {211.672493L, 7}, {-1071.28268L, 8}, {1619.75676L, 9},
    {-819.046556L, 10}}};
static const AncillaryForms kSulfurDioxideForms{
    kSulfurDioxidePsat, /*divided_by_tr=*/false,
    CriticalGuard::kHeldWithThetaFloor,
    {kSulfurDioxideLiquid, false, true, true},
    {kSulfurDioxideVapour, true, true, true}};

// ------------------------------------------------------------ constants
static constexpr Real kNeopentaneMW = 72.15L;
// The record uses this constant as its fourth value and inside both transport blocks, but the
// 256.6 after the critical volume is written out and does not follow a change made here.
static constexpr Real kNeopentaneTf = 256.6L;
// The values are matched to the fields by position alone, so one left out or added shifts all that
// follow within its braces. The first is the substance number. The ninth is the critical specific
// volume from the molar density: 1/(3.27 * 72.15) = 0.0042385 m3/kg, as mol/dm3 times g/mol is
// kg/m3.
static constexpr FluidRecord kNeopentane{
    137,
    kShortFormGasConstant,
    kNeopentaneTCC,
    kNeopentaneTf,
    0.0L,
    3146.0L,
    3196.0L,
    kNeopentaneMW,
    1.0L / (3.27L * kNeopentaneMW),
    256.6L,
    550.0L,
    200000.0L,
    280.0L,
    470.0L,
    {0.047906L, 0.0L, 0.0L},
    {1.2745L, 1.76L, 2.26L},
    {25.0L, 290.0L, 600.0L, 804100.0L, 23255.0L, -4.7189L, 0.0L, kNeopentaneTf,
     kNeopentaneTCC, -7.6261L, 785.69L, 0.00687757L, -0.0000081947L},
    {2.1L, 270.0L, 425.0L, 0.00071L, -0.0000081028L, 1.8759e-7L, 0.0L,
     kNeopentaneTf, 412.0L, -1.7534L, 1.0306L, 433.78L, 0.0L},
    191.0L,
    6.44L};

static constexpr Real kIsohexaneMW = 86.17536L;
static constexpr Real kIsohexaneTf = 119.6L;
// The molar mass enters twice, as itself and in the critical volume 1/(2.715 * 86.17536) =
// 0.0042741 m3/kg, so both move together when the constant changes.
static constexpr FluidRecord kIsohexane{
    138,
    kShortFormGasConstant,
    kIsohexaneTCC,
    kIsohexaneTf,
    0.0L,
    6268.0L,
    3040.0L,
    kIsohexaneMW,
    1.0L / (2.715L * kIsohexaneMW),
    kIsohexaneTf,
    550.0L,
    1000000.0L,
    240.0L,
    550.0L,
    {0.05024L, 0.0L, 0.0L},
    {1.194L, 1.76L, 2.26L},
    {25.0L, kIsohexaneTf, 550.0L, -215520.6L, 24217.37L, -1.106478L, 0.0L,
     258.0L, 498.0L, -8.1822L, 670.47L, 0.012528L, -0.000015278L},
    {2.1L, 330.0L, 1000.0L, -0.02517L, 0.0001182L, 9.7793e-9L, 0.0L,
     kIsohexaneTf, 473.0L, -1.7102L, 0.9861L, 497.5L, 0.0L},
    395.2L,
    5.799L};

static constexpr Real kCarbonylSulfideMW = 60.0751L;
static constexpr Real kCarbonylSulfideTf = 134.3L;
// The critical volume is 1/(7.41 * 60.0751) = 0.0022464 m3/kg. It scales delta and the density
// ancillaries, so an error in it shifts every density of the fluid.
static constexpr FluidRecord kCarbonylSulfide{
    139,
    kShortFormGasConstant,
    kCarbonylSulfideTCC,
    kCarbonylSulfideTf,
    0.71L,
    4728.0L,
    6370.0L,
    kCarbonylSulfideMW,
    1.0L / (7.41L * kCarbonylSulfideMW),
    kCarbonylSulfideTf,
    550.0L,
    50000.0L,
    220.0L,
    600.0L,
    {0.07246L, 0.0L, 0.0L},
    {1.407L, 1.76L, 2.26L},
    {25.0L, kCarbonylSulfideTf, 1000.0L, -1149000.0L, 49840.0L, -9.9991L, 0.0L,
     kCarbonylSulfideTf, kCarbonylSulfideTCC, -5.7939L, 309.12L, 0.0070546L,
     -0.000013233L},
    {2.1L, 220.0L, 1300.0L, -0.00452L, 0.000063569L, -5.6376e-9L, 0.0L,
     kCarbonylSulfideTf, kCarbonylSulfideTCC, -1.5784L, 0.9882L, 378.77L, 0.0L},
    336.0L,
    4.13L};

static constexpr Real kNonaneTf = 219.7L;
// The critical volume is written out and equals 1/232.14 m3/kg, where 1.81 * 128.2551 would give
// 232.1417. It is not tied to the molar mass beside it: changing one leaves the other as it was.
// The 220.0 that follows is likewise separate from kNonaneTf, 219.7.
static constexpr FluidRecord kNonane{
    100,
    kShortFormGasConstant,
    kNonaneTCC,
    kNonaneTf,
    0.0L,
    15468.0L,
    2281.0L,
    128.2551L,
    0.00430774532609632119L,
    220.0L,
    600.0L,
    800000.0L,
    240.0L,
    540.0L,
    {0.05388L, 0.0L, 0.0L},
    {1.262L, 1.76L, 2.26L},
    {25.0L, 273.0L, 773.0L, -680200.0L, 18688.0L, 0.034929L, 0.0L, 220.0L,
     594.0L, -9.0742L, 968.61L, 0.012677L, -0.000012675L},
    {2.1L, 449.0L, 678.0L, -0.00655L, 0.000032637L, 7.715e-8L, 0.0L, kNonaneTf,
     kNonaneTCC, -1.7865L, 1.1033L, 595.65L, 0.0L},
    472.1L,
    6.638L};

static constexpr Real kDecaneTf = 243.5L;
// As for n-nonane the critical volume is a literal, here 1/233.34 m3/kg. Recomputing it from the
// molar mass would move it in the last digits, and with it every reduced density.
static constexpr FluidRecord kDecane{
    102,
    kShortFormGasConstant,
    kDecaneTCC,
    kDecaneTf,
    0.0L,
    28715.0L,
    2103.0L,
    142.28168L,
    0.0042855918402331362L,
    kDecaneTf,
    675.0L,
    800000.0L,
    280.0L,
    650.0L,
    {0.05473L, 0.0L, 0.0L},
    {1.29L, 1.76L, 2.26L},
    {25.0L, 278.0L, 783.0L, -729700.0L, 18506.0L, 0.48008L, 0.0L, 243.0L,
     kDecaneTCC, -9.0716L, 1017.7L, 0.012247L, -0.000011892L},
    {2.1L, 449.0L, 678.0L, -0.00113L, 0.000008109L, 9.6092e-8L, 0.0L, kDecaneTf,
     kDecaneTCC, -1.7768L, 1.0839L, 637.0L, 0.0L},
    490.5L,
    6.86L};

static constexpr Real kAcetoneMW = 58.07914L;
static constexpr Real kAcetoneTf = 178.5L;
// Returns to the computed critical volume: 1/(4.7 * 58.07914) = 0.0036634 m3/kg.
static constexpr FluidRecord kAcetone{
    107,
    kShortFormGasConstant,
    kAcetoneTCC,
    kAcetoneTf,
    2.88L,
    5691.0L,
    4700.0L,
    kAcetoneMW,
    1.0L / (4.7L * kAcetoneMW),
    kAcetoneTf,
    550.0L,
    700000.0L,
    280.0L,
    510.0L,
    {0.0633L, 0.0L, 0.0L},
    {1.16L, 1.76L, 2.26L},
    {25.0L, 298.0L, 650.0L, -405500.0L, 26655.0L, -0.56936L, 0.0L, 223.0L,
     kAcetoneTCC, -10.2126L, 903.05L, 0.018385L, -0.000020353L},
    {2.1L, 273.0L, 572.0L, -0.00084L, 0.0000087475L, 1.0678e-7L, 0.0L,
     kAcetoneTf, 483.0L, -1.3857L, 0.7643L, 508.2L, 0.0L},
    560.2L,
    4.6L};

static constexpr Real kNitrousOxideMW = 44.0128L;
static constexpr Real kNitrousOxideTf = 182.33L;
// The second transport block begins with 2.0, as for sulfur dioxide, where the other six fluids
// have 2.1, and its last coefficients are of quite another size. Keep such a block together as a
// whole; its values are not interchangeable with those of a 2.1 block.
static constexpr FluidRecord kNitrousOxide{
    128,
    kShortFormGasConstant,
    kNitrousOxideTCC,
    kNitrousOxideTf,
    0.18L,
    6540.0L,
    7245.0L,
    kNitrousOxideMW,
    1.0L / (10.27L * kNitrousOxideMW),
    kNitrousOxideTf,
    525.0L,
    50000.0L,
    200.0L,
    350.0L,
    {0.07087L, 0.0L, 0.0L},
    {1.204L, 1.76L, 2.26L},
    {25.0L, 182.0L, 1000.0L, -568000.0L, 55600.0L, -15.2L, 0.0L, 171.0L,
     kNitrousOxideTCC, -2.5267L, 21.8L, -0.004923L, -0.000004274L},
    {2.0L, 182.0L, 1000.0L, -0.00603L, 0.000079837L, -2.2582e-9L, 0.0L,
     kNitrousOxideTf, 280.0L, 0.2539L, 0.000054127L, -0.0000021713L, 0.0L},
    234.2L,
    3.828L};

static constexpr Real kSulfurDioxideMW = 64.0638L;
static constexpr Real kSulfurDioxideTf = 197.7L;
// The only record here with three nonzero values in the first short group; the others have two
// zeros there beside the same 1.76 and 2.26. The three values and the three of the next group must
// be kept in step.
static constexpr FluidRecord kSulfurDioxide{
    110,
    kShortFormGasConstant,
    kSulfurDioxideTCC,
    kSulfurDioxideTf,
    1.63L,
    7402.0L,
    7884.0L,
    kSulfurDioxideMW,
    1.0L / (8.195L * kSulfurDioxideMW),
    kSulfurDioxideTf,
    525.0L,
    35000.0L,
    250.0L,
    460.0L,
    {0.0803L, 0.0139L, -0.0114L},
    {0.928L, 1.57L, 0.364L},
    {25.0L, 200.0L, 1000.0L, -1110300.0L, 50200.0L, -10.8L, 0.0L, 200.0L,
     kSulfurDioxideTCC, -5.67L, 406.7L, 0.006141L, -0.00001254L},
    {2.0L, 198.0L, 1000.0L, -0.00394L, 0.000044847L, 2.1066e-9L, 0.0L,
     kSulfurDioxideTf, 400.0L, 0.3822L, -0.0006254L, -5.6891e-19L, 0.0L},
    335.4L,
    4.11L};

}  // namespace kyv

// The base class receives the addresses of the three tables, which have static storage and so
// outlive any fluid object. Unqualified names such as kNeopentaneResidual are found although the
// namespace is closed, because a member's definition is looked up in the scope of its class and
// that class's namespace.
kyv::neopentane::neopentane()
    : AncillaryFluid(&kNeopentaneResidual, &kNeopentaneIdeal,
                     &kNeopentaneForms) {
  // Runs after the base constructor, so the tables are already attached when the record's
  // constants are handed over.
  Construct(kNeopentane);
}

kyv::isohexane::isohexane()
    : AncillaryFluid(&kIsohexaneResidual, &kIsohexaneIdeal, &kIsohexaneForms) {
  Construct(kIsohexane);
}

kyv::carbonylSulfide::carbonylSulfide()
    : AncillaryFluid(&kCarbonylSulfideResidual, &kCarbonylSulfideIdeal,
                     &kCarbonylSulfideForms) {
  Construct(kCarbonylSulfide);
}

// Nothing in the types ties the three tables and the record to one fluid; a table of another fluid
// would compile as well. When adding a fluid by copying a constructor, check all four names.
kyv::n_nonane::n_nonane()
    : AncillaryFluid(&kNonaneResidual, &kNonaneIdeal, &kNonaneForms) {
  Construct(kNonane);
}

kyv::n_decane::n_decane()
    : AncillaryFluid(&kDecaneResidual, &kDecaneIdeal, &kDecaneForms) {
  Construct(kDecane);
}

kyv::Acetone::Acetone()
    : AncillaryFluid(&kAcetoneResidual, &kAcetoneIdeal, &kAcetoneForms) {
  Construct(kAcetone);
}

kyv::NitrousOxide::NitrousOxide()
    : AncillaryFluid(&kNitrousOxideResidual, &kNitrousOxideIdeal,
                     &kNitrousOxideForms) {
  Construct(kNitrousOxide);
}

kyv::SulfurDioxide::SulfurDioxide()
    : AncillaryFluid(&kSulfurDioxideResidual, &kSulfurDioxideIdeal,
                     &kSulfurDioxideForms) {
  // The record must be sulfur dioxide's own, since its TCC is the one that the Planck-Einstein
  // temperatures and the linear heat-capacity term were reduced with.
  Construct(kSulfurDioxide);
}
