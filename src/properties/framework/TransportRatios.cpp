// TransportRatios.cpp - the ratios of the transport properties that every
// engine forms the same way from its own operations.
#include "properties/framework/TransportRatios.h"

#include <cstddef>
#include <cstdint>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

static constexpr Real kVolumeShift = 1E-19L;

static bool SIWithKJ() {
  return PropertyUnitsInForce().Units == SI &&
         PropertyUnitsInForce().EUnits == kJoule;
}

}  // namespace kyv

kyv::Real kyv::PrandtlOfParts(PropertyObject& o, const PropInfoItems& Value,
                              Real MW, const char* viscosity_arg) {
  const Real mu = o.Viscosity(Value);
  if (HasError()) {
    if (viscosity_arg != nullptr) ErrorState().MessageArgs[0] = viscosity_arg;
    return kNoProperty;
  }
  Real cp = o.SpecHeat(Value);
  if (HasError()) return kNoProperty;
  Real k = o.Conductivity(Value);
  if (HasError()) return kNoProperty;
  // mu cp / k needs k per kJ when cp is in kJ, and cp per unit mass.
  if (SIWithKJ()) k /= 1000.0L;
  if (PropertyUnitsInForce().Specific == Molar) cp /= MW;
  return mu * cp / k;
}

kyv::Real kyv::ThermalDiffusivityOf(PropertyObject& o,
                                    const PropInfoItems& Value) {
  if (o.Checking) return kNoProperty;
  std::int32_t v_input = -1;
  for (std::int32_t i = 0; i < o.NIndVar && i < 3; ++i)
    if (o.VarType[static_cast<std::size_t>(i)] == kInV) v_input = i;
  const Real rho =
      v_input >= 0
          ? 1.0L / (Value[static_cast<std::size_t>(v_input)] + kVolumeShift)
          : 1.0L / o.Volume(Value);
  if (HasError()) return kNoProperty;
  const Real k = o.Conductivity(Value);
  if (HasError()) return kNoProperty;
  Real cp = o.SpecHeat(Value);
  if (HasError()) return kNoProperty;
  if (SIWithKJ()) cp *= 1000.0L;
  // On a molar basis rho cp is per volume all the same.
  return k / (rho * cp);
}

kyv::Real kyv::KinematicViscosityOf(PropertyObject& o,
                                    const PropInfoItems& Value) {
  if (o.Checking) return kNoProperty;
  const Real alpha = o.ThermalDiffusivity(Value);
  if (HasError()) return kNoProperty;
  const Real Pr = o.Prandtl(Value);
  if (HasError()) return kNoProperty;
  return alpha * Pr;
}
