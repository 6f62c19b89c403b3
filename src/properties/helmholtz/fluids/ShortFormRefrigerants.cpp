// ShortFormRefrigerants.cpp - R142b, R218 and R245fa: coefficients,
// ancillaries and generic transport records; the viscosities of R245fa
// over R134a and of R142b over propane.
#include "properties/helmholtz/fluids/ShortFormRefrigerants.h"

#include <array>

#include "properties/helmholtz/fluids/CorrespondingStatesViscosity.h"
#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// Not available: the engine reports error 215.
static constexpr Real kNoFusion = -999.0L;

// ln(P/PCC) = N1 theta + N2 theta^1.5 + N3 theta^2 + N4 theta^3.5
// + N5 theta^5.5, not divided by Tr (its coefficients belong to that form).
static constexpr Real kR142bTCC = 410.26L;
// TermsOf pairs the k-th coefficient with the k-th row of kPolarExponents, so the order of this
// list is part of the equation: the second number becomes -2.7662 tau^1.25 delta, the sixth
// 0.48246 tau^2.375 delta exp(-delta). Swapped entries would still compile and give wrong
// pressures.
static constexpr std::array<PowerTerm, 12> kR142bTerms = TermsOf(
    kPolarExponents,
    {1.0038L, -2.7662L, 0.42921L, 0.081363L, 0.00024174L, 0.48246L,
     0.75542L, -0.00743L, -0.4146L, -0.016558L, -0.10644L, -0.021704L});
// The second members are temperatures in K over TCC, so that the product with tau = TCC/T is 473/T
// and so on. The divisor has to be the TCC that the record sets, hence the shared constant.
static constexpr std::array<PlanckEinsteinTerm, 4> kR142bPlanck{{
    {5.0385L, 473.0L / kR142bTCC},
    {6.8356L, 1256.0L / kR142bTCC},
    {4.0591L, 2497.0L / kR142bTCC},
    {2.8136L, 6840.0L / kR142bTCC},
}};
static const ResidualTable kR142bResidual{.power = kR142bTerms};
// With 3 on ln tau, cp0/R starts from 1 + 3 = 4, and the four Planck-Einstein terms lift it
// towards 4 + 18.7468 = 22.75 at high temperature. a1 and a2 go with tau^0 and tau^1: they shift
// entropy and enthalpy and leave the heat capacity alone.
static const IdealTable kR142bIdeal{.a1 = -12.6016527149L,
                                    .a2 = 8.3160183265L,
                                    .ln_tau = 3.0L,
                                    .planck_einstein = kR142bPlanck};
// At T = 0.9 TCC, theta is 0.1 and the sum is -0.9057 + 0.4386 - 0.2801 + 0.0044 - 0.0002 =
// -0.743, which gives P = 0.476 PCC.
static constexpr std::array<AncillaryPower, 5> kR142bPsat{{
    {-9.05663337L, 1.0L}, {13.8699319L, 1.5L}, {-28.0063659L, 2.0L},
    {13.830129L, 3.5L}, {-67.6472643L, 5.5L}}};
static constexpr std::array<AncillaryPower, 5> kR142bLiquid{{
    {1.91407884L, 1}, {0.336516822L, 2}, {0.718768166L, 4},
    {-1.17082294L, 8}, {1.27676618L, 10}}};
// The coefficients of the 7th to 10th powers are in the thousands with changing signs and largely
// cancel, so they must be kept to their last digit; rounding or dropping one ruins the sum.
static constexpr std::array<AncillaryPower, 7> kR142bVapour{{
    {-2.04993481L, 1}, {5.49227335L, 3}, {-53.2678122L, 4},
    {1663.95777L, 7}, {-5274.75136L, 8}, {6083.96512L, 9},
    {-2494.059L, 10}}};
static const AncillaryForms kR142bForms{
    kR142bPsat, /*divided_by_tr=*/false, CriticalGuard::kHeldBelowTcc,
    {kR142bLiquid, false, true, true}, {kR142bVapour, true, true, true}};

// Used for the reduced temperatures below and for the record, so that both parts of the equation
// see the same tau.
static constexpr Real kR218TCC = 345.02L;
static constexpr std::array<PowerTerm, 12> kR218Terms = TermsOf(
    kPolarExponents,
    {1.327L, -3.8433L, 0.922L, 0.1136L, 0.00036195L, 1.1001L, 1.1896L,
     -0.025147L, -0.65923L, -0.027969L, -0.1833L, -0.02163L});
static constexpr std::array<PlanckEinsteinTerm, 3> kR218Planck{{
    {7.2198L, 326.0L / kR218TCC},
    {7.2692L, 595.0L / kR218TCC},
    {11.599L, 1489.0L / kR218TCC},
}};
static const ResidualTable kR218Residual{.power = kR218Terms};
// cp0/R runs from 4 towards 4 + 7.2198 + 7.2692 + 11.599 = 30.09 at high temperature.
static const IdealTable kR218Ideal{.a1 = -15.6587335175L,
                                   .a2 = 11.4531412796L,
                                   .ln_tau = 3.0L,
                                   .planck_einstein = kR218Planck};
static constexpr std::array<AncillaryPower, 5> kR218Psat{{
    {-9.53251972L, 1.0L}, {14.2142445L, 1.5L}, {-28.8935771L, 2.0L},
    {12.2172709L, 3.5L}, {-71.9950504L, 5.5L}}};
static constexpr std::array<AncillaryPower, 4> kR218Liquid{{
    {1.72024049L, 1}, {0.846300289L, 2}, {-0.266688522L, 8},
    {0.785255547L, 10}}};
static constexpr std::array<AncillaryPower, 6> kR218Vapour{{
    {-0.509927194L, 1}, {-62.4842084L, 3}, {147.38358L, 4},
    {-1217.04969L, 7}, {2260.87318L, 8}, {-1195.86921L, 9}}};
static const AncillaryForms kR218Forms{
    kR218Psat, /*divided_by_tr=*/false, CriticalGuard::kHeldBelowTcc,
    {kR218Liquid, false, true, true}, {kR218Vapour, true, true, true}};

static constexpr Real kR245faTCC = 427.16L;
static constexpr std::array<PowerTerm, 12> kR245faTerms = TermsOf(
    kPolarExponents,
    {1.2904L, -3.2154L, 0.50693L, 0.093148L, 0.00027638L, 0.71458L,
     0.87252L, -0.015077L, -0.40645L, -0.11701L, -0.13062L, -0.022952L});
static constexpr std::array<PlanckEinsteinTerm, 3> kR245faPlanck{{
    {5.5728L, 222.0L / kR245faTCC},
    {10.385L, 1010.0L / kR245faTCC},
    {12.554L, 2450.0L / kR245faTCC},
}};
static const ResidualTable kR245faResidual{.power = kR245faTerms};
// a1 and a2 fix the entropy and enthalpy level; the heat capacity comes from ln_tau and the three
// Planck-Einstein terms, with a high-temperature limit of 4 + 28.5118 = 32.51.
static const IdealTable kR245faIdeal{.a1 = -13.4283638514L,
                                     .a2 = 9.87236538L,
                                     .ln_tau = 3.0L,
                                     .planck_einstein = kR245faPlanck};
static constexpr std::array<AncillaryPower, 5> kR245faPsat{{
    {-8.89701512L, 1.0L}, {9.36744232L, 1.5L}, {-22.1492126L, 2.0L},
    {2.5154218L, 3.5L}, {-66.9346266L, 5.5L}}};
static constexpr std::array<AncillaryPower, 4> kR245faLiquid{{
    {1.90188888L, 1}, {0.646323779L, 2}, {0.841887683L, 8},
    {-0.495482635L, 10}}};
static constexpr std::array<AncillaryPower, 6> kR245faVapour{{
    {-1.13344714L, 1}, {-46.502507L, 3}, {108.243849L, 4},
    {-962.47329L, 7}, {1827.93199L, 8}, {-994.152881L, 9}}};
static const AncillaryForms kR245faForms{
    kR245faPsat, /*divided_by_tr=*/false, CriticalGuard::kHeldBelowTcc,
    {kR245faLiquid, false, true, true}, {kR245faVapour, true, true, true}};

// Named because the record needs it three times: as the triple point, as the start of the range
// and as a bound in the last coefficient set. R218 and R245fa write two different values for the
// first two.
static constexpr Real kR142bTf = 142.72L;
// The record is filled by position and nearly all its entries are plain Reals, so a swapped pair
// compiles without a word. The critical volume is entered as the reciprocal of a density in kg/m3,
// 1/446 here.
static constexpr FluidRecord kR142bRecord{
    101,
    kShortFormGasConstant,
    kR142bTCC,
    kR142bTf,
    2.14L,
    kNoFusion,
    4055.0L,
    100.4953L,
    1.0L / 446.0L,
    kR142bTf,
    470.0L,
    60000.0L,
    200.0L,
    360.0L,
    {0.05685L, 0.0L, 0.0L},
    {1.237L, 1.76L, 2.26L},
    {25.0L, 260.0L, 1000.0L, -645000.0L, 43456.0L, -9.818L, 0.0L, 260.0L,
     1000.0L, -19.8159L, 1511.5L, 0.061839L, -0.000080549L},
    {2.1L, 260.0L, 1000.0L, -0.00972L, 0.000062984L, 2.5156e-8L, 0.0L, kR142bTf,
     390.0L, -1.7037L, 0.9591L, 410.2L, 0.0L},
    278.2L,
    5.362L};

static constexpr FluidRecord kR218Record{
    97,
    kShortFormGasConstant,
    kR218TCC,
    125.45L,
    0.14L,
    kNoFusion,
    2640.0L,
    188.02L,
    1.0L / 627.98L,
    130.0L,
    440.0L,
    20000.0L,
    150.0L,
    400.0L,
    {0.04322L, 0.0L, 0.0L},
    {1.224L, 2.0L, 1.0L},
    {25.0L, 135.0L, 440.0L, -673398.4L, 47035.21L, -9.829984L, 0.0L, 135.0L,
     kR218TCC, -10.9508L, 755.9635L, 0.03067484L, -0.00005087555L},
    {2.0L, 135.0L, 440.0L, 0.0004535948L, -0.000003304371L, 1.754332e-7L,
     -9.606942e-11L, 130.0L, kR218TCC, 0.07908078L, 0.00026005L,
     -0.00000197793L, 2.41147e-9L},
    266.35L,
    5.8L};

static constexpr FluidRecord kR245faRecord{
    98,
    kShortFormGasConstant,
    kR245faTCC,
    171.05L,
    1.549L,
    kNoFusion,
    3651.0L,
    134.048L,
    1.0L / 516.08L,
    175.0L,
    440.0L,
    200000.0L,
    180.0L,
    400.0L,
    {0.073586L, 0.0103L, -0.026632L},
    {1.0983L, 0.60033L, 0.72765L},
    {21.0L, 260.0L, 500.0L, -1512010.0L, 41657.75L, -9.394057L, 0.0L, 270.0L,
     425.0L, 10139.07L, -73.88164L, 0.1860789L, -0.000160211L},
    {2.0L, 260.0L, 500.0L, -0.005803138L, 0.00005498727L, 3.626765e-8L, 0.0L,
     270.0L, 420.0L, 0.1839456L, -0.0003899407L, 1.51503e-7L, 0.0L},
    329.72L,
    5.529L};

}  // namespace kyv

// The base takes the addresses of the tables, so these have to outlive the object; they are
// statics of this file.
kyv::R142b::R142b()
    : AncillaryFluid(&kR142bResidual, &kR142bIdeal, &kR142bForms) {
  Construct(kR142bRecord);
}

// The parameters repeat the Lennard-Jones pair at the end of kR142bRecord, with sigma in nm:
// 0.5362 here is 5.362 there. rho_r is the record's critical density in kmol/m3, 446/100.4953 =
// 4.438. A change in the record has to be carried over by hand.
kyv::Real kyv::R142b::Viscosity(const kyv::PropInfoItems& Value) {
  // Huber, Laesecke and Perkins (2003), over propane.
  static constexpr CorrespondingStatesViscosity kModel{
      .reference = &kPropaneViscosityReference,
      .epsilon_over_k = 278.2L,
      .sigma = 0.5362L,
      .psi = {0.9716L, 0.019181L},
      .rho_r = 4.438L};
  return ViscosityOverReference(Value, kModel);
}

// R218 declares no Viscosity, so it keeps the inherited one, with the coefficients of its record.
kyv::R218::R218() : AncillaryFluid(&kR218Residual, &kR218Ideal, &kR218Forms) {
  Construct(kR218Record);
}

kyv::R245fa::R245fa()
    : AncillaryFluid(&kR245faResidual, &kR245faIdeal, &kR245faForms) {
  Construct(kR245faRecord);
}

// epsilon_over_k and sigma are those of kR245faRecord, sigma again a tenth of the number there.
// This override replaces the inherited viscosity, so the viscosity set in the record does not
// enter the result.
kyv::Real kyv::R245fa::Viscosity(const kyv::PropInfoItems& Value) {
  // Huber, Laesecke and Perkins (2003).
  static constexpr CorrespondingStatesViscosity kModel{
      .reference = &kR134aViscosityReference,
      .epsilon_over_k = 329.72L,
      .sigma = 0.5529L,
      .psi = {1.1529L, -0.044154L},
      .rho_r = 3.857L};
  return ViscosityOverReference(Value, kModel);
}
