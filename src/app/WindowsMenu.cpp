// WindowsMenu.cpp - the Windows menu's states, the hot-area listing, the
// cascade rule and the recorded statements.
#include "app/WindowsMenu.h"

#include <cstddef>

namespace kyv {

// Digits get shortcuts on the first nine items.
inline constexpr std::size_t kDigitShortcuts = 9;

static ShortcutRec Keys(bool ctrl, bool shift, bool alt, std::string key) {
  ShortcutRec r;
  r.Ctrl = ctrl;
  r.Shift = shift;
  r.Alt = alt;
  r.Key = std::move(key);
  return r;
}

// The Parametric (kind 1) or Lookup (kind 2) tables item.
static void TableTabsItem(const SnapshotTable& t, bool shift,
                          WindowsMenuItem& item) {
  item.Enabled = t.Exists && !t.Tabs.empty();
  if (!t.Exists || t.Tabs.size() <= 1) {
    item.Shortcut = Keys(true, shift, false, "1");
    return;
  }
  for (std::size_t i = 0; i < t.Tabs.size(); ++i) {
    SubmenuItem sub{t.Tabs[i], static_cast<std::int32_t>(i + 1), {}};
    if (i < kDigitShortcuts)
      sub.Shortcut = Keys(true, shift, false, std::to_string(i + 1));
    item.Items.push_back(std::move(sub));
  }
}

static void PlotsItem(const std::vector<std::string>& tabs,
                      WindowsMenuItem& item) {
  item.Enabled = !tabs.empty();
  if (tabs.size() <= 1) {
    item.Shortcut = Keys(true, false, true, "1");
    return;
  }
  item.Items.push_back(
      {"Plot Thumbnails", kPlotThumbnailsTag, Keys(true, false, true, "P")});
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    SubmenuItem sub{tabs[i], static_cast<std::int32_t>(i + 1), {}};
    if (i < kDigitShortcuts)
      sub.Shortcut = Keys(true, false, true, std::to_string(i + 1));
    item.Items.push_back(std::move(sub));
  }
}

std::vector<SubmenuItem> HotAreaItems(
    const std::vector<HotAreaItem>& hot_areas) {
  std::vector<SubmenuItem> items;
  items.push_back({"Main Diagram Window", kMainDiagramTag,
                   Keys(true, false, false, "D")});
  const std::size_t n = hot_areas.size();
  // A child window opened by an earlier hot area is listed once only.
  std::vector<bool> listed(n, false);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < i && !listed[i]; ++j)
      listed[i] = hot_areas[j].ChildWindowNo == hot_areas[i].ChildWindowNo;
  // Depth-first walk from the main diagram (window 0) at depth 1; each
  // frame resumes its scan of the list at `next`.
  struct Frame {
    std::int32_t window_no;
    int depth;
    std::size_t next;
  };
  std::vector<Frame> stack{{0, 1, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    while (f.next < n && (listed[f.next] ||
                          hot_areas[f.next].InWindowNo != f.window_no))
      ++f.next;
    if (f.next == n) {
      stack.pop_back();
      continue;
    }
    const std::size_t i = f.next++;
    listed[i] = true;
    const HotAreaItem& h = hot_areas[i];
    std::string caption(static_cast<std::size_t>(kHotAreaIndent * f.depth),
                        ' ');
    caption.append(h.Name);
    items.push_back({std::move(caption), static_cast<std::int32_t>(i + 1), {}});
    stack.push_back({h.ChildWindowNo, f.depth + 1, 0});
  }
  return items;
}

// The limits of a distributable program's entry.
static void ApplyPermissions(const CommandSnapshot& s, WindowsMenuState& m) {
  const DistributablePermissionsRec& p = s.Permissions;
  m.Equations.Enabled = p.EquationsVisible;
  m.SearchMenuEnabled = m.EqnWindowButton = p.EquationsVisible;
  m.Formatted.Enabled = m.Formatted.Enabled && p.FormattedVisible;
  m.FmtEqnsWindowButton = m.Formatted.Enabled;
  if (s.Tables[kTableLookup].Exists) m.Lookup.Enabled = p.AllowLookup;
  m.Solution.Enabled = m.Solution.Enabled && p.AllowSolution;
  m.Residuals.Enabled = m.Solution.Enabled && m.Residuals.Enabled;
  m.CompFlow.Enabled = m.Residuals.Enabled;
  if (s.Tables[kTableArrays].Exists) m.Arrays.Enabled = p.AllowArrays;
  if (s.Tables[kTableIntegral].Exists) m.Integral.Enabled = p.AllowArrays;
  m.Report.Enabled = m.Report.Enabled && p.AllowReport && !s.ReportTextEmpty;
}

WindowsMenuState WindowsMenuStates(const CommandSnapshot& s) {
  WindowsMenuState m;
  const auto available = [&s](int kind) { return s.Available.test(kind); };
  m.Equations.Enabled = true;
  m.Formatted.Enabled = available(kWinFormatted);
  // The result windows have something to show once a calculation left
  // values of this document's variables: its solution, or the last
  // iteration's values with their residuals.
  const bool results =
      (s.SolutionValid || s.ResidualsComputed) && s.MainBlockHasVariables;
  m.Solution.Enabled = results;
  if (results && s.SolutionExists && s.SolutionTabs.size() > 1) {
    for (std::size_t i = 0; i < s.SolutionTabs.size(); ++i)
      m.Solution.Items.push_back(
          {s.SolutionTabs[i], static_cast<std::int32_t>(i + 1), {}});
  }
  const bool residuals = results || s.FailedResidualsAvailable;
  m.Residuals.Enabled = residuals && available(kWinResiduals);
  m.CompFlow.Enabled = residuals && available(kWinCompFlow);
  TableTabsItem(s.Tables[kTableParametric], /*shift=*/false, m.Parametric);
  TableTabsItem(s.Tables[kTableLookup], /*shift=*/true, m.Lookup);
  m.Arrays.Enabled = s.Tables[kTableArrays].Exists;
  m.Integral.Enabled = s.Tables[kTableIntegral].Exists;
  PlotsItem(s.PlotTabs, m.Plots);
  m.Report.Enabled = available(kWinReport);
  if (s.Distributable) ApplyPermissions(s, m);
  m.ResButton = m.Residuals.Enabled;
  m.Debug.Enabled = s.DebugExists;
  // The item names the window, and what it shows when that is not plain
  // debugging ("Check Units" alone would read as the Calculate command).
  m.DebugCaption = "Debug Window";
  if (s.DebugExists && !s.DebugCaption.empty() && s.DebugCaption != "Debug")
    m.DebugCaption += ": " + s.DebugCaption;
  m.Warnings.Enabled = s.WarningsExist;
  m.Diagram.Enabled = available(kWinDiagram);
  if (s.HotAreas.empty()) {
    m.Diagram.Shortcut = Keys(true, false, false, "D");
  } else {
    m.Diagram.Items = HotAreaItems(s.HotAreas);
  }
  m.Macro.Enabled = s.MacroRecording && s.MacroExists;
  m.Calculator.Enabled = available(kWinCalculator);
  // The window items and their buttons stay during a macro run: they
  // only bring a window to the front. The tool and Search are commands.
  if (s.RunningMacro) SwitchOffAll(m.Calculator.Enabled, m.SearchMenuEnabled);
  return m;
}

CascadeSize CascadeSizeOf(const CascadeWindowRec& w, std::int32_t main_width,
                          std::int32_t main_height, std::int32_t frame) {
  CascadeSize size;
  if (w.Left + w.ClientWidth + kCascadeKeepMargin < main_width) {
    size.Width = {w.ClientWidth, /*Client=*/false};
  } else {
    size.Width = {main_width - w.Left - frame, /*Client=*/true};
  }
  if (w.Top + w.ClientHeight + kCascadeKeepMargin < main_height) {
    size.Height = {w.ClientHeight + 2, /*Client=*/true};
  } else {
    size.Height = {main_height - w.Top - frame, /*Client=*/false};
  }
  return size;
}

std::string RecordShowFormatted() { return "ShowWindow Formatted"; }

std::string RecordShowParametric(std::string_view tab_caption) {
  std::string text = "ShowWindow Parametric '";
  text.append(tab_caption);
  text.push_back('\'');
  return text;
}

std::string RecordShowLookup(std::string_view tab_caption,
                             bool from_submenu) {
  std::string text = from_submenu ? "ShowWindow LookupTable '"
                                  : "Show LookupTable '";
  text.append(tab_caption);
  text.push_back('\'');
  return text;
}

std::string RecordShowPlot(std::int32_t tab) {
  if (tab <= 0) return "Show Plot";
  std::string text = "ShowWindow Plot ";
  text.append(std::to_string(tab));
  return text;
}

std::string RecordShowDiagram(std::string_view child_caption) {
  if (child_caption.empty()) return "ShowWindow Diagram";
  std::string text = "ShowWindow Diagram '";
  text.append(child_caption);
  text.push_back('\'');
  return text;
}

}  // namespace kyv
