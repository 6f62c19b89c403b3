// FileQueries.cpp - file time stamps and the incompressible-fluid list.
#include "solver/FileQueries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/document/DocumentFileAccess.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

// Answers time-stamp queries, asks the read policy about a file and looks a fluid up in a list.
// Both stamp functions get their time from ModificationTime and then either format it as local
// time or pack it into one number. They do not consult the policy themselves; MayQueryFile is the
// separate step for that. The fluid lookup starts from the program folder instead of the working
// folder.
static constexpr std::string_view kFileNotFound = "File not found";
static constexpr std::string_view kIncompressibleFolder =
    "USERLIB\\KYV_SYSTEM\\INCOMPRESSIBLE";
static constexpr std::string_view kIncompressibleList = "fluids.txt";
// Packed file dates count years from 1980 in seven bits.
static constexpr std::int64_t kFileDateEpochYear = 1980;
static constexpr std::int64_t kMaxFileDateYears = 127;
// Packed stamps are not negative, so this value sorts before all of them.
static constexpr Real kNoFileStamp = -1.0L;

static fs::path WorkingBase() {
  if (!SettingsState().WorkingFolder.empty())
    return SettingsState().WorkingFolder;
  std::error_code ec;
  // The error_code overload does not throw; on failure the base is an empty path.
  return fs::current_path(ec);
}

// "YYYY-MM-DD hh:mm:ss" of `t` in the local time zone.
static std::string LocalTimeText(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::string(kFileNotFound);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// The modification time of the readable file `file_name`, nullopt when
// it cannot be opened.
static std::optional<std::time_t> ModificationTime(std::string_view file_name) {
  const auto path = ResolveExisting(file_name, WorkingBase());
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
  // Opening the file tests that it can be read, which reading its time stamp alone would not show.
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  const auto stamp = fs::last_write_time(*path, ec);
  if (ec) return std::nullopt;
  // The file clock may count from another epoch than the system clock, so the stamp is converted
  // before its fraction of a second is dropped.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(stamp));
  return std::chrono::system_clock::to_time_t(seconds);
}

}  // namespace kyv

std::string kyv::TimeStampText(std::string_view file_name) {
  const auto time = ModificationTime(file_name);
  if (!time) return std::string(kFileNotFound);
  return LocalTimeText(*time);
}

kyv::Real kyv::FileAgeStamp(std::string_view file_name) {
  const auto time = ModificationTime(file_name);
  std::tm local{};
  // The time is tested first because the second operand dereferences it.
  if (!time || !localtime_r(&*time, &local)) return kNoFileStamp;
  const std::int64_t year = local.tm_year + 1900 - kFileDateEpochYear;
  if (year < 0 || year > kMaxFileDateYears) return kNoFileStamp;
  // For 15 March 2024 the year is 44, giving 44 * 512 + 3 * 32 + 15 = 22639.
  const std::int64_t date =
      (year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
  // At 10:30:20 this is 10 * 2048 + 30 * 32 + 10 = 21450. Seconds 20 and 21 give the same stamp,
  // and a leap second counts as 59.
  const std::int64_t clock = (local.tm_hour << 11) | (local.tm_min << 5) |
                             (std::min(local.tm_sec, 59) / 2);
  // The date sits above the 16 clock bits, so a later day outweighs a later hour. From 2044 on bit
  // 31 is set, which the 64-bit type keeps positive.
  return static_cast<Real>((date << 16) | clock);
}

bool kyv::MayQueryFile(std::string_view file_name) {
  // The same base as in ModificationTime, so the policy judges the path that a stamp query would
  // open.
  const fs::path base = WorkingBase();
  const auto found = ResolveExisting(file_name, base);
  // A missing file is checked as named, so a refusal tells nothing about
  // whether it exists.
  const fs::path file = found ? *found : base / NormalizeSeparators(file_name);
  return DocumentMayRead(file, file_name);
}

bool kyv::IsListedIncompressibleFluid(std::int32_t string_no) {
  const auto size =
      static_cast<std::int32_t>(ProgramTables().StringTable.size());
  if (string_no < 1 || string_no > size ||
      SettingsState().ProgramFolder.empty())
    return false;
  const auto folder =
      ResolveExisting(kIncompressibleFolder, SettingsState().ProgramFolder);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return false;
  const auto list = ResolveExisting(kIncompressibleList, *folder);
  if (!list || !fs::is_regular_file(*list, ec)) return false;
  std::string bytes;
  if (ReadWholeFile(*list, bytes) != 0) return false;
  const std::string name =
      UpperAscii(TrimShortStr(StringTableText(string_no), kShortTextCapacity));
  for (const std::string& line : SplitTextLines(PlainTextToCp1252(bytes))) {
    if (UpperAscii(line) != name) continue;
    ClearError();
    return true;
  }
  // A missing folder, an unreadable list and an unlisted name all give false. ClearError runs only
  // on a match.
  return false;
}
