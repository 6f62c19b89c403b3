// WindowsMenu.h - the Windows menu as states: which items are enabled, the
// submenus of tabs, plots and diagram hot areas with their shortcuts, the
// cascade's size rule, and the macro statements the window commands record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandSnapshot.h"

namespace kyv {

// A shortcut as the menu shows it: modifier keys and one key, "" none.
struct ShortcutRec {
  bool Ctrl = false;
  bool Shift = false;
  bool Alt = false;
  std::string Key;  // "1".."9", "P", "D"
  bool operator==(const ShortcutRec&) const = default;
  bool Empty() const { return Key.empty(); }
};

struct SubmenuItem {
  std::string Caption;
  std::int32_t Tag = 0;  // 1-based tab or hot-area index; 999, 0 special
  ShortcutRec Shortcut;
};

inline constexpr std::int32_t kPlotThumbnailsTag = 999;
inline constexpr std::int32_t kMainDiagramTag = 0;
// Blanks before a hot area's name per level of nesting.
inline constexpr int kHotAreaIndent = 4;

struct WindowsMenuItem {
  bool Enabled = false;
  ShortcutRec Shortcut;             // on the item itself
  std::vector<SubmenuItem> Items;   // its submenu, empty when none
};

struct WindowsMenuState {
  WindowsMenuItem Equations, Formatted, Solution, Arrays, Residuals,
      CompFlow, Parametric, Integral, Plots, Lookup, Diagram, Report, Macro,
      Debug, Warnings, Calculator;
  std::string DebugCaption;
  bool SearchMenuEnabled = true;  // follows Equations when distributable
  bool ResButton = false;         // and the Computational Flow button
  bool EqnWindowButton = true;
  bool FmtEqnsWindowButton = true;
};

// The Windows menu as it opens.
WindowsMenuState WindowsMenuStates(const CommandSnapshot& s);

// The Diagram submenu for `hot_areas`: "Main Diagram Window" (Ctrl+D),
// then every child window once, depth first, indented by its depth.
std::vector<SubmenuItem> HotAreaItems(const std::vector<HotAreaItem>& hot_areas);

// One window of the cascade: where the platform's cascade put it and the
// client size it had before.
struct CascadeWindowRec {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t ClientWidth = 0;
  std::int32_t ClientHeight = 0;
};
// A new width or height: of the whole window, or of its client area.
struct CascadeLength {
  std::int32_t Value = 0;
  bool Client = false;
};
struct CascadeSize {
  CascadeLength Width;
  CascadeLength Height;
};
// Pixels a cascaded window keeps its old size within, before it is cut at
// the main window's client edge instead.
inline constexpr std::int32_t kCascadeKeepMargin = 48;
// The size a cascaded window takes: its old client size while that ends
// more than 48 pixels inside the main window's client area, else up to its
// edge. `frame` is the main window's height less its client height.
CascadeSize CascadeSizeOf(const CascadeWindowRec& w, std::int32_t main_width,
                          std::int32_t main_height, std::int32_t frame);

// The statements the window commands record while recording a macro.
std::string RecordShowFormatted();
std::string RecordShowParametric(std::string_view tab_caption);
std::string RecordShowLookup(std::string_view tab_caption, bool from_submenu);
std::string RecordShowPlot(std::int32_t tab);  // 0: the one-plot item
std::string RecordShowDiagram(std::string_view child_caption);  // "": main

}  // namespace kyv
