// ShortFormFluid.h - the generic Helmholtz fluid class: a 12-term residual
// part of the short form of Span and Wagner (Int. J. Thermophys. 24 (2003)
// 1 and 41), an ideal-gas part integrated in closed form from a heat
// capacity of hyperbolic terms, and ancillaries in powers of the square or
// cube root of 1 - T/TCC. A fluid of this kind is its tables.
#pragma once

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
