// UserFluidFuzzer.cpp - a Martin-Hou user fluid file (".MHE"): added to
// the substance table by its first line, then its coefficient record
// read.
#include "FuzzTargets.h"

#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Real.h"
#include "properties/martinhou/UserFluidFile.h"

void kyv::FuzzUserFluid(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const auto file = PutScratchFile("input.MHE", bytes);
  AddLibraryFluid(file);
  ClearError();
  Real molar_mass = 0.0L;
  bool blend = false;
  ReadUserFluidFile(file, G().NSubstances, molar_mass, blend);
}
