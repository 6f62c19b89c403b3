// ConstantsFileFuzzer.cpp - a folder's constants file ("Constants.txt"),
// read when the folder becomes the working folder.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "units/ConstantsFile.h"

void kyv::FuzzConstantsFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const auto file = PutScratchFile("Constants.txt", bytes);
  (void)ReadConstantsFile(file.parent_path());
}
