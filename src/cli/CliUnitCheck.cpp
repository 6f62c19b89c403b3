// CliUnitCheck.cpp - kyv-cli's listing of the unit check.
#include "cli/CliUnitCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliReport.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "units/check/UnitCheckAll.h"

namespace kyv {

// Line `line_no` (from 1) of the Equations text.
static std::string EquationLine(std::int32_t line_no) {
  const std::string& text = G().EquationsText.Text;
  std::size_t start = 0;
  for (std::int32_t n = 1; n < line_no; ++n) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
  return text.substr(start, text.find('\n', start) - start);
}

// The lines as the edits would leave them; edits on one line are applied
// from the last to the first, so earlier positions stay valid.
static std::map<std::int32_t, std::string> RewrittenLines(
    std::vector<UnitFixEdit> edits) {
  std::stable_sort(edits.begin(), edits.end(),
                   [](const UnitFixEdit& a, const UnitFixEdit& b) {
                     return a.LineNo != b.LineNo ? a.LineNo < b.LineNo
                                                 : a.Start > b.Start;
                   });
  std::map<std::int32_t, std::string> lines;
  for (const UnitFixEdit& e : edits) {
    auto [it, added] = lines.try_emplace(e.LineNo, EquationLine(e.LineNo));
    std::string& line = it->second;
    const auto start = static_cast<std::size_t>(e.Start);
    if (start > line.size()) continue;
    line.replace(start, static_cast<std::size_t>(e.Length), e.Replacement);
  }
  return lines;
}

static void PrintProblem(const UnitProblemRec& p, std::ostream& err) {
  err << ForConsole(p.Where.empty() ? std::string() : p.Where + ", ");
  // The line as the user wrote it; the compiled text has lost its blanks.
  std::string text = p.Equation;
  if (p.LineNo > 0) {
    err << "line " << p.LineNo << ": ";
    text = EquationLine(p.LineNo);
  }
  err << ForConsole(text) << '\n';
  if (p.UnitsOK == kUnitsNotChecked) {
    err << "  not checked: the equation is too long for the unit check\n";
    return;
  }
  err << "  " << ForConsole(p.Text) << '\n';
}

void PrintUnitCheck(bool fix_units, std::ostream& err) {
  const UnitCheckReport report = CheckAllEquationUnits(fix_units);
  err << "Unit check:\n";
  for (const UnitProblemRec& p : report.Problems) PrintProblem(p, err);
  std::string names = report.SuggestedNames;
  while (!names.empty() && names.back() == ' ') names.pop_back();
  const std::size_t count = report.Problems.size();
  if (count == 0 && names.empty()) {
    err << ForConsole(GetMessageText(kMsgNoUnitProblems)) << '\n';
  } else if (count == 0) {
    err << ForConsole(MessageWithArgs(kMsgSuggestedUnitsCheck,
                                      "Check the units for: " + names))
        << '\n';
  } else {
    err << ForConsole(MessageWithArgs(kMsgUnitProblemCount,
                                      std::to_string(count),
                                      count == 1 ? " was" : "s were"))
        << '\n';
    if (!names.empty())
      err << ForConsole(MessageWithArgs(kMsgSuggestedUnits, names)) << '\n';
  }
  if (!fix_units) return;
  for (const auto& [line_no, text] : RewrittenLines(report.Edits))
    err << "line " << line_no << " fixed: " << ForConsole(text) << '\n';
}

}  // namespace kyv
