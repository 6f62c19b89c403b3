// LookupTableFuzzer.cpp - a binary lookup file (".LKT") read by both of its
// readers: into the Lookup window's tables, and as a lookup file that
// equations name.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "core/lookup/LookupFiles.h"
#include "core/model/ErrorState.h"
#include "core/model/TableRecs.h"
#include "tables/data/LookupTableFile.h"

void kyv::FuzzLookupTable(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  const auto file = PutScratchFile("input.LKT", bytes);
  (void)OpenLookupFile(file.string(), /*format=*/"", /*keep_compiled=*/false);
  ClearError();
  LookupFileRec equations_file;
  LoadLookupFile(equations_file, file.string(), /*number=*/1);
}
