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

// Ortiz-Vega et al., J. Phys. Chem. Ref. Data (2019): terms 1..6
// polynomial, 7..12 exp(-delta^l), then Gaussian bells.
static constexpr std::array<PowerTerm, 12> kHeliumTerms{{
    {0.015559018L, 1.0L, 4},      {3.0638932L, 0.425L, 1},
    {-4.2420844L, 0.63L, 1},      {0.054418088L, 0.69L, 2},
    {-0.18971904L, 1.83L, 2},     {0.087856262L, 0.575L, 3},
    {2.2833566L, 0.925L, 1, 1},   {-0.53331595L, 1.585L, 1, 2},
    {-0.53296502L, 1.69L, 3, 2},  {0.99444915L, 1.51L, 2, 1},
    {-0.30078896L, 2.9L, 2, 2},   {-1.6432563L, 0.8L, 1, 1},
}};
static constexpr std::array<GaussianTerm, 11> kHeliumGaussian{{
    {0.8029102L, 1.26L, 2, 1.5497L, 0.2471L, 3.15L, 0.596L},
    {0.026838669L, 3.51L, 1, 9.245L, 0.0983L, 2.54505L, 0.3423L},
    {0.04687678L, 2.785L, 2, 4.76323L, 0.1556L, 1.2513L, 0.761L},
    {-0.14832766L, 1.0L, 1, 6.3826L, 2.6782L, 1.9416L, 0.9747L},
    {0.03016211L, 4.22L, 1, 8.7023L, 2.7077L, 0.5984L, 0.5868L},
    {-0.019986041L, 0.83L, 3, 0.255L, 0.6621L, 2.2282L, 0.5627L},
    {0.14283514L, 1.575L, 2, 0.3523L, 0.1775L, 1.606L, 2.5346L},
    {0.007418269L, 3.447L, 2, 0.1492L, 0.4821L, 3.815L, 3.6763L},
    {-0.22989793L, 0.73L, 3, 0.05L, 0.3069L, 1.61958L, 4.5245L},
    {0.79224829L, 1.634L, 2, 0.1668L, 0.1758L, 0.6407L, 5.039L},
    {-0.049386338L, 6.13L, 2, 42.2358L, 1357.6577L, 1.076L, 0.959L},
}};
static const ResidualTable kHeliumResidual{.power = kHeliumTerms,
                                           .gaussian = kHeliumGaussian};
// cp0 = 5/2 R; h = 0 and s = 0 for the ideal gas at 298.15 K and
// 101.325 kPa: a2 = -2.5 T0/TCC, a1 = 1.5 - ln delta0 - 1.5 ln tau0 with
// delta0 = P0/(R T0 rhoc), tau0 = TCC/T0.
static const IdealTable kHeliumIdeal{
    .a1 = 13.6275561894953L, .a2 = -143.471021885165L, .ln_tau = 1.5L};

// Saturation ancillaries in theta = 1 - T/TCC, each on its own reducing
// value: ln(P/Pr) = TCC/T sum, rho'/rhor = 1 + sum, ln(rho''/rhor) =
// TCC/T sum.
static constexpr Real kPsatReducing = 227.6L;        // [kPa]
// Differs from the critical density set in the constructor, 17.3837 kmol/m3, and must not be
// replaced by it: the ancillary coefficients below belong to this value. It is molar, so rho_f and
// rho_g multiply by MW to get kg/m3.
static constexpr Real kDensityReducing = 18.13L;     // [kmol/m3]
static constexpr std::array<AncillaryPower, 6> kHeliumPsat{{
    {-2.5589967099484343L, 0.981L},
    {-2.1208869241528903L, 1.13L},
    {2.0304814035943877L, 1.536L},
    {0.9702906562630098L, 3.109L},
    {-0.006217789170073319L, 0.338L},
    {-4.338734244510393L, 14.431L},
}};
static constexpr std::array<AncillaryPower, 6> kHeliumLiquid{{
    {1.8225767219916278L, 0.402L},
    {-0.5212838519553242L, 0.491L},
    {0.2130685389843537L, 0.941L},
    {-0.44861224586106435L, 1.784L},
    {5.329845315529739L, 8.213L},
    {-10.020970811883176L, 9.042L},
}};
static constexpr std::array<AncillaryPower, 6> kHeliumVapour{{
    {-0.8412289332631507L, 0.211L},
    {-3.590072534944493L, 0.693L},
    {2.2788760536554777L, 0.749L},
    {-1.4459129841887175L, 1.118L},
    {2.0638632716793297L, 1.846L},
    {-14.547720153618606L, 19.915L},
}};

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
  // Nested form of the polynomial. The a/L term has no value at T = 1 K, where L = 0; the range
  // set in the constructor starts at 2.1768 K.
  return p[0] / L + p[1] + L * (p[2] + L * (p[3] + L * p[4]));
}
// ln(eta / 1e-7 Pa s) of the low-temperature form.
static Real LowExponent(Real rho, Real T) {
  const Real L = std::log(T);
  // From kg/m3 to g/cm3, the unit the B_i series is expanded in.
  const Real r = rho / 1000.0L;
  // At zero density only L0(T) remains, the logarithm of the dilute viscosity.
  return InLogT(kL0, L) +
         r * (InLogT(kB[0], L) + r * (InLogT(kB[1], L) + r * InLogT(kB[2], L)));
}
static constexpr Real kLowUpTo = 100.0L;   // [K]
static constexpr Real kHighFrom = 120.0L;  // [K]
// Above this temperature HighViscosity evaluates the density part as if at 300 K, while its dilute
// term still follows the real T.
static constexpr Real kHighCap = 300.0L;   // [K] of the density part
// Stands in for zero density when the dilute share of the low-temperature form is subtracted.
static constexpr Real kDiluteRho = 1E-6L;
static Real LowViscosity(Real rho, Real T) {
  return std::exp(LowExponent(rho, T)) * 1E-7L;
}
static Real HighViscosity(Real rho, Real T) {
  // The low-temperature form contributes only its excess over the dilute gas, as the difference of
  // two exponentials at the same capped temperature. The excess is zero at rho = kDiluteRho, which
  // leaves the explicit dilute term. Capping one exponential without the other would break that
  // cancellation.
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
  R = 8.3144598L;
  TCC = 5.1953L;
  PCC = 228.32L;
  // The molar critical density times MW gives about 69.58 kg/m3, and VCC is its reciprocal.
  VCC = 1.0L / (17.3837L * 4.002602L);
  MW = 4.002602L;
  TCorrMin = 2.1768L;
  TCorrMax = 2000.0L;
  PCorrMax = 1000000.0L;
  Tf = 2.1768L;
  TPlotLow = 2.2L;
  TPLotHigh = 10.0L;
  DipoleV = 0.0L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0004656L, 0.001889L, -0.002006L};
  SurTenX = {1.04L, 2.468L, 2.661L};
  // Placed after the constants the tables are reduced with, TCC, VCC, R and MW, have been
  // assigned.
  ShiftReference();
  sigmaLJ = 2.551L;
  ek = 10.22L;
}

Real kyv::Helium::Ttriple() {
  // Helium has no point where solid, liquid and vapour meet, so the caller gets an error and the
  // no-property value instead of a temperature.
  SetError(kErrNotAvailable, "Triple point");
  return kNoProperty;
}

Real kyv::Helium::VapourPressure(Real T, Real) {
  // The exponents are fractional, so T must not exceed TCC. At TCC the sum is 0 and the result is
  // kPsatReducing, 227.6 kPa, not PCC.
  const Real sum = AncillarySum(kHeliumPsat, 1.0L - T / TCC);
  return kPsatReducing * TryExp(TCC / T * sum);
}

Real kyv::Helium::rho_f(Real T) {
  const Real sum = AncillarySum(kHeliumLiquid, 1.0L - T / TCC);
  // The sum is added to 1 rather than put in an exponential as for the vapour, and the result is
  // returned without a call to Improve_rho.
  return kDensityReducing * MW * (1.0L + sum);
}

Real kyv::Helium::rho_g(Real T) {
  const Real sum = TCC / T * AncillarySum(kHeliumVapour, 1.0L - T / TCC);
  // The exponential keeps the ancillary density positive before it goes to Improve_rho.
  return Improve_rho(T, kDensityReducing * MW * TryExp(sum), 1.0L);
}

Real kyv::Helium::ViscosityAt(Real T, Real rho) {
  if (T <= kLowUpTo) return LowViscosity(rho, T);
  if (T >= kHighFrom) return HighViscosity(rho, T);
  // Between 100 and 120 K each form is held at its own edge temperature and only the weight moves,
  // so the result joins both neighbours without a step. At 110 K, w = 0.5 and the two edge values
  // are averaged at the given density.
  const Real w = (T - kLowUpTo) / (kHighFrom - kLowUpTo);
  return LowViscosity(rho, kLowUpTo) * (1.0L - w) +
         HighViscosity(rho, kHighFrom) * w;
}

Real kyv::Helium::ConductivityAt(Real T, Real rho) {
  // Adding from the last coefficient and dividing by T each time gives c0/T + c1/T^2 + c2/T^3 +
  // c3/T^4.
  Real sum = 0.0L;
  for (std::size_t i = kLambda0C.size(); i-- > 0;)
    sum = (sum + kLambda0C[i]) / T;
  const Real lambda0 =
      0.0027870034L * std::pow(T, 0.7034007057L) * std::exp(sum);
  const Real t1 = std::cbrt(T);
  const Real t2 = t1 * t1;
  // The terms go with rho, rho^3 and rho^2 ln(rho/68), so rho must be positive for the logarithm.
  // At rho = 68 kg/m3 the logarithmic term vanishes, and below that its logarithm is negative.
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
  // ViscosityAt takes T and rho unreduced and in that order, so it is passed directly; the helpers
  // LowViscosity and HighViscosity take rho first.
  return OwnTransport(Value, /*viscosity=*/true, ViscosityAt);
}

Real kyv::Helium::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, ConductivityAt);
}
