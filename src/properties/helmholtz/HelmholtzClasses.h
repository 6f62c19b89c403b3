// HelmholtzClasses.h - hands the fluid classes of the Helmholtz engine to
// the property-object factory.
#pragma once

namespace kyv {

// Registers water on the Helmholtz engine (Steam_IAPWS) with the factory,
// and the engine's hooks on its last state: forgotten at a document reset,
// made stale by a reference change. Once per shared area, at program
// start-up.
void RegisterHelmholtzClasses();

}  // namespace kyv
