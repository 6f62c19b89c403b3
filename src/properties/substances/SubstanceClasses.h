// SubstanceClasses.h - hands the substance classes of this library to the
// property-object factory, and their shared records to the document hooks.
#pragma once

namespace kyv {

// Registers moist air (AirH2O) and the brines with the factory and the reset of its
// shared state at a document reset. Once per shared area, at program
// start-up.
void RegisterSubstanceClasses();

}  // namespace kyv
