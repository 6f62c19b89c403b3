// ConstrainedResults.h - what a constrained solution left: of the main
// program and every subprogram in use that was called, the variables on a
// limit and the equations above the residual tolerance. The Debug window,
// Solve Table's run errors and kyv-cli word a constrained stop from it.
#pragma once

#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// A variable whose value sits on one of its limits.
struct ConstrainedVariableItem {
  std::string name;                 // display name
  const BlockRec* block = nullptr;  // its program or subprogram
  DecForm form;                     // its display format
  Real value = 0.0L;
  Real lower = 0.0L;  // limits in force (a limit variable's value)
  Real upper = 0.0L;
  bool at_lower = false;  // on the lower limit, else on the upper one
};

// An equation with its residuals after a solve.
struct ResidualItem {
  const EquationRec* equation = nullptr;
  const BlockRec* block = nullptr;  // its program or subprogram
  Real residual = 0.0L;             // left side minus right side
  Real relative = 0.0L;             // relative residual
};

// The constrained mode's lists: of the main program and every subprogram
// in use that was called, the variables whose value is within 1e-99 of a
// limit, and the equations whose relative residual exceeds the residual
// tolerance.
struct ConstrainedInfo {
  std::vector<ConstrainedVariableItem> variables;
  std::vector<ResidualItem> equations;
};
ConstrainedInfo AnalyseConstrained();

}  // namespace kyv
