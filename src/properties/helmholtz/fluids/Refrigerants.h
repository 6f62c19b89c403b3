// Refrigerants.h - the refrigerants on the generic transport with the
// hard-sphere liquid scheme (GenEOST4): R134a (Tillner-Roth and Baehr,
// J. Phys. Chem. Ref. Data 23 (1994) 657, with the viscosity of Huber,
// Laesecke and Perkins, Ind. Eng. Chem. Res. 42 (2003) 3163), R22 (Wagner,
// Marx and Pruss, Int. J. Refrig. 16 (1993) 373), R32 (Tillner-Roth and
// Yokozeki, J. Phys. Chem. Ref. Data 26 (1997) 1273), R152a (Kim,
// Borgnakke and Sonntag, Int. J. Energy Res. 21 (1997) 575) and R124 (de
// Vries, Tillner-Roth and Baehr, 19th Int. Congr. Refrig. (1995)).
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

extern const ResidualTable kR134aResidual;
extern const IdealTable kR134aIdeal;
extern const ResidualTable kR22Residual;
extern const IdealTable kR22Ideal;
extern const ResidualTable kR32Residual;
extern const IdealTable kR32Ideal;
extern const ResidualTable kR152aResidual;
extern const IdealTable kR152aIdeal;
extern const ResidualTable kR124Residual;
extern const IdealTable kR124Ideal;

class R134a : public HelmholtzFluid<GenEOST4> {
 public:
  R134a();

  // 518.2 + 884.13 th^(1/3) + 485.84 th^(2/3) + 193.29 th^(10/3) [kg/m3],
  // th = 1 - T/374.18, refined on the liquid branch.
  Real rho_f(Real T) override;
  // VapourDensityStart refined on the vapour branch.
  Real rho_g(Real T) override;
  // 516.86 exp(sum) [kg/m3] in |1 - T/374.18|.
  Real VapourDensityStart(Real T) const;
  // The fluid's own correlation; error 100 beyond 2.97 times 511.9 kg/m3.
  Real Viscosity(const PropInfoItems& Value) override;
  // [Pa s] at T [K] and the mass density [kg/m3]; sets error 100 with the
  // reduced density when rho/511.9 lies outside 0..2.97.
  Real ViscosityAt(Real T, Real rho) const;

 protected:
  // In T/374.18, the critical temperature the ancillary was fitted to.
  Real VapourPressure(Real T, Real Q) override;
};

// Substance "R22".
class R22_ha : public HelmholtzFluid<GenEOST4> {
 public:
  R22_ha();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

class R32 : public HelmholtzFluid<GenEOST4> {
 public:
  R32();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Above 220 K the ancillary, at and below it the ideal-gas density of
  // the vapour pressure.
  Real VapourDensityStart(Real T);

 protected:
  // 5781.16 exp(...) in T/351.255.
  Real VapourPressure(Real T, Real Q) override;
};

class R152a : public HelmholtzFluid<GenEOST4> {
 public:
  R152a();
  Real rho_f(Real T) override;
  // The ancillary as it stands, not refined.
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

class R124 : public HelmholtzFluid<GenEOST4> {
 public:
  R124();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // The ancillaries before refinement [kg/m3].
  Real LiquidDensityStart(Real T) const;
  Real VapourDensityStart(Real T) const;

 protected:
  // A series in sqrt(1 - T/TCC); defined at and below TCC.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
