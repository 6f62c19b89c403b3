// NobleGases.h - neon, xenon, krypton and fluorine on the Helmholtz engine.
// Neon: Katti, Jacobsen, Stewart and Jahangiri (Adv. Cryog. Eng. 31 (1986)
// 1189), reduced with its own 44.4918 K, 23.882 mol/dm3 and 8.31434
// J/mol-K. Xenon and krypton: the short forms of Lemmon and Span (J. Chem.
// Eng. Data 51 (2006) 785) with their constants, range and ancillaries, in
// place of the regional equations (RegionalTerms.h), whose coefficients
// are not to be had. Fluorine: de Reuck, International Thermodynamic
// Tables of the Fluid State 11, Fluorine (1990), with its own viscosity
// and vapour conductivity.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

class NEON : public HelmholtzFluid<GenEOST1> {
 public:
  NEON();
  // A density of 0 or less counts as 1e-6 in ln delta.
  Real Phi_id(Real tau, Real delta) override;
  // The ancillaries as they stand, not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Xenon and krypton on their short forms: PSat is PCC from TCC on; both
// densities are the critical one within 1e-5 K of TCC and are otherwise
// refined on the equation (the liquid one also where it falls to rho_c).
class NobleGasShortForm : public HelmholtzFluid<GenEOST1> {
 public:
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

  // The three ancillaries of the substitute equation, each a sum
  // n th^t, th = 1 - T/TCC.
  struct Ancillaries {
    std::span<const AncillaryPower> vapour_pressure;  // ln(P/PCC) Tr
    std::span<const AncillaryPower> liquid;           // rho'/rho_c - 1
    std::span<const AncillaryPower> vapour;           // ln(rho''/rho_c) Tr
  };

 protected:
  NobleGasShortForm(const ResidualTable* residual, const IdealTable* ideal,
                    const Ancillaries& ancillaries)
      : HelmholtzFluid(residual, ideal), ancillaries_(ancillaries) {}
  Real VapourPressure(Real T, Real Q) override;

 private:
  const Ancillaries& ancillaries_;
};

class XENON : public NobleGasShortForm {
 public:
  XENON();
};

class KRYPTON : public NobleGasShortForm {
 public:
  KRYPTON();
};

class Fluorine : public HelmholtzFluid<GenEOST3> {
 public:
  Fluorine();
  // The liquid one refined on the equation, the vapour one as it stands.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Vapour only: error 215 "Liquid viscosity" short of quality 1.
  Real Viscosity(const PropInfoItems& Value) override;
  // Superheated vapour only: error 142 otherwise.
  Real Conductivity(const PropInfoItems& Value) override;

  // The correlations at T [K] and density [kg/m3]: Pa s and W/m-K.
  Real ViscosityAt(Real T, Real rho) const;
  static Real VapourConductivityAt(Real T);

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
