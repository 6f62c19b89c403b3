// ProgramTablesArea.h - one part of the shared area (see Globals.h): tables the
// program keeps across documents: the units table, the string values, the
// substances, the NASA species names and the loaded external routines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/AmmoniaWaterRecs.h"
#include "core/model/ExternalRecs.h"
#include "core/model/MartinHouRecs.h"
#include "core/model/MoistAirRecs.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsRecs.h"
#include "core/model/SteamRecs.h"
#include "core/model/SubstanceRec.h"
#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

// The last state of the Helmholtz-energy fluids, slots numbered from 1:
// slots 1..7 are also the input codes T, P, h, u, s, v, x, in the user's
// units and basis; then the fluid's ID, its reference choice and the
// string number of the phase text.
inline constexpr std::int32_t kStateSlotID = 10;
inline constexpr std::int32_t kStateSlotRefChoice = 11;
inline constexpr std::int32_t kStateSlotPhase = 12;
using HelmholtzStateArray = std::array<Real, 13>;

// What else a cached Helmholtz state must match to answer a call: its
// values are in the units that were set when it was solved.
struct HelmholtzCacheKey {
  UnitInfoRec Units;       // the unit settings of the cached values
  bool Converted = false;  // they were converted (ConvertPropertyUnits)
  bool Usable = false;     // false: a state that may not answer again
};

// String-value table: at most this many texts, found through a hash of
// this many slots (slot 0 unused).
inline constexpr std::int32_t kMaxStringValues = 32766;
inline constexpr std::int32_t kStringHashSize = 65533;

// Makes the property object of a class that a layer above the property
// framework adds.
using PropertyClassCreator = std::unique_ptr<PropertyObjectRec> (*)();
// Makes the property object of a fluid whose coefficients a file gives:
// the class of substance-table entries of kind 2 added after the built-in
// substances.
using FluidFileClassCreator =
    std::unique_ptr<PropertyObjectRec> (*)(std::int32_t substance_no);

struct ProgramTablesArea {
  // The units table in file order, and whether unit names are looked up
  // from its end (cleared by the document reset).
  std::vector<UnitDefRec> UnitList;
  bool UnitSearchBackward = false;
  // String values: entry n - 1 holds string number n; entry 0 is "??", the
  // text of a string variable never given a value. Kept across documents.
  std::vector<std::string> StringTable{"??"};
  // Hash slots of StringTable: 0 empty, n > 0 string number n, < 0 stepped
  // over.
  std::vector<std::int32_t> StringHash =
      std::vector<std::int32_t>(kStringHashSize, 0);
  // Substance table by substance number: entries 0..NSubstances in use,
  // room for 0..kMaxSubstanceNo once built. Kept across documents.
  std::vector<SubstanceRec> SubstanceTable;
  std::int32_t NSubstances = 0;
  std::vector<std::string> FluidInfoTexts;  // info texts of user fluids
  // One-entry cache of the fluid change by name: the last trimmed
  // upper-case name found and its substance number (-1 none). Whatever changes the substance list
  // clears it (ClearFluidNameCache), so a stale number is never reused.
  std::string FluidNameCacheName;
  std::int32_t FluidNameCacheNo = -1;
  // Upper-case species names of NASA.DAT (entry 0 "NASA Data base"), null
  // until first used.
  std::unique_ptr<std::vector<std::string>> NASASpeciesList;
  // Property classes registered by the layers above the framework, by
  // substance number; a null entry is a class not registered.
  std::vector<PropertyClassCreator> PropertyClassCreators;
  // The class of added kind-2 entries; null: not registered.
  FluidFileClassCreator FluidFileClass = nullptr;
  // Steam: equation-of-state coefficients, caches and the last state.
  SteamArea Steam;
  // The Helmholtz-energy fluids' last state, shared by all of them; all
  // zeros at start and after a document reset.
  HelmholtzStateArray StateCache{};
  HelmholtzCacheKey StateCacheKey;
  // Loaded external functions and procedures; kept until the program ends,
  // when their libraries are unloaded with them.
  ExternalRoutineLists External;
  // Moist air: the resolved state and the iteration bracket.
  MoistAirArea MoistAir;
  // Ammonia-water: the procedure and its last call.
  AmmoniaWaterArea AmmoniaWater;
  // The Martin-Hou refrigerants: coefficient records, working copy and
  // states.
  MartinHouArea MartinHou;
};

// This part of the shared area G().
ProgramTablesArea& ProgramTables();

// Empties the fluid-name cache of `area`.
inline void ClearFluidNameCache(ProgramTablesArea& area) {
  area.FluidNameCacheName.clear();
  area.FluidNameCacheNo = -1;
}

}  // namespace kyv
