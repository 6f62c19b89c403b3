// PreferencesFile.h - the user's preferences file (.PRF): the default
// settings, the preferred folders, the recent files and the user name; and
// the routines that keep the integration steps, the default units and the
// default variable information in step with the settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr std::int32_t kPreferencesFileVersion = 5;
inline constexpr std::size_t kMaxPreferredFolders = 15;
inline constexpr std::size_t kFolderCapacity = 255;
inline constexpr std::size_t kDefaultVarInfoFileNameCapacity = 128;
// Selection colour after a load: yellow, red in the low byte.
inline constexpr std::int32_t kHighlightYellow = 0x00FFFF;

// Writes the preferences to `FileName` (a file of ProgramFolder goes to the
// settings folder) and loads them straight back. Writes nothing in a
// distributable program. An input/output failure is shown once.
void StorePreferences(std::string_view FileName);

// Reads the preferences file `FileName` (a file of ProgramFolder is looked
// for first in the settings folder) into the default settings, copies them
// into the current ones and moves the working folder to the preferred one.
// True when the whole file was read; on false, after a message, nothing
// has changed. A file that is not a preferences file is refused, never
// deleted.
[[nodiscard]] bool LoadPreferences(std::string_view FileName);

// Copy the integration steps into the default preferences and back.
void StoreIntegrationStepsToFormat();
void LoadIntegrationStepsFromFormat();

// Writes the default-units list to its file when it is in use and has
// changes; a failure is ignored.
void SaveDefaultUnits();

// The bytes of a units list file: one UTF-8 line per entry, in order.
std::string UnitsListFileText(const std::vector<std::string>& entries);

// Loads the lines of `file` into the default-units list and clears its
// changed mark; false, with the list unchanged, when it cannot be read.
bool ReadDefaultUnitsFile(const std::filesystem::path& file);

// Reads the current default variable information from KYV_DFLT.DVI: the
// copy in the user's settings folder, else the one of the program folder,
// when either is found.
void LoadDefaultVarInfoFile();

}  // namespace kyv
