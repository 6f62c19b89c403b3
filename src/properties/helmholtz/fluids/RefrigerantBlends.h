// RefrigerantBlends.h - the refrigerant blends R410A, R407C, R404A and
// R507A as pseudo-pure fluids: the equations of state of Lemmon (Int. J.
// Thermophys. 24 (2003) 991) with bubble- and dew-pressure ancillaries, and
// polynomial transport in temperature and density.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The constants of one blend.
struct BlendData;

// Substance 142, and the base of the other three blends, which differ only
// in their residual terms and the coefficient fields below.
class R410A : public HelmholtzFluid<GenEOST1> {
 public:
  R410A();

  // TCC, PCC and VCC in the user's units, each with warning 841: the
  // critical point of a mixture model.
  Real Tcrit() override;
  Real Pcrit() override;
  Real vcrit() override;
  // Error 334 and 118, in every mode, over any pending error.
  Real Ttriple() override;
  Real T_sat(const PropInfoItems& Value) override;
  Real P_sat(const PropInfoItems& Value) override;
  // PCC exp(TCC/T sum NB_i th^fB_i), PCC above TCC.
  Real PBub(Real T) override;
  // PCC exp(TCC/T sum ND_i th^fD_i), PCC from TCC on.
  Real PDew(Real T) override;
  // rho_c (1 + rf0 th^12 + rf1 th^0.33 + rf2 th^0.5 + rf3 th^1.5
  //   + rf4 th^2.5), rho_c above TCC; not refined.
  Real rho_f(Real T) override;
  // rho_c exp(rg0 th^0.1 + rg1 th^13.9 + rg2 th^0.2 + rg3 th^2.4
  //   + rg4 th^5.8 + rg5 th^0.8), rho_c above TCC; not refined.
  Real rho_g(Real T) override;
  // (AG0 + AG1 T + AG2 T^2 + sum BG_(k-1) rho^k) 1e-6 [Pa s] and
  // (AGC0 + AGC1 T + sum BGC_(k-1) rho^k) 1e-3 [W/m-K], rho in kg/m3.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real ViscosityAt(Real T, Real rho) const;
  Real ConductivityAt(Real T, Real rho) const;

  std::array<Real, 3> AG{};   // viscosity in T
  std::array<Real, 6> BG{};   // viscosity in rho
  std::array<Real, 2> AGC{};  // conductivity in T
  std::array<Real, 4> BGC{};  // conductivity in rho
  std::array<Real, 4> NB{};   // bubble pressure
  std::array<Real, 4> fB{};
  std::array<Real, 4> ND{};   // dew pressure
  std::array<Real, 4> fD{};
  // Ideal-gas part ln delta - ln tau + ad0 + ad1 tau + ad2 tau^bd0
  //   + sum ad_(2+k) ln(1 - exp(-bd_k tau)), k = 1..3.
  std::array<Real, 6> ad{};
  std::array<Real, 4> bd{};
  std::array<Real, 6> rf{};  // saturated liquid density
  std::array<Real, 6> rg{};  // saturated vapour density

 protected:
  explicit R410A(const BlendData& data);

  // (1 - Q) PBub + Q PDew.
  Real VapourPressure(Real T, Real Q) override;

 private:
  // The critical constant `value` with warning 841 naming `what`.
  Real MixtureCritical(Real value, const char* what);
};

// Substance 143.
class R407C : public R410A {
 public:
  R407C();
};

// Substance 144.
class R404A : public R410A {
 public:
  R404A();
};

// Substance 145.
class R507A : public R410A {
 public:
  R507A();
};

}  // namespace kyv
