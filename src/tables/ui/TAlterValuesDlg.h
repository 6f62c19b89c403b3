// TAlterValuesDlg.h - the Alter Parametric Table Values dialog over
// AlterValuesDlgModel: a column chosen by name, a run range, and values by
// rule or cleared, in every Parametric table chosen.
#pragma once

#include <functional>

#include "core/ui/TDlgForm.h"
#include "tables/AlterTablesDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TableSelectorWidget;

class TAlterValuesDlg : public TDlgForm {
 public:
  explicit TAlterValuesDlg(QWidget* parent);
  ~TAlterValuesDlg() override;

  AlterValuesDlgModel& Model() { return model_; }
  // Shows the model's fields.
  void FormActivate();
  void OKBtnClick();
  void ApplyClick();

  QListWidget* ListBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QRadioButton* ClearValues = nullptr;
  QRadioButton* SetValues = nullptr;
  QLabel* FirstValueL = nullptr;
  QLineEdit* FirstValue = nullptr;
  QComboBox* LastIncBox = nullptr;
  QLineEdit* IncorLast = nullptr;
  TableSelectorWidget* TableIDBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Apply = nullptr;

  // Tables were changed (also by Apply): the grid is to show them.
  std::function<void()> Changed;

  // QDialog: Cancel and the caption's close button restore every table,
  // after asking when that undoes what Apply entered.
  void reject() override;

 private:
  void ReadFields();
  void EnableValues();
  // FillTable; false when a field was refused (focused).
  bool Fill();

  AlterValuesDlgModel model_;
  bool syncing_ = false;
};

}  // namespace kyv
