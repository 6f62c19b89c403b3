// Hydrofluoroolefins.cpp - R1234yf, R1234ze(E), R1234ze(Z) and R1243zf:
// term tables, ideal-gas parts, saturation ancillaries and R1234yf's
// thermal conductivity.
#include "properties/helmholtz/fluids/Hydrofluoroolefins.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/math/GuardedMath.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"

namespace kyv {

// Defines four refrigerants by their Helmholtz term tables, critical data and saturation fits.
// Constructors pass static tables to the base class, set the constants and finish with
// ShiftReference. R1234ze(E) derives from R1234yf to reuse its conductivity, where the object's ID
// picks the coefficient column; R1234ze(Z) instead integrates a cubic heat capacity from a
// reference point. Saturation methods evaluate fits in theta = 1 - T/TCC, and some of the
// densities are then refined by Improve_rho while others are returned as fitted.
static constexpr Real kHydrofluoroolefinsThird = 1.0L / 3.0L;
// ClippedTheta puts this in place of a reduced temperature above 1, which leaves theta = 1e-6, a
// positive base for fractional powers.
static constexpr Real kHydrofluoroolefinsTrClip = 0.999999L;
// Closer than this to TCC (in 1 - T/TCC) the vapour pressure is PCC.
static constexpr Real kHydrofluoroolefinsThetaFloor = 1E-6L;

// ---------------------------------------------------------------- R1234yf
static constexpr Real kR1234yfTCC = 367.85L;
// Terms 1..5 polynomial, 6..10 exp(-delta^l), 11..15 Gaussian.
static constexpr std::array<PowerTerm, 10> kR1234yfTerms{{
    {0.04592563L, 1.0L, 4},
    {1.546958L, 0.32L, 1},
    {-2.355237L, 0.929L, 1},
    {-0.4827835L, 0.94L, 2},
    {0.1758022L, 0.38L, 3},
    {-1.210006L, 2.28L, 1, 2},
    {-0.6177084L, 1.76L, 3, 2},
    {0.6805262L, 0.97L, 2, 1},
    {-0.6968555L, 2.44L, 2, 2},
    {-0.02695779L, 1.05L, 7, 1},
}};
// Columns are n, t, d, eta, beta, gamma, epsilon. The last two rows are narrow in temperature:
// with beta 80, a tau 0.1 away from gamma already scales the term by exp(-0.8) = 0.45.
static constexpr std::array<GaussianTerm, 5> kR1234yfGaussian{{
    {1.389966L, 1.4L, 1, 1.02L, 1.42L, 1.13L, 0.712L},
    {-0.4777136L, 3.0L, 1, 1.336L, 2.31L, 0.67L, 0.91L},
    // eta 1.055 as published: 1.005 puts the saturation pressure at
    // 298.15 K 3 % below the measured 682.6 kPa.
    {-0.1975184L, 3.5L, 3, 1.055L, 0.89L, 0.46L, 0.677L},
    {-1.147646L, 1.0L, 3, 5.84L, 80.0L, 1.28L, 0.718L},
    {0.0003428541L, 3.5L, 2, 16.2L, 108.0L, 1.2L, 1.64L},
}};
// Dividing each temperature by TCC turns u/T into a factor times tau = TCC/T; 718 K becomes
// 1.9519. The constant is shared with the constructor so that both reduce by the same temperature.
static constexpr std::array<PlanckEinsteinTerm, 4> kR1234yfPlanck{{
    {7.549L, 718.0L / kR1234yfTCC},
    {1.537L, 877.0L / kR1234yfTCC},
    {2.03L, 4465.0L / kR1234yfTCC},
    {7.455L, 1755.0L / kR1234yfTCC},
}};
static const ResidualTable kR1234yfResidual{.power = kR1234yfTerms,
                                            .gaussian = kR1234yfGaussian};
// The coefficient of ln(tau) is the constant part of cp0/R less one, so 4.944 stands for 5.944.
static const IdealTable kR1234yfIdeal{.a1 = -12.837928L,
                                      .a2 = 8.042605L,
                                      .ln_tau = 4.944L,
                                      .planck_einstein = kR1234yfPlanck};
// The last row has a negative exponent and grows without bound as theta goes to zero, which is why
// VapourPressure returns before reaching it at TCC.
static constexpr std::array<AncillaryPower, 6> kR1234yfPsat{{
    {-7.486921L, 1.0L},
    {2.569836L, 1.5L},
    {-9.835193L, 2.0L},
    {-12.58742L, 3.5L},
    {-32.23909L, 5.5L},
    {2.427001e-7L, -1.0L},
}};
// On s^1..s^3 and s^1..s^6, s = theta^(1/3).
static constexpr std::array<Real, 3> kR1234yfLiquid{1.821411L, 0.5624936L,
                                                    0.34175L};
static constexpr std::array<Real, 6> kR1234yfVapour{
    -0.3848769L, -24.50556L, 127.2274L, -351.1099L, 453.4633L, -235.7507L};

// The conductivity's columns: ID 129 (R1234yf), 109 (R1234ze(E)).
struct ConductivityColumn {
  // Matched against the object's ID at run time. A, B1 and B2 feed the polynomial in
  // ConductivityAt.
  std::int32_t id;
  std::array<Real, 3> A;
  std::array<Real, 5> B1;
  std::array<Real, 5> B2;
};
static constexpr std::array<ConductivityColumn, 2> kConductivityColumns{{
    {129,
     {-0.0102778L, 0.0291098L, 0.000860643L},
     {-0.0368219L, 0.0883226L, -0.0705909L, 0.0259026L, -0.0032295L},
     {0.0397166L, -0.077239L, 0.0664707L, -0.0249071L, 0.00336228L}},
    {109,
     {-0.0103589L, 0.0308929L, 0.000230348L},
     {-0.0428296L, 0.0927099L, -0.0702107L, 0.0249708L, -0.00301838L},
     {0.0434288L, -0.0605844L, 0.0440187L, -0.0155082L, 0.0021019L}},
}};

// ------------------------------------------- the seventeen-term classes
// Terms 1..5 polynomial, 6..17 exp(-delta^l).
static constexpr std::size_t kSeventeen = 17;
// Density exponents shared by R1234ze(E) and R1234ze(Z), which differ only in n and t. Position
// ties these to the coefficients, so reordering one list without the others changes the equation.
static constexpr std::array<std::int32_t, kSeventeen> kSeventeenD{
    1, 1, 1, 2, 5, 1, 3, 5, 7, 1, 2, 2, 3, 4, 2, 3, 5};
// Zero marks a polynomial term with no exponential factor.
static constexpr std::array<std::int32_t, kSeventeen> kSeventeenL{
    0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};

template <std::size_t... I>
static constexpr std::array<PowerTerm, kSeventeen> SeventeenTerms(
    const std::array<Real, kSeventeen>& n,
    const std::array<Real, kSeventeen>& t, std::index_sequence<I...>) {
  // Zips the four lists into one row per index at compile time. For R1234ze(E), index 5 gives
  // {-0.14227996, 3.8666, 1, 1}, that is n tau^3.8666 delta exp(-delta).
  return {{PowerTerm{n[I], t[I], kSeventeenD[I], kSeventeenL[I]}...}};
}
static constexpr std::array<PowerTerm, kSeventeen> SeventeenTerms(
    const std::array<Real, kSeventeen>& n,
    const std::array<Real, kSeventeen>& t) {
  return SeventeenTerms(n, t, std::make_index_sequence<kSeventeen>{});
}

// First list n, second list t. The eighth t is 0, so that term depends on density alone.
static constexpr std::array<PowerTerm, kSeventeen> kR1234zeETerms =
    SeventeenTerms({8.5579765L, -9.4701332L, -0.25013623L, 0.1378987L,
                    0.012177113L, -0.14227996L, 0.10096648L, 0.017504319L,
                    -0.017627303L, -0.01470512L, 0.37202269L, -0.30138266L,
                    -0.092927274L, 0.087051177L, 0.01811377L, -0.016018424L,
                    0.005380986L},
                   {0.66886L, 0.83393L, 1.6982L, 1.803L, 0.36657L, 3.8666L,
                    1.0194L, 0.0L, 1.1655L, 8.3101L, 6.1459L, 8.3495L,
                    6.0422L, 7.444L, 15.433L, 21.543L, 15.499L});
static constexpr std::array<PowerTerm, kSeventeen> kR1234zeZTerms =
    SeventeenTerms({7.7652368L, -8.7025756L, -0.28352251L, 0.14534501L,
                    0.0092092105L, -0.24997382L, 0.09667436L, 0.024685924L,
                    -0.013255083L, -0.06423133L, 0.36638206L, -0.25548847L,
                    -0.095592361L, 0.086271444L, 0.015997412L, -0.013127234L,
                    0.004229399L},
                   {0.685L, 0.8494L, 1.87L, 2.0L, 0.142L, 4.2L, 0.08L, 0.0L,
                    1.1L, 5.5L, 6.6L, 8.4L, 7.2L, 7.6L, 8.5L, 23.0L, 18.0L});
// ------------------------------------------------------------ R1234ze(E)
// v ln(exp(b tau) - 1) = v b tau + v ln(1 - exp(-b tau)): b already in
// tau.
static constexpr std::array<PlanckEinsteinTerm, 2> kR1234zeEPlanck{{
    {6.07536L, 0.75554L},
    {9.95795L, 3.40645L},
}};
static const ResidualTable kR1234zeEResidual{kR1234zeETerms};
// a2 absorbs the v b tau parts left by rewriting the logarithms: -30.1326538 + 4.5901775 +
// 33.9212588 = 8.3787825. The products repeat the numbers in kR1234zeEPlanck, so an edit there has
// to be made here as well.
static const IdealTable kR1234zeEIdeal{
    .a1 = -10.8724711L,
    .a2 = -30.1326538L + 6.07536L * 0.75554L + 9.95795L * 3.40645L,
    .ln_tau = 3.0L,
    .planck_einstein = kR1234zeEPlanck};
// Large coefficients of opposite sign nearly cancel in rho_g, so rounding them would spoil the
// density. The linear term is kept apart in kR1234zeEVapourDTheta.
static constexpr std::array<AncillaryPower, 4> kR1234zeEVapourD{{
    {-334.427147L, 0.5L},
    {40.6826691L, kHydrofluoroolefinsThird},
    {16615.5417L, 2.0L / 3.0L},
    {-15840.9125L, 2.0L / 3.0L},
}};
static constexpr std::array<AncillaryPower, 5> kR1234zeEVapourDHigh{{
    {1447.40761L, 4.0L / 3.0L},
    {-10357.521L, 5.5L},
    {3238856.51L, 11.0L},
    {-995.4007L, 2.25L},
    {12304.0182L, 4.5L},
}};
static constexpr Real kR1234zeEVapourDTheta = -1379.04315L;

// ------------------------------------------------------------ R1234ze(Z)
static const ResidualTable kR1234zeZResidual{kR1234zeZTerms};
// cp0/R, a cubic in T/TCC. The cubic term is +1.5158 as published: with
// -1.5158 cp0 would rise only 12 % from 298 K to TCC, and enthalpy
// differences would be a third short.
static constexpr Real kR1234zeZTCC = 423.27L;
// Coefficients run from the constant to the cubic term. At 273.15 K, T/TCC is 0.6453 and cp0/R
// comes to about 10.40; at TCC it is their plain sum, 14.4185.
static constexpr CubicHeatCapacity kR1234zeZCp0{
    {-1.6994L, 24.527L, -9.9249L, 1.5158L}, kR1234zeZTCC};
static constexpr Real kR1234zeZT0 = 273.15L;    // [K]
static constexpr Real kR1234zeZP0 = 68.234L;    // [kPa]
// Molar values at kR1234zeZT0. Divided by R they become 5807.47 K and 24.8956, the starting points
// of the two integrals.
static constexpr Real kR1234zeZH0 = 48285.65L;  // [kJ/kmol]
static constexpr Real kR1234zeZS0 = 206.992L;   // [kJ/kmol-K]
static constexpr std::array<AncillaryPower, 5> kR1234zeZLiquid{{
    {1.1983L, kHydrofluoroolefinsThird},
    {1.44L, 0.5L},
    {-0.11628L, 1.5L},
    {0.55483L, 2.5L},
}};
// Summed, this is the logarithm of the density ratio, whereas the liquid table gives the ratio
// less one.
static constexpr std::array<AncillaryPower, 4> kR1234zeZVapour{{
    {-3.1996L, 0.39L},
    {-7.0363L, 1.24L},
    {-21.124L, 3.2L},
    {-38.49L, 6.9L},
}};

// --------------------------------------------------------------- R1243zf
// Akasaka et al., Int. J. Thermophys. (2025): terms 1..6 polynomial,
// 7..11 exp(-g delta^l), then Gaussian bells.
static constexpr std::array<PowerTerm, 11> kR1243zfTerms{{
    {0.02626021L, 1.0L, 4},
    {0.701348L, 0.12425L, 1},
    {-0.6180002748076L, 1.0096L, 1},
    {0.1916400159007L, 0.271875L, 2},
    {0.0762L, 0.405L, 3},
    {-0.795L, 1.07288L, 2},
    {-0.8537L, 1.45525L, 1, 1},
    {-0.3531L, 2.105L, 1, 2},
    {-0.07971L, 6.07L, 1, 3},
    {-0.05411L, 5.794375L, 2, 3, 0.66L},
    {-0.0424L, 4.094L, 3, 3, 0.33L},
}};
// In the first two rows beta is 0, so the bell acts in density only and their gamma of 1.0 has no
// effect.
static constexpr std::array<GaussianTerm, 4> kR1243zfGaussian{{
    {-0.06774L, 1.029L, 1, 0.78L, 0.0L, 1.0L, 1.09375L},
    {-0.01032L, 1.65L, 2, 2.796L, 0.0L, 1.0L, 1.0392L},
    {-0.1184L, 1.62L, 1, 1.643L, 1.86L, 0.80625L, -0.3076L},
    {-0.1135L, 1.653125L, 1, 3.03L, 2.03L, 1.16L, -0.426L},
}};
static const ResidualTable kR1243zfResidual{.power = kR1243zfTerms,
                                            .gaussian = kR1243zfGaussian};
static constexpr Real kR1243zfTCC = 376.93L;  // [K]
// cp0/R = 4 + sum v (u/T)^2 e^(u/T) / (e^(u/T) - 1)^2, u [K].
static constexpr std::array<PlanckEinsteinTerm, 2> kR1243zfPlanck{{
    {13.285L, 877.6L / kR1243zfTCC},
    {7.67L, 3562.5L / kR1243zfTCC},
}};
// a1 and a2 put h = 200 kJ/kg and s = 1 kJ/kg-K on the saturated
// liquid at 0 C.
static const IdealTable kR1243zfIdeal{.a1 = -12.2722866918L,
                                      .a2 = 8.2858157407L,
                                      .ln_tau = 3.0L,
                                      .planck_einstein = kR1243zfPlanck};
// Saturation ancillaries in theta = 1 - T/TCC: ln(P/PCC) = TCC/T sum,
// rho'/rhoc = 1 + sum, ln(rho''/rhoc) = sum.
static constexpr std::array<AncillaryPower, 5> kR1243zfPsat{{
    {-7.2325L, 1.0L},
    {1.3165L, 1.5L},
    {-0.8189L, 2.32L},
    {-3.5606L, 4.07L},
    {-3.4861L, 15.4L},
}};
static constexpr std::array<AncillaryPower, 5> kR1243zfLiquid{{
    {1.2627L, 0.258L},
    {2.6023L, 0.82L},
    {-2.4034L, 1.43L},
    {1.637L, 2.11L},
    {0.29192L, 8.4L},
}};
static constexpr std::array<AncillaryPower, 6> kR1243zfVapour{{
    {-1.6776L, 0.28L},
    {-6.5573L, 0.96L},
    {-14.195L, 2.78L},
    {-33.488L, 5.38L},
    {-49.802L, 9.36L},
    {-127.65L, 16.6L},
}};

// sum c_k s^k, k = 1.., the powers by IntPower.
template <std::size_t N>
static Real PowerSeries(const std::array<Real, N>& c, Real s) {
  Real sum = 0.0L;
  // The first coefficient goes with s^1, so the series has no constant term and is zero at s = 0.
  // Both R1234yf density fits therefore meet at 1/VCC at TCC.
  for (std::size_t k = 0; k < N; ++k)
    sum += c[k] * IntPower(s, static_cast<std::int32_t>(k + 1));
  return sum;
}

// theta with Tr held at 0.999999 above TCC; `Tr` gets the held value.
static Real ClippedTheta(Real T, Real TCC, Real& Tr) {
  Tr = T / TCC;
  // Exactly 1 is not replaced: theta is then 0, and the callers' floor test has to catch it. At
  // 380 K, R1243zf has Tr = 1.0081, which becomes 0.999999.
  if (Tr > 1.0L) Tr = kHydrofluoroolefinsTrClip;
  return 1.0L - Tr;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;

// --------------------------------------------------------------- R1234yf

kyv::R1234yf::R1234yf(const ResidualTable* residual, const IdealTable* ideal)
    : HelmholtzFluid(residual, ideal) {
  // Sets just what R1234yf and R1234ze(E) have in common. ShiftReference is left to the calling
  // constructor, because TCC, VCC and MW are not set yet and a virtual call made here would not
  // reach R1234ze_E's overrides.
  isBlend = false;
  R = 8.3144L;
  DipoleV = -999.0L;
  DELTAH_Fusion = -999.0L;
}

kyv::R1234yf::R1234yf() : R1234yf(&kR1234yfResidual, &kR1234yfIdeal) {
  // Also the key into kConductivityColumns; changing it here alone makes ConductivityAt fail.
  ID = 129;
  TCC = kR1234yfTCC;
  Tf = 220.0L;
  PCC = 3382.2L;
  MW = 114.04159L;
  VCC = 0.00210282830406897277L;  // 1/475.55
  TCorrMin = 220.0L;
  TCorrMax = 410.0L;
  PCorrMax = 30000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.06274L, 0.0L, 0.0L};
  SurTenX = {1.394L, 1.0L, 1.0L};
  VisCoef = {21.0L,       230.0L,     700.0L,    -115375.0L, 40727.9L,
             -0.52096L,   -0.00654044L, 230.0L,  360.0L,     5123.41L,
             -42.3339L,   0.123076L,  -0.000123798L};
  ShiftReference();
  ek = 292.11L;
  sigmaLJ = 5.017L;
}

Real kyv::R1234yf::VapourPressure(Real T, Real) {
  Real Tr = 0.0L;
  const Real theta = ClippedTheta(T, TCC, Tr);
  // Needed at TCC itself, where theta is 0 and the table's negative exponent would divide by zero.
  if (theta < kHydrofluoroolefinsThetaFloor) return PCC;
  return PCC * TryExp(AncillarySum(kR1234yfPsat, theta));
}

Real kyv::R1234yf::rho_f(Real T) {
  const Real s = PowerReal(1.0L - T / TCC, kHydrofluoroolefinsThird);
  return (1.0L + PowerSeries(kR1234yfLiquid, s)) / VCC;
}

Real kyv::R1234yf::rho_g(Real T) {
  const Real s = PowerReal(1.0L - T / TCC, kHydrofluoroolefinsThird);
  // The series is the logarithm of rho/rhoc, so the density stays positive however negative the
  // sum becomes.
  return TryExp(PowerSeries(kR1234yfVapour, s)) / VCC;
}

Real kyv::R1234yf::ConductivityAt(Real T, Real rho) {
  const ConductivityColumn* column = nullptr;
  // Selecting by ID lets R1234ze(E) inherit this method unchanged and still get its own
  // coefficients.
  for (const ConductivityColumn& c : kConductivityColumns)
    if (c.id == ID) column = &c;
  // An ID without a column sets the error and returns kNoProperty, so a further subclass needs a
  // row in the table before it can use this method.
  if (column == nullptr) {
    SetError(kErrPropertyData, "Conductivity");
    return kNoProperty;
  }
  const Real Tr = T / TCC;
  const Real rho_r = rho * VCC;
  // The dilute-gas part, quadratic in Tr. For R1234yf at 300 K, Tr is 0.81555 and the sum is
  // -0.01028 + 0.02374 + 0.00057 = 0.01404 W/m-K.
  Real lambda = column->A[0] + column->A[1] * Tr + column->A[2] * Tr * Tr;
  // Density powers run from 1 to 5, so this part vanishes at zero density and leaves the dilute
  // value. rho_r is dimensionless because VCC is per kilogram, like rho.
  for (std::size_t i = 0; i < column->B1.size(); ++i)
    lambda += (column->B1[i] + column->B2[i] * Tr) *
              IntPower(rho_r, static_cast<std::int32_t>(i + 1));
  return lambda;
}

Real kyv::R1234yf::Conductivity(const PropInfoItems& Value) {
  // The correlation is passed as a callback taking temperature and mass density; capturing this
  // keeps the object's ID, TCC and VCC available to it.
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return ConductivityAt(T, rho);
  });
}

// ------------------------------------------------------------ R1234ze(E)

kyv::R1234ze_E::R1234ze_E() : R1234yf(&kR1234zeEResidual, &kR1234zeEIdeal) {
  // Selects the second conductivity column in the inherited ConductivityAt, so it must equal the
  // id stored there.
  ID = 109;
  TCC = 382.51L;
  Tf = 168.62L;
  PCC = 3632.0L;
  MW = 114.04L;
  VCC = 0.00205761316872427984L;  // 1/486
  TCorrMin = 240.0L;
  TCorrMax = 420.0L;
  PCorrMax = 15000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = 170.0L;
  TSurTenMax = TCC;
  // Mulero and Cachadina, J. Phys. Chem. Ref. Data 43 (2014) 023104,
  // both terms.
  SurTenC = {0.06158L, 0.8247L, 0.0L};
  SurTenX = {1.281L, 6.505L, 1.0L};
  VisCoef = {22.0L,    170.0L,     400.0L,       -416170.0L,    50684.0L,
             -0.085507L, 0.0L,     170.0L,       382.0L,        -2706.0L,
             2235060.0L, -604533000.0L, 58670100000.0L};
  ShiftReference();
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

// No guard: above TCC the whole powers of theta stay negative.
Real kyv::R1234ze_E::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real theta = 1.0L - Tr;
  const Real sum = -7.47787L * theta + 1.36548L * PowerReal(theta, 1.5L) -
                   1.49704L * PowerReal(theta, 2.5L) -
                   6.72434L * IntPower(theta, 5);
  return PCC * TryExp(sum / Tr);
}

Real kyv::R1234ze_E::rho_f(Real T) {
  const Real theta = 1.0L - T / TCC;
  const Real s = PowerReal(theta, kHydrofluoroolefinsThird);
  // Mixes powers of s and theta, where s^2 is theta^(2/3). At theta = 0.125 (334.70 K) the bracket
  // is 2.113, about 1027 kg/m3 before refinement.
  const Real rho = (1.0L + 2.08011L * s - 1.33802L * IntPower(s, 2) +
                    5.87549L * theta - 5.33744L * PowerReal(theta, 4.0L / 3.0L) +
                    3.55692L * IntPower(theta, 3)) /
                   VCC;
  return Improve_rho(T, rho, 0.0L);
}

// 1/(VCC D), D = 1 at TCC.
Real kyv::R1234ze_E::rho_g(Real T) {
  const Real theta = 1.0L - T / TCC;
  // The fit is for the reduced specific volume, hence the reciprocal below. At theta = 0.1 (344.26
  // K), terms larger than 100 in size leave D near 5.05, or about 96 kg/m3.
  const Real D = 1.0L + AncillarySum(kR1234zeEVapourD, theta) +
                 kR1234zeEVapourDTheta * theta +
                 AncillarySum(kR1234zeEVapourDHigh, theta);
  return 1.0L / (VCC * D);
}

// ------------------------------------------------------------ R1234ze(Z)

kyv::R1234ze_Z::R1234ze_Z()
    : ReferenceStateFluid(&kR1234zeZResidual, kR1234zeZT0, kR1234zeZP0) {
  ID = 160;
  isBlend = false;
  R = 8.3144L;
  TCC = kR1234zeZTCC;
  Tf = -999.0L;
  DipoleV = -999.0L;
  DELTAH_Fusion = -999.0L;
  PCC = 3533.0L;
  MW = 114.0416L;
  // Molar critical volume in m3/kmol divided by MW, so MW must be set first. The result
  // corresponds to 470.6 kg/m3.
  VCC = 0.242324375408922383L / MW;
  TCorrMin = 273.0L;
  TCorrMax = 430.0L;
  PCorrMax = 6000.0L;
  TPlotLow = 275.0L;
  TPLotHigh = 420.0L;
  TSurTenMin = 270.0L;
  TSurTenMax = 360.0L;
  SurTenC = {0.05657L, 0.0L, 0.0L};
  SurTenX = {1.22L, 1.0L, 1.0L};
  VisCoef = {20.0L,     273.0L,     TCC,          15472580.0L, -72609.87L,
             160.8066L, 0.0L,       273.0L,       TCC,         2265.089L,
             -9.878682L, 0.01100095L, 0.0L};
  ConCoef = {2.0L,           273.0L,        TCC,           0.01707809L,
             -0.0001226835L, 3.540988e-7L,  0.0L,          273.0L,
             TCC,            0.1674712L,    -0.0002967453L, 1.664598e-21L,
             0.0L};
  // R has to be set by now, since EnthalpyOverR and EntropyOverR divide by it. Virtual calls made
  // from this constructor reach this class's own overrides.
  ShiftReference();
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

// cp0/R is dimensionless here: h0/R + int cp0/R dT.
Real kyv::R1234ze_Z::EnthalpyOverR(Real T) const {
  // The result is in kelvin. At T = kR1234zeZT0 the integral is zero and h0/R remains.
  return kR1234zeZH0 / R + kR1234zeZCp0.Integral(T, kR1234zeZT0);
}

Real kyv::R1234ze_Z::EntropyOverR(Real T) const {
  // Integrates cp0/(R T) over temperature. No pressure term appears here; the reference pressure
  // went to the base constructor.
  return kR1234zeZS0 / R + kR1234zeZCp0.EntropyIntegral(T, kR1234zeZT0);
}

Real kyv::R1234ze_Z::HeatCapacityOverR(Real T) const {
  return kR1234zeZCp0.At(T);
}

// No guard, as R1234ze(E)'s.
Real kyv::R1234ze_Z::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real theta = 1.0L - Tr;
  // At theta = 0.2 (338.62 K) the sum is -1.4226; divided by Tr = 0.8 it gives exp(-1.778) =
  // 0.169, about 597 kPa.
  const Real sum = -7.6208L * theta + 1.5925L * PowerReal(theta, 1.5L) -
                   2.3198L * PowerReal(theta, 2.5L) +
                   2.0196L * IntPower(theta, 5);
  return PCC * TryExp(sum / Tr);
}

Real kyv::R1234ze_Z::rho_f(Real T) {
  // Returned without Improve_rho, as is the vapour density below, so neither is solved on the
  // equation of state.
  return (1.0L + AncillarySum(kR1234zeZLiquid, 1.0L - T / TCC)) / VCC;
}

Real kyv::R1234ze_Z::rho_g(Real T) {
  return TryExp(AncillarySum(kR1234zeZVapour, 1.0L - T / TCC)) / VCC;
}

// --------------------------------------------------------------- R1243zf

kyv::R1243zf::R1243zf()
    : HelmholtzFluid(&kR1243zfResidual, &kR1243zfIdeal) {
  ID = 165;
  isBlend = false;
  R = 8.314462618L;
  TCC = kR1243zfTCC;
  Tf = -999.0L;
  DipoleV = -999.0L;
  DELTAH_Fusion = -999.0L;
  PCC = 3513.7L;
  MW = 96.05113L;
  // 4.3 kmol/m3 times MW is 413.02 kg/m3; this needs MW assigned above.
  VCC = 1.0L / (4.3L * MW);
  // The equation's range: 122.35 K (its lowest saturation state) to
  // 430 K and 35 MPa.
  TCorrMin = 122.35L;
  TCorrMax = 430.0L;
  PCorrMax = 35000.0L;
  TPlotLow = 240.0L;
  TPLotHigh = 400.0L;
  TSurTenMin = 234.0L;
  TSurTenMax = TCC;
  SurTenC = {0.0533L, 0.0L, 0.0L};
  SurTenX = {1.247L, 1.0L, 1.0L};
  // Negative ranges: no viscosity or conductivity data.
  VisCoef = {21.0L, -1.0L, -1.0L, 0.0L, 0.0L, 0.0L, 0.0L,
             -1.0L, -1.0L, 0.0L,  0.0L, 0.0L, 0.0L};
  ConCoef = {2.0L,  -1.0L, -1.0L, 0.0L, 0.0L, 0.0L, 0.0L,
             -1.0L, -1.0L, 0.0L,  0.0L, 0.0L, 0.0L};
  ShiftReference();
  ek = 186.085L;
  sigmaLJ = 3.396L;
}

Real kyv::R1243zf::VapourPressure(Real T, Real) {
  Real Tr = 0.0L;
  const Real theta = ClippedTheta(T, TCC, Tr);
  // Covers temperatures just below TCC and TCC itself, where theta is 0; ClippedTheta never passes
  // a negative theta from above TCC.
  if (theta < kHydrofluoroolefinsThetaFloor) return PCC;
  // Tr is the held value, so numerator and divisor agree above TCC. At theta = 0.2 (301.54 K) the
  // sum is -1.3534, giving exp(-1.692) = 0.184 and about 647 kPa.
  return PCC * TryExp(AncillarySum(kR1243zfPsat, theta) / Tr);
}

Real kyv::R1243zf::rho_f(Real T) {
  const Real sum = AncillarySum(kR1243zfLiquid, 1.0L - T / TCC);
  // The fit only starts the refinement; the final 0 asks for the liquid root, and rho_g passes 1
  // for the vapour.
  return Improve_rho(T, (1.0L + sum) / VCC, 0.0L);
}

Real kyv::R1243zf::rho_g(Real T) {
  const Real sum = AncillarySum(kR1243zfVapour, 1.0L - T / TCC);
  return Improve_rho(T, TryExp(sum) / VCC, 1.0L);
}
