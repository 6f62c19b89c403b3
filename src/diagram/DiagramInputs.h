// DiagramInputs.h - the statements a calculation takes from the Diagram
// window: the inputs typed, the drop-down choices, the check boxes and radio
// groups, the load-inputs and lookup-file buttons, or a batch run's file of
// statements in their place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/CompileHooks.h"

namespace kyv {

// Appends `text` to `list` when it is a statement the diagram may give (an
// equation, END, .HIDE or .SHOW, a directive, a CALL); a .HIDE goes first.
void AddDiagramStatement(std::vector<DiagramStatementRec>& list,
                         std::string_view text, std::int32_t hider);

// Main-program variable `var_no` holds a value that rounds above 0 (the
// compile's no-value marker reads its kept value instead).
[[nodiscard]] bool IsVarOn(std::int32_t var_no);

// The statements of the diagram's inputs for a compile pass, in the order
// they are fed; fills DiagramStringInputs and DiagramInputCount. Nothing
// unless the Diagram window is shown and the run asked for its inputs, or
// a diagram-input file stands in for them. A variable set elsewhere is
// error 177 (the free error text), the gathering stopping there.
std::vector<DiagramStatementRec> GatherDiagramInputs();

// The compile pass gathers through GatherDiagramInputs (registered at
// program start).
void RegisterDiagramInputHook();

}  // namespace kyv
