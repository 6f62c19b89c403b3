// TableShapeDialogs.h - the Insert or Delete Runs / Rows dialog and the
// Insert or Delete Lookup Table Columns dialog without their widgets: what
// they show, what the table window presets from its selection, and their
// OK steps, which also run without a window; and the table window's
// Insert Column items of the Lookup table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/TableForm.h"
#include "tables/TableSelector.h"

namespace kyv {

struct TableFormRec;

inline constexpr int kInsertRunsHelpContext = 54;
inline constexpr int kInsertLookupRowsHelpContext = 60;
inline constexpr int kInsertColsHelpContext = 61;

// Positions of both dialogs.
enum class ShapeWhere : std::int32_t {
  AtTop = 0,     // at the top (left); deleting: from the top (left)
  AtBottom = 1,  // at the bottom (right); deleting: from the bottom (right)
  After = 2,     // after a row (column)
};

// Insert or Delete Runs (Parametric) / Rows (Lookup).
class InsertRunsModel {
 public:
  // `kind` 2 is the Lookup table, anything else Parametric. The current
  // tab is held and selected; the window's undo copy is taken.
  explicit InsertRunsModel(std::int32_t kind);

  // The table window's "Insert Row(s)" (`insert`) and "Delete Row(s)":
  // position and count from the grid selection; the selector is off.
  void PresetFromSelection(const TableFormRec& form, bool insert);

  std::string Caption() const;
  int HelpContext() const;
  std::string InsertCaption() const;  // "Insert Runs" / "Insert Rows"
  std::string DeleteCaption() const;
  std::string TopCaption() const;  // "At top" / "From the top"
  std::string BottomCaption() const;
  std::string AfterCaption() const;   // "After run" / "After row"
  std::string NumberCaption() const;  // "No. of runs" / "No. of rows"
  // The count "All after row" gives: the rows after Row.
  std::int32_t AllAfterCount() const;

  // For each selected tab in tab order: that table is changed (or, when
  // every row would go, message 416 is asked and the table deleted on OK,
  // which ends the step). Each change is recorded for the macro.
  void OK();
  // Nothing changed: the undo copy goes.
  void Cancel();
  // The table current at creation becomes current again.
  void Close();

  std::int32_t TN = 1;
  bool doInsert = true;
  ShapeWhere Where = ShapeWhere::AtTop;
  bool AllAfter = false;  // "All after row" (deleting only)
  std::int32_t Row = 1;
  std::int32_t NRows = 1;
  std::int32_t HoldTableID = 0;
  TableSelector Selector;
  bool SelectorEnabled = true;

 private:
  // False when the step is to end (the table question was asked).
  bool ChangeTable(TableFormRec& form);
};

// Insert or Delete Lookup Table Columns.
class InsertColsModel {
 public:
  InsertColsModel();

  std::vector<std::string> TableNames() const;
  std::string TopCaption() const;  // "At left" / "From left"
  std::string BottomCaption() const;

  // Changes the chosen table; true when the dialog closes with OK.
  bool OK();

  bool doInsert = true;
  ShapeWhere Where = ShapeWhere::AtTop;
  std::int32_t Col = 2;
  std::int32_t NCols = 1;
  std::int32_t TableIndex = 0;  // the chosen tab, 0-based
};

// The Lookup window's "Insert Column to the Left" (`left`) and "to the
// Right": one column beside the selection; a refused insertion is undone.
void InsertLookupColumnBeside(TableFormRec& form, bool left);

}  // namespace kyv
