// ReportDocument.cpp - small facts about the Report's model.
#include "reports/ReportDocument.h"

#include <string>
#include <variant>

// Builds the hidden text that opens a variable reference, and measures what an editor shows of an
// item. Type 3 and variable 12 give "##03_12_".
std::string kyv::VarRefHeader(std::int32_t type, std::int32_t var_no) {
  return "##0" + std::to_string(type) + '_' + std::to_string(var_no) + '_';
}

static std::int32_t RunsLength(const std::vector<kyv::ReportRun>& runs) {
  std::int32_t n = 0;
  for (const kyv::ReportRun& r : runs)
    if (!r.Format.Hidden) n += static_cast<std::int32_t>(r.Text.size());
  return n;
}

// A reference counts only its visible runs, not its markers, and a plot link counts only through
// its picture.
std::int32_t kyv::VisibleLength(const ReportItem& item) {
  if (const auto* run = std::get_if<ReportRun>(&item))
    return run->Format.Hidden ? 0 : static_cast<std::int32_t>(run->Text.size());
  if (const auto* ref = std::get_if<ReportVarRef>(&item))
    return RunsLength(ref->Visible);
  if (const auto* link = std::get_if<ReportPlotLink>(&item))
    return link->Picture ? 1 : 0;
  return 1;
}

bool kyv::IsEmptyReport(const ReportDocument& doc) {
  // A second paragraph implies a paragraph mark, which counts as a character.
  if (doc.Paragraphs.size() > 1) return false;
  for (const ReportParagraph& p : doc.Paragraphs)
    if (!p.Items.empty()) return false;
  return true;
}
