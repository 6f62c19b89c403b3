// TTableChgDlg.h - the Alter Values dialog of one table column over
// TableChgDlgModel: rows, then clear, values by rule (or one string) or,
// in a Lookup table, an equation of the other columns.
#pragma once

#include <cstdint>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "tables/AlterColumnDialog.h"
#include "tables/TableForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TTableChgDlg : public TDlgForm {
 public:
  // Column `column` of the window's current table.
  TTableChgDlg(QWidget* parent, TableFormRec& form, std::int32_t column);
  ~TTableChgDlg() override;

  TableChgDlgModel& Model() { return model_; }
  // Shows the model's fields.
  void FormActivate();
  // OK: closes when the fill is done. Apply: the same, the dialog stays.
  void OKBtnClick();
  void ApplyClick();

  QSpinBox* FirstRunV = nullptr;
  QSpinBox* LastRunV = nullptr;
  QRadioButton* ClearValues = nullptr;
  QRadioButton* SetValues = nullptr;
  QRadioButton* SetEquation = nullptr;
  QGroupBox* ValuesGB = nullptr;
  QLabel* FirstValueL = nullptr;
  QLineEdit* FirstValue = nullptr;
  QLabel* Units1 = nullptr;
  QComboBox* LastIncBox = nullptr;
  QLineEdit* IncorLast = nullptr;
  QLabel* Units2 = nullptr;
  QCheckBox* RepeatApplyCB = nullptr;
  QComboBox* RepeatApplyBox = nullptr;
  QSpinBox* RepeatApplyRowsEdit = nullptr;
  QLabel* RepeatApplyLabel = nullptr;
  QGroupBox* EquationGB = nullptr;
  QLabel* CName = nullptr;
  QLineEdit* EquationEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Apply = nullptr;

  // Tables were changed (also by Apply): the grid is to show them.
  std::function<void()> Changed;

  // QDialog: Cancel and the caption's close button restore the column.
  void reject() override;

 private:
  void BuildRows();
  void BuildValues();
  void BuildEquation();
  void ShowChoice();
  void ReadFields();
  // Carries out the choice; false when a field was refused (focused).
  bool Fill();

  TableChgDlgModel model_;
  bool syncing_ = false;
};

}  // namespace kyv
