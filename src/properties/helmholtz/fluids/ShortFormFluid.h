// ShortFormFluid.h - the generic Helmholtz fluid class: a 12-term residual
// part of the short form of Span and Wagner (Int. J. Thermophys. 24 (2003)
// 1 and 41), an ideal-gas part integrated in closed form from a heat
// capacity of hyperbolic terms, and ancillaries in powers of the square or
// cube root of 1 - T/TCC. A fluid of this kind is its tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// a s^m: a coefficient with its whole power m of s.
struct AncillaryTerm {
  Real a;
  std::int32_t m;
};

// sum a s^m.
Real AncillaryRootSum(std::span<const AncillaryTerm> terms, Real s);

// The twelve terms of the short form (Span and Wagner, Int. J. Thermophys.
// 24 (2003) 41, nonpolar fluids) with a fluid's coefficients n_1..n_12.
constexpr std::array<PowerTerm, 12> ShortFormTerms(
    const std::array<Real, 12>& n) {
  return {{
      {n[0], 0.25L, 1},
      {n[1], 1.125L, 1},
      {n[2], 1.5L, 1},
      {n[3], 1.375L, 2},
      {n[4], 0.25L, 3},
      {n[5], 0.875L, 7},
      {n[6], 0.625L, 2, 1},
      {n[7], 1.75L, 5, 1},
      {n[8], 3.625L, 1, 2},
      {n[9], 3.625L, 4, 2},
      {n[10], 14.5L, 3, 3},
      {n[11], 12.0L, 4, 3},
  }};
}

struct ShortFormTables {
  // cp0/R = B + C [(D/T)/sinh(D/T)]^2 + E [(F/T)/cosh(F/T)]^2
  //   + G [(H/T)/sinh(H/T)]^2, D, F, H in K.
  Real B, C, D, E, F, G, H;
  Real h0;  // [kJ/kg] integration constants of h and s
  Real s0;  // [kJ/kg-K]
  ResidualTable residual;
  // ln(P/PCC) = sum a s^m / Tr, s = th^(1/2), th = 1 - Tr (s = 0 at and
  // above TCC, so that PSat is PCC there).
  std::span<const AncillaryTerm> vapour_pressure;
  // rho' VCC = 1 + sum b s^m, s = th^(1/3).
  std::span<const AncillaryTerm> liquid_density;
  // ln(rho'' VCC) = c0 ln Tr + sum c s^m, s = th^(1/3).
  Real vapour_c0;
  std::span<const AncillaryTerm> vapour_density;
  bool refines_vapour_density;    // rho_g through Improve_rho
};

class ShortFormFluid : public HelmholtzFluid<GenEOST1> {
 public:
  // alpha0 = ln(delta T/(delta0 T0)) + MW h0/(R T) - MW s0/R - 1 + I/T - S
  // with delta0 the ideal gas at 101.325 kPa and 273.15 K, I = int cp0/R dT
  // and S = int cp0/(R T) dT in closed form at T = TCC/tau.
  Real Phi_id(Real tau, Real delta) override;
  // (MW h0/R + I) / TCC - 1/tau.
  Real dPhi_id_tau(Real tau, Real delta) override;
  // (1 - cp0/R) / tau^2.
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  // The ancillary densities, the liquid one refined on the equation.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

  // The ancillaries before any refinement [kg/m3].
  Real LiquidDensityAncillary(Real T) const;
  Real VapourDensityAncillary(Real T) const;
  // cp0/R at T [K].
  Real IdealHeatCapacity(Real T) const;

 protected:
  explicit ShortFormFluid(const ShortFormTables& tables);

  // PCC exp(sum a s^m / Tr).
  Real VapourPressure(Real T, Real Q) override;

 private:
  // The enthalpy integral I(T) = int cp0/R dT [K].
  Real EnthalpyIntegral(Real T) const;

  const ShortFormTables& tables_;
};

}  // namespace kyv
