// ProgramTablesArea.h - one part of the shared area (see Globals.h): tables the
// program keeps across documents: the units table, the string values, the
// substances, the NASA species names and the loaded external routines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ExternalRecs.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsRecs.h"
#include "core/model/SubstanceRec.h"
#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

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
  // What the owners of records kept by substance number do when the
  // table is built anew or an entry changes fluid (RegisterSubstanceEntryHook).
  std::vector<std::function<void(std::int32_t substance_no)>>
      SubstanceEntryHooks;
  // Loaded external functions and procedures; kept until the program ends,
  // when their libraries are unloaded with them.
  ExternalRoutineLists External;
};

// This part of the shared area G().
ProgramTablesArea& ProgramTables();

// Empties the fluid-name cache of `area`.
inline void ClearFluidNameCache(ProgramTablesArea& area) {
  area.FluidNameCacheName.clear();
  area.FluidNameCacheNo = -1;
}

}  // namespace kyv
