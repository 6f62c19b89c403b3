// MinMaxDriver.h - the optimisation of one variable of the compiled
// equations over up to 80 independent variables within their bounds:
// the degree-of-freedom check, the driver that runs a method with every
// trial point one solution of the main program, the call limit with the
// offer to double it, the log, and the sensitivities of the optimum.
#pragma once

#include <cstdint>

#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;

// The most independent variables an optimisation takes (and the most
// degrees of freedom it accepts).
inline constexpr std::int32_t kMaxMinMaxIndependents = 80;

// CheckMinMaxFreedom: the degrees of freedom of the compiled main program
// (`table_inputs`: the entered first-run columns of a min/max table, whose
// variables are not free). 385 at none (with the $COMMON note when a
// routine shares variables through $COMMON), 386 above 80; each reported
// with the offer of the Debug window, which clears MinMaxMode. Sets
// MinMaxFreedom; partitions the blocks again in every case.
[[nodiscard]] bool CheckMinMaxFreedom(bool table_mode,
                                      std::int32_t table_inputs);

// CountTableInputColumns: the columns of the form's current table whose
// cell of `run` is entered and whose variable the equations use; the
// table-mode count of CheckMinMaxFreedom.
std::int32_t CountTableInputColumns(const TableFormRec& form,
                                    std::int32_t run);

// RunMinMax: one optimisation with the document's Min/Max settings. Ends
// with the objective at its best value, the independent variables at the
// best point, the error of a failure pending (100 with "Call N: ..." when
// a trial failed under "Stop if error occurs"), and the user-stop flag set
// when the run was stopped or the doubled call limit declined.
void RunMinMax();

}  // namespace kyv
