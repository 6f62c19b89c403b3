// VariableInfoCommand.h - Options > Variable Info: the equations compiled
// when they are not solved (every value kept), then the Variable
// Information dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

struct BlockRec;
class MainWindow;

// Registers the command's dialog with the main window, and makes the
// Equations window's Variable Info (no single variable selected) run it.
void RegisterVariableInfoCommand(MainWindow& w);

// The dialog from the Debug window's constrained page: the list of
// `block` (by its tag), the row of the variable shown as `name` on top,
// in its Lower column when `at_lower`, else Upper; modal.
void ShowVariableInfoAt(MainWindow& w, const BlockRec* block,
                        const std::string& name, bool at_lower);

// The dialog in its units mode listing only `rows` of `block`, modal.
void ShowVariableUnitsDialog(MainWindow& w, BlockRec& block,
                             std::vector<std::int32_t> rows);

// The dialog on the main program's `independents` alone, for the Min/Max
// dialog's bounds, modal.
void ShowVariableInfoForMinMax(MainWindow& w,
                               const std::vector<std::int32_t>& independents);

// The Variable Information dialog in units mode on `block`, listing only
// `rows` when given (the result windows stay open); true when it closed
// with OK.
bool ShowVariableInfoInUnitsMode(
    MainWindow& w, BlockRec& block,
    std::optional<std::vector<std::int32_t>> rows);

}  // namespace kyv
