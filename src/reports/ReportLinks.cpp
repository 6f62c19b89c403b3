// ReportLinks.cpp - the Report's command links.
#include "reports/ReportLinks.h"

#include "core/model/WindowLinksArea.h"
#include "platform/FixedText.h"

#include <algorithm>

namespace kyv {

// Works out what a clicked link asks for and leaves the doing to the caller. The link is
// upper-cased and searched for this mark, which must therefore be in upper case itself. Without
// the mark the link is returned as an address to open; with it, the word table is walked from the
// top and the first word contained in the link sets the action, provided the window or table it
// requires exists.
static constexpr std::string_view kCommandMark = "\\\\KYV_";

namespace {

enum class Needs { Window, Nothing, Table };

struct LinkWord {
  std::string_view Word;
  ReportLinkKind Kind;
  int Slot;     // ShowWindow
  Needs Requires;  // what must exist for the word to act
};

// Tested in this order; the first word the link contains decides.
constexpr LinkWord kLinkWords[] = {
    {"PARAMETRIC", ReportLinkKind::ShowWindow, kSlotParametric, Needs::Window},
    {"LOOKUP", ReportLinkKind::ShowWindow, kSlotLookup, Needs::Window},
    {"ARRAY", ReportLinkKind::ShowWindow, kSlotArrays, Needs::Window},
    {"INTEGRAL", ReportLinkKind::ShowWindow, kSlotIntegral, Needs::Window},
    {"FORMAT", ReportLinkKind::ShowWindow, kSlotFormatted, Needs::Window},
    {"SOLUTION", ReportLinkKind::ShowWindow, kSlotSolution, Needs::Window},
    {"EQUATION", ReportLinkKind::ShowWindow, kSlotEquations, Needs::Nothing},
    {"CALCULATOR", ReportLinkKind::Calculator, 0, Needs::Nothing},
    {"PLOT", ReportLinkKind::ShowWindow, kSlotPlot, Needs::Window},
    {"DIAGRAM", ReportLinkKind::ShowWindow, kSlotDiagram, Needs::Nothing},
    {"SOLVETABLE", ReportLinkKind::SolveTable, 0, Needs::Table},
    {"SOLVE", ReportLinkKind::Solve, 0, Needs::Nothing},
    {"MINMAXTABLE", ReportLinkKind::MinMaxTable, 0, Needs::Table},
    {"MINMAX", ReportLinkKind::MinMax, 0, Needs::Nothing},
};

}  // namespace

ReportLinkAction ClassifyReportLink(std::string_view link,
                                    const std::array<bool, 16>& slot_exists) {
  ReportLinkAction a;
  const std::string upper = UpperAscii(link);
  if (upper.find(kCommandMark) == std::string::npos) {
    a.Kind = ReportLinkKind::Open;
    // The address is taken from the link as given, since upper-casing could change where it leads.
    a.Address.assign(link);
    return a;
  }
  const std::string_view target =
      std::string_view(upper).substr(std::min(upper.size(), kCommandMark.size()));
  for (const LinkWord& w : kLinkWords) {
    // Words match anywhere in the target, so a word that contains another must stand before it in
    // the table: "SOLVETABLE" also contains "SOLVE" and would otherwise run the plain command.
    if (target.find(w.Word) == std::string_view::npos) continue;
    bool acts = true;
    if (w.Requires == Needs::Window)
      acts = slot_exists[static_cast<std::size_t>(w.Slot)];
    else if (w.Requires == Needs::Table)
      acts = slot_exists[kSlotParametric];
    // A word that cannot act still ends the search, leaving Kind at Nothing instead of trying
    // later words.
    if (acts) {
      a.Kind = w.Kind;
      a.Slot = w.Slot;
    }
    return a;
  }
  return a;
}

}  // namespace kyv
