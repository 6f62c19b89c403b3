// SpreadsheetFuzzer.cpp - a workbook (".XLSX") read by the spreadsheet
// reader, then opened as a lookup file into the Lookup window's tables.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/SpreadsheetFile.h"

void kyv::FuzzSpreadsheet(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  SheetGrid grid;
  std::string exceeded;
  if (ReadSpreadsheet(bytes, grid, &exceeded)) {
    // Every text a cell shows, shared or its own.
    std::size_t shown = 0;
    for (const SheetCell& cell : grid.cells) shown += grid.Text(cell).size();
    (void)shown;
  }
  const auto file = PutScratchFile("input.xlsx", bytes);
  (void)OpenLookupFile(file.string(), /*format=*/"", /*keep_compiled=*/false);
}
