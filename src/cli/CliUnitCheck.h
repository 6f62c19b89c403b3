// CliUnitCheck.h - kyv-cli's listing of the unit check: the equations whose
// units are inconsistent or could not be checked, the suggested units, and
// on request the rewrites that would fix a factor mismatch.
#pragma once

#include <iosfwd>

namespace kyv {

// Checks the units of every equation of the solved document and writes
// the findings to `err`. With `fix_units`, each equation line that a
// factor mismatch would rewrite is shown rewritten; the file is never
// changed.
void PrintUnitCheck(bool fix_units, std::ostream& err);

}  // namespace kyv
