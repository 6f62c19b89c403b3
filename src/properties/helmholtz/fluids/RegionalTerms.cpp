// RegionalTerms.cpp - the evaluator of a regional equation of state and the
// layouts of xenon's and krypton's.
#include "properties/helmholtz/fluids/RegionalTerms.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "core/math/GuardedMath.h"

namespace kyv {

// Evaluates an equation of state whose terms count only in parts of the tau-delta plane.
// Compile-time helpers expand short run lists into term arrays, and groups tie ranges of terms to
// region bounds. RegionalResidual asks each group whether the point lies inside and sums the value
// and derivatives of the terms that apply, with coefficients from the caller. RegionalIdealPart
// adds its extra terms by a similar switch. Tau must be positive, since fractional exponents and
// the ideal part take its logarithm.
static Real TauPower(const TauExponent& t, Real tau) {
  return t.whole ? IntPower(tau, t.k) : std::exp(t.t * std::log(tau));
}

// Paired by index with the six coefficients of RegionalIdeal::a; the power 3 is absent, so the
// index is not the exponent.
static constexpr std::array<std::int32_t, 6> kRegionalTermsIdealPowers{
    -2, -1, 0, 1, 2, 4};
// Replaces a density of zero or below in the ideal part, which needs ln(delta) and 1/delta.
static constexpr Real kRegionalTermsSmallestDelta = 1E-6L;

// The terms of a layout: `always` blocks of d = 1..per_block at t = 0, 1,
// 2, 4, then the regional runs (t, d from, d to) in order.
struct TermRun {
  Real t;
  // Both ends are included, so 0 to 9 makes ten terms and 0 to 0 makes one.
  std::int32_t d_from;
  std::int32_t d_to;
};
// Maps a zero-based index to its exponents. With blocks of 9, k = 10 falls in the second block and
// gives t = 1, d = 2; k = 36 is the first regional term and gives t = 22, d = 0.
static constexpr RegionalTerm TermAt(std::int32_t per_block,
                                     std::span<const TermRun> runs,
                                     std::size_t k) {
  constexpr Real kBlockT[] = {0.0L, 1.0L, 2.0L, 4.0L};
  const auto per = static_cast<std::size_t>(per_block);
  if (k < 4 * per)
    return {kBlockT[k / per], static_cast<std::int32_t>(k % per) + 1};
  k -= 4 * per;
  for (const TermRun& run : runs) {
    const auto count = static_cast<std::size_t>(run.d_to - run.d_from + 1);
    if (k < count) return {run.t, run.d_from + static_cast<std::int32_t>(k)};
    k -= count;
  }
  // Reached only when the index runs past the last run, that is when the requested array size
  // exceeds the blocks and runs together.
  return {0.0L, 0};
}
template <std::size_t N, std::size_t... I>
static constexpr std::array<RegionalTerm, N> Terms(
    std::int32_t per_block, std::span<const TermRun> runs,
    std::index_sequence<I...>) {
  return {{TermAt(per_block, runs, I)...}};
}
// N is given by hand and has to equal four blocks plus the lengths of all runs.
template <std::size_t N>
static constexpr std::array<RegionalTerm, N> Terms(
    std::int32_t per_block, std::span<const TermRun> runs) {
  return Terms<N>(per_block, runs, std::make_index_sequence<N>());
}

using B = RegionBound;
static constexpr B DeltaAbove(Real x) { return {B::kDelta, B::kGreater, x}; }
static constexpr B DeltaAtMost(Real x) { return {B::kDelta, B::kLessEqual, x}; }
static constexpr B DeltaBelow(Real x) { return {B::kDelta, B::kLess, x}; }
static constexpr B DeltaAtLeast(Real x) {
  return {B::kDelta, B::kGreaterEqual, x};
}
static constexpr B TauAbove(Real x) { return {B::kTau, B::kGreater, x}; }
static constexpr B TauAtMost(Real x) { return {B::kTau, B::kLessEqual, x}; }
static constexpr B TauBelow(Real x) { return {B::kTau, B::kLess, x}; }

static constexpr Real kT22 = 22.0L;
static constexpr Real kT2583 = 25.83L;
static constexpr Real kT251 = 251.0L;

// ---------------------------------------------------------------- xenon
static constexpr TermRun kXenonRuns[] = {
    {kT22, 0, 9}, {kT2583, 0, 9}, {kT22, 0, 0}, {kT2583, 0, 0}, {kT2583, 0, 0},
    {kT22, 0, 0}, {kT251, 0, 7},  {kT22, 0, 7}, {kT251, 0, 7},  {kT22, 0, 7}};
// Four blocks of 9 are 36, two runs of ten make 56, four single terms 60, and four runs of eight
// 92.
static constexpr auto kRegionalTermsXenonTerms = Terms<92>(9, kXenonRuns);
static constexpr Real kXeLow = 0.3690271065L;
static constexpr Real kXeMid = 1.0131868972L;
static constexpr Real kXeHigh = 2.1159010009L;
static constexpr Real kXeCrit = 1.0022688917L;
static constexpr Real kXeCritLow = 0.556816051L;
static constexpr Real kXeCritHigh = 1.3516436688L;
// These borders keep tau^251 within bounds: it is about 4E-18 at the lower one and about 74 at the
// upper one.
static constexpr Real kXeTauLow = 0.852514919L;
static constexpr Real kXeTauHigh = 1.017293998L;
// Closed at kXeMid, while the next region is open there, so a density exactly on the border counts
// in one of them only.
static constexpr B kXeG37[] = {DeltaAbove(kXeLow), DeltaAtMost(kXeMid)};
static constexpr B kXeG47[] = {DeltaAbove(kXeMid), DeltaBelow(kXeHigh)};
static constexpr B kXeG57[] = {DeltaAbove(kXeLow), DeltaBelow(kXeHigh)};
// A second condition for term 57: inside its density band it also needs either a density up to
// kXeCrit or tau up to 1. Just above delta = 1 with tau above 1, terms 57 and 58 are both in
// force.
static constexpr B kXeG57Any[] = {DeltaAtMost(kXeCrit), TauAtMost(1.0L)};
static constexpr B kXeG58[] = {DeltaAbove(1.0L), DeltaBelow(kXeHigh),
                               TauAbove(1.0L)};
static constexpr B kXeG59[] = {DeltaAtLeast(kXeHigh), TauBelow(1.0L)};
static constexpr B kXeG61[] = {DeltaAbove(kXeCritLow), DeltaAtMost(kXeCrit),
                               TauAbove(kXeTauLow), TauBelow(kXeTauHigh)};
static constexpr B kXeG77[] = {DeltaAbove(kXeCrit), DeltaBelow(kXeCritHigh),
                               TauAbove(kXeTauLow), TauBelow(kXeTauHigh)};
// Term numbers count from 1 and both ends are included. The ranges follow each other without gap
// or overlap, so each of the 92 terms has one condition. Terms 37 to 46 are the first run, t = 22
// with d = 0 to 9. An empty list means the terms always apply.
static const RegionalGroup kXenonGroups[] = {
    {1, 36, {}},      {37, 46, kXeG37},
    {47, 56, kXeG47}, {57, 57, kXeG57, kXeG57Any},
    {58, 58, kXeG58}, {59, 60, kXeG59},
    {61, 76, kXeG61}, {77, 92, kXeG77}};
static const RegionalLayout kXenonLayout{kRegionalTermsXenonTerms,
                                         kXenonGroups};

// -------------------------------------------------------------- krypton
static constexpr TermRun kKryptonRuns[] = {
    {kT22, 0, 9},   {kT2583, 0, 9}, {kT22, 0, 0},  {kT2583, 0, 0},
    {kT2583, 0, 0}, {kT22, 0, 0},   {kT251, 0, 7}, {kT251, 0, 7}};
// Four blocks of 8 are 32, then 20, 4 and 16 regional terms make 72.
static constexpr auto kRegionalTermsKryptonTerms = Terms<72>(8, kKryptonRuns);
static constexpr Real kKrLow = 0.3722733342L;
static constexpr Real kKrMid = 1.0220995683L;
static constexpr Real kKrHigh = 2.1345139692L;
static constexpr Real kKrCrit = 1.0110855644L;
static constexpr Real kKrCritLow = 0.5617142024L;
static constexpr Real kKrCritHigh = 1.3635336914L;
static constexpr Real kKrTauLow = 0.8771929825L;
static constexpr Real kKrTauHigh = 1.0309278351L;
static constexpr B kKrG33[] = {DeltaAbove(kKrLow), DeltaAtMost(kKrMid)};
static constexpr B kKrG43[] = {DeltaAbove(kKrMid), DeltaBelow(kKrHigh)};
static constexpr B kKrG53[] = {DeltaAbove(kKrLow), DeltaBelow(kKrHigh)};
static constexpr B kKrG53Any[] = {DeltaAtMost(kKrCrit), TauAtMost(1.0L)};
static constexpr B kKrG54[] = {DeltaAbove(1.0L), DeltaBelow(kKrHigh),
                               TauAbove(1.0L)};
static constexpr B kKrG55[] = {DeltaAtLeast(kKrHigh), TauBelow(1.0L)};
static constexpr B kKrG57[] = {DeltaAbove(kKrCritLow), DeltaAtMost(kKrCrit),
                               TauAbove(kKrTauLow), TauBelow(kKrTauHigh)};
static constexpr B kKrG65[] = {DeltaAbove(kKrCrit), DeltaBelow(kKrCritHigh),
                               TauAbove(kKrTauLow), TauBelow(kKrTauHigh)};
// Same scheme as xenon's, with blocks of 8 shifting the numbers. Each window around the critical
// point holds one run of eight at t = 251, where xenon's hold two runs each.
static const RegionalGroup kKryptonGroups[] = {
    {1, 32, {}},      {33, 42, kKrG33},
    {43, 52, kKrG43}, {53, 53, kKrG53, kKrG53Any},
    {54, 54, kKrG54}, {55, 56, kKrG55},
    {57, 64, kKrG57}, {65, 72, kKrG65}};
static const RegionalLayout kKryptonLayout{kRegionalTermsKryptonTerms,
                                           kKryptonGroups};

}  // namespace kyv

using kyv::Real;

bool kyv::RegionBound::Holds(Real tau, Real delta) const {
  const Real x = variable == kDelta ? delta : tau;
  switch (relation) {
    case kLess:
      return x < border;
    case kLessEqual:
      return x <= border;
    case kGreater:
      return x > border;
    case kGreaterEqual:
      return x >= border;
  }
  return false;
}

// A point must meet every bound in `all` and, if `any` is not empty, at least one bound there.
// With both lists empty the group applies everywhere.
bool kyv::RegionalGroup::Includes(Real tau, Real delta) const {
  for (const RegionBound& b : all)
    if (!b.Holds(tau, delta)) return false;
  if (any.empty()) return true;
  for (const RegionBound& b : any)
    if (b.Holds(tau, delta)) return true;
  return false;
}

// Several groups can apply at one point and their terms add up. The coefficients in n follow the
// order of layout.terms, so n must reach at least to the highest term number used.
kyv::HelmholtzDerivatives kyv::RegionalResidual(const RegionalLayout& layout,
                                                std::span<const Real> n,
                                                Real tau, Real delta) {
  HelmholtzDerivatives r;
  for (const RegionalGroup& g : layout.groups) {
    if (!g.Includes(tau, delta)) continue;
    for (std::int32_t i = g.first; i <= g.last; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      const RegionalTerm& term = layout.terms[k];
      const Real d = static_cast<Real>(term.d);
      const Real t = term.t.t;
      const Real tp = n[k] * TauPower(term.t, tau);
      const Real dp = IntPower(delta, term.d);
      // Regional runs start at d = 0, where delta^-1 would divide by zero at zero density. The
      // factor d removes the term anyway, so zero is put in its place; the same holds for dp2 with
      // d below 2.
      const Real dp1 = term.d >= 1 ? IntPower(delta, term.d - 1) : 0.0L;
      const Real dp2 = term.d >= 2 ? IntPower(delta, term.d - 2) : 0.0L;
      r.phi += tp * dp;
      r.phi_d += d * tp * dp1;
      r.phi_dd += d * (d - 1.0L) * tp * dp2;
      // Dividing by tau lowers the exponent by one, which spares a second power evaluation.
      r.phi_t += t * tp / tau * dp;
      r.phi_tt += t * (t - 1.0L) * tp / (tau * tau) * dp;
      r.phi_dt += d * t * tp / tau * dp1;
    }
  }
  return r;
}

kyv::HelmholtzDerivatives kyv::RegionalIdealPart(const RegionalIdeal& ideal,
                                                 Real tau, Real delta) {
  // At zero density the first derivative thus becomes 1E6 instead of infinite.
  const Real dl = delta > 0.0L ? delta : kRegionalTermsSmallestDelta;
  HelmholtzDerivatives r;
  const Real ln_tau = std::log(tau);
  r.phi = std::log(dl) + ideal.a1 + ideal.a2 * tau + ideal.ln_tau * ln_tau;
  r.phi_d = 1.0L / dl;
  r.phi_dd = -1.0L / (dl * dl);
  r.phi_t = ideal.a2 + ideal.ln_tau / tau;
  r.phi_tt = -ideal.ln_tau / (tau * tau);
  // Both tests are strict, so at tau = 1 the extra terms are off. They depend on tau only, which
  // is why the density derivatives stay as set above.
  if (dl > ideal.switch_delta && tau > 1.0L) {
    for (std::size_t i = 0; i < kRegionalTermsIdealPowers.size(); ++i) {
      const std::int32_t k = kRegionalTermsIdealPowers[i];
      const Real a = ideal.a[i];
      r.phi += a * IntPower(tau, k);
      r.phi_t += a * k * IntPower(tau, k - 1);
      r.phi_tt += a * k * (k - 1) * IntPower(tau, k - 2);
    }
    // Adds to the base logarithm: for xenon the factor becomes 1.5 + 0.44435064 = 1.94435064
    // inside the region.
    r.phi += ideal.extra_ln_tau * ln_tau;
    r.phi_t += ideal.extra_ln_tau / tau;
    r.phi_tt -= ideal.extra_ln_tau / (tau * tau);
  }
  return r;
}

const kyv::RegionalLayout& kyv::XenonRegionalLayout() { return kXenonLayout; }
const kyv::RegionalLayout& kyv::KryptonRegionalLayout() {
  return kKryptonLayout;
}

// Filled by position, so the order must follow the struct. In the braced list 0.19264642 goes with
// tau^-2 and -0.140134189109 with tau^4.
const kyv::RegionalIdeal kyv::kXenonRegionalIdeal{
    6.63284367542L,
    -1.4020567L,
    1.5L,
    1.011086L,
    {0.19264642L, -0.87538506L, 2.4301208L, -2.82129622439L, 1.21277456417L,
     -0.140134189109L},
    0.44435064L};
const kyv::RegionalIdeal kyv::kKryptonRegionalIdeal{
    7.38482804179L,
    -1.9485882L,
    1.5L,
    1.00227L,
    {0.23120376L, -1.1304806L, 2.6302873L, -2.85479759243L, 1.26794773183L,
     -0.14551604393L},
    0.2109553L};
