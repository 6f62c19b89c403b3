// Air.h - dry air as a pseudo-pure fluid on the Helmholtz engine: the
// equation of state of Lemmon, Jacobsen, Penoncello and Friend (J. Phys.
// Chem. Ref. Data 29 (2000) 331), reduced at the maxcondentherm, with its
// bubble and dew pressures; transport from the nitrogen family.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/fluids/NitrogenFamily.h"

namespace kyv {

extern const ResidualTable kAirResidual;
extern const IdealTable kAirIdeal;

// Substance 74, "Air_ha".
class Air_ha : public Nitrogen {
 public:
  Air_ha();

  // The critical point of air, 132.5306 K, 3786 kPa and 11.8398 mol/dm3,
  // not the reducing point; no warning.
  Real Tcrit() override;
  Real Pcrit() override;
  Real vcrit() override;
  // Error 334 and 118, in every mode, over any pending error.
  Real Ttriple() override;
  Real T_sat(const PropInfoItems& Value) override;
  Real P_sat(const PropInfoItems& Value) override;
  // The table's ideal-gas part plus N10 ln(2/3 + exp(N13 tau)).
  Real Phi_id(Real tau, Real delta) override;
  Real dPhi_id_tau(Real tau, Real delta) override;
  Real dPhi_id_tau_tau(Real tau, Real delta) override;
  // 3785.02 exp(TCC/T sum), 3785.02 kPa above TCC (from TCC on for the
  // dew pressure).
  Real PBub(Real T) override;
  Real PDew(Real T) override;
  // The ancillary densities, 10.4477 MW above TCC; not refined.
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;

 protected:
  // (1 - Q) PBub + Q PDew.
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
