// XptFileFuzzer.cpp - the text export (".XPT") read from memory, as an
// open of such a file reads it.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/model/DocumentArea.h"
#include "files/XptFile.h"

void kyv::FuzzXptFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  DocumentState().ReadingDocument = true;
  (void)ReadXptFile(bytes);
  DocumentState().ReadingDocument = false;
}
