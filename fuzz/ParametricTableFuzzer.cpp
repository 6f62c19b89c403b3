// ParametricTableFuzzer.cpp - a stored Parametric table (".PAR")
// retrieved into the program's Parametric table.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "tables/data/ParametricTableFile.h"

void kyv::FuzzParametricTable(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const auto file = PutScratchFile("input.PAR", bytes);
  (void)RetrieveTable(file.string());
}
