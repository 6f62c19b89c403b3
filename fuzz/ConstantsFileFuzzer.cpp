// ConstantsFileFuzzer.cpp - a folder's constants file ("Constants.txt"),
// read when the folder becomes the working folder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "units/ConstantsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  const auto file = PutScratchFile("Constants.txt", std::span(data, size));
  (void)ReadConstantsFile(file.parent_path());
  return 0;
}
