// RegionalTerms.h - a regional equation of state: terms n delta^d tau^t of
// which whole groups are taken only in a region of (tau, delta), so that
// the critical region and the dense liquid carry terms of their own; and
// an ideal-gas part with a correction sum taken only at high density and
// low temperature. Every value and derivative is that of the point's own
// region: the groups' borders are never differenced across. The layouts of
// the regional xenon (92 terms) and krypton (72 terms) equations give their
// exponents and borders; the coefficients come apart, per term.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// n delta^d tau^t, d >= 0.
struct RegionalTerm {
  TauExponent t;
  std::int32_t d;
};

// One comparison of tau or delta with a border.
struct RegionBound {
  enum Variable : std::uint8_t { kDelta, kTau };
  enum Relation : std::uint8_t { kLess, kLessEqual, kGreater, kGreaterEqual };
  Variable variable;
  Relation relation;
  Real border;
  bool Holds(Real tau, Real delta) const;
};

// Terms first..last (numbered from 1), taken where all of `all` and, when
// `any` has any, one of `any` hold.
struct RegionalGroup {
  std::int32_t first;
  std::int32_t last;
  std::span<const RegionBound> all;
  std::span<const RegionBound> any = {};
  bool Includes(Real tau, Real delta) const;
};

struct RegionalLayout {
  std::span<const RegionalTerm> terms;
  std::span<const RegionalGroup> groups;
};

// phi0 = ln delta' + a1 + a2 tau + c ln tau, delta' = delta or 1e-6 for
// delta <= 0; where delta' > switch_delta and tau > 1 it adds
// sum a_k tau^k (k = -2, -1, 0, 1, 2, 4) + c_extra ln tau.
struct RegionalIdeal {
  Real a1;
  Real a2;
  Real ln_tau;
  Real switch_delta;
  std::array<Real, 6> a;
  Real extra_ln_tau;
};

// phir and its derivatives over the groups that include (tau, delta);
// `n` holds one coefficient per term of the layout.
HelmholtzDerivatives RegionalResidual(const RegionalLayout& layout,
                                      std::span<const Real> n, Real tau,
                                      Real delta);
// phi0 and its derivatives (phi_d = 1/delta', phi_dd = -1/delta'^2).
HelmholtzDerivatives RegionalIdealPart(const RegionalIdeal& ideal, Real tau,
                                       Real delta);

// The layouts and ideal parts of the regional xenon and krypton equations.
const RegionalLayout& XenonRegionalLayout();
const RegionalLayout& KryptonRegionalLayout();
extern const RegionalIdeal kXenonRegionalIdeal;
extern const RegionalIdeal kKryptonRegionalIdeal;

}  // namespace kyv
