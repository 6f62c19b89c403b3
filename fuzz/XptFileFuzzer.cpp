// XptFileFuzzer.cpp - the text export (".XPT") read from memory, as an
// open of such a file reads it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/model/DocumentArea.h"
#include "files/XptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  DocumentState().ReadingDocument = true;
  (void)ReadXptFile(std::span(data, size));
  DocumentState().ReadingDocument = false;
  return 0;
}
