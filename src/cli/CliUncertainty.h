// CliUncertainty.h - kyv-cli --uncertainty: a propagation after the
// solution, printed as "y=12.5 ± 0.3 [m]" lines.
#pragma once

#include <iosfwd>
#include <string>

namespace kyv {

// Propagates the uncertainties `items` ask for ("UNCERTAINTY y, x=A0.2")
// over the loaded equations and prints one line per calculated variable
// to `out`; problems go to `err`. False when nothing was propagated.
bool PropagateAndPrintUncertainty(const std::string& items, std::ostream& out,
                                  std::ostream& err);

}  // namespace kyv
