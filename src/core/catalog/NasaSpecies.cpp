// NasaSpecies.cpp - the name index of the NASA ideal-gas data file.
#include "core/catalog/NasaSpecies.h"

#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/BinaryIO.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

inline constexpr std::string_view kNasaFile = "USERLIB\\KYV_SYSTEM\\NASA.DAT";
inline constexpr std::string_view kNasaListHead = "NASA Data base";
// The input/output code of a read that fails or ends inside a record.

static std::int32_t PositionIn(const std::vector<std::string>& list,
                               std::string_view name) {
  const std::string key = UpperAscii(name);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (UpperAscii(list[i]) == key) return static_cast<std::int32_t>(i);
  return -1;
}

// A record beyond the last one the gas code can hold is never offered.
static std::int32_t OfferedIndex(std::int32_t position) {
  return position > kMaxNasaSpecies ? 0 : position;
}

// Appends the upper-case species name of each record of `bytes`; false at
// the first record that is cut short or whose name is longer than its
// capacity.
static bool AppendSpeciesNames(std::span<const std::uint8_t> bytes,
                               std::vector<std::string>& list) {
  for (std::size_t at = 0; at < bytes.size(); at += kNasaRecordBytes) {
    if (bytes.size() - at < kNasaRecordBytes) return false;
    ByteReader record(bytes.subspan(at, kNasaRecordBytes));
    std::string name = record.GetCounted(kNasaNameCapacity);
    if (!record.ok()) return false;
    list.push_back(UpperAscii(name));
  }
  return true;
}

static void ReportReadError() {
  Globals& g = G();
  g.ErrorText =
      "Error " + std::to_string(kIODiskRead) + " while reading NASA.DAT";
  SetErrorNumber(g, kErrFreeText);
}

void FindNASASpecies(std::string_view name, std::int32_t& index) {
  Globals& g = G();
  g.ErrorText.clear();
  index = 0;
  if (g.NASASpeciesList) {
    index = OfferedIndex(PositionIn(*g.NASASpeciesList, name));
    return;
  }
  auto list = std::make_unique<std::vector<std::string>>();
  list->emplace_back(kNasaListHead);
  const auto file = ResolveExisting(kNasaFile, g.ProgramFolder);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) {
    g.NASASpeciesList = std::move(list);
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(*file, bytes) != 0 || !AppendSpeciesNames(bytes, *list)) {
    // A partial list would answer "absent" for the names it lost.
    ReportReadError();
    return;
  }
  index = OfferedIndex(PositionIn(*list, name));
  g.NASASpeciesList = std::move(list);
}

}  // namespace kyv
