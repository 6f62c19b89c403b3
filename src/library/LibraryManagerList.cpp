// LibraryManagerList.cpp - reading and writing the library manager list.
#include "library/LibraryManagerList.h"

#include <cstdint>
#include <span>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/LibraryFolders.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

// A list is a few lines per library file.
constexpr std::size_t kMaxListBytes = 4 * 1024 * 1024;

// Keeps the list of start-up libraries as a text file and converts it to and from entries. Reading
// loads the whole file and hands it to the parser; writing formats all entries and replaces the
// file in one call, reporting a failure to the user. The parser and the formatter touch no files,
// and what the formatter writes the parser reads back with the same flags.
fs::path LibraryManagerFile() {
  const fs::path folder = UserConfigLibraryFolder();
  return folder.empty() ? fs::path() : folder / "LibraryManager.txt";
}

std::vector<LibraryManagerEntry> ParseLibraryManagerList(
    std::string_view text) {
  std::vector<LibraryManagerEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line end, end is npos and substr takes the rest, so a last line that is not
    // terminated still counts.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.size() <= 2) continue;
    LibraryManagerEntry e;
    // The last two characters are cut without checking the blank: "Pump.LIB Y" has 10 characters
    // and leaves the 8 of "Pump.LIB".
    e.name = std::string(line.substr(0, line.size() - 2));
    e.load = line.back() == 'Y' || line.back() == 'y';
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string FormatLibraryManagerList(
    const std::vector<LibraryManagerEntry>& entries) {
  std::string text;
  for (const LibraryManagerEntry& e : entries)
    text += e.name + (e.load ? " Y\r\n" : " N\r\n");
  return text;
}

bool ReadLibraryManagerList(const fs::path& file,
                            std::vector<LibraryManagerEntry>& entries) {
  // Cleared before the read so a failure cannot leave the caller with old entries.
  entries.clear();
  std::string bytes;
  if (file.empty() || ReadWholeFile(file, bytes, kMaxListBytes) != 0)
    return false;
  entries = ParseLibraryManagerList(bytes);
  return true;
}

bool WriteLibraryManagerList(const fs::path& file,
                             const std::vector<LibraryManagerEntry>& entries) {
  const std::string text = FormatLibraryManagerList(entries);
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // An empty path, as LibraryManagerFile gives without a config folder, skips the write and ends
  // in the same message as a failed one.
  if (!file.empty() && WriteSettingsFile(file, bytes) == 0) return true;
  ShowMessageDlg(MessageWithArgs(kMsgCannotSaveFile,
                                 Utf8ToCp1252(file.string())),
                 0, /*sound=*/true);
  return false;
}

LibraryManagerEntry* FindLibraryManagerEntry(
    std::vector<LibraryManagerEntry>& entries, std::string_view name) {
  // The first match wins when a name is listed twice. The pointer is into the caller's vector, so
  // adding or removing entries can make it invalid.
  for (LibraryManagerEntry& e : entries)
    if (CompareUpperAscii(e.name, name) == 0) return &e;
  return nullptr;
}

}  // namespace kyv
