// VariableInfoCommand.h - Options > Variable Info: the equations compiled
// when they are not solved (every value kept), then the Variable
// Information dialog.
#pragma once

namespace kyv {

class TKYV_D;

// Registers the command's dialog with the main window, and makes the
// Equations window's Variable Info (no single variable selected) run it.
void RegisterVariableInfoCommand(TKYV_D& w);

// The dialog in its units mode for the variables the caller has put in
// the current block's list (VariableUnitsScope), modal.
void ShowVariableUnitsDialog(TKYV_D& w);

}  // namespace kyv
