// RunningCopies.cpp - the check for other running copies.
#include "app/RunningCopies.h"

#include <cstdint>

#include "core/settings/ConfigFolders.h"
#include "platform/CompilerQuirks.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

// The least number of lines StoreNoWarningChoice writes; a longer file keeps its further lines.
inline constexpr std::size_t kNoWarningLines = 3;

std::string RunningCopyName(int n) {
  if (n <= 1) return "KYVApp";
  return "KYVApp(" + std::to_string(n) + ")";
}

bool SkipsRunningCopyCheck(const std::vector<std::string>& args,
                           bool alt_held) {
  if (alt_held) return true;
  for (const std::string& arg : args) {
    // The comparison is made in upper case and anywhere in the argument, so "/mult" matches as
    // well as "x/MULT2".
    const std::string upper = UpperAscii(arg);
    if (upper.find("/MULT") != std::string::npos ||
        upper.find("/DIAGRAMINPUT") != std::string::npos)
      return true;
  }
  return false;
}

// A successful `take` claims the name, so the search stops at the first one and a copy holds a
// single name. If "KYVApp" and "KYVApp(2)" are taken, the third try succeeds and CopyNumber is 3.
// The 2 set before the loop remains only when all ten names are gone.
RunningCopyRec CheckOtherInstances(
    const std::function<bool(std::string_view name)>& take) {
  RunningCopyRec copy;
  if (take(RunningCopyName(1))) return copy;
  copy.FirstCopy = false;
  copy.CopyNumber = 2;
  for (int n = 2; n <= kMaxCopyNames; ++n) {
    if (!take(RunningCopyName(n))) continue;
    copy.CopyNumber = n;
    return copy;
  }
  return copy;
}

std::string ApplicationTitleOf(const RunningCopyRec& copy) {
  if (copy.FirstCopy) return kApplicationTitle;
  return std::string(kApplicationTitle) + "(" +
         std::to_string(copy.CopyNumber) + ")";
}

fs::path NoWarningFilePath() { return UserConfigFolder() / kNoWarningFileName; }

static std::vector<std::string> NoWarningLines() {
  std::string bytes;
  // A file that cannot be read counts as having no lines, which makes ShouldWarnOfOtherCopy answer
  // true.
  if (ReadWholeFile(NoWarningFilePath(), bytes) != 0) return {};
  return SplitTextLines(bytes);
}

bool ShouldWarnOfOtherCopy() {
  const std::vector<std::string> lines = NoWarningLines();
  return lines.empty() || lines.front() != "N";
}

bool StoreNoWarningChoice(bool do_not_show_again, bool settings_writable) {
  if (!settings_writable) return true;
  std::vector<std::string> lines = NoWarningLines();
  while (lines.size() < kNoWarningLines) lines.push_back("Y");
  // GCC 12's optimiser misreads the short assignment as an overlapping copy.
  KYV_GCC12_STRING_WARNINGS_OFF
  lines[0] = do_not_show_again ? "N" : "Y";
  KYV_GCC12_STRING_WARNINGS_ON
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return WriteSettingsFile(NoWarningFilePath(), bytes) == 0;
}

}  // namespace kyv
