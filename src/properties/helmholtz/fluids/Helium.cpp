// Helium.cpp - helium's term tables, ancillaries and transport.
#include "properties/helmholtz/fluids/Helium.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Terms 1..3 n tau^t (exp(-delta^2) - 1).
static constexpr std::array<DeltaSquareTerm, 3> kHeliumDeltaSquare{{
    {2.08984171567L, 3.0L},
    {-0.381792817549L, 4.0L},
    {0.0441393943069L, 5.0L},
}};
// Terms 4..22 polynomial, 23..37 exp(-delta^2).
static constexpr std::array<PowerTerm, 34> kHeliumTerms{{
    {0.0954038242224L, 0.0L, 1},       {1.15744872054L, 0.5L, 1},
    {-2.87584069992L, 1.0L, 1},        {0.754294125268L, 2.0L, 1},
    {-0.237177092854L, 3.0L, 1},       {0.026474346333L, 0.0L, 2},
    {-0.164983375328L, 1.0L, 2},       {0.764132237117L, 2.0L, 2},
    {0.312978947837L, 3.0L, 2},        {-0.00107558759761L, 0.0L, 3},
    {0.109732330796L, 1.0L, 3},        {-0.30935483755L, 2.0L, 3},
    {0.000823154284944L, 1.0L, 4},     {0.0149309620852L, 2.0L, 5},
    {-0.0150469153718L, 3.0L, 5},      {-0.00213800009686L, 2.0L, 6},
    {0.000198095303505L, 2.0L, 7},     {0.00195115121471L, 3.0L, 7},
    {-0.000320152846941L, 3.0L, 8},    {1.19594006419L, 3.0L, 2, 2},
    {-0.152740402594L, 4.0L, 2, 2},    {0.0441393943069L, 5.0L, 2, 2},
    {0.469369369369L, 3.0L, 4, 2},     {-0.0763702010715L, 4.0L, 4, 2},
    {-0.00206787489008L, 5.0L, 4, 2},  {0.0744548107827L, 3.0L, 6, 2},
    {0.00393354771579L, 4.0L, 6, 2},   {-0.000689291627989L, 5.0L, 6, 2},
    {0.00601642971226L, 3.0L, 8, 2},   {0.000983386926042L, 4.0L, 8, 2},
    {-0.000235321870328L, 5.0L, 8, 2}, {0.000201249794359L, 3.0L, 10, 2},
    {0.000485142401906L, 4.0L, 10, 2}, {-4.70643739266E-05L, 5.0L, 10, 2},
}};
static const ResidualTable kHeliumResidual{.power = kHeliumTerms,
                                           .delta_square = kHeliumDeltaSquare};
static const IdealTable kHeliumIdeal{
    .a1 = 13.62841792L, .a2 = -143.4710219L, .ln_tau = 1.5L};

// ln(P/Pa) = 14.53333 (1 - Tr)^1.9 + sum a_i Tr^i, i = -1..8.
static constexpr Real kPsatA = 14.53333L;
static constexpr std::array<Real, 10> kPsatTr{
    -30.93285L,   392.47361L, -2328.04587L, 8111.30347L,  -17809.80901L,
    25766.52747L, -24601.4L,  14944.65142L, -5240.36518L, 807.93168L};
// The density ancillaries in x = (5.195301 - T)/3.018501.
static constexpr Real kAncillaryT = 5.195301L;  // [K]
static constexpr Real kAncillaryScale = 3.018501L;
static constexpr Real kSmallestX = 1E-6L;
static constexpr std::array<Real, 8> kLiquid{
    -34.34500882L, 0.4501470666L, -6.89546017L, 54.42223002L,
    -97.16273774L, 17.85061367L,  0.0L,         0.0L};
static constexpr std::array<Real, 8> kVapour{
    -561.8979079L, 3.300736785L, -60.31200561L, 612.990156L,
    -2718.577178L, 1285.18502L,  -440.6873907L, 71.63145577L};

// b = c1 ln x + sum_{i=2..4} c_i (1 - x^((i-5)/3))
//   + sum_{i=5..8} c_i (1 - x^((i-4)/3)).
static Real AncillaryExponent(const std::array<Real, 8>& c, Real x) {
  Real b = c[0] * std::log(x);
  for (int i = 2; i <= 4; ++i)
    b += c[i - 1] * (1.0L - std::pow(x, (i - 5) / 3.0L));
  for (int i = 5; i <= 8; ++i)
    b += c[i - 1] * (1.0L - std::pow(x, (i - 4) / 3.0L));
  return b;
}

// Viscosity: L0(T) and the B_i of L1 as a/L + b + c L + d L^2 + e L^3,
// L = ln T.
using LogPolynomial = std::array<Real, 5>;
static constexpr LogPolynomial kL0{-0.135311743L, 1.00347841L, 1.20654649L,
                                   -0.149564551L, 0.0125208416L};
static constexpr std::array<LogPolynomial, 3> kB{{
    {-47.5295259L, 87.6799309L, -42.0741589L, 8.33128289L, -0.589252385L},
    {547.309267L, -904.870586L, 431.404928L, -81.450485L, 5.37008433L},
    {-1684.39324L, 3331.0863L, -1632.19172L, 308.804413L, -20.2936367L},
}};
static Real InLogT(const LogPolynomial& p, Real L) {
  return p[0] / L + p[1] + L * (p[2] + L * (p[3] + L * p[4]));
}
// ln(eta / 1e-7 Pa s) of the low-temperature form.
static Real LowExponent(Real rho, Real T) {
  const Real L = std::log(T);
  const Real r = rho / 1000.0L;
  return InLogT(kL0, L) +
         r * (InLogT(kB[0], L) + r * (InLogT(kB[1], L) + r * InLogT(kB[2], L)));
}
static constexpr Real kLowUpTo = 100.0L;   // [K]
static constexpr Real kHighFrom = 120.0L;  // [K]
static constexpr Real kHighCap = 300.0L;   // [K] of the density part
static constexpr Real kDiluteRho = 1E-6L;
static Real LowViscosity(Real rho, Real T) {
  return std::exp(LowExponent(rho, T)) * 1E-7L;
}
static Real HighViscosity(Real rho, Real T) {
  const Real Tc = std::min(T, kHighCap);
  return (196.0L * std::pow(T, 0.71938L) *
              std::exp(12.451L / T - 295.67L / (T * T) - 4.1249L) +
          std::exp(LowExponent(rho, Tc)) -
          std::exp(LowExponent(kDiluteRho, Tc))) *
         1E-7L;
}

// Conductivity: lambda0 and the excess part in T^(1/3).
static constexpr std::array<Real, 4> kLambda0C{3.739232544L, -26.20316969L,
                                               59.82252246L, -49.26397634L};

}  // namespace kyv

using kyv::Real;

kyv::Helium::Helium() : HelmholtzFluid(&kHeliumResidual, &kHeliumIdeal) {
  ID = 33;
  isBlend = false;
  R = 8.31431L;
  TCC = 5.1953L;
  PCC = 227.46L;
  VCC = 0.0143593083255583L;
  MW = 4.0026L;
  TCorrMin = 2.1768L;
  TCorrMax = 1500.0L;
  PCorrMax = 9100.0L;
  Tf = 2.1768L;
  TPlotLow = 2.2L;
  TPLotHigh = 10.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0004656L, 0.001889L, -0.002006L};
  SurTenX = {1.04L, 2.468L, 2.661L};
  ShiftReference();
  sigmaLJ = 2.551L;
  ek = 10.22L;
}

Real kyv::Helium::Ttriple() {
  SetError(kErrNotAvailable, "Triple point");
  return kNoProperty;
}

Real kyv::Helium::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  Real sum = 0.0L;
  for (std::size_t i = kPsatTr.size(); i-- > 0;) sum = sum * Tr + kPsatTr[i];
  sum /= Tr;  // the series starts at Tr^-1
  return TryExp(kPsatA * PowerReal(1.0L - Tr, 1.9L) + sum) / 1000.0L;
}

Real kyv::Helium::rho_f(Real T) {
  const Real x = (kAncillaryT - T) / kAncillaryScale;
  return (17.399L + 19.1159L * std::exp(AncillaryExponent(kLiquid, x))) * MW;
}

Real kyv::Helium::rho_g(Real T) {
  const Real x = std::max((kAncillaryT - T) / kAncillaryScale, kSmallestX);
  return (17.399L - 17.104941L * std::exp(AncillaryExponent(kVapour, x))) * MW;
}

Real kyv::Helium::ViscosityAt(Real T, Real rho) {
  if (T <= kLowUpTo) return LowViscosity(rho, T);
  if (T >= kHighFrom) return HighViscosity(rho, T);
  const Real w = (T - kLowUpTo) / (kHighFrom - kLowUpTo);
  return LowViscosity(rho, kLowUpTo) * (1.0L - w) +
         HighViscosity(rho, kHighFrom) * w;
}

Real kyv::Helium::ConductivityAt(Real T, Real rho) {
  Real sum = 0.0L;
  for (std::size_t i = kLambda0C.size(); i-- > 0;)
    sum = (sum + kLambda0C[i]) / T;
  const Real lambda0 =
      0.0027870034L * std::pow(T, 0.7034007057L) * std::exp(sum);
  const Real t1 = std::cbrt(T);
  const Real t2 = t1 * t1;
  const Real excess =
      (1.86297053E-04L - 7.275964435E-07L * T - 1.427549651E-04L * t1 +
       3.290833592E-05L * t2) *
          rho +
      (4.492659933E-08L * t1 - 5.213335363E-08L - 5.924416513E-09L * t2) * rho *
          rho * rho +
      (7.087321137E-06L - 6.013335678E-06L * t1 + 8.067145814E-07L * t2 +
       3.995125013E-07L / T) *
          rho * rho * std::log(rho / 68.0L);
  return lambda0 + excess;
}

Real kyv::Helium::Viscosity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/true, ViscosityAt);
}

Real kyv::Helium::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, ConductivityAt);
}
