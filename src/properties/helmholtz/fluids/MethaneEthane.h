// MethaneEthane.h - methane and ethane on the Helmholtz engine: the
// reference equations of state of Setzmann and Wagner (J. Phys. Chem. Ref.
// Data 20 (1991) 1061) and of Buecker and Wagner (J. Phys. Chem. Ref. Data
// 35 (2006) 205), their saturation ancillaries, and the transport
// coefficients that the engine's object-held correlations read.
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// The equations' term tables.
extern const ResidualTable kMethaneResidual;
extern const IdealTable kMethaneIdeal;
extern const ResidualTable kEthaneResidual;
extern const IdealTable kEthaneIdeal;

class Methane : public HelmholtzFluid<GenEOST2> {
 public:
  Methane();

  // rho_c exp(sum c_i th^e_i), th = 1 - T/TCC, rho_c = 1/VCC; neither
  // refined, both rho_c at and above TCC.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC exp((TCC/T) sum a_i th^e_i).
  Real VapourPressure(Real T, Real Q) override;
};

class Ethane : public HelmholtzFluid<GenEOST2> {
 public:
  Ethane();

  // rho_c exp(sum c_i th^e_i) and rho_c exp((TCC/T) sum c_i th^e_i),
  // both refined on the equation of state.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC exp((TCC/T) sum a_i th^e_i).
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
