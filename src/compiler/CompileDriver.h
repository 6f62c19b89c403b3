// CompileDriver.h - the entrance to the compiler: resets the compile state,
// runs the main pass once or twice and, after a calculation, compiles the
// $DOLAST section as one more block of the main program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

struct BlockRec;

// InUse of a main-program variable that a macro or remote command set; it
// stays fixed while that command runs.
inline constexpr std::int32_t kExternalInputInUse = -4;

// Compiles the Equations text (G().EquationsText). `ShowSummary` shows the
// compile summary when only compiling; `SolveRequest` is set by the Solve
// and Min/Max commands. Unless CompileOnly is set the calculation follows.
// Leaves ErrorNo, CompiledOK, CalcDone and the blocks.
void CompileEquations(bool ShowSummary, bool SolveRequest);

// Compiles, without calculating, only when the compiled equations are not
// current; with `UpdateResid` the main program's residuals are updated.
void CompileIfModified(bool UpdateResid);

// Marks the compiles that follow as serving a dialog, printout or save
// (`for_info`), or as the usual ones again.
void SetCompileForInfo(bool for_info);

// The $RUNMACROAFTER lines of the last compile.
const std::vector<std::string>& RunMacroAfterLines();

// The block in which the last compile error was found; null when none.
BlockRec* CompileErrorBlock();

// Compiles the collected $DOLAST statements after a calculation and solves
// them as the last block of the main program.
void CompileDoLast();

// Frees main-program variables fixed by a macro or remote command (InUse
// -4) unless such a command runs.
void ResetExternalInputs();

// Rows and columns of the Arrays table from the shown array variables;
// asks for a second pass.
void CountArrayTableSize();

}  // namespace kyv
