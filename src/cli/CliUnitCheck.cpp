// CliUnitCheck.cpp - kyv-cli's listing of the unit check.
#include "cli/CliUnitCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/UnitCheckCommands.h"
#include "cli/CliReport.h"
#include "units/check/UnitCheckAll.h"

namespace kyv {

// The lines as the edits would leave them; edits on one line are applied
// from the last to the first, so earlier positions stay valid.
static std::map<std::int32_t, std::string> RewrittenLines(
    std::vector<UnitFixEdit> edits) {
  // Lines ascend, but starts descend within a line. With edits at 4 and 12 on one line, the one at
  // 12 is applied first, so offset 4 still counts in the unedited front part even when the
  // replacement is longer.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const UnitFixEdit& a, const UnitFixEdit& b) {
                     return a.LineNo != b.LineNo ? a.LineNo < b.LineNo
                                                 : a.Start > b.Start;
                   });
  std::map<std::int32_t, std::string> lines;
  for (const UnitFixEdit& e : edits) {
    // Only the first edit of a line stores its current text; for a later edit try_emplace leaves
    // the entry alone, so the edits add up in one string.
    auto [it, added] = lines.try_emplace(e.LineNo, EquationsTextLine(e.LineNo));
    std::string& line = it->second;
    const auto start = static_cast<std::size_t>(e.Start);
    // replace throws when the start lies past the end, so such an edit is dropped. A negative
    // Start becomes a huge unsigned value and is dropped here too, while a start equal to the size
    // appends.
    if (start > line.size()) continue;
    line.replace(start, static_cast<std::size_t>(e.Length), e.Replacement);
  }
  return lines;
}

void PrintUnitCheck(bool fix_units, std::ostream& err) {
  const UnitCheckReport report = CheckAllEquationUnits(fix_units);
  const UnitCheckListing listing = ListUnitCheck(report);
  err << "Unit check:\n";
  for (const UnitCheckEntry& e : listing.Entries) {
    err << ForConsole(e.Where.empty() ? std::string() : e.Where + ", ");
    if (e.LineNo > 0) err << "line " << e.LineNo << ": ";
    err << ForConsole(e.Equation) << '\n'
        << "  " << ForConsole(e.Reason) << '\n';
  }
  for (const std::string& line : listing.Summary)
    err << ForConsole(line) << '\n';
  if (!fix_units) return;
  // The map yields each rewritten line once, in ascending order, however many edits it took.
  for (const auto& [line_no, text] : RewrittenLines(report.Edits))
    err << "line " << line_no << " fixed: " << ForConsole(text) << '\n';
}

}  // namespace kyv
