// DefaultVarInfoFile.cpp - reading and writing the .DVI file.
#include "core/settings/DefaultVarInfoFile.h"

#include <string_view>

#include "core/settings/ConfigFolders.h"
#include "core/settings/RecordCodec.h"
#include "platform/BinaryIO.h"
#include "platform/FileRead.h"

namespace kyv {

// Converts the letter table to and from the bytes of a .DVI file, and stores or loads those bytes.
// The mark takes a length byte and 10 characters, 11 bytes in all, which leaves 1664 of the 1675
// bytes, or 64 for each of the 26 records.
static constexpr std::string_view kDviMark = "DVI_1";
static constexpr std::size_t kDviMarkCapacity = 10;

std::vector<std::uint8_t> DviFileBytes(const DefaultVarInfoTable& table) {
  ByteWriter w;
  w.Reserve(kDviFileBytes);
  w.PutCounted(kDviMark, kDviMarkCapacity);
  for (const DefaultVarInfoRec& d : table) WriteDefaultVarInfoRec(w, d);
  return w.bytes();
}

bool ParseDviFile(std::span<const std::uint8_t> bytes,
                  DefaultVarInfoTable& table) {
  // Anything but the exact length would shift or cut the letter records.
  if (bytes.size() != kDviFileBytes) return false;
  ByteReader r(bytes);
  if (r.GetCounted(kDviMarkCapacity) != kDviMark) return false;
  // Records go into a local table first, so a failure part way leaves the caller's table
  // unchanged.
  DefaultVarInfoTable read;
  bool ok = r.ok();
  // The read stands before `&& ok` so that it still runs after an earlier record has failed.
  for (DefaultVarInfoRec& d : read) ok = ReadDefaultVarInfoRec(r, d) && ok;
  if (!ok || !r.ok()) return false;
  table = read;
  return true;
}

int StoreDviFile(const std::filesystem::path& file,
                 const DefaultVarInfoTable& table) {
  return WriteSettingsFile(file, DviFileBytes(table));
}

int LoadDviFile(const std::filesystem::path& file, DefaultVarInfoTable& table) {
  std::vector<std::uint8_t> bytes;
  if (const int io = ReadWholeFile(file, bytes); io != 0) return io;
  return ParseDviFile(bytes, table) ? 0 : kIODiskRead;
}

}  // namespace kyv
