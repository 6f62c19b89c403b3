// TableCellView.h - what the cell and column routines of the tables' data
// are told by the window that shows a kind's tables: the kind, whether
// uncertainties show, and the exponent form its cell texts take while it
// asks for it or copies. The kind's current table and its extra rows are
// the tables' data (TableDataArea), and so is its undo copy; the view
// reaches them by its kind.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/SettingsRecs.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"

namespace kyv {

// The one-level undo copy of `kind`'s tables (TableUndo.h), held by the
// tables' data; RowCount < 0 while there is none.
UndoInfoRec& TableUndoCopy(std::int32_t kind);

struct TableCellView {
  std::int32_t TN = 0;  // table kind
  bool ShowUncertainty = false;
  // Exponent format of cell texts while doEFormat is set.
  DecForm EForm{DecStyle::FloatDecimal, 13};
  bool doEFormat = false;
  bool doingCopytoClip = false;  // a copy to the clipboard builds its text
  // The Shift key was held when the running copy began; it asks for EForm.
  bool CopyWithShift = false;

  // The kind's current table (its 1-based ID and name) and the rows kept
  // below its runs (1 while the sum row shows).
  std::int32_t& MultipleTableID() const {
    return TableData().CurrentTableID[Slot()];
  }
  std::string& TableName() const {
    return TableData().CurrentTableName[Slot()];
  }
  std::int32_t& NExtraRows() const {
    return TableData().TableExtraRows[Slot()];
  }
  // The kind's undo copy.
  UndoInfoRec& UndoCopy() const { return TableUndoCopy(TN); }

 private:
  // Entry 0, unused by tables, stands for a view without a kind.
  std::size_t Slot() const {
    return TN >= 1 && TN < static_cast<std::int32_t>(kTableKindSlots)
               ? static_cast<std::size_t>(TN)
               : 0;
  }
};

// The current table of the view's kind, nullptr when it has none.
inline MultipleTableRec* CurrentTableOf(const TableCellView& view) {
  return CurrentTableOfKind(view.TN);
}

}  // namespace kyv
