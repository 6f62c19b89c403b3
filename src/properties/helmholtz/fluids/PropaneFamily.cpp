// PropaneFamily.cpp - propane, n-butane and isobutane on the Helmholtz
// engine: Miyamoto and Watanabe, Int. J. Thermophys. 21 (2000) 1045
// (propane), 22 (2001) 459 (isobutane) and 23 (2002) 477 (n-butane). The
// constructors copy each fluid's coefficients into the object's arrays.
#include "properties/helmholtz/fluids/PropaneFamily.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Evaluates one shared equation form for three fluids, with the numbers of each held in tables.
// Each public constructor starts from the protected one, which leaves the fields zero, then loads
// its tables through FillArrays, sets its constants and calls ShiftReference. The Helmholtz
// functions are written once, in Propane, and inherited by the butanes, whereas vapour pressure,
// saturated densities and conductivity are overridden per fluid and pass that fluid's table to a
// common helper. The residual functions go through ResidualAt, which remembers its last point, so
// the coefficient arrays must be complete before the first evaluation and stay unchanged
// afterwards.
static constexpr std::int32_t kPropaneID = 52;
static constexpr std::int32_t kButaneID = 54;
static constexpr std::int32_t kIsobutaneID = 53;
static constexpr std::int32_t kTerms = 19;

// The 19 exponent pairs (t_k, d_k) that the family shares.
static constexpr std::array<Real, kTerms> kFamilyT{
    -0.25L, 1.5L, -0.75L, 0.0L, 1.25L, 1.5L, 0.5L, 2.5L, 1.5L, 1.75L,
    -0.25L, 3.0L, 3.0L,   4.0L, 2.0L,  -1.0L, 2.0L, 19.0L, 5.0L};
// Entry i belongs to term k = i + 1 and must line up with kFamilyT, GroupOf and the three
// coefficient tables. Term 19, for instance, is n tau^5 delta^15 exp(-delta^3).
static constexpr std::array<std::int32_t, kTerms> kFamilyD{
    1, 1, 2, 2, 3, 5, 8, 8, 3, 3, 8, 5, 6, 1, 5, 7, 2, 3, 15};
// The exponent l of exp(-delta^l) of term k = 1..19.
static constexpr std::int32_t GroupOf(std::int32_t k) {
  // The result serves twice in ResidualAt, as the exponent l and as the index into its four
  // damping factors, so it has to stay within 0..3. Reordering the terms means moving these limits
  // too.
  if (k <= 8) return 0;
  if (k <= 13) return 1;
  if (k <= 16) return 2;
  return 3;
}

// Only the position ties a coefficient to its exponents: the eighteenth, -0.01303038, multiplies
// tau^19 delta^3 exp(-delta^3).
static constexpr std::array<Real, kTerms> kPropaneN{
    0.2698378L,    -1.339252L,   -0.02273858L, 0.2414973L,   -0.03321461L,
    0.002203323L,  5.935588e-5L, -1.137457e-6L, -2.379299L,  2.337373L,
    0.001242344L,  -0.007352787L, 0.001965751L, -0.1402666L, -0.0209336L,
    -2.475221e-4L, -0.01482723L, -0.01303038L, 3.63467e-5L};
static constexpr std::array<Real, kTerms> kButaneN{
    0.2952054L,     -1.32636L,     -0.002031317L, 0.2240301L,
    -0.03635425L,   0.001905841L,  0.00007409154L, -0.000001401175L,
    -2.492172L,     2.38692L,      0.001424009L,  -0.009393388L,
    0.00261659L,    -0.1977323L,   -0.03809534L,  0.001523948L,
    -0.02391345L,   -0.009535229L, 0.00003928384L};
static constexpr std::array<Real, kTerms> kIsobutaneN{
    0.2892737L,     -1.34257L,     -0.007976713L, 0.2025793L,
    -0.04241612L,   0.002617971L,  0.00005068955L, -0.000001144596L,
    -1.930153L,     1.982609L,     0.002076533L,  -0.004958752L,
    0.001377372L,   -0.1582662L,   -0.04961892L,  0.000945103L,
    -0.03037276L,   -0.01382675L,  0.00008876254L};

// Ideal-gas part: a1..a7, then n_4..n_7.
struct IdealConstants {
  std::array<Real, 7> a;
  // n[i] is the exponent factor that goes with a[i + 3]; the first three entries of a have no
  // partner here.
  std::array<Real, 4> n;
};
static constexpr IdealConstants kPropaneIdeal{
    {-4.992402L, 4.291476L, 3.021394L, 2.88998L, 4.474243L, 8.139803L,
     10.48251L},
    {1.048309L, 3.05317L, 11.4228L, 5.042815L}};
static constexpr IdealConstants kButaneIdeal{
    {-5.404217L, 4.91136L, 3.240207L, 5.513671L, 7.38845L, 10.25063L,
     11.06101L},
    {0.7705025L, 3.10278L, 9.735094L, 4.385458L}};
static constexpr IdealConstants kIsobutaneIdeal{
    {-6.026745L, 5.035251L, 3.059347L, 4.940314L, 4.090139L, 9.739581L,
     15.68832L},
    {0.9508183L, 2.383449L, 10.38655L, 4.347095L}};

// ln(P/PCC) = (TCC/T) (b1 th + sum b_i th^e_i).
struct VapourPressureConstants {
  // The linear term stands apart from b and e because it needs no power function.
  Real b1;
  std::array<Real, 3> b;
  std::array<Real, 3> e;
};
static constexpr VapourPressureConstants kPropanePsat{
    -6.741653L, {1.455497L, -1.312986L, -2.111039L}, {1.5L, 2.5L, 4.5L}};
static constexpr VapourPressureConstants kButanePsat{
    -7.246998L, {2.899084L, -2.506508L, -2.460527L}, {1.5L, 2.0L, 4.5L}};
static constexpr VapourPressureConstants kIsobutanePsat{
    -6.995565L, {1.754758L, -1.833831L, -2.19197L}, {1.5L, 2.5L, 4.5L}};

// Density ancillary terms c th^e.
static constexpr std::array<AncillaryPower, 4> kPropaneLiquid{{
    {0.2758388L, 0.2L}, {1.810924L, 0.4L}, {-0.8907309L, 0.6L},
    {0.1273854L, 1.8L}}};
// The high powers matter only far below the critical point: the last term is about -0.007 at th =
// 0.5 and about -1.4e-12 at th = 0.1.
static constexpr std::array<AncillaryPower, 6> kPropaneVapour{{
    {0.5312985L, 0.1L},
    {-1.702073L, 0.2L},
    {-4.998449L, 0.8L},
    {-12.18881L, 2.4L},
    {-42.75035L, 5.8L},
    {-107.8777L, 13.9L}}};
static constexpr std::array<AncillaryPower, 3> kButaneLiquid{{
    {1.378063L, 0.3L}, {-0.4003577L, 1.3L}, {0.3561708L, 1.7L}}};
static constexpr std::array<AncillaryPower, 5> kButaneVapour{{
    {-1.903334L, 0.33L},
    {-4.860578L, 0.9L},
    {-11.11094L, 2.4L},
    {-28.93348L, 4.9L},
    {-73.96275L, 10.0L}}};
static constexpr std::array<AncillaryPower, 3> kIsobutaneLiquid{{
    {1.60562L, 0.33L}, {-2.374095L, 1.0L}, {2.098763L, 1.1L}}};
static constexpr std::array<AncillaryPower, 5> kIsobutaneVapour{{
    {-1.523942L, 0.33L},
    {-4.792479L, 0.8L},
    {-9.282003L, 2.3L},
    {-26.37251L, 4.4L},
    {-85.56735L, 10.0L}}};

// Propane has the one negative D[1] of the three tables, -0.00221696, which is the case the max in
// FamilyConductivity::At exists for.
static constexpr FamilyConductivity kPropaneConductivity{
    {-0.00124778L, 0.00816371L, 0.0199374L},
    {-0.0351152L, 0.17089L, -0.147688L, 0.0519283L, -0.00618662L},
    {0.0469195L, -0.148616L, 0.132457L, -0.0485636L, 0.00660414L},
    {0.000366486L, -0.00221696L, 2.64213L}};
static constexpr FamilyConductivity kButaneConductivity{
    {0.00162676L, 0.000975703L, 0.0289887L},
    {-0.0318363L, 0.184389L, -0.167L, 0.0591397L, -0.00706492L},
    {0.0444132L, -0.16625L, 0.152511L, -0.055227L, 0.00723562L},
    {0.00044993L, 0.0131751L, 2.66169L}};
static constexpr FamilyConductivity kIsobutaneConductivity{
    {-0.00237901L, 0.0106601L, 0.0215811L},
    {-0.0369057L, 0.162553L, -0.139673L, 0.0488324L, -0.00584727L},
    {0.0472225L, -0.149071L, 0.131292L, -0.0475446L, 0.00631879L},
    {0.000621767L, 0.00782794L, 2.7343L}};

// Copies a fluid's coefficient tables into the object's arrays.
static void FillArrays(GenEOST2& f, const std::array<Real, kTerms>& n,
                       const IdealConstants& ideal) {
  // The tables count from 0 and the object's arrays from 1, hence the shifted indices. The two
  // shifts keep the pairs together: a[3] lands in a_id[4] and n[0] in n_id[4], so propane's k = 4
  // term uses 2.88998 with 1.048309.
  for (std::size_t i = 0; i < ideal.a.size(); ++i) f.a_id[i + 1] = ideal.a[i];
  for (std::size_t i = 0; i < ideal.n.size(); ++i) f.n_id[i + 4] = ideal.n[i];
  // The exponents are the same for the three fluids but are still stored in each object, since
  // ResidualAt reads ta and d from there. The damping group is not stored and comes from
  // GroupOf(k), so the order used here must match it.
  for (std::size_t k = 0; k < kTerms; ++k) {
    f.aa[k + 1] = n[k];
    f.ta[k + 1] = kFamilyT[k];
    f.d[k + 1] = kFamilyD[k];
  }
}

// rho_c exp(sum a th^t) [kg/m3].
template <std::size_t N>
static Real PropaneFamilyDensityAncillary(
    const GenEOS& f, const std::array<AncillaryPower, N>& terms, Real T) {
  // theta is 0 at the critical temperature, and as the exponents in the tables are positive the
  // sum vanishes there and leaves 1/VCC, 218.5 kg/m3 for propane. The fit is meant for T up to
  // TCC; beyond it theta turns negative under fractional powers.
  const Real theta = 1.0L - T / f.TCC;
  return std::exp(AncillarySum(terms, theta) + std::log(1.0L / f.VCC));
}

static Real FamilyVapourPressure(const GenEOS& f,
                                 const VapourPressureConstants& k, Real T) {
  // The check comes first because TCC / T below would divide by zero. The caller gets the error
  // number set as well as the marker value.
  if (T == 0.0L) {
    SetError(kErrDivisionByZero);
    return kNoProperty;
  }
  const Real theta = 1.0L - T / f.TCC;
  Real sum = k.b1 * theta;
  for (std::size_t i = 0; i < k.b.size(); ++i)
    sum += k.b[i] * PowerReal(theta, k.e[i]);
  // At T = TCC the sum is 0 and the result is PCC. For propane at T = 0.9 TCC, theta is 0.1, the
  // sum about -0.6324, the exponent about -0.7026 and the pressure about 2104 kPa.
  return f.PCC * std::exp(f.TCC / T * sum);
}

}  // namespace kyv

using kyv::FamilyConductivity;
using kyv::HelmholtzDerivatives;
using kyv::Isobutane;
using kyv::n_butane;
using kyv::Propane;
using kyv::PropInfoItems;
using kyv::Real;

// Adds a part that depends on temperature alone, a density polynomial and, from the critical
// density upwards, a bell-shaped peak around the critical point. Both arguments are reduced, so
// the caller has to divide by the critical values first.
Real FamilyConductivity::At(Real Tr, Real rr) const {
  Real lambda = A[0] + A[1] * Tr + A[2] * Tr * Tr;
  Real rr_i = rr;
  // rr_i is used before it is multiplied, so the first pass carries rr^1 and the fifth rr^5. With
  // no constant term the loop adds nothing at zero density, where only the A polynomial remains.
  for (std::size_t i = 0; i < B1.size(); ++i) {
    lambda += (B1[i] + B2[i] * Tr) * rr_i;
    rr_i *= rr;
  }
  if (rr < 1.0L) return lambda;
  // With propane's D[1] the first argument is negative when Tr is within about 0.0022 of 1, and
  // the second one then takes over. At Tr = 1 the denominator is 0.00221696 and the peak is
  // 0.000366486 / 0.00221696, about 0.165.
  const Real denominator =
      std::max(std::fabs(Tr - 1.0L) + D[1], std::fabs(D[1]));
  // The spread is squared in the exponential, so D[2] sets the width of the peak; at rr = 1 the
  // spread is 0 and the exponential is 1.
  const Real spread = D[2] * (rr - 1.0L);
  return lambda + D[0] / denominator * std::exp(-spread * spread);
}

// Passes no shared tables to the base, because the Helmholtz functions of this family are
// overridden to work from the object's own arrays. The argument only selects this overload, which
// lets a butane start without propane's numbers.
Propane::Propane(FluidConstants) : HelmholtzFluid(nullptr, nullptr) {}

Propane::Propane() : Propane(FluidConstants{}) {
  FillArrays(*this, kPropaneN, kPropaneIdeal);
  ID = kPropaneID;
  isBlend = false;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  // Set per fluid, because the gas constant differs within the family: 8.31434 here and 8.314472
  // for the butanes.
  R = 8.31434L;
  TCC = 369.825L;
  Tf = 85.48L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 3530.0L;
  PCC = 4247.09L;
  MW = 44.09562L;
  VCC = 0.00457665903890160183L;
  TCorrMin = 85.48L;
  TCorrMax = 623.0L;
  PCorrMax = 103000.0L;
  C0 = 0.177273976L;
  // Fv, Ev, Gt, Et and Gi start with a 0.0 that fills slot 0, so their coefficients count from 1
  // as in the arrays FillArrays loads. SurTenC and SurTenX below have no such filler.
  Fv = {0.0L, 0.0L, 0.0L, 1.12L, 359.0L};
  Ev = {0.0L,          -14.113294896L, 968.22940153L, 13.686545032L,
        -12511.628378L, 0.0168910864L, 43.527109444L, 7659.4543472L};
  Gt = {0.0L, 1.422605L, -0.179749L};
  Et = {0.0L,           0.003113890422L, -0.225755973L, 56.74370999L,
        -7.840963643e-5L, 0.02291785465L, -2.52793989L,  -0.06265334654L,
        2.518064809L};
  Gi = {0.0L,           3125245.0099L,   -114152.53638L, 1497.165072L,
        -5.4041204338L, 0.039215452897L, -2.1738913926e-5L,
        4.8274541303e-9L, 3.1907016349L, 1500.0L};
  Eg = 0.39L;
  sigma = 0.47L;
  eps_k = 358.9L;
  TSurTenMin = 86.0L;
  TSurTenMax = 369.8L;
  SurTenC = {0.0551756L, -0.00786L, 0.0021428L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  // Called from the body of each fluid's own constructor, after the arrays and the critical
  // constants are set. In the shared constructor the fields would still be zero, and a virtual
  // call made during it would reach Propane's overrides instead of the butane's.
  ShiftReference();
  ek = 237.1L;
  sigmaLJ = 5.118L;
}

// Needs tau and delta above zero for the logarithms, and positive n_id so that each exponential
// stays below 1.
Real Propane::Phi_id(Real tau, Real delta) {
  Real phi =
      std::log(delta) + a_id[1] + a_id[2] * tau + a_id[3] * std::log(tau);
  // log1p keeps the digits of ln(1 - e) when e is tiny. For propane at tau = 1 the k = 4 term has
  // e of about 0.3505 and contributes 2.88998 ln(0.6495), about -1.247.
  for (std::size_t k = 4; k <= 7; ++k)
    phi += a_id[k] * std::log1p(-std::exp(-n_id[k] * tau));
  return phi;
}

// a2 + a3/tau + sum a_k n_k e/(1 - e), e = exp(-n_k tau).
Real Propane::dPhi_id_tau(Real tau, Real) {
  // The ln delta term does not depend on tau, which is why the second argument is unused here and
  // in the second derivative.
  Real sum = a_id[2] + a_id[3] / tau;
  for (std::size_t k = 4; k <= 7; ++k) {
    const Real e = std::exp(-n_id[k] * tau);
    sum += a_id[k] * n_id[k] * e / (1.0L - e);
  }
  return sum;
}

// -a3/tau^2 - sum a_k n_k^2 e/(1 - e)^2.
Real Propane::dPhi_id_tau_tau(Real tau, Real) {
  Real sum = -a_id[3] / (tau * tau);
  for (std::size_t k = 4; k <= 7; ++k) {
    const Real e = std::exp(-n_id[k] * tau);
    const Real one_minus = 1.0L - e;
    // Follows from the first derivative: e changes by -n e per unit of tau, and the derivative of
    // e/(1 - e) with respect to e is 1/(1 - e)^2. That gives the second factor n and the minus
    // sign.
    sum -= a_id[k] * n_id[k] * n_id[k] * e / (one_minus * one_minus);
  }
  return sum;
}

// With base = n tau^t delta^d exp(-delta^l) and G = d - l delta^l:
//   delta phi_d = base G, delta^2 phi_dd = base (G (G - 1) - l^2 delta^l),
//   tau phi_t = base t, tau^2 phi_tt = base t (t - 1),
//   delta tau phi_dt = base G t.
const HelmholtzDerivatives& Propane::ResidualAt(Real tau, Real delta) {
  // The comparison is exact, so only a repeat of the very same point reuses the stored result. The
  // starting values of -1 match no physical point, so the first call computes. The key holds tau
  // and delta but no coefficients, so arrays changed later would still yield the old values.
  if (tau == memo_tau_ && delta == memo_delta_) return memo_;
  // Computed once per point and indexed by l, so the nineteen terms share three exponentials;
  // entry 0 is 1 for the undamped terms.
  const std::array<Real, 4> damping{1.0L, std::exp(-delta),
                                    std::exp(-delta * delta),
                                    std::exp(-delta * delta * delta)};
  // The scaled sums phi, delta phi_d, delta^2 phi_dd, tau phi_t,
  // tau^2 phi_tt and delta tau phi_dt.
  Real phi = 0.0L, s_d = 0.0L, s_dd = 0.0L, s_t = 0.0L, s_tt = 0.0L,
       s_dt = 0.0L;
  // k runs from 1 to match the 1-based arrays and GroupOf. Each term is formed once as base, and
  // the six sums differ only in the factor applied to it.
  for (std::int32_t k = 1; k <= kTerms; ++k) {
    const std::int32_t l = GroupOf(k);
    const Real delta_l = IntPower(delta, l);
    const Real base = aa[k] * PowerReal(tau, ta[k]) * IntPower(delta, d[k]) *
                      damping[l];
    // Term 9 has d = 3 and l = 1, so at delta = 2 G is 3 - 2 = 1, curvature is 2 and the factor
    // for s_dd is 1 * 0 - 2 = -2. That agrees with differentiating delta^3 exp(-delta) twice.
    const Real G = static_cast<Real>(d[k]) - (l > 0 ? l * delta_l : 0.0L);
    const Real curvature = l > 0 ? l * l * delta_l : 0.0L;
    phi += base;
    s_d += base * G;
    s_dd += base * (G * (G - 1.0L) - curvature);
    s_t += base * ta[k];
    s_tt += base * ta[k] * (ta[k] - 1.0L);
    s_dt += base * G * ta[k];
  }
  // The sums carry the powers of tau and delta that belong to each derivative, and these are
  // divided out here, so neither argument may be zero. The order of the entries must follow the
  // members of HelmholtzDerivatives.
  memo_ = HelmholtzDerivatives{phi,
                               s_d / delta,
                               s_dd / (delta * delta),
                               s_t / tau,
                               s_tt / (tau * tau),
                               s_dt / (delta * tau)};
  // The key is stored after the results so that the two describe the same point. The returned
  // reference is to the member itself, and a call at another point overwrites it; the callers
  // below take one number from it at once.
  memo_tau_ = tau;
  memo_delta_ = delta;
  return memo_;
}

Real Propane::phi_res(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi;
}
Real Propane::dPhi_res_delta(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_d;
}
Real Propane::dPhi_res_delta_delta(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_dd;
}
Real Propane::dPhi_res_delta_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_dt;
}
Real Propane::dPhi_res_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_t;
}
Real Propane::dPhi_res_tau_tau(Real tau, Real delta) {
  return ResidualAt(tau, delta).phi_tt;
}

// The second argument is ignored, since a pure fluid has one saturation pressure whatever its
// vapour fraction.
Real Propane::VapourPressure(Real T, Real) {
  return FamilyVapourPressure(*this, kPropanePsat, T);
}

// The ancillary supplies the starting density for Improve_rho. The last argument tells the sides
// apart, 0 for liquid here and 1 for vapour in rho_g.
Real Propane::rho_f(Real T) {
  return Improve_rho(T, PropaneFamilyDensityAncillary(*this, kPropaneLiquid, T),
                     0.0L);
}

Real Propane::rho_g(Real T) {
  return Improve_rho(T, PropaneFamilyDensityAncillary(*this, kPropaneVapour, T),
                     1.0L);
}

Real Propane::ConductivityOf(const PropInfoItems& Value,
                             const FamilyConductivity& k) {
  // Reduces T and rho with this object's own constants, so a butane calling it gets its own
  // critical point; rho * VCC is rho over the critical density. The constants are captured by
  // reference, and the callers pass tables with static lifetime.
  return OwnTransport(Value, /*viscosity=*/false, [&](Real T, Real rho) {
    return k.At(T / TCC, rho * VCC);
  });
}

Real Propane::Conductivity(const PropInfoItems& Value) {
  return ConductivityOf(Value, kPropaneConductivity);
}

n_butane::n_butane() : Propane(FluidConstants{}) {
  FillArrays(*this, kButaneN, kButaneIdeal);
  ID = kButaneID;
  isBlend = false;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  R = 8.314472L;
  TCC = 425.125L;
  Tf = 134.87L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 4660.0L;
  PCC = 3796.0L;
  MW = 58.1222L;
  // The inverse of 227.84 kg/m3, the critical density that the density ancillary scales by.
  VCC = 0.00438904494382022472L;
  TCorrMin = 134.87L;
  TCorrMax = 589.0L;
  PCorrMax = 69000.0L;
  Tt = 134.86L;
  Pt = 6.7358e-7L;
  rhotl = 12.65L;
  rhotv = 6.0072e-7L;
  C0 = 0.20352457L;
  Fv = {0.0L, 1.630521851L, 0.0L, 1.4L, 425.16L};
  Ev = {0.0L,          -27.24386845L,  801.2766611L, 25.03978646L,
        -13097.04275L, -0.08313305258L, 66.36975027L, 9849.317662L};
  Gt = {0.0L, 1.530992335L, -0.2114511021L};
  Et = {0.0L,           0.004024170074L, 1.561435847L,  -600.4381127L,
        -7.547260841e-4L, -0.02069676662L, 93.82534978L, -0.1711371457L,
        36.47724935L};
  Gi = {0.0L,           388023.10194L,   -154442.9689L, 2845.5082239L,
        -13.491511376L, 0.066142595353L, -2.4307965028e-5L,
        1.5044248429e-10L, -8.3933423467L, 3000.0L};
  Eg = 0.32L;
  sigma = 0.503103L;
  eps_k = 440.0L;
  TSurTenMin = 134.9L;
  TSurTenMax = 425.16L;
  SurTenC = {0.0550822L, -0.0025019L, -0.0037758L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  // The arrays and critical constants hold n-butane's numbers by now, and the object already has
  // n-butane's overrides in effect.
  ShiftReference();
  ek = 531.4L;
  sigmaLJ = 4.687L;
}

Real n_butane::VapourPressure(Real T, Real) {
  return FamilyVapourPressure(*this, kButanePsat, T);
}

Real n_butane::rho_f(Real T) {
  return PropaneFamilyDensityAncillary(*this, kButaneLiquid, T);
}

Real n_butane::rho_g(Real T) {
  return Improve_rho(T, PropaneFamilyDensityAncillary(*this, kButaneVapour, T),
                     1.0L);
}

Real n_butane::Conductivity(const PropInfoItems& Value) {
  return ConductivityOf(Value, kButaneConductivity);
}

Isobutane::Isobutane() : Propane(FluidConstants{}) {
  FillArrays(*this, kIsobutaneN, kIsobutaneIdeal);
  ID = kIsobutaneID;
  isBlend = false;
  TPlotLow = 200.0L;
  TPLotHigh = 500.0L;
  R = 8.314472L;
  TCC = 407.817L;
  Tf = 113.56L;
  DipoleV = 0.1L;
  DELTAH_Fusion = 4540.0L;
  PCC = 3640.0L;
  MW = 58.1222L;
  VCC = 0.00445712248172579782L;
  TCorrMin = 113.56L;
  TCorrMax = 575.0L;
  PCorrMax = 35000.0L;
  Tt = 113.56L;
  Pt = 1.9481e-8L;
  rhotl = 12.755L;
  rhotv = 2.0634e-8L;
  C0 = 0.203525266L;
  Fv = {0.0L, 1.687838652L, 0.0L, 1.4L, 407.85L};
  Ev = {0.0L,          -20.55498053L,   1357.076181L, 18.93774336L,
        -18222.77344L, -0.004599387773L, 63.05247065L, 12822.53921L};
  Gt = {0.0L, 1.449797353L, -0.1685643887L};
  Et = {0.0L,           0.004307008989L, -1.509010974L, 469.3712392L,
        -3.554280979e-4L, 0.1841552874L, -38.92338766L, -0.09354624917L,
        7.11433059L};
  Gi = {0.0L,           17027919.006L,   -472697.24737L, 4730.1406581L,
        -17.231723278L, 0.058491344291L, 8.9440351886e-6L,
        -1.8274599197e-8L, -19.283021962L, 3000.0L};
  Eg = 0.25L;
  sigma = 0.509217L;
  eps_k = 418.0L;
  TSurTenMin = 113.54L;
  TSurTenMax = 408.0L;
  SurTenC = {0.0500587L, 0.0040246L, -0.00334L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  // As for the other two fluids, this has to stay below FillArrays and the critical constants it
  // follows.
  ShiftReference();
  ek = 330.1L;
  sigmaLJ = 5.278L;
}

Real Isobutane::VapourPressure(Real T, Real) {
  return FamilyVapourPressure(*this, kIsobutanePsat, T);
}

// Unlike n-butane, isobutane has its liquid density refined as well, from the ancillary's value.
Real Isobutane::rho_f(Real T) {
  return Improve_rho(
      T, PropaneFamilyDensityAncillary(*this, kIsobutaneLiquid, T), 0.0L);
}

Real Isobutane::rho_g(Real T) {
  return Improve_rho(
      T, PropaneFamilyDensityAncillary(*this, kIsobutaneVapour, T), 1.0L);
}

Real Isobutane::Conductivity(const PropInfoItems& Value) {
  return ConductivityOf(Value, kIsobutaneConductivity);
}
