// VersionCheck.cpp - the update check's decisions.
#include "app/VersionCheck.h"

#include <cctype>
#include <cstdint>
#include <fstream>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"

namespace kyv {

namespace {

// Decides what an update check does: fetch the version text, compare its first line with the
// program's own version, ask the user, then save, open the download page and exit through the
// hooks. RunUpdateCheck drives these steps and reports where they ended. OfferedVersion and
// CompareVersions do the text work, and ReadWebAddresses supplies the addresses from a file in the
// program folder.
constexpr int kMsgDownloadVersion = 687;
constexpr int kMsgMostCurrent = 688;
constexpr int kMsgCannotConnect = 689;
constexpr std::size_t kVersionCheckLineChars = 255;
constexpr const char* kVersionFile = "kyv_version.txt";

std::string FirstLine(std::string_view body) {
  std::string_view line = body.substr(0, body.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line.substr(0, kVersionCheckLineChars));
}

// The argument reaches the text through the error state, so the error is set only while the text
// is built.
std::string Message(int number, std::string_view arg) {
  SetError(number, arg);
  std::string text = GetMessageText(number);
  ClearError();
  return text;
}

}  // namespace

WebAddresses ReadWebAddresses(const std::filesystem::path& program_folder) {
  WebAddresses web;
  std::ifstream in(program_folder / "WebAddresses.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string key = line.substr(0, blank);
    std::string address = line.substr(line.find_first_not_of(' ', blank));
    // Other addresses are dropped and their field stays empty. If a key comes twice, the later
    // accepted line wins.
    if (address.rfind("https://", 0) != 0) continue;
    if (key == "HelpIndex") web.help_index = address;
    if (key == "HomePage") web.home_page = address;
    if (key == "VersionFile") web.version_file = address;
    if (key == "DownloadPage") web.download_page = address;
  }
  return web;
}

std::string OfferedVersion(std::string_view body) {
  std::string line = FirstLine(body);
  if (!line.empty() && (line[0] == 'V' || line[0] == 'v')) line.erase(0, 1);
  return line;
}

int CompareVersions(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  const auto next = [](std::string_view s, std::size_t& at) {
    std::uint64_t n = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
      // Stops growing once n has 13 digits, so a long run of digits cannot overflow; the remaining
      // digits are still stepped over.
      if (n < 1'000'000'000'000ULL) n = n * 10 + static_cast<unsigned>(s[at] - '0');
      ++at;
    }
    while (at < s.size() && s[at] != '.') ++at;  // anything else in it
    if (at < s.size()) ++at;
    return n;
  };
  while (i < a.size() || j < b.size()) {
    const std::uint64_t x = next(a, i), y = next(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

UpdateOutcome RunUpdateCheck(VersionFetcher& fetcher,
                             const std::string& version_url,
                             const std::filesystem::path& config_folder,
                             const UpdateCheckHooks& hooks) {
  const VersionFetch fetch = fetcher.Fetch(version_url, kVersionFetchTimeoutMs);
  if (fetch.status == VersionFetch::Status::Unreachable)
    return UpdateOutcome::Silent;
  if (fetch.status == VersionFetch::Status::Failed) {
    ShowMessageDlg(GetMessageText(kMsgCannotConnect) + version_url +
                       ".  Sorry...",
                   0, /*sound=*/true);
    return UpdateOutcome::Failed;
  }
  // Stored before the comparison, so the file is written whatever the user answers. A failed write
  // does not stop the check.
  if (!config_folder.empty())
    (void)WriteFileAtomically(config_folder / kVersionFile,
                              FirstLine(fetch.body) + "\n");
  const std::string offered = OfferedVersion(fetch.body);
  if (offered.empty()) return UpdateOutcome::Silent;
  const std::string& own = G().VersionText;
  if (CompareVersions(offered, own) <= 0) {
    ShowMessageDlg(Message(kMsgMostCurrent, own), 1, /*sound=*/false);
    return UpdateOutcome::Current;
  }
  if (ShowMessageDlg(Message(kMsgDownloadVersion, offered), 5,
                     /*sound=*/false) != kResultYes)
    return UpdateOutcome::Declined;
  // Saving comes first because the exit below ends the session; a failed save leaves the program
  // open and the page unopened. A hook that is not set is skipped.
  if (hooks.save_document && !hooks.save_document())
    return UpdateOutcome::NotSaved;
  if (hooks.open_download_page) hooks.open_download_page();
  if (hooks.exit_program) hooks.exit_program();
  return UpdateOutcome::Updating;
}

}  // namespace kyv
