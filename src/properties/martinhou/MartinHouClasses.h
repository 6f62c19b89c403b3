// MartinHouClasses.h - the Martin-Hou engine's part in program start-up
// and document resets: its classes in the property-object factory.
#pragma once

namespace kyv {

// Registers the twenty Martin-Hou classes by substance number and
// UserFluid as the class of added kind-2 entries (.MHE files), and the
// resets of the last Martin-Hou state: a document reset
// marks slots 1..6 of MHStateCache unusable (-999) and forgets where the
// last search began, and making remembered
// property inputs stale sets slots 1..10 to the no-value sentinel. The
// coefficient records stay. Once per shared area, at program start-up.
void RegisterMartinHouClasses();

// The two resets themselves.
void ResetMHStateCache();
void StaleMHStateCache();

}  // namespace kyv
