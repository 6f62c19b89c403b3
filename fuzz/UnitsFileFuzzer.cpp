// UnitsFileFuzzer.cpp - the units texts a user's folder can hold: a units
// list that $INCLUDE reads as the default units, and a units table
// ("UNITS.TXT") that replaces the program's when its folder becomes the
// working folder.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "FuzzSupport.h"
#include "core/model/ErrorState.h"
#include "core/settings/PreferencesFile.h"
#include "units/UnitsTable.h"

void kyv::FuzzUnitsFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  (void)ReadDefaultUnitsFile(PutScratchFile("input.UNT", bytes));
  ClearError();
  LoadUnitsFile(PutScratchFile("UNITS.TXT", bytes).parent_path());
}
