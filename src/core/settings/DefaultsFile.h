// DefaultsFile.h - the defaults file KYV.DFT and the settings that a
// distributable program carries at its end: reading them at start-up with
// the upgrades older file versions need, and writing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "core/settings/DistributableRecord.h"
#include "platform/BinaryIO.h"

namespace kyv {

inline constexpr std::string_view kDefaultsFileName = "KYV.DFT";
inline constexpr std::uint8_t kDefaultsFileVersion = 17;
inline constexpr std::size_t kDefaultsFileBytes = 1994;  // version 17
inline constexpr std::size_t kDefaultsVersionOffset = 1707;

// Older distributable programs kept a complemented password where the
// record now holds reserved zero bytes: zeros read as no password.
inline constexpr std::size_t kBlockPasswordOffset = kRecReservedOffset;
inline constexpr std::size_t kBlockPasswordCapacity = 255;

inline constexpr std::size_t kNetworkUserNameCapacity = 128;

// Radians per degree as the program has always used it: 3.14159265359 /
// 180 rounded to the nearest Real (not the full-precision pi / 180).
inline constexpr Real kDegreeToRadian = 0.0174532925199444444444444444L;

// What LoadStartupSettings asks of the main window that calls it. The
// defaults do nothing, which suits a program without windows.
class StartupOwner {
 public:
  virtual ~StartupOwner() = default;
  // Clears the textbook menus' flag and sets their value.
  virtual void ResetTextbookMenus(int /*menu_value*/) {}
  // Asks for a document's password; false when the user cancels.
  virtual bool AskPassword(std::string& /*entry*/) { return false; }
  // Makes the six screen fonts anew from the current preferences and
  // measures the screen font.
  virtual void CreateScreenFonts() {}
};

// The built-in defaults of a new variable, the same for every letter:
// guess 1, bounds -9.99e3998 and 9.99e3998, Auto with 3 digits, no units.
DefaultVarInfoRec BuiltInDefaultVarInfo();

// Fills the default copies of the unit settings, stop criteria, variable
// defaults and preferences with the built-in values that the shipped
// defaults file holds.
void SetBuiltInDefaultSettings();

// Reads the start-up settings: from the end of the program file when it is
// a distributable program (asking for its document's password), else from
// `FileName` (empty: KYV.DFT of ProgramFolder, looked for first in the
// settings folder). Upgrades settings of older file versions, copies the
// defaults into the current settings and sets the values that follow from
// them. A missing or unreadable defaults file is reported and the built-in
// defaults are used; the program always goes on.
void LoadStartupSettings(std::string_view FileName, StartupOwner* Owner);

// The program file the start-up reader reads: `ProgramFile`, else the
// running executable.
std::filesystem::path RunningProgramFile();

// Appends the default settings in the defaults-file layout (what the
// builder of distributable programs stores).
void WriteDefaultsFile(ByteWriter& F);

// Writes the defaults file `FileName` (empty: KYV.DFT of WorkingFolder; a
// file of ProgramFolder goes to the settings folder). False after the
// input/output error has been shown.
[[nodiscard]] bool WriteDefaultsFile(std::string_view FileName);

// Sets the default preferences that a defaults file of version 4 or
// earlier does not hold.
void ApplyOldFormatDefaults();

// The login name of the current user; empty when the system has none.
std::string GetNetworkUserName();

}  // namespace kyv
