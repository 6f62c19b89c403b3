// WindowVisibility.cpp - the show and hide lists as plans.
#include "app/WindowVisibility.h"

#include <algorithm>

#include "app/WindowsMenu.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "platform/FixedText.h"

namespace kyv {

std::string_view WindowSlotKeyword(int slot) {
  // Indexed by slot number, so the order must follow the slots; places 0 and 11 are blank and give
  // an empty keyword.
  static constexpr std::string_view kKeywords[kWindowSlots + 1] = {
      "",         "EQUATION", "SOLUTION", "RESIDUALS", "PARAMETRIC",
      "FORMAT",   "LOOKUP",   "DIAGRAM",  "ARRAYS",    "PLOT",
      "INTEGRAL", "",         "REPORT",   "CALCULATOR", "COMP",
      "WARNINGS"};
  if (slot < 1 || slot > kWindowSlots) return {};
  return kKeywords[slot];
}

// The tab name as the tabs are searched for: a string variable's value,
// upper case, without quotes.
static std::string TabSearchName(const std::string& tab) {
  std::string name = tab;
  if (name.size() > 1 && name.back() == '$') {
    const Globals& g = G();
    name = g.MainBlock != nullptr
               ? StringVarText(*g.MainBlock, name, /*func_no=*/0,
                               /*strip=*/false)
               : StringVarText(name, /*func_no=*/0, /*strip=*/false);
  }
  // Upper-casing the name here lets the searches upper-case only the captions.
  return DeleteQuotes(UpperAscii(name));
}

// substr cuts the count to the text's length, so a shorter text just compares unequal. An empty
// prefix matches every text.
static bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The first caption that begins with `name`; -1 when none.
static int FirstTabBeginningWith(const std::vector<std::string>& captions,
                                 std::string_view name) {
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (BeginsWith(UpperAscii(captions[i]), name)) return static_cast<int>(i);
  return -1;
}

// The last hot-area child whose caption is `name`; -1 when none.
static int LastChildNamed(const std::vector<std::string>& captions,
                          std::string_view name) {
  // Counts down on an unsigned index: three captions are tried as 2, 1, 0, and an empty list ends
  // at once.
  for (std::size_t i = captions.size(); i-- > 0;)
    if (UpperAscii(captions[i]) == name) return static_cast<int>(i);
  return -1;
}

// The first plot tab that begins with `name` or whose 1-based number is
// `name`; -1 when none.
static int PlotTabNamed(const std::vector<std::string>& captions,
                        std::string_view name) {
  // Both tests are made on one tab before the next, so the leftmost hit of either kind wins: name
  // "2" with captions "A", "B", "2X" gives 1 by number, not 2 by caption.
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (BeginsWith(UpperAscii(captions[i]), name) ||
        std::to_string(i + 1) == name)
      return static_cast<int>(i);
  }
  return -1;
}

static int TabToSelect(int slot, const std::vector<std::string>& captions,
                       const std::string& tab) {
  // Without this an empty name would match the first tab in the prefix searches.
  if (tab.empty()) return -1;
  const std::string name = TabSearchName(tab);
  // Tested after TabSearchName, which can raise an error. An error already standing has the same
  // effect: the window is still shown but keeps its tab.
  if (HasError(G())) return -1;
  switch (slot) {
    case kSlotSolution:
    case kSlotParametric:
    case kSlotLookup:
    case kSlotArrays:
      return FirstTabBeginningWith(captions, name);
    case kSlotDiagram:
      return LastChildNamed(captions, name);
    case kSlotPlot:
      return PlotTabNamed(captions, name);
    default:
      return -1;
  }
}

static bool WarningsDue(const WindowSlotsRec& windows) {
  const Globals& g = G();
  if (ErrorNumber(g) > 0 || g.WarningList.empty()) return false;
  if (!g.WarningsEnabled || !ShowsWarningsDialog()) return false;
  const std::uint32_t now = g.clock->TickCount();
  // Unsigned subtraction stays right when the tick count wraps: closed at 4294967000 and now 500
  // gives 796, still within the pause. Exactly 1000 also waits.
  return now - windows.WarningsClosedTick > kWarningsReshowPauseMs;
}

ShowWindowPlan CheckShowWindow(const WindowSlotsRec& windows) {
  const Globals& g = G();
  ShowWindowPlan plan;
  for (int slot = 1; slot < kSlotWarnings; ++slot) {
    if (!g.ShowWindowFlags[slot] || !windows.Filled[slot]) continue;
    plan.Steps.push_back(
        {slot, TabToSelect(slot, windows.TabCaptions[slot],
                           g.ShowWindowTabs[slot])});
  }
  // Comes after the loop, so an error raised by a tab name there also holds the warnings back.
  plan.ShowWarnings = g.ShowWindowFlags[kSlotWarnings] && WarningsDue(windows);
  return plan;
}

HideWindowPlan CheckHideWindow(const WindowSlotsRec& windows) {
  const Globals& g = G();
  HideWindowPlan plan;
  for (int slot = 1; slot < kSlotWarnings; ++slot)
    if (g.HideWindowFlags[slot] && windows.Filled[slot])
      plan.Close.push_back(slot);
  // The warnings dialog has no entry in the slot table, so its own visible flag stands in for
  // Filled.
  plan.CloseWarnings =
      g.HideWindowFlags[kSlotWarnings] && windows.WarningsDialogVisible;
  return plan;
}

WindowCorner ClampShownCorner(WindowCorner corner, int client_width,
                              int client_height) {
  // Only the far edges limit the corner: in a client area 600 high a Top of 580 becomes 528, while
  // a Top of 100 stays.
  corner.Top = std::min(corner.Top, client_height - kShownTopMargin);
  corner.Left = std::min(corner.Left, client_width - kShownLeftMargin);
  return corner;
}

WindowBox NewWindowPlace(WindowBox wanted, int shown, int client_width,
                         int client_height, int step) {
  // One offset serves both directions. With 3 windows shown and a step of 24 it is 72; a client
  // width of 300 is then too small (72 + 240 = 312), so the cascade starts again at 0.
  int offset = std::max(0, shown) * step;
  if (offset + kNewWindowLeastWidth > client_width ||
      offset + kNewWindowLeastHeight > client_height)
    offset = 0;
  // The cascade's rule: a length that ends within the keep margin of the
  // edge, or beyond it, reaches the edge.
  const auto fit = [](int start, int length, int room) {
    // From 72 in a room of 600, a length of 400 is kept (520 < 600), but 500 would reach 620 and
    // is cut to 528.
    return start + length + kCascadeKeepMargin < room ? length : room - start;
  };
  // The lower bound of 1 keeps both lengths positive even when the wanted size or the client area
  // is 0.
  return {offset, offset, std::max(1, fit(offset, wanted.Width, client_width)),
          std::max(1, fit(offset, wanted.Height, client_height))};
}

}  // namespace kyv
