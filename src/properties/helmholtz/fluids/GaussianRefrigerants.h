// GaussianRefrigerants.h - R236ea, R236fa and R365mfc: fifteen-term
// residual parts with Gaussian terms. R236ea: Rui, Pan, Wang, Fluid Phase
// Equilib. 341 (2013) 78; R236fa: Pan, Rui, Zhao, Fluid Phase Equilib.
// 321 (2012) 10; R365mfc: Lemmon and Span, J. Chem. Eng. Data 61 (2016).
// R236ea and R236fa carry their own viscosity and conductivity (R236fa's
// viscosity over R134a).
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

class R236ea : public HelmholtzFluid<GenEOST1> {
 public:
  R236ea();
  // The ancillaries as they stand, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Vapour (quality above 0): a polynomial in T of VisCoef or ConCoef;
  // liquid: a free-volume viscosity and a corresponding-states
  // conductivity. Error 214 for a two-phase state; a liquid denser than
  // the free-volume form allows gives -999 and error 142.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  // T [K], mass density [kg/m3], the state's quality; Pa s and W/m-K.
  Real ViscosityAt(Real T, Real rho, Real x);
  Real ConductivityAt(Real T, Real x) const;

  Real beta1 = 0.0L;  // [Pa s m3/kg] free-volume coefficient
  Real beta6 = 0.0L;  // [1/K] of the close-packed volume
  Real rho0 = 0.0L;   // [kg/m3] close-packed density

 protected:
  R236ea(const ResidualTable* residual, const IdealTable* ideal);
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

// Keeps R236ea's conductivity, with its own constants; its viscosity is
// the corresponding-states model over R134a (Huber, Laesecke and Perkins
// 2003), warning 137 where the conformal temperature leaves R134a's range.
class R236fa : public R236ea {
 public:
  R236fa();
  Real Viscosity(const PropInfoItems& Value) override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // PCC at and above TCC.
  Real VapourPressure(Real T, Real Q) override;
};

class R365mfc : public HelmholtzFluid<GenEOST1> {
 public:
  R365mfc();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // Above TCC the value at T/TCC = 0.999999.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
