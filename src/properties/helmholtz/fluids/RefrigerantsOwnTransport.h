// RefrigerantsOwnTransport.h - R23, R123 and R125: refrigerants on the
// engine without generic transport data (GenEOST3), each with its own
// viscosity and thermal conductivity. R23: Penoncello et al., J. Phys.
// Chem. Ref. Data 32 (2003) 1473; R123: Younglove and
// McLinden, J. Phys. Chem. Ref. Data 23 (1994) 731; R125: Lemmon and
// Jacobsen, J. Phys. Chem. Ref. Data 34 (2005) 69.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

extern const ResidualTable kR23Residual;
extern const IdealTable kR23Ideal;
extern const ResidualTable kR123Residual;
extern const IdealTable kR123Ideal;
extern const ResidualTable kR125Residual;
extern const IdealTable kR125Ideal;

// The transport frame the three share.
class OwnTransportRefrigerant : public HelmholtzFluid<GenEOST3> {
 protected:
  using HelmholtzFluid::HelmholtzFluid;

  // -999 in checking mode, with an error pending before or after the
  // state, and for a two-phase state (error 214 naming `name`). Otherwise
  // `correlation` of T [K] and the density - per kmol when `molar`, per
  // kg otherwise, whatever the user's basis - in Pa s or W/m-K, converted
  // to the user's units.
  template <class Correlation>
  Real StateTransport(const char* name, const PropInfoItems& Value,
                      bool viscosity, bool molar, Correlation correlation);
};

class R23 : public OwnTransportRefrigerant {
 public:
  R23();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  // T [K], molar density [kmol/m3]; [Pa s], [W/m-K].
  Real ViscosityAt(Real T, Real rho) const;
  static Real ConductivityAt(Real T, Real rho);

 protected:
  // At and above TCC the value at theta = 1e-6.
  Real VapourPressure(Real T, Real Q) override;
};

class R123 : public OwnTransportRefrigerant {
 public:
  R123();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // Warning 137 outside 253..425 K; the value all the same.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  // T [K], mass density [kg/m3]; [Pa s], [W/m-K].
  static Real ViscosityAt(Real T, Real rho);
  static Real ConductivityAt(Real T, Real rho);

 protected:
  Real VapourPressure(Real T, Real Q) override;

 private:
  void RangeWarning(Real T, const char* what);
};

class R125 : public OwnTransportRefrigerant {
 public:
  R125();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  // T [K], molar density [kmol/m3]; [Pa s], [W/m-K].
  Real ViscosityAt(Real T, Real rho) const;
  static Real ConductivityAt(Real T, Real rho);

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
