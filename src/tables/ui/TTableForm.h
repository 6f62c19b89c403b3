// TTableForm.h - the table window of one kind (Parametric, Lookup, Arrays,
// Integral): a tab per table over the grid of the current one. It is a
// view of the kind's TableFormRec; the tab information dialog opens on a
// right click, a tab is moved by pressing it twice and dropping it on
// another. Typing, keys, presses on the headers and hot spots, the wheel
// over the row numbers and the pop-up menus are handed to the engine with
// the modifiers held; the window's size snaps to whole rows and columns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/DocumentWindow.h"
#include "core/errors/RunPolicies.h"
#include "tables/TableForm.h"
#include "tables/TableInteraction.h"

class QLineEdit;
class QMenu;
class QModelIndex;
class QPrinter;
class QPushButton;
class QTableView;

namespace kyv {

class QtTextMetrics;
class TableGridModel;
struct TableFormRec;

class TTableForm : public DocumentWindow {
 public:
  TTableForm(QMdiArea* area, std::int32_t kind);
  ~TTableForm() override;

  std::int32_t Kind() const { return kind_; }
  // The window's model; null once the kind's tables are freed.
  TableFormRec* Form() const;

  // Reads tabs, grid, font and sizes from the model again.
  void Sync();
  // Syncs now and once more when the event loop next runs: the engine
  // may still be naming or filling the table it reported.
  void SyncNowAndLater();

  // Opens the tab information dialog of tab `index` and acts on it.
  void TabInfo(int index);

  // The Properties command of column `col` (1-based): the column format
  // dialog on the column, its answer applied, the grid synced.
  void ColumnProperties(int col);
  // The Sort command of column `col` (1-based): the Sort dialog on the
  // column, the grid synced after OK.
  void SortColumn(int col);

  // The Save Table step of the tab information dialog.
  std::function<void(std::int32_t kind, const std::string& title)> SaveTable;

  // What the hot spots and menu items start elsewhere; unset, nothing.
  std::function<void(const TableRunRange&)> SolveRuns;  // the solve spot's runs
  std::function<void()> SolveTableCommand;  // the main window's command
  std::function<void(std::int32_t col)> AlterValues;
  std::function<void()> PasteSpecial;
  // Row and column items of the menus, by caption.
  std::function<void(const std::string& caption)> TableCommand;

  // Print (TableID): table `table_id` of the kind (0: the current one)
  // into the running print job.
  void Print(std::int32_t table_id);
  // "Print Selection": the selected cells as a job of their own on
  // SelectionPrinter's printer (unset: the job's device).
  void PrintSelectedCells();
  std::function<QPrinter*()> SelectionPrinter;

  QTableView* Grid = nullptr;
  TableGridModel* GridModel = nullptr;
  // The pop-up menus: cells, row numbers, column headers.
  QMenu* CellMenu = nullptr;
  QMenu* RowMenu = nullptr;
  QMenu* HeaderMenu = nullptr;
  // "Sort" in the grid's top-left cell, shown in the Arrays window only.
  QPushButton* SortButton = nullptr;
  TableMouseState Mouse;

  // Opens the menu a right click on grid cell (`col`, `row`) calls for at
  // `global`, without waiting for it; the menu shown, or null.
  QMenu* PopupAt(std::int32_t col, std::int32_t row, const QPoint& global);
  // The model's selection shown by the grid.
  void ShowSelection();
  // The window stops being the active one: the pending entry commits; a
  // rejected one brings the window back with its text in the cell.
  void FormDeactivate();
  // The cell editor while one is open, else null.
  QLineEdit* OpenEditor() const;
  bool EditorOpen() const;

  // DocumentWindow
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  bool HookKey(QKeyEvent& event) override;
  void SelectTab(int index) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChangeTab(int index);
  void SyncTabs(const TableFormRec& form);
  void SyncSizes(const TableFormRec& form);
  void PlaceGrid();
  void ColumnResized(int column, int new_size);
  bool TabBarEvent(QEvent* event);
  void BuildMenus();
  bool HeaderEvent(Qt::Orientation orientation, QEvent* event);
  bool CornerEvent(QEvent* event);
  bool GridKeyEvent(QEvent* event);
  PressAction Press(GridPress press);
  void RunPressAction(PressAction action);
  void SelectionFromGrid();
  void ApplyEditRule();  // the grid edits only while one row is selected
  void ReopenEditor(const QModelIndex& index);
  void CommitOpenEditor();
  void ApplySizeRule();
  // The kind's item of the Print dialog: its tables as parts. A window
  // being freed leaves the item of its successor alone.
  void RegisterPrintItem();
  void UnregisterPrintItem();
  // Copies the selection; Shift held asks for the exponent format.
  void CopyCells(bool with_headers, bool eformat);
  // Pastes at the current cell (`special`: the Paste Special choice).
  void PasteCells(std::int32_t special);
  // The Lookup top-left cell's "Paste Special" dialog, then its paste.
  void PasteSpecialDialog();
  enum class RowCommand { Insert, Delete, Clear };
  // The row-number menu's Insert, Delete and Clear Row(s).
  void RunRowCommand(RowCommand command);

  std::int32_t kind_;
  // The grid's fonts as the presentation measures and the painters draw.
  std::shared_ptr<QtTextMetrics> metrics_;
  bool syncing_ = false;
  bool may_drag_ = false;
  bool sync_pending_ = false;
  bool showing_selection_ = false;
  bool sizing_ = false;
  bool size_pending_ = false;
};

}  // namespace kyv
