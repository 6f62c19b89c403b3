// ParametricTableFile.h - the stored Parametric table (.PAR): the current
// Parametric table with the name of its document, written by the table
// window and retrieved into a new Parametric table whose columns find
// their variables by name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// Writes the current Parametric table to `file_name`. False after the
// error is shown (no Parametric table, or the file cannot be written).
[[nodiscard]] bool StoreTable(std::string_view file_name);

// Reads `file_name` into a new Parametric table named after the file;
// new column names become main-block variables. A table saved from a
// document of another name is read only when the user agrees. False when
// nothing was read; an error is left in the error state.
[[nodiscard]] bool RetrieveTable(std::string_view file_name);

}  // namespace kyv
