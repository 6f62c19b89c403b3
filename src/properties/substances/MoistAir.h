// MoistAir.h - the property object of moist air (AirH2O): an ideal mixture
// of dry air and water vapour at a total pressure, with the psychrometric
// properties beside the thermodynamic and transport ones. It takes three
// inputs: T (or h, or v), P and one of R, W, B, D. Its operations fill the
// moist-air state the engine owns (MoistAirRecs.h) before they compute.
#pragma once

#include <cstdint>
#include <optional>

#include "core/catalog/PropertyUnits.h"
#include "platform/Real.h"
#include "properties/framework/IdealGas.h"
#include "properties/substances/MoistAirRecs.h"

namespace kyv {

// What a wet-bulb balance needs of its caller's state, in the user's
// units; Phi -1 when not given.
struct WetBulbBalance {
  Real P = 0.0L;
  Real W = 0.0L;
  Real Phi = -1.0L;
  Real h = 0.0L;
};

class PSYCH : public IdealG {
 public:
  PSYCH();

  Real isIdealGas() override;
  Real MolarMass() override;
  Real Temperature(const PropInfoItems& Value) override;
  Real Pressure(const PropInfoItems& Value) override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real WetBulb(const PropInfoItems& Value) override;
  Real DewPoint(const PropInfoItems& Value) override;
  Real AbsHum(const PropInfoItems& Value) override;
  Real RelHum(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real SoundSpeed(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  // Chart data: 1 checks the chart, 50 the defaults, 51/52 a relative-
  // humidity line, 53 a wet-bulb line, 56 a volume line.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;
  Real Density(const PropInfoItems& Value) override;

  // Fills the shared state from the three inputs: T, P and W or phi known
  // afterwards, else error 133 naming `caller`. An input-range error (128,
  // 135) is kept and ends the resolution. A pressure among the inputs
  // switches `converted` on, for the caller's operation to its end.
  void ResolveMoistAirState(const PropInfoItems& Value, const char* caller,
                            std::optional<PropertyConversion>& converted);
  // h at `T` with the state's P and phi (or W).
  Real EnthalpyAtT(Real T);
  // The temperature at which Volume equals `v`, the volume input being at
  // position `v_pos` (1..3); stores phi in the state when the inputs lack
  // it. Error 383 and 9.99e3998 when it finds none.
  Real TGivenV(std::int32_t v_pos, bool has_phi, const PropInfoItems& Value,
               Real start, Real v);
  // W of the state at `T` and `P` whose volume is `v`; error 383 and
  // 9.99e3998 when it finds none.
  Real HumRatGivenV(Real v, Real T, Real P);
  // The dry bulb whose wet bulb equals `B`, the wet-bulb input being at
  // `b_pos`; error 383 and 9.99e3998 when it finds none.
  Real TGivenWetBulb(std::int32_t b_pos, const PropInfoItems& Value,
                     Real start, Real B);
  // Enthalpy of saturated air at `B` and the balance's P, with its
  // humidity ratio in `W_s`; -99 when the vapour data fail.
  Real SaturatedEnthalpyAt(Real B, const WetBulbBalance& balance, Real& W_s);
  // The energy balance of adiabatic saturation at wet bulb `B`; a start
  // whose saturation pressure exceeds P is lowered in 10 K steps first.
  Real WetBulbResidual(Real& B, const WetBulbBalance& balance);
  bool WetBulbOnOneSide(const WetBulbBalance& balance, Real& B);
  // Point `i` of `n` steps from TLow to THigh, in the user's unit.
  Real ChartTemperature(std::int32_t i, std::int32_t n) const;

  Real ChartTLow() const { return TLow; }
  Real ChartTHigh() const { return THigh; }

 private:
  Real EnthalpyAtT(Real T, Real P, Real moisture, bool is_phi);
  Real TemperatureFromH(Real h, Real P, Real moisture, bool is_phi);
  Real DerivedByT(const PropInfoItems& Value, bool cv);
  Real MixtureTransport(const PropInfoItems& Value, bool viscosity);
  void PlotWetBulbLine(Real B, Real P, Real T_top, std::int32_t& N,
                       XYArray& x, XYArray& y);
  void PlotVolumeLine(Real v, Real P, std::int32_t& N, XYArray& x,
                      XYArray& y);
};

// The shared moist-air records.
MoistAirState& MoistAirStateRec();
MoistAirBracket& MoistAirBracketRec();
// A document reset: an empty state and bracket.
void ResetMoistAirState();

}  // namespace kyv
