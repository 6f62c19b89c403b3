// ParametricTableFile.h - the stored Parametric table (.PAR): the current
// Parametric table with the name of its document, written by the table
// window and retrieved into a new Parametric table whose columns find
// their variables by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/data/TableKinds.h"

namespace kyv {

// Writes the current Parametric table with the window's last box
// (ParametricBox of the window half) to `file_name`. False after the error is
// shown (no Parametric table, or the file cannot be written).
[[nodiscard]] bool StoreTable(std::string_view file_name);

// Reads `file_name` into a new Parametric table named after the file (its
// extension ".PAR" in any case dropped); new column names become
// main-block variables. The new table takes the place of the current one
// only when the whole file was read: on any failure the tables, their
// counts and the main block's variables stay as they were. A table saved
// from a document of another name is read only when the user agrees
// (message 395); a version field that is no number is error 370 at the
// first bad character; a short file is the input error. The stored box
// goes to the window (PlaceParametric) and to `box`. False when nothing
// was read, after the failure was shown.
[[nodiscard]] bool RetrieveTable(std::string_view file_name,
                                 ParBoxRec* box = nullptr);

// The file name Store Parametric Table proposes for a tab: its caption
// with every ":" a blank, and ".par".
std::string ProposedParFileName(std::string_view tab_caption);

}  // namespace kyv
