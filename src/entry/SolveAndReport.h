// SolveAndReport.h - the calculation after a compile pass that ended ready
// for one (the engine entry runs it between the passes): counts
// equations against unknowns, then solves the main program (or runs the
// optimiser), or explains the mismatch and offers the Debug window; then
// the directives that act on a solution.
#pragma once

namespace kyv {

// Leaves ErrorNo (0, the error of an after-solution directive, or the
// solver's error in an animation turn) and CalcDone.
void SolveAndReport();

// Reports ErrorNo at the current block's last equation.
void ReportSolveError();

}  // namespace kyv
