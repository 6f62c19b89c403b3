// TTableForm.h - the table window of one kind (Parametric, Lookup, Arrays,
// Integral): a tab per table over the grid of the current one. It is a
// view of the kind's TableFormRec; the tab information dialog opens on a
// right click, a tab is moved by pressing it twice and dropping it on
// another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/TGForm.h"

class QTableView;

namespace kyv {

class QtSolutionMetrics;
class TableGridModel;
struct TableFormRec;

class TTableForm : public TGForm {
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

  // The Save Table step of the tab information dialog.
  std::function<void(std::int32_t kind, const std::string& title)> SaveTable;

  QTableView* Grid = nullptr;
  TableGridModel* GridModel = nullptr;

  // TGForm
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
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

  std::int32_t kind_;
  // The grid's fonts as the presentation measures and the painters draw.
  std::unique_ptr<QtSolutionMetrics> metrics_;
  bool syncing_ = false;
  bool may_drag_ = false;
  bool sync_pending_ = false;
};

}  // namespace kyv
