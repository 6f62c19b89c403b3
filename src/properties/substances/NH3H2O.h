// NH3H2O.h - ammonia-water mixtures (substance 158). The object holds no
// equation of state: it turns a call's three inputs into a combination
// code, hands it to the external procedure "NH3H2O" and picks the
// property from the procedure's eight results (T, P, x, h, s, u, v, q).
// Viscosity, conductivity and surface tension of the liquid come from
// correlations on those results.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

struct ExternalProcedureRec;

class NH3H2O : public PropertyObject {
 public:
  // Finds the procedure (error 382 without it) and marks the document as
  // using the system library.
  NH3H2O();

  Real TRef = 0.0L;
  Real PRef = 0.0L;
  Real hRef = 0.0L;
  Real sRef = 0.0L;
  Real CpAvg = 0.0L;
  Real R = 0.0L;
  Real MW = 0.0L;
  Real ViscType = 0.0L;
  Real CondType = 0.0L;
  Real DipoleV = 0.0L;
  Real ek = 0.0L;
  Real sigma = 0.0L;
  std::int32_t RefNo = 0;

  Real isIdealGas() override;
  Real MolarMass() override;
  Real Temperature(const PropInfoItems& Value) override;
  Real Pressure(const PropInfoItems& Value) override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real Quality(const PropInfoItems& Value) override;
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real SoundSpeed(const PropInfoItems& Value) override;
  Real SurfaceTension(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;
  Real MassFraction(const PropInfoItems& Value) override;

 private:
  // The code and the procedure's inputs from the call's, converted as the
  // conversion in force says (its callers switch it on); errors set.
  void ReadInputs(const PropInfoItems& Value);
  // Calls the procedure (or reuses its last call) and fills the results.
  void CallProcedure();
  // A state property: result `index` (0 T .. 7 q).
  Real StateProperty(std::int32_t index, const PropInfoItems& Value);
  // Input and call steps of the liquid correlations; false with the error
  // set. `text` is the error for a quality above `q_max` or below `q_min`.
  bool LiquidState(const PropInfoItems& Value, Real q_min, Real q_max,
                   const char* text);
};

// Empties the shared record's results (the procedure reference stays).
void ResetAmmoniaWaterState();

}  // namespace kyv
