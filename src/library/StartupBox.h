// StartupBox.h - what the start-up box shows and decides: its lines, which
// buttons it offers, the newer-version notice, the keys that end its wait,
// and the choice among several textbook menu files once it closes. The
// window (library/ui/TAboutBox) only shows these.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr int kStartupBoxWidth = 588;  // at 96 dpi
inline constexpr int kStartupBoxHeight = 343;
inline constexpr std::uint32_t kStartupWaitMs = 7000;
inline constexpr int kMsgNewerVersion = 806;
inline constexpr int kMsgTextbookFormat = 394;
inline constexpr char kVersionNoticeFileName[] = "kyv_version.txt";
inline constexpr char kWriteTestFileName[] = "KYV.tmp";
// The notice file counts while it is younger than this.
inline constexpr std::int64_t kVersionNoticeSeconds = 7 * 24 * 60 * 60;
// At most this much of the notice file is read.
inline constexpr std::size_t kVersionNoticeReadBytes = 256;

// What the box is filled from.
struct StartupBoxFacts {
  std::string version;  // the program's version text, "9.944"
  bool distributable = false;
  std::array<std::string, 3> distributable_lines;  // its three start-up texts
  std::string login;  // the login name, empty when unknown
  std::string host;
  std::string os;               // "Linux 6.1.0"
  bool can_store_files = true;  // the write test passed
  bool preferences_file = false;
  // The notice file's first line when the file is younger than 7 days.
  std::optional<std::string> notice_line;
};

struct StartupBoxLines {
  std::string VersionStr;
  std::string MemoryStr;
  std::array<std::string, 3> ID;  // ID1, ID2, ID3
  std::string OS;
  std::string LV;  // the newer-version notice; empty when none
  bool show_preferences = true;
};

StartupBoxLines FillStartupBox(const StartupBoxFacts& facts);

// The version a notice line names: a leading "V" or "v" dropped; nullopt
// unless the rest is a dotted number of at most 10 characters.
std::optional<std::string> NoticeVersion(std::string_view line);

// Compares dotted numbers ("10.1", "9.944") component by component, each
// a whole number; a missing component counts as 0. <0, 0 or >0.
int CompareDottedVersions(std::string_view a, std::string_view b);

// The notice for `line` against the program's `version`: message 806 when
// it names a newer version, else empty.
std::string VersionNotice(std::string_view line, std::string_view version);

// The first line of the notice file `file` when it exists and was written
// less than 7 days before `now_unix_seconds`; at most a few hundred bytes
// are read.
std::optional<std::string> ReadNoticeLine(const std::filesystem::path& file,
                                          std::int64_t now_unix_seconds);

// Creates KYV.tmp in `folder` holding "test" and removes it again; false
// when it could not be made or written (nothing is left behind).
bool FolderWriteTest(const std::filesystem::path& folder);

// The operating system's name and release, "Linux 6.1.0".
std::string OperatingSystemText();

// Gathers the facts from the shared area and the config folder `config`:
// runs the write test outside a distributable program (clearing
// CanStoreFiles when it fails), keeps the login name program-wide and
// sets the flag that 3-D plots may be overlaid.
StartupBoxFacts GatherStartupBoxFacts(const std::filesystem::path& config,
                                      std::int64_t now_unix_seconds);

// The left edge of a button centred in the box.
constexpr int CentredLeft(int box_width, int button_width) {
  return (box_width - button_width) / 2;
}

// What a key press during the wait does.
enum class WaitAction { None, End, Preferences };
WaitAction WaitKeyAction(int key, bool ctrl_held);

// Whether the wait that started at tick `start` is over at tick `now`
// (ticks wrap like a 32-bit count).
bool StartupWaitOver(std::uint32_t start, std::uint32_t now,
                     std::uint32_t wait_ms = kStartupWaitMs);

// The textbook chooser's list: each file's name without its folder and
// its last four characters.
std::vector<std::string> TextbookChoices(
    const std::vector<std::filesystem::path>& files);

// Whether the chooser is offered: after start-up (not the About command),
// without a library manager list, with more than one file.
bool OffersTextbookChooser(bool after_startup, bool uses_library_manager,
                           std::size_t files);

// What installs or removes the textbook menu (the main window).
class TextbookMenuHost {
 public:
  virtual ~TextbookMenuHost() = default;
  // Builds the textbook menu from `file`, captioned `caption`.
  virtual void AddTextBookMenu(const std::filesystem::path& file,
                               const std::string& caption) = 0;
  virtual void RemoveTextBookMenu() = 0;
};

// The chooser's outcome: `choice` the chosen file's index, nullopt for
// Cancel. A file of another format number than 1 gives message 394 and no
// menu; else its folder becomes a search folder and the menu is built.
// Returns the error shown, 0 when none.
int ApplyTextbookChoice(TextbookMenuHost& host,
                        const std::vector<std::filesystem::path>& files,
                        std::optional<std::size_t> choice);

}  // namespace kyv
