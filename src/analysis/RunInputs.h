// RunInputs.h - one run of the Parametric table: its entered cells set
// their variables before the solve, and the solved values go back into
// its row; whether the runs of a range share one block partition.
#pragma once

#include <cstdint>

#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;
struct TDataLink;

// The cell of `run` (1-based) in `column` is an input of the run: marked
// as entered and not empty (an entered cell may hold the empty value).
[[nodiscard]] bool IsRunInput(const TDataLink& column, std::int32_t run);

// Sets the variables of the input cells of `run` of the window's current
// table as fixed values of the run (InUse -2, out of the referenced list)
// and returns how many of them the equations use; a column variable the
// equations do not use only gets its value. Integration variables become
// InUse -3 first. Errors: 45 for a cell that is no usable number
// (arguments the run and the column's position), 309 for an integration
// variable, 44 for a variable an equation fixes (its name and the run).
// With `copy_uncertainties` the measured variables take the uncertainties
// other variables give them.
std::int32_t ReadRunInputs(TableFormRec& form, std::int32_t run,
                           bool copy_uncertainties);

// Stores the value of each column's variable that the equations use into
// the row of `run`, as calculated values: entered marks and the sum row
// stay as they are.
void WriteRunResults(TableFormRec& form, std::int32_t run);

// Whether runs first + 1 .. last of the current table take their inputs
// from other columns than run `first` does, so that each run needs a
// partition of its own; also true while the Ctrl key is held.
[[nodiscard]] bool InputPatternDiffers(const TableFormRec& form,
                                       std::int32_t first, std::int32_t last);

}  // namespace kyv
