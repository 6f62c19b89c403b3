// NasaSpecies.cpp - the name index of the NASA ideal-gas data file.
#include "core/catalog/NasaSpecies.h"

#include <cmath>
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

// Looks up ideal-gas species in NASA.DAT by name and converts their records between file bytes and
// NASARec. FindNASASpecies fills the shared G().NASASpeciesList on first use and afterwards
// answers from memory. This heading occupies element 0 of that list, so a species' position equals
// its 1-based record number. NASASpeciesNames reads the file afresh and leaves the list alone.
// PutNASARec and GetNASARec must keep the same field order.
inline constexpr std::string_view kNasaListHead = "NASA Data base";
// Linear search that folds both sides to upper case, because the heading in element 0 is in mixed
// case. Gives the element number, or -1 when nothing matches.
static std::int32_t PositionIn(const std::vector<std::string>& list,
                               std::string_view name) {
  const std::string key = UpperAscii(name);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (UpperAscii(list[i]) == key) return static_cast<std::int32_t>(i);
  return -1;
}

// A record beyond the last one the gas code can hold is never offered.
static std::int32_t OfferedIndex(std::int32_t position) {
  // With a limit of 1262, position 1263 becomes 0, while -1 for an absent name passes through
  // unchanged.
  return position > kMaxNasaSpecies ? 0 : position;
}

// Appends the upper-case species name of each record of `bytes`; false at
// the first record that is cut short or whose name is longer than its
// capacity.
static bool AppendSpeciesNames(std::span<const std::uint8_t> bytes,
                               std::vector<std::string>& list) {
  for (std::size_t at = 0; at < bytes.size(); at += kNasaRecordBytes) {
    // A file of 1000 bytes has records at 0 and 497; at 994 only 6 bytes remain, so the whole read
    // counts as failed.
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

// All three ranges are written whatever NRanges says, which keeps the record size fixed: 59 reals
// of 8 bytes and a 4-byte count make 476, leaving 21 of the 497 bytes for the name field.
void PutNASARec(ByteWriter& out, const NASARec& rec) {
  out.PutCounted(rec.Name, kNasaNameCapacity);
  out.PutI32(rec.NRanges);
  out.PutDouble(rec.MW);
  out.PutDouble(rec.H0);
  for (Real t : rec.TMin) out.PutDouble(t);
  for (Real t : rec.TMax) out.PutDouble(t);
  for (const auto& range : rec.N)
    for (Real x : range) out.PutDouble(x);
  for (const auto& range : rec.A)
    for (Real x : range) out.PutDouble(x);
  for (const auto& range : rec.B)
    for (Real x : range) out.PutDouble(x);
}

// Nothing is judged here: the caller checks the reader's state for a failed read and NASARecFault
// for impossible values.
NASARec GetNASARec(ByteReader& in) {
  NASARec rec;
  rec.Name = in.GetCounted(kNasaNameCapacity);
  rec.NRanges = in.GetI32();
  rec.MW = in.GetDouble();
  rec.H0 = in.GetDouble();
  for (Real& t : rec.TMin) t = in.GetDouble();
  for (Real& t : rec.TMax) t = in.GetDouble();
  for (auto& range : rec.N)
    for (Real& x : range) x = in.GetDouble();
  for (auto& range : rec.A)
    for (Real& x : range) x = in.GetDouble();
  for (auto& range : rec.B)
    for (Real& x : range) x = in.GetDouble();
  return rec;
}

std::string NASARecFault(const NASARec& rec) {
  // Must come first, since NRanges bounds the loop below and the arrays hold only kNasaMaxRanges
  // elements.
  if (rec.NRanges < 1 || rec.NRanges > kNasaMaxRanges)
    return "it has " + std::to_string(rec.NRanges) + " temperature ranges";
  // Written so that a NaN fails too.
  if (!(rec.MW > 0.0L) || !std::isfinite(rec.MW))
    return "its molar mass is not positive";
  // Only the ranges in use are tested; unused ones may hold zeros. The message counts from 1.
  for (std::int32_t r = 0; r < rec.NRanges; ++r) {
    if (!(rec.TMin[r] > 0.0L && rec.TMin[r] < rec.TMax[r]))
      return "temperature range " + std::to_string(r + 1) + " is empty";
  }
  return {};
}

void FindNASASpecies(std::string_view name, std::int32_t& index) {
  Globals& g = G();
  g.ErrorText.clear();
  // Every early return below relies on this 0.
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
    // Keeping a list with just the heading stops later calls from searching the disk again.
    g.NASASpeciesList = std::move(list);
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(*file, bytes) != 0 || !AppendSpeciesNames(bytes, *list)) {
    // A partial list would answer "absent" for the names it lost.
    ReportReadError();
    // The local list is dropped and NASASpeciesList stays null, which is what makes the next call
    // retry.
    return;
  }
  // Search before the move, which leaves `list` null.
  index = OfferedIndex(PositionIn(*list, name));
  g.NASASpeciesList = std::move(list);
}

std::vector<std::string> NASASpeciesNames() {
  std::vector<std::string> names;
  const auto file = ResolveExisting(kNasaFile, G().ProgramFolder);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return names;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(*file, bytes) != 0) return names;
  const std::span<const std::uint8_t> all(bytes);
  // Unlike AppendSpeciesNames, this stops quietly before an incomplete last record and keeps the
  // names already read.
  for (std::size_t at = 0; at + kNasaRecordBytes <= all.size() &&
                           names.size() < static_cast<std::size_t>(kMaxNasaSpecies);
       at += kNasaRecordBytes) {
    ByteReader record(all.subspan(at, kNasaRecordBytes));
    std::string name = record.GetCounted(kNasaNameCapacity);
    // One unreadable name discards the whole result, not just that record.
    if (!record.ok()) return {};
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace kyv
