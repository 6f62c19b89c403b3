// DefaultVarInfoFuzzer.cpp - a default variable information file
// (".DVI") read as the program reads it at start, and its table checked
// as every reader of the settings checks it.
#include "FuzzTargets.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "FuzzSupport.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultVarInfoFile.h"
#include "core/settings/PreferencesFile.h"

void kyv::FuzzDefaultVarInfo(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  DefaultVarInfoTable table;
  (void)ParseDviFile(bytes, table);
  // The user's copy in the settings folder is the one read at start.
  std::error_code ec;
  std::filesystem::create_directories(G().ConfigFolder, ec);
  PutScratchFile("config/KYV_DFLT.DVI", bytes);
  LoadDefaultVarInfoFile();
}
