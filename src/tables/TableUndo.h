// TableUndo.h - the window half of the tables' Undo and shape edits (the
// data half is tables/data/TableUndo.h): the column pop-up's Delete column
// and clearing on the window's selection, and the actions a window follows
// the edits by.
#pragma once

#include <cstdint>

#include "tables/TableForm.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// The column pop-up's Delete column on the window's selection.
bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col);

// "Clear Row(s)" on the window's selected rows, which are no longer
// selected after.
void ClearRows(TableFormRec& form);

// Clear on the window's selection; after deleted rows nothing is selected.
ClearOutcome Clear(TableFormRec& form);

// Puts the window half's actions behind the data half's shape edits
// (TableShapeHooks of tables/data).
void RegisterTableShapeActions();

}  // namespace kyv
