// LatexSolution.h - the Solution section of the LaTeX report: one longtable
// per chosen Solution tab (main program, subprograms, module calls, user
// routines, key variables with their comments, uncertainty results), each
// variable a cell "name=value [units]" in math with the variable's format,
// colours and frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"
#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// One Solution tab as the report sees it.
struct LatexSolutionTab {
  std::string Caption;
  std::int32_t Object = 0;  // 0 main, 991 key variables, 999 uncertainty,
                            // b > 0 block b, -n routine n
  bool PrintSelected = false;
};

// What one cell shows.
struct LatexVariableCell {
  std::string Name;
  std::int32_t Show = 1;  // the display code
  bool isStringVar = false;
  std::string ComplexText;  // replaces the value when not empty
  std::string AltUnits;
  std::string AltValueText;
  std::int32_t VarNo = 0;  // > 0: its uncertainty follows the value
  std::string Units;
  DecForm DisplayF;
  Real Value = 0.0L;
};

// The cell, without a line end.
std::string VariableCellLatex(const LatexReportContext& ctx,
                              const LatexVariableCell& cell);

// Units of a cell or of its alternative units: specials escaped, "^"
// exponents grouped, "*" and the middle dot as \cdot. Letter-digit pairs
// stay as typed (as the tables show them).
std::string CellUnitsToLatex(std::string_view units);

// "\it {" comment "} \\" of a key variable ("\hrulefill" rows for the
// separator comment), in pieces of lines as they are written.
std::vector<std::string> KeyVariableCommentLines(std::string_view comment,
                                                 bool colour);

// "\subsection*{Solution}" and the chosen tabs' tables, `columns` (1..8)
// to a row; the main program's alone while the tabs are not shown.
void WriteSolutionSection(LatexReportContext& ctx,
                          const std::vector<LatexSolutionTab>& tabs,
                          std::int32_t columns);

}  // namespace kyv
