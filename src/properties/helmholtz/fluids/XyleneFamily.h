// XyleneFamily.h - o-xylene, p-xylene, ethylbenzene and m-xylene on the
// Helmholtz engine (Zhou, Wu, Lemmon, J. Phys. Chem. Ref. Data 41 (2012)
// 023103) with the generic transport. One implementation reads the
// equation from the object's fields, which each class's constructor fills
// with its own coefficients before the reference state is fixed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The Gaussian parameters of one term.
struct GaussianShape {
  Real eta;
  Real beta;
  Real gamma;
  Real epsilon;
};

// Substance 131, "o-Xylene"; the frame of the family. The residual part
// is sum ax tau^tx delta^dx, its exponential terms with exp(-delta^l),
// its last four Gaussian; the ideal part ln delta + a1 + a2 tau + (vx0 -
// 1) ln tau + sum vx_k ln(1 - exp(-ux_k tau/TCC)).
class o_xylene : public HelmholtzFluid<Xylenes> {
 public:
  o_xylene();

  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  // The ancillaries in theta = 1 - T/TCC, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  struct NoFields {};
  // Leaves every field 0, for a member of the family to fill.
  explicit o_xylene(NoFields);

  // PCC exp((NP1 th + NP2 th^1.5 + NP3 th^2.5 + NP4 th^5)/Tr); PCC at and
  // above TCC.
  Real VapourPressure(Real T, Real Q) override;

  // The term table of the fields ax, tx, dx: terms 1..polynomial plain,
  // then one exponential term per entry of `l`, then one Gaussian term per
  // entry of `gaussian`.
  void LoadTerms(std::int32_t polynomial, std::span<const std::int32_t> l,
                 std::span<const GaussianShape> gaussian);
  // LoadTerms with the l of o-xylene's terms 8..12 and the Gaussian fields
  // etax .. epsx of terms 13..16.
  void LoadSixteenTerms();

 private:
  std::vector<PowerTerm> power_;
  std::vector<GaussianTerm> gaussian_;
  ResidualTable table_;
};

// Substance 133, "p-Xylene".
class p_xylene : public o_xylene {
 public:
  p_xylene();
};

// Substance 132, "Ethylbenzene": its fourth Planck-Einstein term is 0.
class ethylbenzene : public o_xylene {
 public:
  ethylbenzene();
};

// Substance 134, "m-Xylene": fifteen terms, 1..6 polynomial, 7..11
// exponential, 12..15 Gaussian with parameters of the class; row 16 and
// the Gaussian fields stay 0, and so does its enthalpy of fusion.
class m_xylene : public o_xylene {
 public:
  m_xylene();
};

}  // namespace kyv
