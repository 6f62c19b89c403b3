// ReportReferences.h - the Report's live references to main-block
// variables and its plot links: the visible text of a reference with its
// sub- and superscripts and Symbol letters, the staleness test, the update
// after a calculation, the list rebuilt after a document read, renumbering
// after a purge, the caret's hint, and insertion.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"
#include "reports/ReportModel.h"

namespace kyv {

inline constexpr char kRunMarker = '\x01';     // starts a sub/superscript
inline constexpr char kSymbolMarker = '\x02';  // next character is Symbol
inline constexpr std::int32_t kMaxSubSupRuns = 20;
inline constexpr std::int32_t kMaxSubSupText = 30;
inline constexpr std::int32_t kMinRefType = 1;
inline constexpr std::int32_t kMaxRefType = 6;
inline constexpr char kNotAvailable[] = "n/a";

enum class SubSupKind : std::int32_t { Subscript = 1, Superscript = 2 };

struct SubSupRun {
  SubSupKind Kind = SubSupKind::Subscript;
  std::int32_t Start = 0;  // 1-based in the built text, at the marker
  std::int32_t End = 0;    // last character of the run
  std::string Text;        // marker included, at most kMaxSubSupText
};

// Marks sub- and superscript runs in `text` ("_" and "^" or "|" start them,
// a name delimiter ends them) with kRunMarker and lists them in `runs`
// (at most kMaxSubSupRuns); "_DOT", "_BAR", "_HAT" go; trailing blanks go.
std::string ParseSubSup(std::string_view text, std::vector<SubSupRun>& runs);

// The visible text of a reference of `type` to main-block variable
// `var_no`, markers and runs included (see ParseSubSup).
std::string BuildVarRefText(std::int32_t type, std::int32_t var_no,
                            std::vector<SubSupRun>& runs);

// The visible runs of such a reference in `base`'s format: run texts
// lowered or raised, kSymbolMarker's characters in the Symbol font.
std::vector<ReportRun> VarRefRuns(std::int32_t type, std::int32_t var_no,
                                  const ReportCharFormat& base);

// The sub/superscript toggle on a format: a raised or lowered format goes
// back to the line at 3/2 of its height; otherwise 2/3 of the height,
// moved by a third of the height down (subscript) or up.
void ToggleScript(ReportCharFormat& f, SubSupKind kind);

// True when the first record of `var_no` no longer matches the variable
// for a reference of `type` (and records the positions, type and InUse);
// false without a record.
bool VarRefChanged(std::int32_t type, std::int32_t var_no,
                   std::int32_t start, std::int32_t end);

// True when `current` differs from `old` by the references' rule:
// |b - a| > 1e-8 for |b| <= 0.01, else relative to |b|.
bool ValueChanged(Real old, Real current);

// Renders every stale reference again and refreshes every plot link, then
// takes the variables' current state into the list. No bound on the count.
void UpdateReport();

// Rebuilds the list from the references of the text; headers naming no
// main-block variable are skipped.
void CreateVarInfoList();

// Renumbers references and records by `renumber` (entry n: new number of
// old variable n, 0 gone) and renders them again.
void UpdateafterPurge(std::span<const std::int32_t> renumber);

// Registers the references as an owner of variable numbers for the purge.
void RegisterReportVariableRefs();

// The status text for visible position `pos`, empty off every reference.
std::string VarRefHint(std::int32_t pos);

// The main program's variables the Insert Variable list offers: those
// the current equations use (their numbers, 1-based, in table order);
// names left from earlier equations and compile copies are not offered.
std::vector<std::int32_t> InsertableVariables();

// Inserts a reference at visible position `pos` (clamped to the text),
// followed by two blanks when `add_blanks`. False for a bad type or
// variable number.
bool InsertVarRef(std::int32_t pos, std::int32_t type, std::int32_t var_no,
                  bool add_blanks);

// The plot's picture for the tab `caption`, none when no such plot exists;
// the Plot window fills it. Without it links keep their pictures.
using ReportPlotPictureFn =
    std::function<std::optional<ReportPicture>(std::string_view caption)>;
ReportPlotPictureFn& ReportPlotPictureHook();

// Inserts a link to the plot on tab `plot_no` (0-based) at `pos`. False
// when there is no such tab.
bool InsertPlotLink(std::int32_t pos, std::int32_t plot_no);

}  // namespace kyv
