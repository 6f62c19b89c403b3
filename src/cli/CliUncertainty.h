// CliUncertainty.h - kyv-cli --uncertainty: a propagation for the solution,
// printed as "y=12.5 ± 0.3 [m]" lines, or per run of a Parametric table.
#pragma once

#include <iosfwd>
#include <string>

namespace kyv {

// Compiles the loaded equations for a propagation and propagates the
// uncertainties `items` ask for ("UNCERTAINTY y, x=A0.2", or the name of
// a .unc set-up file, read as the uncertainty dialog reads it); its solutions
// are the run's: the variables end at the unperturbed one. The $EXPORT and
// $COPYTOLOOKUP directives then write them, as after the desktop's command.
// Problems go to `err`. False when nothing was propagated or a directive
// failed.
bool PropagateUncertaintyItems(const std::string& items, std::ostream& err);

// One "y=12.5 ± 0.3 [m]" line per calculated variable of the last
// propagation.
void PrintUncertainties(std::ostream& out);

// Sets the current Parametric table up for the propagation `items` ask
// for in each of its runs; DoSolveTable then propagates run by run. False
// after printing why to `err`.
bool PrepareUncertaintyTableItems(const std::string& items, std::ostream& err);

}  // namespace kyv
