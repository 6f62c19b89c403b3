// LookupTextFuzzer.cpp - a lookup file in text form read by its readers:
// into the Lookup window's tables (the program's own form or delimited
// text, or fixed columns by a format file), and as a text and a CSV lookup
// file that equations name. An input with a form feed is a format file up
// to it and the data after it.
#include "FuzzTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "core/lookup/LookupFiles.h"
#include "core/model/ErrorState.h"
#include "core/model/TableRecs.h"
#include "tables/data/LookupTableFile.h"

void kyv::FuzzLookupText(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  std::string format;
  const auto feed = std::find(bytes.begin(), bytes.end(), '\f');
  if (feed != bytes.end()) {
    const auto length = static_cast<std::size_t>(feed - bytes.begin());
    format = PutScratchFile("input.FMT", bytes.first(length)).string();
    bytes = bytes.subspan(length + 1);
  }
  const auto text = PutScratchFile("input.TXT", bytes);
  const auto csv = PutScratchFile("input.CSV", bytes);
  (void)OpenLookupFile(text.string(), format, /*keep_compiled=*/false);
  ClearError();
  LookupFileRec text_file;
  LoadLookupFile(text_file, text.string(), /*number=*/1);
  ClearError();
  LookupFileRec csv_file;
  LoadLookupFile(csv_file, csv.string(), /*number=*/2);
}
