// UnitCheckAll.h - the unit check of a whole document: every equation of
// every called routine and of every block in use, each outcome stored in
// the equation's UnitsOK, with the list of problems and of the variables
// whose units were suggested.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Globals.h"
#include "units/check/UnitCheck.h"

namespace kyv {

// One equation whose units are wrong or could not be checked.
struct UnitProblemRec {
  std::int32_t LineNo = 0;   // line of the equation, 0 when unknown
  std::string Equation;      // the equation's text
  std::string Where;         // "" (main program), "Function f", "Subprogram s"
  std::int32_t UnitsOK = 0;  // as stored: the finding, or kUnitsNotChecked
  std::string Text;          // the message as shown; empty when not checked
  EquationRec* Eqn = nullptr;   // the equation itself
  std::int32_t RoutineNo = 0;   // its routine, 0 for an equation of a block
};

struct UnitCheckReport {
  std::vector<UnitProblemRec> Problems;  // in routine, then block order
  std::vector<UnitFixEdit> Edits;        // fix-units rewrites asked for
  // Up to five "name " entries of variables (routine:name, block:name)
  // whose units were suggested; empty when none.
  std::string SuggestedNames;
  bool AnyProblem() const { return !Problems.empty(); }
};

// Checks every equation of every user routine called in the calculation
// (library routines excepted) and of the main program and every called
// subprogram or module that is neither external nor private, with help
// context 0. The error state is left as it was found.
UnitCheckReport CheckAllEquationUnits(bool fix_units);



// The text of one problem: the free text of a finding, else its message.
std::string UnitProblemText();

}  // namespace kyv
