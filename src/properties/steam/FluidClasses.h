// FluidClasses.h - hands the fluid classes of this library to the
// property-object factory, and their caches to the document hooks.
#pragma once

namespace kyv {

// Registers the steam and water classes (Steam, Water, Steam_NBS, R718 and
// Ice) with the factory and the steam state's invalidation at document
// reset and disposal of the compiled equations. Once per shared area, at
// program start-up.
void RegisterFluidClasses();

}  // namespace kyv
