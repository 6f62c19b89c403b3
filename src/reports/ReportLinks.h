// ReportLinks.h - what a click on a link of the Report's text does. A
// "\\KYV_" link names a window to bring forward or a command to run, the
// first word of the table it contains deciding; any other link comes from
// a document and opens outside the program only as the caller's link rule
// allows.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kyv {

enum class ReportLinkKind {
  Nothing,      // a command that does not apply now
  ShowWindow,   // bring Slot's window forward
  Calculator,   // the main window's Calculator command
  Solve,
  SolveTable,
  MinMax,
  MinMaxTable,
  Open,         // Address opens outside the program
};

struct ReportLinkAction {
  ReportLinkKind Kind = ReportLinkKind::Nothing;
  int Slot = 0;
  std::string Address;
};

// `slot_exists`: the document windows that exist, by slot (1..15).
ReportLinkAction ClassifyReportLink(std::string_view link,
                                    const std::array<bool, 16>& slot_exists);

}  // namespace kyv
