// TableShapeDialogs.cpp - the insert-runs and insert-columns dialogs'
// models.
#include "tables/TableShapeDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Services.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// Turns a position and a number of rows or columns into one signed change of the current table:
// positive inserts, negative deletes, and the change starts after the first `after` rows or
// columns. Both OK steps make the chosen tab current first, because the counts they read from the
// globals belong to the current table. Requests larger than the table are cut to what is there,
// and one that would take everything becomes a question about deleting the whole table.
static constexpr int kOkCancelWarning = 2;

static TableFormRec* TableShapeDialogsFormOfKind(std::int32_t kind) {
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

// Makes tab `tab` (0-based) current unless it is: a tab change drops the
// undo copy, which a change of the current table keeps.
static void TableShapeDialogsMakeTabCurrent(TableFormRec& form,
                                            std::int32_t tab) {
  if (form.MultipleTableID() != tab + 1) SwitchTableTab(form, tab);
}

// Asks 416; on OK the current table goes. True on OK.
static bool DeleteWholeTable(TableFormRec& form) {
  // The answer decides the result: the outcome of the deletion itself is not passed on to the
  // caller.
  if (ShowMessageDlg(GetMessageText(kMsgTableWouldGo), kOkCancelWarning,
                     /*sound=*/true) != kResultOk)
    return false;
  (void)DeleteCurrentTable(form);
  return true;
}

// ------------------------------------------------------- runs and rows

InsertRunsModel::InsertRunsModel(std::int32_t kind)
    : TN(kind == kLookupKind ? kLookupKind : kParametricKind) {
  // Stays set until Close clears it, so each model constructed needs its Close call.
  G().DialogOpen = true;
  ClearError();
  TableFormRec* form = TableShapeDialogsFormOfKind(TN);
  if (!form) return;
  // Noted before OK switches tabs, so that Close can return here. It stays 0 when the kind has no
  // window.
  HoldTableID = form->MultipleTableID();
  MakeUndo(*form);
  Selector.FillKind(TN == kParametricKind ? "All Parametric Tables"
                                          : "All Lookup Tables",
                    TN);
  SelectorEnabled = Selector.Usable();
}

void InsertRunsModel::PresetFromSelection(const TableFormRec& form,
                                          bool insert) {
  SelectorEnabled = false;
  doInsert = insert;
  const TRect& s = form.Selection;
  Where = ShapeWhere::After;
  Row = s.Top;
  // Both ends of the selection count: rows 3 to 5 give 3.
  NRows = std::max(1, s.Bottom - s.Top + 1);
  // Deletion takes the rows after Row, so the position moves up by one: for rows 3 to 5, Row
  // becomes 2 and three rows after it go.
  if (!insert && Row > 1) --Row;
  const std::int32_t last = G().TableNR[static_cast<std::size_t>(TN)];
  if (Row <= 0 || (s.Top == 1 && s.Bottom == 1)) Where = ShapeWhere::AtTop;
  // Tested last, so it wins when the selection touches both ends: row 1 of a one-row table gives
  // AtBottom.
  if (s.Bottom >= last) Where = ShapeWhere::AtBottom;
}

std::string InsertRunsModel::Caption() const {
  return TN == kParametricKind ? "Insert or Delete Parametric Table Runs"
                               : "Insert or Delete Lookup Table Rows";
}

int InsertRunsModel::HelpContext() const {
  return TN == kParametricKind ? kInsertRunsHelpContext
                               : kInsertLookupRowsHelpContext;
}

std::string InsertRunsModel::InsertCaption() const {
  return TN == kParametricKind ? "Insert Runs" : "Insert Rows";
}

std::string InsertRunsModel::DeleteCaption() const {
  return TN == kParametricKind ? "Delete Runs" : "Delete Rows";
}

std::string InsertRunsModel::TopCaption() const {
  return doInsert ? "At top" : "From the top";
}

std::string InsertRunsModel::BottomCaption() const {
  return doInsert ? "At bottom" : "From the bottom";
}

std::string InsertRunsModel::AfterCaption() const {
  return TN == kParametricKind ? "After run" : "After row";
}

std::string InsertRunsModel::NumberCaption() const {
  return TN == kParametricKind ? "No. of runs" : "No. of rows";
}

// With 10 rows and Row 4 the result is 6. A negative Row counts as 0, and a Row past the end gives
// 0.
std::int32_t InsertRunsModel::AllAfterCount() const {
  const std::int32_t rows = G().TableNR[static_cast<std::size_t>(TN)];
  return std::max(0, rows - std::max(Row, 0));
}

bool InsertRunsModel::ChangeTable(TableFormRec& form) {
  Globals& g = G();
  const std::int32_t rows = std::max(g.TableNR[static_cast<std::size_t>(TN)], 0);
  const bool all_after = !doInsert && AllAfter && Where == ShapeWhere::After;
  // For "all after" the full row count is a deliberate overestimate that the cut further down
  // trims: with 10 rows and Row 4, -10 becomes -6.
  std::int32_t count = all_after ? rows : std::max(NRows, 0);
  if (!doInsert) count = -count;
  std::int32_t after = 0;
  switch (Where) {
    case ShapeWhere::AtTop:
      break;
    case ShapeWhere::AtBottom:
      // Deleting 3 of 10 rows from the bottom keeps 7 above the cut. Asking for 12 gives 0 here,
      // and the count is then cut to -10, which means the whole table.
      after = doInsert ? rows : std::max(0, rows + count);
      break;
    case ShapeWhere::After:
      after = std::clamp(Row, 0, rows);
      Row = after;
      break;
  }
  // No more rows can go than lie after the position: with 10 rows, `after` 8 and a count of -5,
  // the count becomes -2.
  if (count < 0 && rows - after < -count) count = after - rows;
  if (count == 0) return true;
  // Reached only with `after` 0. Either answer to the question returns false, so OK leaves the
  // remaining selected tabs alone.
  if (rows > 0 && count == -rows) {
    (void)DeleteWholeTable(form);
    return false;
  }
  // Taken after the tab switch, which drops any earlier copy, so that it holds this table as it
  // was before the change.
  MakeUndo(form);
  // A refused change still returns true: nothing is recorded for the macro, and OK goes on to the
  // next tab.
  if (!InsertDeleteTableRows(TN, count, after)) return true;
  // Deletions are recorded under the same command with a negative count, for example:
  // InsertParametricRuns 'Table 1' 4 -2.
  if (g.MacroMemoAdd) {
    g.MacroMemoAdd(std::string(TN == kParametricKind ? "InsertParametricRuns '"
                                                     : "InsertLookupRows '") +
                   form.TableName() + "' " + std::to_string(after) + " " +
                   std::to_string(count));
  }
  return true;
}

void InsertRunsModel::OK() {
  for (const std::int32_t tab : Selector.SelectedTabs()) {
    // The window is looked up again for each tab instead of holding a pointer across changes that
    // may delete a table.
    TableFormRec* form = TableShapeDialogsFormOfKind(TN);
    if (!form) return;
    TableShapeDialogsMakeTabCurrent(*form, tab);
    DisposeUncertainty(*form);
    if (!ChangeTable(*form)) return;
  }
}

void InsertRunsModel::Cancel() {
  if (TableFormRec* form = TableShapeDialogsFormOfKind(TN)) DisposeUndo(*form);
}

void InsertRunsModel::Close() {
  G().DialogOpen = false;
  TableFormRec* form = TableShapeDialogsFormOfKind(TN);
  // The held ID counts from 1, the tab index from 0. If the table's place no longer exists,
  // SwitchTableTab finds the index out of range and loads nothing.
  if (form && HoldTableID >= 1)
    TableShapeDialogsMakeTabCurrent(*form, HoldTableID - 1);
}

// ------------------------------------------------------------- columns

InsertColsModel::InsertColsModel() {
  ClearError();
  if (const TableFormRec* form = TableShapeDialogsFormOfKind(kLookupKind))
    TableIndex = std::max(0, form->MultipleTableID() - 1);
}

std::vector<std::string> InsertColsModel::TableNames() const {
  std::vector<std::string> names;
  for (const auto& table : G().TableLists[kLookupKind])
    names.push_back(table->Name);
  return names;
}

std::string InsertColsModel::TopCaption() const {
  return doInsert ? "At left" : "From left";
}

std::string InsertColsModel::BottomCaption() const {
  return doInsert ? "At right" : "From right";
}

bool InsertColsModel::OK() {
  Globals& g = G();
  TableFormRec* form = TableShapeDialogsFormOfKind(kLookupKind);
  if (!form) return false;
  TableShapeDialogsMakeTabCurrent(*form, TableIndex);
  // Must follow the tab switch, which would drop a copy made before it.
  MakeUndo(*form);
  const std::int32_t columns = std::max(g.TableNC[kLookupKind], 0);
  std::int32_t count = doInsert ? std::max(NCols, 0) : -std::max(NCols, 0);
  std::int32_t after = 0;
  switch (Where) {
    case ShapeWhere::AtTop:
      break;
    case ShapeWhere::AtBottom:
      // With 5 columns, deleting 2 from the right gives `after` 3, so columns 4 and 5 go.
      after = doInsert ? columns : std::max(0, columns + count);
      break;
    case ShapeWhere::After:
      after = std::clamp(Col, 0, columns);
      Col = after;
      break;
  }
  if (count < 0 && columns - after < -count) count = after - columns;
  if (count == 0) return true;
  // All columns would go. A Cancel returns false, so the dialog does not close with OK.
  if (columns + count == 0) return DeleteWholeTable(*form);
  std::string heading;
  if (ChangeLookupColumns(after, count, heading,
                          /*free_equation_caches=*/true, {}) != 1)
    return false;
  // Only the insertion of a single column is recorded; deletions and wider insertions leave no
  // macro line.
  if (count == 1 && g.MacroMemoAdd) {
    g.MacroMemoAdd("InsertLookupColumn '" + form->TableName() + "' " +
                   std::to_string(after) + " " + heading);
  }
  return true;
}

void InsertLookupColumnBeside(TableFormRec& form, bool left) {
  if (form.TN != kLookupKind) return;
  // For selected columns 3 to 4, the left item inserts after column 2 and the right item after
  // column 4. A left edge of 0 would give -1, which is raised to 0 below.
  const std::int32_t after =
      left ? form.Selection.Left - 1 : form.Selection.Right;
  MakeUndo(form);
  std::string heading;
  if (ChangeLookupColumns(std::max(after, 0), 1, heading,
                          /*free_equation_caches=*/true, {}) != 1)
    Undo(form);
}

}  // namespace kyv
