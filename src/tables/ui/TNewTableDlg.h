// TNewTableDlg.h - the New Parametric Table dialog and, in its second mode,
// Insert/Delete Variables: variables move between the list of the
// equations' variables and the list of the table's columns (buttons,
// double-clicks, dragging), over NewTableDlgModel.
#pragma once

#include <QPoint>

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "tables/NewTable.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kyv {

class TableSelectorWidget;

class TNewTableDlg : public TDlgForm {
 public:
  // The opener's choices: the mode, whether the table selector may be
  // used, and the column after which new columns go (-1: at the end).
  TNewTableDlg(QWidget* parent, bool insert_vars, bool name_box_enabled = true,
               std::int32_t add_after_column = -1);
  ~TNewTableDlg() override;

  NewTableDlgModel& Model() { return model_; }

  // The buttons' commands, as the user gives them.
  void OKBtnClick();
  void ApplyClick();

  QListWidget* VarList = nullptr;
  QListWidget* TableList = nullptr;
  QPushButton* IncludeBtn = nullptr;
  QPushButton* ExcludeBtn = nullptr;
  QLabel* TableNameNewL = nullptr;
  QLineEdit* TableNameEdit = nullptr;
  QLabel* RunsLabel = nullptr;
  QSpinBox* SpinRuns = nullptr;
  QCheckBox* ShowArrayVars = nullptr;
  QLabel* TableNameInsertL = nullptr;
  TableSelectorWidget* TableIDBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* Apply = nullptr;
  QPushButton* CancelBtn = nullptr;

  // QDialog: Cancel and the caption's close button restore the tables.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void SyncLists();
  void SetButtons();
  bool ListEvent(VarListId list, QEvent* event);
  void EndDrag(VarListId from, const QPoint& global);

  NewTableDlgModel model_;
  VarListId down_list_ = VarListId::Variables;
  bool is_down_ = false;
  bool is_drag_ = false;
  QPoint down_at_;
};

}  // namespace kyv
