// UnitsFileFuzzer.cpp - the units texts a user's folder can hold: a units
// list that $INCLUDE reads as the default units, and a units table
// ("UNITS.TXT") that replaces the program's when its folder becomes the
// working folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "FuzzSupport.h"
#include "core/model/ErrorState.h"
#include "core/settings/PreferencesFile.h"
#include "units/UnitsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  const std::span bytes(data, size);
  (void)ReadDefaultUnitsFile(PutScratchFile("input.UNT", bytes));
  ClearError();
  LoadUnitsFile(PutScratchFile("UNITS.TXT", bytes).parent_path());
  return 0;
}
