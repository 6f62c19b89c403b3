// FormatDialogHooks.h - what the main window fills at program start: the
// Solution window's format dialog, and the Equations window's Variable
// Info on a name and its Units List.
#pragma once

namespace kyv {

class TEquationForm;
class TSolutionForm;

// The format dialog opened from the Solution window.
void InstallSolutionFormatDialog(TSolutionForm& solution);

// Variable Info on a selected name opens the format dialog of the
// variable or routine local found (its undo list the Solution window's);
// Units List runs the unit list editor.
void InstallEquationFormatDialogs(TEquationForm& equations,
                                  TSolutionForm& solution);

}  // namespace kyv
