// Siloxanes.h - MM and its children D4, D5, MDM and MD4M: one set of
// functions over coefficients held in the object, the twelve-term short
// form (Colonna, Nannan, Guardone, Lemmon, Fluid Phase Equilib. 244 (2006)
// 193; MDM: Colonna, Nannan, Guardone, Fluid Phase Equilib. 263 (2008)
// 115) with a polynomial ideal-gas heat capacity integrated from 273.15 K
// and 1 kPa, and the generic transport correlations.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ReferenceStateFluid.h"
#include "properties/helmholtz/fluids/ShortFormFluid.h"

namespace kyv {

// One siloxane's equation and ancillaries.
struct SiloxaneCoefficients {
  Real h0;  // [kJ/kmol] ideal gas at the reference point
  Real s0;  // [kJ/kmol-K]
  std::array<Real, 5> F;    // cp0 = sum F_k T^(k-1) [kJ/kmol-K]
  std::array<Real, 12> a;   // n_1..n_12 of the short form
  std::array<Real, 6> NP;   // vapour pressure
  std::array<Real, 5> Nf;   // saturated-liquid density
  std::array<Real, 6> Ng;   // saturated-vapour density
};

// Substance 105, "MM".
class MM : public ReferenceStateFluid {
 public:
  MM();
  MM(const MM&) = delete;
  MM& operator=(const MM&) = delete;

  Real EnthalpyOverR(Real T) const final;
  Real EntropyOverR(Real T) const final;
  Real HeatCapacityOverR(Real T) const final;
  // (1 + sum Nf theta^e)/VCC refined on the equation.
  Real rho_f(Real T) final;
  // exp(sum Ng theta^e)/VCC as it stands.
  Real rho_g(Real T) final;

  // The liquid ancillary before refinement [kg/m3].
  Real LiquidDensityAncillary(Real T) const;

  Real h0 = 0.0L;
  Real s0 = 0.0L;
  std::array<Real, 5> F{};
  std::array<Real, 12> a{};
  std::array<Real, 6> NP{};
  std::array<Real, 5> Nf{};
  std::array<Real, 6> Ng{};

 protected:
  // An object of the frame alone, every field 0: a child sets them all.
  struct Unfilled {};
  explicit MM(Unfilled);

  // Copies `c` into the fields and the residual terms.
  void SetEquation(const SiloxaneCoefficients& c);

  // PCC at and above TCC; below, PCC exp(sum NP theta^e / Tr).
  Real VapourPressure(Real T, Real Q) final;

 private:
  std::array<PowerTerm, 12> terms_ = ShortFormTerms({});
  ResidualTable residual_{terms_};
};

// Substance 106, "D4".
class D4 : public MM {
 public:
  D4();
};

// Substance 149, "D5": no transport, surface tension, dipole or
// Lennard-Jones data.
class D5 : public MM {
 public:
  D5();
};

// Substance 127, "MDM".
class MDM : public MM {
 public:
  MDM();
};

// Substance 148, "MD4M".
class MD4M : public MM {
 public:
  MD4M();
};

}  // namespace kyv
