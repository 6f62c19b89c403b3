// Hydrofluoroolefins.h - the refrigerants R1234yf (Richter, McLinden and
// Lemmon, J. Chem. Eng. Data 56 (2011) 3254), R1234ze(E), R1234ze(Z)
// (Akasaka, Higashi, Miyara and Koyama, 2013) and R1243zf (Akasaka et
// al., Int. J. Thermophys. 2025) on the generic
// transport (GenEOST1). R1234yf's thermal conductivity, inherited by
// R1234ze(E), is a correlation in reduced temperature and density that
// holds coefficients for both.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ReferenceStateFluid.h"

namespace kyv {

class R1234yf : public HelmholtzFluid<GenEOST1> {
 public:
  R1234yf();
  // The ancillaries as they stand, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // The column of the object's ID (129 or 109; any other: error 215);
  // error 214 for a two-phase state.
  Real Conductivity(const PropInfoItems& Value) override;
  // [W/m-K] at T [K] and the mass density [kg/m3].
  Real ConductivityAt(Real T, Real rho);

 protected:
  R1234yf(const ResidualTable* residual, const IdealTable* ideal);
  // PCC within 1e-6 of TCC in T/TCC; above TCC the value at T/TCC =
  // 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance "R1234ze(E)": R1234yf's conductivity, all else its own.
class R1234ze_E : public R1234yf {
 public:
  R1234ze_E();
  // The liquid ancillary refined, the vapour one as it stands.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance "R1234ze(Z)": cp0 a cubic in T/TCC, integrated from 273.15 K
// and 68.234 kPa.
class R1234ze_Z : public ReferenceStateFluid {
 public:
  R1234ze_Z();
  Real EnthalpyOverR(Real T) const override;
  Real EntropyOverR(Real T) const override;
  Real HeatCapacityOverR(Real T) const override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Akasaka et al. (2025); transport: the corresponding-states estimate.
class R1243zf : public HelmholtzFluid<GenEOST1> {
 public:
  R1243zf();
  // Both refined on the equation.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // R1234yf's guards near and above TCC.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
