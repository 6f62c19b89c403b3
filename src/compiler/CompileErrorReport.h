// CompileErrorReport.h - what a compile pass does with the error of a
// statement: puts back the values the pass set aside, offers the Debug
// window when equations and variables do not balance, and otherwise
// reports the error with the statement selected.
#pragma once

namespace kyv {

// Reports ErrorNo for the statement in hand (StmtStart, StmtEnd, LineNo).
void ReportCompileError();

}  // namespace kyv
