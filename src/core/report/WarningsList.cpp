// WarningsList.cpp - the rules of the warnings list.
#include "core/report/WarningsList.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "platform/FixedText.h"

namespace kyv {

// Turns warning texts into the lines of the shared warnings list, with a record of the equation
// behind each line. AddListedWarning filters a text, finds its equation, adds the run prefix and
// hands it to AddLine, which drops the lines it replaces before appending. WarningList and
// WarningEqnList run in parallel, index for index, so a change to one must be made to the other.
// GrayOldWarnings and WarningLineTarget read them later, when an equation may already be freed, so
// they ask EquationStore before relying on a stored pointer.
static const FuncProcRec* RoutineAt(std::int32_t routine_no) {
  const auto& table = G().FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[routine_no].get();
}

// `eqn` while the store still owns it: a handle kept across a compile may
// point at a freed record.
static EquationRec* Owned(EquationRec* eqn) {
  return eqn != nullptr && G().EquationStore.Owns(eqn) ? eqn : nullptr;
}

static bool InLibraryCode() {
  const Globals& g = G();
  // While a routine is evaluated, its own origin decides, even if the block that called it is
  // external.
  if (g.EvalRoutineNo > 0) {
    const FuncProcRec* routine = RoutineAt(g.EvalRoutineNo);
    return routine != nullptr && routine->FromLibrary;
  }
  return g.CurrentBlock != nullptr && g.CurrentBlock->isExternal;
}

// The equation a warning belongs to: library code has none the user wrote,
// so the newest caller that is the user's own takes it.
static EquationRec* AttributedEquation() {
  Globals& g = G();
  if (InLibraryCode()) {
    // The walk takes the first usable entry, so it relies on the list starting with the newest
    // call. If no entry qualifies, WarningEqn is used after all.
    for (const CallTraceEntry& entry : g.CallTraceList) {
      if (entry.External) continue;
      if (EquationRec* eqn = Owned(entry.Eqn)) return eqn;
    }
  }
  return Owned(g.WarningEqn);
}

static std::string WithRunPrefix(std::string text) {
  const Globals& g = G();
  if (TableRowNumber() <= 0) return text;
  const std::string run = "Run " + std::to_string(TableRowNumber()) + ": ";
  const std::string prefix =
      g.TableRunName.empty() ? run : g.TableRunName + ", " + run;
  // Cutting after the prefix is added costs the end of a long text, never the run number. Row 3 of
  // a run named "Table 1" gives "Table 1, Run 3: ...".
  return CutText(prefix + text, kShortTextCapacity);
}

// Whether `line` reads "Run m:..." with m another run than `run`.
static bool IsOtherRunLine(std::string_view line, std::int32_t run) {
  constexpr std::string_view kRun = "Run ";
  if (!line.starts_with(kRun)) return false;
  const char* first = line.data() + kRun.size();
  const char* last = line.data() + line.size();
  std::int64_t m = 0;
  const auto [end, ec] = std::from_chars(first, last, m);
  if (end == first || end == last || *end != ':') return false;
  // For run 3, "Run 12: x" yields m = 12 and counts as another run. Digits too large for 64 bits
  // set ec and leave m at 0, so they count as another run too.
  return ec != std::errc() || m != run;
}

static bool ListedNoCase(std::string_view text) {
  for (const std::string& line : G().WarningList)
    if (EqualsNoCase(line, text)) return true;
  return false;
}

static bool Listed(std::string_view text) {
  for (const std::string& line : G().WarningList)
    if (line == text) return true;
  return false;
}

// Removes the earlier lines of `eqn` that the new line `text` replaces.
static void RemoveReplacedLines(const EquationRec* eqn,
                                const std::string& text) {
  Globals& g = G();
  auto& lines = g.WarningList;
  auto& entries = g.WarningEqnList;
  std::size_t i = 0;
  while (i < entries.size() && i < lines.size()) {
    const EquationRec* listed = entries[i] ? entries[i]->theEqnHndl : nullptr;
    // Inside a routine one equation may hold several different texts, so just the identical one is
    // replaced. Lines with a table name in front do not start with "Run " and so are not kept by
    // the last test.
    const bool keep =
        listed != eqn || (g.EvalRoutineNo > 0 && lines[i] != text) ||
        (TableRowNumber() > 0 && IsOtherRunLine(lines[i], TableRowNumber()));
    if (keep) {
      ++i;
      continue;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

static std::optional<TWarningInfo> InfoOf(const EquationRec* eqn) {
  if (eqn == nullptr || eqn->PEqn.empty()) return std::nullopt;
  // A '~' in second place yields no record at all, while one in first place keeps the selection
  // but no equation pointer.
  if (eqn->PEqn.size() > 1 && eqn->PEqn[1] == '~') return std::nullopt;
  TWarningInfo info;
  info.theEqnHndl = eqn->PEqn[0] == '~' ? nullptr : eqn;
  info.SelBeg = eqn->SelBeg;
  info.SelEnd = eqn->SelEnd;
  info.theIterationNo = eqn->IterationNo;
  info.theFuncOpen = G().EvalRoutineNo;
  return info;
}

static void AddLine(EquationRec* eqn, const std::string& text) {
  Globals& g = G();
  if (eqn == nullptr && ListedNoCase(text)) return;
  RemoveReplacedLines(eqn, text);
  // Checked after the removal, so a text that this equation listed before moves to the end instead
  // of blocking itself.
  if (Listed(text)) return;
  g.WarningList.push_back(text);
  if (eqn != nullptr) eqn->CountUseWarning = eqn->CountUse;
  g.WarningEqnList.push_back(InfoOf(eqn));
}

void InstallWarningsList() {
  G().AddWarning = [](const std::string& text) { AddListedWarning(text); };
}

void AddListedWarning(std::string_view text) {
  Globals& g = G();
  if (WarningsSuppressed() || !WarningsAsked()) return;
  std::string line = CutText(text, kShortTextCapacity);
  if (MacroRuns()) {
    // A macro's warning goes to its log without a run prefix, and the list and its counters stay
    // as they are.
    WriteMacroLog(line);
    return;
  }
  EquationRec* eqn = AttributedEquation();
  if (eqn != nullptr && !eqn->DoWarning) return;
  line = WithRunPrefix(std::move(line));
  const auto listed = static_cast<std::int32_t>(g.WarningList.size());
  if (listed < kMaxWarningLines) {
    AddLine(eqn, line);
  } else if (listed == kMaxWarningLines) {
    g.WarningList.emplace_back(kWarningsOverflowLine);
    g.WarningEqnList.emplace_back();
  }
  g.WarningCount = static_cast<std::int32_t>(g.WarningList.size());
  g.WarningsExist = g.WarningCount > 0;
}

void ClearWarningsList() {
  Globals& g = G();
  g.WarningList.clear();
  g.WarningEqnList.clear();
  g.WarningCount = 0;
  g.WarningsExist = false;
}

void ClearWarningsForCompile() {
  if (G().TableRunName.empty()) ClearWarningsList();
}

// Whether the line of `entry` did not recur since it was listed.
static bool IsOld(const std::optional<TWarningInfo>& entry) {
  if (!entry) return true;
  const EquationRec* eqn = entry->theEqnHndl;
  // Ownership is settled before CountUse is read below, because the record may have been freed.
  if (eqn != nullptr && !G().EquationStore.Owns(eqn)) return true;
  std::int32_t now = 0;
  if (entry->theFuncOpen > 0) {
    const FuncProcRec* routine = RoutineAt(entry->theFuncOpen);
    if (routine == nullptr) return true;
    now = routine->EvalCount;
  } else if (eqn != nullptr) {
    now = eqn->CountUse;
  }
  // Equality is not old: with 7 stored, a count of 7 leaves the line as it is and 8 makes it gray.
  return now > entry->theIterationNo;
}

WarningsShading GrayOldWarnings() {
  const Globals& g = G();
  WarningsShading shading;
  shading.gray.assign(g.WarningList.size(), false);
  bool any = false;
  const std::size_t n = std::min(g.WarningList.size(), g.WarningEqnList.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsOld(g.WarningEqnList[i])) continue;
    shading.gray[i] = true;
    any = true;
  }
  if (any)
    shading.notice_line = static_cast<std::int32_t>(g.WarningList.size());
  return shading;
}

std::optional<EquationRange> WarningLineTarget(std::int32_t line) {
  const Globals& g = G();
  if (line < 0 || line >= static_cast<std::int32_t>(g.WarningEqnList.size()))
    return std::nullopt;
  const std::optional<TWarningInfo>& entry = g.WarningEqnList[line];
  if (!entry) return std::nullopt;
  if (entry->theEqnHndl != nullptr && !g.EquationStore.Owns(entry->theEqnHndl))
    return std::nullopt;
  // The selection is 1-based: SelBeg 11 and SelEnd 16 give 10 to 15. An unset SelBeg of 0 gives -1
  // and is rejected below.
  const EquationRange range{entry->SelBeg - 1, entry->SelEnd - 1};
  if (range.start < 0 || range.end <= range.start) return std::nullopt;
  return range;
}

}  // namespace kyv
