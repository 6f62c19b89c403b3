// LightHydrocarbons.h - isopentane (Polt, Platzer and Maurer, Chem. Tech.
// (Leipzig) 44 (1992) 216), n-pentane (Span and Wagner, Int. J.
// Thermophys. 24 (2003) 41), ethylene (Jahangiri et al., J. Phys. Chem.
// Ref. Data 15 (1986) 593) and propylene (Angus, Armstrong and de Reuck,
// IUPAC Propylene tables (1980)) on the Helmholtz engine with the generic
// viscosity; the pentanes with the conductivity of their own reference
// correlation (ConductivityCorrelation.h).
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ReferenceStateFluid.h"

namespace kyv {


extern const ResidualTable kIsoPentaneResidual;
extern const ResidualTable kPentaneResidual;
extern const ResidualTable kEthyleneResidual;
extern const IdealTable kEthyleneIdeal;
extern const ResidualTable kPropyleneResidual;
extern const IdealTable kPropyleneIdeal;

// Substance 60, "Isopentane": cp0 a quartic in T [kJ/kg-K], integrated
// from 298.15 K and 1 kPa with h0 = s0 = 0.
class IsoPentane : public ReferenceStateFluid {
 public:
  IsoPentane();
  Real EnthalpyOverR(Real T) const override;
  Real EntropyOverR(Real T) const override;
  Real HeatCapacityOverR(Real T) const override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Vassiliou et al. 2015, its critical enhancement over the estimated
  // viscosity (EnhancementViscosity).
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 35, "n-Pentane": cp0 a quartic in tau [kJ/kg-K], from 273.15 K
// and 101.325 kPa with h0 = 328.016907988 kJ/kg, s0 = 1.046156071
// kJ/kg-K.
class Pentane : public ReferenceStateFluid {
 public:
  Pentane();
  Real EnthalpyOverR(Real T) const override;
  Real EntropyOverR(Real T) const override;
  Real HeatCapacityOverR(Real T) const override;
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // As isopentane's, with n-pentane's coefficients.
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 34, "Ethylene".
class Ethylene : public HelmholtzFluid<GenEOST1> {
 public:
  Ethylene();
  // In x = (TCC/T - 1)^(1/3), which has a 1/x term: at and above TCC the
  // critical density.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 61, "Propylene".
class Propylene : public HelmholtzFluid<GenEOST1> {
 public:
  Propylene();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
