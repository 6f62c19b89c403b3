// HexaneSF6.h - sulfur hexafluoride and n-hexane: the twelve-term short
// form of Span and Wagner (Int. J. Thermophys. 24 (2003) 41) with ideal
// parts integrated from a reference point, and the generic transport
// correlations.
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"

namespace kyv {

// Substance 83, "SulfurHexafluoride".
class SF6 : public IntegratedIdealFluid {
 public:
  SF6();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC at and above TCC.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 68, "n-Hexane".
class Hexane : public IntegratedIdealFluid {
 public:
  Hexane();
  Real rho_f(Real T) override;
  // The refined ancillary, unless refining moves it by 5 % or more.
  Real rho_g(Real T) override;

  // The ancillaries before any refinement [kg/m3].
  Real LiquidDensityAncillary(Real T) const;
  Real VapourDensityAncillary(Real T) const;

 protected:
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
