// ConfigFolders.h - where the settings files the program writes for itself
// live (the user's settings folder, read before the installed data folder),
// and the atomic write of a settings file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileRead.h"

namespace kyv {

// $XDG_CONFIG_HOME/kyv when that variable holds an absolute path, else
// $HOME/.config/kyv; empty when neither can be found.
std::filesystem::path DefaultConfigFolder();

// ConfigFolder of the shared area when set, else DefaultConfigFolder().
std::filesystem::path UserConfigFolder();

// Whether two folders are the same, ignoring ASCII case, "\" against "/"
// and a trailing separator.
bool IsSameFolder(std::string_view a, std::string_view b);

// The path that the stored name `stored` ("\" allowed; relative names taken
// from WorkingFolder) gives, without looking at the disk.
std::filesystem::path StoredToPath(std::string_view stored);

// The copy in the settings folder of a file that lies in ProgramFolder,
// when that copy exists.
std::optional<std::filesystem::path> ConfigCopyOf(std::string_view stored);

// The file a settings file is read from: its copy in the settings folder
// when it lies in ProgramFolder and the copy exists, else the file itself
// (found without regard to case). nullopt when there is no such file.
std::optional<std::filesystem::path> SettingsFileForReading(
    std::string_view stored);

// Where a settings file is written: a file of ProgramFolder goes to the
// settings folder under the same name; any other where it is named.
std::filesystem::path SettingsFileForWriting(std::string_view stored);

// Writes `bytes` over `file` through a temporary file, making its folder
// first; 0, or the input/output error number (the old file then stays).
[[nodiscard]] int WriteSettingsFile(const std::filesystem::path& file,
                                    std::span<const std::uint8_t> bytes);

}  // namespace kyv
