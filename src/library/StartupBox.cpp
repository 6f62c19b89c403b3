// StartupBox.cpp - the start-up box's lines and decisions.
#include "library/StartupBox.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/DistributableRecord.h"
#include "core/settings/SearchFolders.h"
#include "platform/HostAddress.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The version line holds at most this many characters.
constexpr std::size_t kVersionStrChars = 18;
// Counted after a leading "V" or "v" has been dropped.
constexpr std::size_t kNoticeVersionChars = 10;
// Textbook menu file lines are cut here.
constexpr std::size_t kTextbookLineChars = 255;

// Accepts digits with single dots between them: "10" and "10.1" pass, while "", ".5", "1." and
// "1..2" do not.
bool IsDottedNumber(std::string_view s) {
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  bool last_dot = false;
  for (const char c : s) {
    const bool dot = c == '.';
    if (!dot && (c < '0' || c > '9')) return false;
    if (dot && last_dot) return false;
    last_dot = dot;
  }
  return true;
}

}  // namespace

StartupBoxLines FillStartupBox(const StartupBoxFacts& facts) {
  StartupBoxLines lines;
  // The cut applies to the joined text, so a version of more than 15 characters loses part of the
  // suffix.
  lines.VersionStr = (facts.version + "-3D").substr(0, kVersionStrChars);
  if (facts.distributable) lines.ID = facts.distributable_lines;
  lines.MemoryStr = "User: " + facts.login + "/" + facts.host;
  lines.OS = facts.os;
  // Preferences are offered outside a distributable program, unless files can be stored and a
  // preferences file already exists.
  lines.show_preferences = !facts.distributable &&
                           !(facts.can_store_files && facts.preferences_file);
  if (facts.notice_line)
    lines.LV = VersionNotice(*facts.notice_line, facts.version);
  return lines;
}

std::optional<std::string> NoticeVersion(std::string_view line) {
  if (!line.empty() && (line.front() == 'V' || line.front() == 'v'))
    line.remove_prefix(1);
  // A longer line is no version text, whatever its first characters.
  if (line.size() > kNoticeVersionChars || !IsDottedNumber(line))
    return std::nullopt;
  return std::string(line);
}

int CompareDottedVersions(std::string_view a, std::string_view b) {
  // Components of up to 9 digits fit; longer ones never pass NoticeVersion.
  auto next = [](std::string_view& s) {
    long value = 0;
    std::size_t i = 0;
    for (; i < s.size() && s[i] != '.'; ++i)
      if (s[i] >= '0' && s[i] <= '9' && value < 100'000'000)
        value = value * 10 + (s[i] - '0');
    // Removes the component with its dot; the min covers the last component, which has none.
    s.remove_prefix(std::min(s.size(), i + 1));
    return value;
  };
  // Runs until both texts are used up, the shorter one supplying zeros. "10.1" beats "9.944" as 10
  // > 9, "9.9" is below "9.944" as 9 < 944, and "9.9" equals "9.9.0".
  while (!a.empty() || !b.empty()) {
    const long x = next(a);
    const long y = next(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::string VersionNotice(std::string_view line, std::string_view version) {
  const std::optional<std::string> named = NoticeVersion(line);
  if (!named || CompareDottedVersions(*named, version) <= 0) return {};
  return MessageWithArgs(kMsgNewerVersion, *named);
}

std::optional<std::string> ReadNoticeLine(const fs::path& file,
                                          std::int64_t now_unix_seconds) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto stamp = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  // The file clock may have another epoch than the system clock, so the stamp is converted before
  // it is compared with Unix seconds.
  const auto written = std::chrono::floor<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(stamp))
                           .time_since_epoch()
                           .count();
  // A file exactly 7 days old is already too old. A stamp in the future gives a negative age and
  // still counts.
  if (now_unix_seconds - written >= kVersionNoticeSeconds) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string head(kVersionNoticeReadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer ends the read early; gcount tells how many bytes are real. An
  // empty file yields an empty line, not nullopt.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head.substr(0, head.find_first_of("\r\n"));
}

bool FolderWriteTest(const fs::path& folder) {
  const fs::path file = folder / kWriteTestFileName;
  bool ok = false;
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    ok = std::fputs("test\r\n", f) >= 0;
    // fclose stands first so that it runs even after a failed write. Its result matters because
    // buffered data may not reach the disk until the close.
    ok = std::fclose(f) == 0 && ok;
  }
  std::error_code ec;
  // Removal is tried whatever happened before; the error code keeps a missing file from throwing
  // and does not affect the result.
  fs::remove(file, ec);
  return ok;
}

std::string OperatingSystemText() {
  utsname u{};
  if (uname(&u) != 0) return {};
  return std::string(u.sysname) + " " + u.release;
}

StartupBoxFacts GatherStartupBoxFacts(const fs::path& config,
                                      std::int64_t now_unix_seconds) {
  Globals& g = G();
  StartupBoxFacts facts;
  facts.version = g.VersionText;
  g.ThreeDOverlays = true;
  facts.distributable = DistributableProgram();
  // The size must match before the copy, as std::copy does not check the room in the record.
  // Otherwise the three lines stay empty.
  if (facts.distributable &&
      g.DistributableData.size() == kDistributableBlockBytes) {
    StandAloneRec rec;
    std::copy(g.DistributableData.begin(), g.DistributableData.end(),
              rec.Bytes().begin());
    for (int k = 0; k < kSplashLines; ++k)
      facts.distributable_lines[static_cast<std::size_t>(k)] =
          rec.Slot(SplashLineOffset(k));
  }
  g.NetworkUserName = GetNetworkUserName().substr(0, kNetworkUserNameCapacity);
  facts.login = g.NetworkUserName;
  std::string address;
  std::string error_text;
  (void)GetHostNameAndAddress(facts.host, address, error_text);
  facts.os = OperatingSystemText();
  if (!facts.distributable) {
    std::error_code ec;
    // The order matters: the write test runs only once the folder is known to exist.
    facts.can_store_files = !config.empty() && fs::is_directory(config, ec) &&
                            FolderWriteTest(config);
    // The shared flag is cleared on failure but not set again on success.
    if (!facts.can_store_files) g.CanStoreFiles = false;
  }
  facts.preferences_file =
      SettingsFileForReading(g.PreferencesFileName).has_value();
  if (!config.empty())
    facts.notice_line =
        ReadNoticeLine(config / kVersionNoticeFileName, now_unix_seconds);
  return facts;
}

WaitAction WaitKeyAction(int key, bool ctrl_held) {
  // Tested before the key itself, so Ctrl+C does not end the wait.
  if (ctrl_held) return WaitAction::None;
  switch (key) {
    case 13:
    case 27:
    case 'C':
    case 'c':
      return WaitAction::End;
    case 'P':
    case 'p':
      return WaitAction::Preferences;
    default:
      return WaitAction::None;
  }
}

bool StartupWaitOver(std::uint32_t start, std::uint32_t now,
                     std::uint32_t wait_ms) {
  // Unsigned subtraction gives the elapsed time even across a wrap: from 0xFFFFFF00 to 0x00000100
  // is 512 ticks.
  return static_cast<std::uint32_t>(now - start) >= wait_ms;
}

std::vector<std::string> TextbookChoices(const std::vector<fs::path>& files) {
  std::vector<std::string> names;
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    // Four characters go whatever they are, so a name of four or fewer becomes empty. It is still
    // listed, which keeps each index equal to the file's index that ApplyTextbookChoice expects.
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    names.push_back(std::move(name));
  }
  return names;
}

bool OffersTextbookChooser(bool after_startup, bool uses_library_manager,
                           std::size_t files) {
  return after_startup && !uses_library_manager && files > 1;
}

int ApplyTextbookChoice(TextbookMenuHost& host,
                        const std::vector<fs::path>& files,
                        std::optional<std::size_t> choice) {
  // An index out of range is treated like Cancel: the menu goes and no error is reported.
  if (!choice || *choice >= files.size()) {
    host.RemoveTextBookMenu();
    return 0;
  }
  const fs::path& file = files[*choice];
  std::ifstream in(file, std::ios::binary);
  std::string caption;
  std::string format;
  auto line = [&in](std::string& text) {
    if (!std::getline(in, text)) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    text.resize(std::min(text.size(), kTextbookLineChars));
    return true;
  };
  const bool read = line(caption) && line(format);
  // A file that cannot be opened or has fewer than two lines counts as format 0 and takes the
  // error path below. strtol ignores what follows the number, so "1 abc" passes as 1.
  const long number = read ? std::strtol(format.c_str(), nullptr, 10) : 0;
  if (number != 1) {
    host.RemoveTextBookMenu();
    (void)ShowMessageDlg(GetMessageText(kMsgTextbookFormat), 0, true);
    return kMsgTextbookFormat;
  }
  AddSearchDir(file.parent_path().string());
  host.AddTextBookMenu(file, caption);
  return 0;
}

}  // namespace kyv
