// Halocarbons.h - R113, R1233zd(E), R227ea and RC318 on the generic
// transport (GenEOST1). R113: Marx, Pruss and Wagner, Fortschr.-Ber. VDI
// 19/57 (1992); R1233zd(E): Mondejar, McLinden and Lemmon, J. Chem. Eng.
// Data 60 (2015) 2477; R227ea: Lemmon and Span, J. Chem. Eng. Data 60
// (2015) 3745; RC318: Platzer, Polt and Maurer, Thermophysical Properties
// of Refrigerants (1990).
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ReferenceStateFluid.h"

namespace kyv {

class R113 : public HelmholtzFluid<GenEOST1> {
 public:
  R113();
  // The ancillaries as they stand, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance "R1233zd(E)".
// Its ideal part: two Planck-Einstein terms integrated from 273.15 K and
// 101.325 kPa.
class R1233zd : public ReferenceStateFluid {
 public:
  R1233zd();
  Real EnthalpyOverR(Real T) const override;
  Real EntropyOverR(Real T) const override;
  Real HeatCapacityOverR(Real T) const override;
  // The ancillaries as they stand, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

class R227ea : public HelmholtzFluid<GenEOST1> {
 public:
  R227ea();
  // The liquid ancillary refined, the vapour one as it stands.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Its ideal part: a cubic cp0 in T integrated from 273.15 K and 1 kPa.
class RC318 : public ReferenceStateFluid {
 public:
  RC318();
  Real EnthalpyOverR(Real T) const override;
  Real EntropyOverR(Real T) const override;
  Real HeatCapacityOverR(Real T) const override;
  // Both refined on the equation.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
