// ParametricTableFuzzer.cpp - a stored Parametric table (".PAR")
// retrieved into the program's Parametric table.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "tables/ParametricTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  const auto file = PutScratchFile("input.PAR", std::span(data, size));
  (void)RetrieveTable(file.string());
  return 0;
}
