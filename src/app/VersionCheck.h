// VersionCheck.h - Help > KYV Instant Update without its network: the
// version file fetched through a VersionFetcher (HTTPS in the desktop
// program, a fake in the tests), its first line compared with the
// program's version by numeric dotted components, and the questions and
// steps that follow. Nothing is written into the program folder; the
// fetched line goes to kyv_version.txt in the settings folder, where the
// start-up box reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kyv {

inline constexpr int kVersionFetchTimeoutMs = 5000;

// The web addresses the Help menu opens, from WebAddresses.txt of the
// program folder: lines "key address", "#" lines comments. Only https
// addresses count; a key without one leaves its item off.
struct WebAddresses {
  std::string help_index;     // key HelpIndex
  std::string home_page;      // key HomePage
  std::string version_file;   // key VersionFile
  std::string download_page;  // key DownloadPage
};
WebAddresses ReadWebAddresses(const std::filesystem::path& program_folder);

struct VersionFetch {
  enum class Status { Fetched, Unreachable, Failed };
  Status status = Status::Failed;
  std::string body;
};

class VersionFetcher {
 public:
  virtual ~VersionFetcher() = default;
  virtual VersionFetch Fetch(const std::string& url, int timeout_ms) = 0;
};

// The first line of `body` (at most 255 characters), a leading "V" or "v"
// dropped; empty when there is none.
std::string OfferedVersion(std::string_view body);

// Below 0 when `a` is older than `b`, 0 when equal, above 0 when newer;
// missing components count as 0.
int CompareVersions(std::string_view a, std::string_view b);

enum class UpdateOutcome {
  Silent,    // no connection, or an empty version line
  Failed,    // the fetch failed otherwise (message 689)
  Current,   // no newer version (message 688)
  Declined,  // No to message 687
  NotSaved,  // the document was not saved: the program goes on
  Updating,  // the download page opened and the program ends
};

struct UpdateCheckHooks {
  // Saves a changed document; true when it is saved afterwards.
  std::function<bool()> save_document;
  std::function<void()> open_download_page;
  std::function<void()> exit_program;
};

UpdateOutcome RunUpdateCheck(VersionFetcher& fetcher,
                             const std::string& version_url,
                             const std::filesystem::path& config_folder,
                             const UpdateCheckHooks& hooks);

}  // namespace kyv
