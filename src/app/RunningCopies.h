// RunningCopies.h - the check for other running copies at start-up: the
// names by which copies mark themselves ("KYVApp", "KYVApp(2)" ... "(10)"),
// the copy number and title that follow from the names already taken, and
// the warning switch file KYV.NWM in the user's settings folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr char kNoWarningFileName[] = "KYV.NWM";
inline constexpr char kApplicationTitle[] = "KYV";
inline constexpr int kMaxCopyNames = 10;

// The mark of copy `n` (1: "KYVApp", n: "KYVApp(n)").
std::string RunningCopyName(int n);

// Whether the command line or the Alt key asks to skip the check: an
// argument containing /MULT or /DIAGRAMINPUT in any letter case.
bool SkipsRunningCopyCheck(const std::vector<std::string>& args,
                           bool alt_held);

struct RunningCopyRec {
  bool FirstCopy = true;
  int CopyNumber = 1;  // n of the title; 2 when every name was taken
};

// Tries the names in order with `take` (true when the name was free and is
// now this copy's) until one is free or ten were tried.
RunningCopyRec CheckOtherInstances(
    const std::function<bool(std::string_view name)>& take);

// "KYV" for the first copy, else "KYV(n)".
std::string ApplicationTitleOf(const RunningCopyRec& copy);

// KYV.NWM in the user's settings folder.
std::filesystem::path NoWarningFilePath();

// The warning is shown unless KYV.NWM's first line is "N".
bool ShouldWarnOfOtherCopy();

// Stores the answer to "Do not show this dialog again": the file's lines
// padded to three with "Y", line 1 "N" or "Y". Nothing when settings are
// not writable. False when the file could not be written.
bool StoreNoWarningChoice(bool do_not_show_again, bool settings_writable);

}  // namespace kyv
