// ResidualCheck.h - after solving: finds the first equation of the main
// program or of a called subprogram that misses the residual tolerance,
// and reports it once.
#pragma once

namespace kyv {

// An equation violates the tolerance when |RelRes| > ResidTol, it was
// evaluated (Res is not 9.99e3998) and |Res| > ResidTol / 1000. The first
// one becomes its block's LastEqnHndl and sets error 54. Without one, a
// variable of those blocks whose value lies beyond a limit in force (a
// limit variable's value, unbounded while that is unset; a subprogram's
// inputs and string variables aside) sets error 54. With `quiet` the
// error stays; otherwise message 54 is shown (in a distributable program
// alone, else with the offer of the Debug window in its constrained mode)
// and the error, its help context and the converged flag are cleared.
void CheckResiduals(bool quiet);

}  // namespace kyv
