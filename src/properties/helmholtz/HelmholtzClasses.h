// HelmholtzClasses.h - hands the fluid classes of the Helmholtz engine to
// the property-object factory.
#pragma once

namespace kyv {

// Registers water on the Helmholtz engine (Steam_IAPWS) with the factory.
// Once per shared area, at program start-up.
void RegisterHelmholtzClasses();

}  // namespace kyv
