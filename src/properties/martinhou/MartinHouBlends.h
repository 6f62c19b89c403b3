// MartinHouBlends.h - the Martin-Hou blends: R404A_MH and the classes that
// share its transport form, short polynomials in temperature and density
// whose constants each constructor stores.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {

// The blend transport constants of one blend (meanings at R404A_MH).
struct MHBlendTransport {
  Real GrhoC = 0.0L;
  std::array<Real, 3> AG{};
  std::array<Real, 6> BG{};
  std::array<Real, 2> AGC{};
  std::array<Real, 4> BGC{};
};

class R404A_MH : public MartinHouRefrigerant {
 public:
  R404A_MH();

  // Reducing density of the conductivity [kg/m3].
  Real GrhoC = 0.0L;
  // Dilute viscosity AG0 + AG1 T + AG2 T^2 [uPa s], T in K.
  std::array<Real, 3> AG{};
  // Excess viscosity sum BG(i-1) rho^i, i = 1..6 [uPa s], rho in kg/m3.
  std::array<Real, 6> BG{};
  // Dilute conductivity AGC0 + AGC1 T [mW/m-K].
  std::array<Real, 2> AGC{};
  // Excess conductivity sum BGC(i-1) rho_r^i, i = 1..4 [mW/m-K],
  // rho_r = rho / GrhoC.
  std::array<Real, 4> BGC{};

  // The polynomials above, for compressed liquid and vapour alike.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  R404A_MH(const MHClassConstants& c, const MHBlendTransport& t);
};

class R407C_MH : public R404A_MH {
 public:
  R407C_MH();
};

class R410A_MH : public R404A_MH {
 public:
  R410A_MH();
};

// Not a blend for the state calculation, but with the blends' transport.
class R507A_MH : public R404A_MH {
 public:
  R507A_MH();
};

class R423A : public R404A_MH {
 public:
  R423A();
};

}  // namespace kyv
