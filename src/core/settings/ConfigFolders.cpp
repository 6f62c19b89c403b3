// ConfigFolders.cpp - the user's settings folder.
#include "core/settings/ConfigFolders.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "core/model/SettingsArea.h"
#include "platform/AtomicFile.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

// Decides where settings files are read and written. A file directly in ProgramFolder is
// redirected to the same name in the user's settings folder, so a copy written there hides the
// installed file at the next read. The folders come from SettingsState, so they must be set before
// these functions are called.
static constexpr std::string_view kConfigSubFolder = "kyv";

// Upper-case text of a folder with "/" separators and no trailing one.
static std::string FolderKey(std::string_view folder) {
  // "\opt\kyv\" and "/Opt/Kyv" both give "/OPT/KYV". The loop below stops at one character so that
  // the root "/" survives.
  std::string key = UpperAscii(NormalizeSeparators(folder));
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

static bool InProgramFolder(const fs::path& file) {
  const SettingsArea& g = SettingsState();
  if (g.ProgramFolder.empty()) return false;
  // Just the immediate parent is compared, so files in subfolders of ProgramFolder are not
  // redirected. The normalisation is textual and does not follow symbolic links.
  return IsSameFolder(file.parent_path().lexically_normal().string(),
                      g.ProgramFolder.lexically_normal().string());
}

static bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  // The error_code overload returns false on a failed lookup instead of throwing.
  return fs::is_regular_file(file, ec);
}

}  // namespace kyv

fs::path kyv::DefaultConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
    const fs::path base(xdg);
    // An empty or relative value is passed over in favour of HOME.
    if (base.is_absolute()) return base / kConfigSubFolder;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".config" / kConfigSubFolder;
  }
  // Callers take an empty path to mean that there is no settings folder and skip the redirection.
  return {};
}

fs::path kyv::UserConfigFolder() {
  const SettingsArea& g = SettingsState();
  return g.ConfigFolder.empty() ? DefaultConfigFolder() : g.ConfigFolder;
}

bool kyv::IsSameFolder(std::string_view a, std::string_view b) {
  return FolderKey(a) == FolderKey(b);
}

fs::path kyv::StoredToPath(std::string_view stored) {
  fs::path path(NormalizeSeparators(stored));
  if (path.is_relative()) path = SettingsState().WorkingFolder / path;
  return path;
}

std::optional<fs::path> kyv::ConfigCopyOf(std::string_view stored) {
  const fs::path path = StoredToPath(stored);
  const fs::path config = UserConfigFolder();
  if (config.empty() || !InProgramFolder(path)) return std::nullopt;
  auto copy = ResolveExisting(path.filename().string(), config);
  if (!copy || !IsRegularFile(*copy)) return std::nullopt;
  return copy;
}

std::optional<fs::path> kyv::SettingsFileForReading(std::string_view stored) {
  if (auto copy = ConfigCopyOf(stored)) return copy;
  auto file = ResolveExisting(stored, SettingsState().WorkingFolder);
  if (!file || !IsRegularFile(*file)) return std::nullopt;
  return file;
}

fs::path kyv::SettingsFileForWriting(std::string_view stored) {
  const fs::path path = StoredToPath(stored);
  const fs::path config = UserConfigFolder();
  // Unlike reading, this does not require the copy to exist, so the first write can create it.
  if (!config.empty() && InProgramFolder(path)) {
    return ResolveForWriting(path.filename().string(), config);
  }
  return ResolveForWriting(stored, SettingsState().WorkingFolder);
}

int kyv::WriteSettingsFile(const fs::path& file,
                           std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  // The error is not examined here: if the folder could not be made, the write below fails and
  // reports it.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              bytes.size());
  return WriteFileAtomically(file, text) ? 0 : kIOCannotWrite;
}
