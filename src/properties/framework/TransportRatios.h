// TransportRatios.h - the Prandtl number, thermal diffusivity and
// kinematic viscosity of any property object, from its own viscosity,
// conductivity, specific heat and volume operations in the user's units.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

// mu cp / k: k per kJ when cp is in kJ (SI), cp per unit mass (molar
// mass `MW`) on a molar basis. -999 after an error of any of the three;
// after the viscosity's, `viscosity_arg` (unless null) becomes the first
// message argument. The caller checks its inputs first.
Real PrandtlOfParts(PropertyObject& o, const PropInfoItems& Value, Real MW,
                    const char* viscosity_arg);

// k / (rho cp), rho from a v input when there is one; -999 in checking
// mode or after an error.
Real ThermalDiffusivityOf(PropertyObject& o, const PropInfoItems& Value);

// alpha Pr (= mu / rho); -999 in checking mode or after an error.
Real KinematicViscosityOf(PropertyObject& o, const PropInfoItems& Value);

}  // namespace kyv
