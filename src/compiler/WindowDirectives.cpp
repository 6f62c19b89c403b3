// WindowDirectives.cpp - the window and editor directives.
#include "compiler/WindowDirectives.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/DirectiveText.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"

namespace kyv {

namespace {

constexpr std::size_t kTabCapacity = 255;
constexpr std::size_t kCaptionCapacity = 255;
constexpr std::size_t kBookmarkLength = 8;  // "BOOKMARK"
constexpr int kTabStops = 5;
constexpr Real kInchesPerCentimetre = 1.0L / 2.54L;  // exact: 2.54 cm/in
constexpr Real kTabWidthScale = 100.0L;  // TabWidth: 1/100 screen pixel
constexpr std::int32_t kNoSlot = 0;

// A window word, its slot, and whether the text after it names the tab,
// table, diagram or plot to select.
struct WindowWord {
  std::string_view word;
  std::int32_t slot;
  bool names_tab;
};

constexpr WindowWord kShowWords[] = {
    {"SOLUTION", kSlotSolution, true},
    {"PARAMETRIC", kSlotParametric, true},
    {"ARRAYS", kSlotArrays, true},
    {"INTEGRAL", kSlotIntegral, false},
    {"DIAGRAM", kSlotDiagram, true},
    {"PLOT", kSlotPlot, true},
    {"LOOKUP", kSlotLookup, true},
    {"EQUATION", kSlotEquations, false},
    {"FORMAT", kSlotFormatted, false},
    {"COMP", kSlotComputationalFlow, false},
    {"RESIDUALS", kSlotResiduals, false},
    {"REPORT", kSlotReport, false},
    {"CALCULATOR", kSlotCalculator, false},
    {"WARNINGS", kSlotWarnings, false},
    {"NONE", kNoSlot, false},  // clears every show request
};

constexpr WindowWord kHideWords[] = {
    {"SOLUTION", kSlotSolution, false},
    {"PARAMETRIC", kSlotParametric, false},
    {"ARRAYS", kSlotArrays, false},
    {"INTEGRAL", kSlotIntegral, false},
    {"DIAGRAM", kSlotDiagram, false},
    {"PLOT", kSlotPlot, false},
    {"LOOKUP", kSlotLookup, false},
    {"EQUATION", kSlotEquations, false},
    {"FORMAT", kSlotFormatted, false},
    {"COMP", kSlotComputationalFlow, false},
    {"RESIDUALS", kSlotResiduals, false},
    {"REPORT", kSlotReport, false},
};

// The argument: `text` without a leading "WINDOW" and its leading blanks.
std::string_view WindowArgument(std::string_view text) {
  if (text.starts_with("WINDOW")) text.remove_prefix(6);
  return TrimLeft(text);
}

// "SOLUTION" must begin the argument; the other words may stand anywhere.
bool NamesWindow(std::string_view argument, const WindowWord& w) {
  if (w.slot == kSlotSolution) return argument.starts_with(w.word);
  return argument.find(w.word) != std::string_view::npos;
}

// Whether the window of `slot` is open; those that a directive may hide
// only then.
bool WindowExists(std::int32_t slot) {
  const Globals& g = G();
  switch (slot) {
    case kSlotSolution:
    case kSlotParametric:
    case kSlotDiagram:
    case kSlotEquations:
      return true;  // always hidden on request
    case kSlotArrays:
      return HasTables(kArraysKind);
    case kSlotIntegral:
      return HasTables(kIntegralKind);
    case kSlotLookup:
      return HasTables(kLookupKind);
    default:
      return g.WindowOpen[static_cast<std::size_t>(slot)];
  }
}

void TabStopSyntaxError() {
  ShowDirectiveSyntaxMessage("TABSTOPS", 4);
  SetErrorNumber(G(), kErrUserStop);
}

// The next token of `argument` (up to a blank or the argument separator),
// removed from it.
std::string ReadTabStopToken(std::string& argument) {
  argument = std::string(TrimLeft(argument));
  const std::size_t end = argument.find_first_of(std::string(" ") +
                                                 G().ArgSeparator);
  std::string token = argument.substr(0, end);
  argument = end == std::string::npos ? std::string() : argument.substr(end + 1);
  return token;
}

}  // namespace

void ShowWindowDirective(std::string_view text) {
  Globals& g = G();
  const std::string_view argument = WindowArgument(text);
  for (const WindowWord& w : kShowWords) {
    if (!NamesWindow(argument, w)) continue;
    if (w.slot == kNoSlot) {
      g.ShowWindowFlags.fill(false);
      return;
    }
    const auto slot = static_cast<std::size_t>(w.slot);
    g.ShowWindowFlags[slot] = true;
    if (w.names_tab) {
      // The word is taken to stand at the start of the argument.
      const std::string_view tab =
          TrimSpaces(argument.substr(std::min(w.word.size(), argument.size())));
      if (!tab.empty()) g.ShowWindowTabs[slot] = CutText(tab, kTabCapacity);
    }
    if (w.slot == kSlotWarnings) g.WarningsEnabled = true;
    return;
  }
}

void HideWindowDirective(std::string_view text) {
  Globals& g = G();
  const std::string_view argument = WindowArgument(text);
  for (const WindowWord& w : kHideWords) {
    if (!NamesWindow(argument, w) || !WindowExists(w.slot)) continue;
    g.HideWindowFlags[static_cast<std::size_t>(w.slot)] = true;
    break;
  }
  if (argument.find("WARNING") != std::string_view::npos) {
    g.HideWindowFlags[kSlotWarnings] = true;
    g.WarningsEnabled = false;
  }
}

void TabStopsDirective(std::string_view upper) {
  Globals& g = G();
  // Without a blank the word itself is read, and refused, as a value.
  const std::size_t blank = upper.find(' ');
  std::string argument(blank == std::string_view::npos
                           ? upper
                           : upper.substr(blank + 1));
  std::array<std::int32_t, kTabStops>& widths = g.FormatInfo.TabWidth;
  widths.fill(0);
  std::array<Real, kTabStops> stops{};
  int count = 0;
  // SI starts in inches, English in centimetres.
  Real factor = g.UnitInfo.Units == SI ? 1.0L : kInchesPerCentimetre;
  while (!HasError(g) && !argument.empty()) {
    const std::string token = ReadTabStopToken(argument);
    if (!token.empty() && IsIn(token.front(), "0123456789.")) {
      std::int32_t error_pos = 0;
      const Real value = ParseNumberText(token, error_pos);
      if (error_pos > 0 || count == kTabStops) {
        TabStopSyntaxError();
        break;
      }
      stops[static_cast<std::size_t>(count++)] = value;
    } else if (token == "CM") {
      factor = kInchesPerCentimetre;
    } else if (token == "IN") {
      factor = 1.0L;
    } else {
      TabStopSyntaxError();
    }
  }
  // The unit in force at the end applies to every stop.
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const std::optional<std::int32_t> width = RoundToInt32(
        stops[i] * factor * g.ScreenPixelsPerInch * kTabWidthScale);
    if (!width) {
      if (!HasError(g)) TabStopSyntaxError();
      return;
    }
    widths[i] = *width;
  }
}

void BookmarkDirective(std::string_view upper) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BookMarkRec mark;
  mark.Caption = CutText(
      TrimLeft(upper.substr(std::min(kBookmarkLength, upper.size()))),
      kCaptionCapacity);
  mark.LineNo = comp.LineNo;
  g.BookmarkList.push_back(std::move(mark));
}

}  // namespace kyv
