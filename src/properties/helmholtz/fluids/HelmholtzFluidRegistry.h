// HelmholtzFluidRegistry.h - the fluid classes on the Helmholtz engine by
// substance number, and their registration with the property-object
// factory. A fluid listed under two numbers (a chemical name and a
// refrigerant number) is one class with one ID, so both names share the
// engine's state cache and reference state.
#pragma once

#include <cstdint>
#include <span>

#include "core/model/ProgramTablesArea.h"

namespace kyv {

struct HelmholtzFluidEntry {
  std::int32_t substance_no;  // entry of the substance table
  std::int32_t id;            // the ID the class's objects carry
  PropertyClassCreator create;
};

// Every fluid class of this folder, one entry per substance number.
std::span<const HelmholtzFluidEntry> HelmholtzFluidEntries();

// Registers every entry with the factory. Once per shared area, at
// program start-up; substances without an entry keep the factory's error.
void RegisterHelmholtzFluidClasses();

}  // namespace kyv
