// IdealGasFileFuzzer.cpp - an ideal-gas data file (".IDG") of a user
// library: added to the substance table, read into its gas object, and
// its heat capacity integrals taken across the range.
#include "FuzzTargets.h"

#include <cstdint>
#include <initializer_list>
#include <span>

#include "FuzzSupport.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Real.h"
#include "properties/framework/DataFileGases.h"

void kyv::FuzzIdealGasFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const auto file = PutScratchFile("input.IDG", bytes);
  const std::int32_t before = G().NSubstances;
  AddLibraryFluid(file);
  if (HasError() || G().NSubstances == before) return;
  JANAFFile gas(G().NSubstances);
  if (HasError()) return;
  for (const Real t : {200.0L, 298.15L, 1000.0L, 5000.0L}) {
    (void)gas.IntCpdt(t);
    (void)gas.IntCpDTdt(t);
    ClearError();
  }
}
