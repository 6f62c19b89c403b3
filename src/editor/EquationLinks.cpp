// EquationLinks.cpp - links of the Equations text.
#include "editor/EquationLinks.h"

#include "core/dialogs/HelpViewer.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SearchFolders.h"
#include "platform/FixedText.h"

#include <charconv>
#include <system_error>

namespace kyv {

// Written out, this is two backslashes and "KYV_", six characters. Both marks are in capitals
// because they are compared with the upper-cased link.
static constexpr std::string_view kCommandMark = "\\\\KYV_";
static constexpr std::string_view kFilePrefix = "FILE:";

// The windows a command word names, in the order they are tested.
struct WindowWord {
  std::string_view word;
  int slot;
};
static constexpr WindowWord kWindowWords[] = {
    {"PARAMETRIC", kSlotParametric}, {"LOOKUP", kSlotLookup},
    {"ARRAY", kSlotArrays},          {"INTEGRAL", kSlotIntegral},
    {"FORMAT", kSlotFormatted},      {"SOLUTION", kSlotSolution},
    {"REPORT", kSlotReport},         {"CALCULATOR", kSlotCalculator},
    {"PLOT", kSlotPlot},             {"DIAGRAM", kSlotDiagram},
};

static bool Has(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The plot tab the digits after "PLOT" name; 0 when none can be read.
static int PlotTabOf(std::string_view word) {
  // Callers must have found "PLOT" in the word already, or `at` would be no valid offset. "PLOT12"
  // gives 12; "PLOTX" and "PLOT 3" give 0, as from_chars skips no blanks.
  const std::size_t at = word.find("PLOT");
  const char* first = word.data() + at + 4;
  const char* last = word.data() + word.size();
  int n = 0;
  const auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end == first) return 0;
  return n;
}

// The first table entry that is in the word and whose window exists wins; a missing window lets
// the search go on to later words. The calculator needs no slot and ends the search at once.
static void ShowWindowOf(std::string_view word, const LinkWindowsRec& w,
                         LinkAction& a) {
  for (const WindowWord& ww : kWindowWords) {
    if (!Has(word, ww.word)) continue;
    if (ww.slot == kSlotCalculator) {
      a.Calculator = true;
      return;
    }
    if (!w.SlotExists[static_cast<std::size_t>(ww.slot)]) continue;
    a.ShowSlot = ww.slot;
    if (ww.slot != kSlotPlot) return;
    const int tab = PlotTabOf(word);
    // A tab number out of range leaves PlotTab at 0, and the Plot window is still shown.
    if (tab >= 1 && tab <= w.PlotTabs) a.PlotTab = tab;
    return;
  }
}

// The longer words are tested first because "SOLVETABLE" contains "SOLVE" and "MINMAXTABLE"
// contains "MINMAX". Without a parametric table they fall back to Solve and MinMax.
static LinkCommand CommandOf(std::string_view word, const LinkWindowsRec& w) {
  const bool table = w.SlotExists[kSlotParametric];
  if (Has(word, "SOLVETABLE") && table) return LinkCommand::SolveTable;
  if (!Has(word, "SOLVE")) {
    if (Has(word, "MINMAXTABLE") && table) return LinkCommand::MinMaxTable;
    if (Has(word, "MINMAX")) return LinkCommand::MinMax;
    return LinkCommand::None;
  }
  return LinkCommand::Solve;
}

LinkAction ClassifyEquationLink(std::string_view link,
                                const LinkWindowsRec& windows) {
  LinkAction a;
  // The capitals serve for the tests only; file name and address are taken from `link` with their
  // case kept.
  const std::string upper = UpperAscii(link);
  if (Has(upper, kCommandMark)) {
    a.Kind = LinkKind::Command;
    const std::string_view word =
        upper.size() > kCommandMark.size()
            ? std::string_view(upper).substr(kCommandMark.size())
            : std::string_view();
    ShowWindowOf(word, windows, a);
    a.Command = CommandOf(word, windows);
    return a;
  }
  if (upper.starts_with(kFilePrefix)) {
    std::filesystem::path found;
    if (!LocateFile(link.substr(kFilePrefix.size()), found)) return a;
    a.Kind = LinkKind::Open;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(found, ec);
    // If no absolute path can be formed, the path is used as it was found.
    a.File = ec ? found : full.lexically_normal();
    a.Ask = true;
    return a;
  }
  a.Kind = LinkKind::Open;
  a.Url = std::string(link);
  if (upper.starts_with("WWW.")) a.Url.insert(0, "http://");
  // Asked after the prefix was added, so the decision is about the address that will really be
  // opened.
  a.Ask = !OpensWithoutAsking(a.Url);
  return a;
}

}  // namespace kyv
