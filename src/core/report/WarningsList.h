// WarningsList.h - the warnings list behind the Warnings dialog: which
// warnings are listed, the equation each line came from, the lines that
// did not recur in the final iteration and the Equations range a line
// scrolls to. The lines and their equation records live in the shared
// area (WarningList, WarningEqnList); kyv-cli prints the same lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kyv {

// Lines listed before the overflow line.
inline constexpr std::int32_t kMaxWarningLines = 750;
inline constexpr std::string_view kWarningsOverflowLine =
    "Additional warnings are not displayed...";
inline constexpr std::string_view kGrayWarningsNotice =
    "Warnings shown in gray did not occur in the final iteration.  "
    "Updating guess values may eliminate these warnings.";

// Makes AddWarning (core/errors) go through AddListedWarning.
void InstallWarningsList();

// Lists `text` unless warnings are suppressed, off, logged for a running
// macro or off for the equation they are attributed to (in library code:
// the user's equation that called it); a table run puts its run before the
// text. A new warning of an equation replaces its earlier lines, except,
// inside a routine, lines of another text and, in a table run without a
// name, lines of other runs. A text listed already is not listed twice.
void AddListedWarning(std::string_view text);

// Empties the list.
void ClearWarningsList();

// The emptying at the start of a compile: the warnings of a table that is
// run by run (TableRunName set) accumulate over its runs.
void ClearWarningsForCompile();

// How the dialog paints the list after a calculation.
struct WarningsShading {
  std::vector<bool> gray;         // per line: did not recur since
  std::int32_t notice_line = -1;  // index of kGrayWarningsNotice, -1 none
};

// A line is gray when its equation (or routine) was evaluated again after
// the warning, when it has no equation or when its equation is gone; the
// notice follows the lines when any is gray.
WarningsShading GrayOldWarnings();

// The Equations text range of line `line` (0-based: SelBeg - 1 to
// SelEnd - 1); nullopt for a line without an equation, an equation that is
// gone or an empty range.
struct EquationRange {
  std::int32_t start = 0;
  std::int32_t end = 0;
};
std::optional<EquationRange> WarningLineTarget(std::int32_t line);

}  // namespace kyv
