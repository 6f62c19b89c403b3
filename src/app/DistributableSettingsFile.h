// DistributableSettingsFile.h - the Make Distributable Information file
// (.MDI): a whole setup saved so that its program can be built again, and
// the older layouts it is read from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/DistributableSetup.h"
#include "core/settings/DistributableRecord.h"

namespace kyv {

inline constexpr std::size_t kSettingsHeaderBytes = 256;
inline constexpr std::size_t kSettingsRecordOffset = 768;
inline constexpr std::size_t kOldSettingsRecordBytes = 3342;  // versions 1, 2

// What a settings file holds.
struct SettingsFileContents {
  std::string ExeName;
  StandAloneRec Rec;
  std::vector<std::string> FileRefs;
  int Version = 0;  // as found
};

// The bytes of a version 11 file.
std::vector<std::uint8_t> SettingsFileBytes(const std::string& exe_name,
                                            const StandAloneRec& rec,
                                            const std::vector<std::string>& refs);

// Reads any version from 1 to 11; 0, or the input/output error for a file
// that ends before its layout does, names another version, or holds an
// entry count outside 1 to 100. `out` is complete only on 0.
[[nodiscard]] int ParseSettingsFile(std::span<const std::uint8_t> bytes,
                                    SettingsFileContents& out);

// Save: the shown entry stored, the record filled for saving and the file
// written whole through a temporary file. False after the error was shown.
[[nodiscard]] bool SaveSettingsFile(const std::filesystem::path& file,
                                    DistributableSetup& setup);
// Load: the setup replaced by the file's and shown; a file that cannot be
// read shows the input/output error and changes nothing.
[[nodiscard]] bool LoadSettingsFile(const std::filesystem::path& file,
                                    DistributableSetup& setup,
                                    bool point_decimal);

}  // namespace kyv
