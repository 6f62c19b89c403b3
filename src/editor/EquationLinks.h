// EquationLinks.h - what a click on a link of the Equations text does: a
// "\\KYV_" word shows a window and may run a calculation command; any
// other link opens outside the program, a "FILE:" link after the file was
// found. Links that are no web or mail address ask the user first, once
// per document.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kyv {

// The document windows a command link may show, by slot (1..15), and the
// Plot window's tab count.
struct LinkWindowsRec {
  std::array<bool, 16> SlotExists{};
  int PlotTabs = 0;
};

enum class LinkCommand { None, Solve, SolveTable, MinMax, MinMaxTable };

enum class LinkKind {
  Command,  // a "\\KYV_" word
  Open,     // open Url outside the program
  Nothing,  // a "FILE:" link whose file was not found
};

struct LinkAction {
  LinkKind Kind = LinkKind::Nothing;
  int ShowSlot = 0;         // window slot to bring forward, 0 none
  bool Calculator = false;  // the main window's Calculator command
  int PlotTab = 0;          // 1-based tab selected first, 0 none
  LinkCommand Command = LinkCommand::None;
  std::string Url;                 // Open: the address (not a file)
  std::filesystem::path File;      // Open: the file a "FILE:" link found
  bool Ask = false;                // Open: ask before opening
};

// Classifies `link` (the text the editor handed on).
LinkAction ClassifyEquationLink(std::string_view link,
                                const LinkWindowsRec& windows);

}  // namespace kyv
