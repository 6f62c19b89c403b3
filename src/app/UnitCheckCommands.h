// UnitCheckCommands.h - the unit questions the calculation commands ask
// after a calculation (unit problems, units set automatically) and the
// mark by which a document switches off the unit check of single
// equations.
#pragma once

#include <cstddef>
#include <string>

namespace kyv {

// Entries HasAutoSetUnits names at most.
inline constexpr int kMaxAutoSetNames = 5;

// Whether an equation used in the last calculation fails the unit check:
// false unless unit checking is on, no error is pending and a solution
// exists. Each checked equation keeps its finding in UnitsOK; the error
// state is left as the last check set it.
bool HasUnitErrors();

// Whether units were set automatically for some variable or routine
// parameter of the last calculation (same conditions, and not in complex
// mode). `text` then names up to five of them after "Check the units for:
// ", cut to `max_length` characters.
bool HasAutoSetUnits(std::string& text, std::size_t max_length);

// Applies the "{$NC$ n ...}" mark of the Equations text: the equation on
// each line n (main program or subprogram) is no longer unit-checked, the
// mark leaves the text and the document counts as saved. True when a mark
// was found.
bool FixNoUnitCheckInfo();

}  // namespace kyv
