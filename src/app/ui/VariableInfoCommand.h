// VariableInfoCommand.h - Options > Variable Info: the equations compiled
// when they are not solved (every value kept), then the Variable
// Information dialog.
#pragma once

namespace kyv {

class TKYV_D;
struct BlockRec;

// Registers the command's dialog with the main window, and makes the
// Equations window's Variable Info (no single variable selected) run it.
void RegisterVariableInfoCommand(TKYV_D& w);

// The Variable Information dialog in units mode on `block` (the result
// windows stay open); true when it closed with OK.
bool ShowVariableInfoInUnitsMode(TKYV_D& w, BlockRec& block);

}  // namespace kyv
