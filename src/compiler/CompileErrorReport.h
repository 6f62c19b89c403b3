// CompileErrorReport.h - what a compile pass does with the error of a
// statement: puts back the values the pass set aside, offers the Debug
// window when equations and variables do not balance, and otherwise
// reports the error with the statement selected.
#pragma once

#include <cstdint>

namespace kyv {

// Reports ErrorNo for the statement in hand (StmtStart, StmtEnd, LineNo).
void ReportCompileError();

// Reports ErrorNo through ReportError with the range and line given, and
// leaves in ErrorNo what ReportError leaves of it.
void ReportPendingError(std::int32_t sel_start, std::int32_t sel_end,
                        std::int32_t line_no);

}  // namespace kyv
