// UnitCheckCommands.h - the unit questions the calculation commands ask
// after a calculation (unit problems, units set automatically), the
// listing of a unit check that kyv-cli prints and the desktop shows, and
// the mark by which a document switches off the unit check of single
// equations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

struct UnitCheckReport;
struct UnitProblemCounts;

// Entries HasAutoSetUnits names at most.
inline constexpr int kMaxAutoSetNames = 5;

// Whether an equation used in the last calculation fails the unit check:
// false unless unit checking is on, no error is pending and a solution
// exists. Each checked equation keeps its finding in UnitsOK; the error
// state is left as the last check set it.
bool HasUnitErrors();

// Whether units were set automatically for some variable or routine
// parameter of the last calculation (same conditions, and not in complex
// mode). `text` then names up to five of them after "Check the units for:
// ", cut to `max_length` characters.
bool HasAutoSetUnits(std::string& text, std::size_t max_length);

// One equation of a unit check's listing (Windows-1252 texts).
struct UnitCheckEntry {
  std::int32_t LineNo = 0;  // 1-based line of the Equations text, 0 unknown
  std::string Where;        // "" (main program), "Function f", ...
  std::string Equation;     // the line as written, else the compiled text
  std::string Reason;       // what is wrong, or why it was not checked
};

struct UnitCheckListing {
  std::vector<UnitCheckEntry> Entries;
  // The closing lines: how many problems, or none, and the variables
  // whose units were suggested.
  std::vector<std::string> Summary;
};

// The listing of a unit check's findings.
UnitCheckListing ListUnitCheck(const UnitCheckReport& report);

// Line `line_no` (from 1) of the Equations text; empty past its end.
std::string EquationsTextLine(std::int32_t line_no);

// Applies the "{$NC$ n ...}" mark of the Equations text: the equation on
// each line n (main program or subprogram) is no longer unit-checked, the
// mark leaves the text and the document counts as saved. True when a mark
// was found.
bool FixNoUnitCheckInfo();

// The unit problems the Solution window's layout reports, each equation
// not tested yet checked first: none while unit checking is off, a
// calculation runs or there is no main program.
UnitProblemCounts CountSolutionUnitProblems();

}  // namespace kyv
