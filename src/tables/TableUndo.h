// TableUndo.h - the window half of the tables' Undo and shape edits (the
// data half is tables/data/TableUndo.h): Lookup columns inserted or
// deleted, the column pop-up's Delete column, clearing on the window's
// selection, and the actions a window follows the edits by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableForm.h"
#include "tables/data/TableUndo.h"

namespace kyv {

struct TableFormRec;

// The most columns a Lookup table may have.
inline constexpr std::int32_t kMaxLookupColumns = 1500;

// Inserts `count` > 0 empty columns into the current Lookup table after
// column `after` (0: at the left), or deletes -`count` columns following
// it; `after` is held to 0..NC and a deletion is cut to the columns that
// exist. A single inserted column is titled `name` ("\" between name and
// units) when not empty, else "New " + its position; when `name` was empty
// or several were inserted, `name` becomes the last new title in single
// quotes. `format` is a display-format code: A, E, F, S (strings) or T,
// then the digits. More than kMaxLookupColumns columns are refused with
// message 417, and a deletion of every column is refused. With
// `free_equation_caches`, DropLookupCaches. 1 on success, 0 when refused.
std::int32_t ChangeLookupColumns(std::int32_t after, std::int32_t count,
                                 std::string& name,
                                 bool free_equation_caches,
                                 std::string_view format);

// The column pop-up's Delete column: the selected whole columns, else
// column `popup_col`; deleting every column deletes the table (asking 416
// first). False when the window was freed.
bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col);

// "Clear Row(s)" on the window's selected rows, which are no longer
// selected after.
void ClearRows(TableFormRec& form);

// Clear on the window's selection; after deleted rows nothing is selected.
ClearOutcome Clear(TableFormRec& form);

// Lends the tables' data the actions by which a window follows its shape
// edits (TableShapeHooks); the store of the window records does it when
// it is made.
void LendTableShapeActions();

}  // namespace kyv
