// ListCalls.h - parts of the list token (233) beyond the plain list
// functions: the cursor over the equation's list-call references and the
// PRINT statement of user routines. Private to the evaluator's files.
#pragma once

#include <cstdint>

namespace kyv {

struct EvalFrame;

// Moves the frame's list-call reference to the equation's first
// FirstNArgFuncRefHndl record on the first list call, to the next record
// on every later one.
void AdvanceListReference(EvalFrame& f);

// PRINT with `n` arguments above the sub-code slot `sub_slot`: the mode
// (odd appends), the file name (a string number) and the values. The
// routine's first print to a file replaces the file unless the mode is
// odd; each print appends one line: "NAME(calls)", a tab, and the values
// in the Auto style (a string for an argument written with a final "$"),
// tab-separated. An input/output failure adds warning 421. The statement's
// assigned parameter is hidden; -999 takes the sub-code slot.
void RunPrint(EvalFrame& f, std::int32_t sub_slot, std::int32_t n);

}  // namespace kyv
