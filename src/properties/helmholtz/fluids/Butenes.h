// Butenes.h - 1-butene, isobutene, cis-2-butene and trans-2-butene (Lemmon
// and Ihmels, Fluid Phase Equilib. 228 (2005) 173) with the generic
// transport. The four share one implementation: each object holds its own
// coefficients, and the terms the engine evaluates are built from them.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/helmholtz/fluids/AncillaryFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// Substance 140, "butene".
class Butene1 : public AncillaryFluid {
 public:
  Butene1();

  // The equation's coefficients, written once by the constructor.
  Real a1 = 0.0L;  // alpha0 = ln delta + a1 + a2 tau + (c0 - 1) ln tau
  Real a2 = 0.0L;  //   + sum v_k ln(1 - exp(-u_k tau / TCC))
  Real c0 = 0.0L;
  std::array<Real, 4> u{};    // [K]
  std::array<Real, 4> v{};
  std::array<Real, 12> a{};   // residual n_1..n_12
  std::array<Real, 6> NP{};   // vapour pressure on theta^0.2, 1, 1.5, 2.5,
                              // 5, 8, divided by Tr
  std::array<Real, 5> Nf{};   // liquid density on theta^12, 0.33, 0.5,
                              // 1.5, 2.5
  std::array<Real, 6> Ng{};   // ln vapour density on theta^0.1, 13.9, 0.2,
                              // 2.4, 5.8, 0.8

 protected:
  // Wires the tables; the constructor that calls it fills them.
  struct Unfilled {};
  explicit Butene1(Unfilled);
  // The engine's tables from the coefficients above, then the constants
  // and the reference state.
  void Complete(const FluidRecord& r);

 private:
  std::array<PowerTerm, 12> terms_;  // a on the butenes' exponents
  std::array<PlanckEinsteinTerm, 4> planck_{};
  std::array<AncillaryPower, 6> psat_{};
  std::array<AncillaryPower, 5> liquid_{};
  std::array<AncillaryPower, 6> vapour_{};
  ResidualTable residual_table_;
  IdealTable ideal_table_;
  AncillaryForms own_forms_;
};

// Substance 141, "isobutene".
class Isobutene : public Butene1 {
 public:
  Isobutene();
};

// Substance 146, "cis-2-butene".
class cis_2_butene : public Butene1 {
 public:
  cis_2_butene();
};

// Substance 147, "trans-2-butene".
class trans_2_butene : public Butene1 {
 public:
  trans_2_butene();
};

}  // namespace kyv
