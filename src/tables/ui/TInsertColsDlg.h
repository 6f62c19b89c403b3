// TInsertColsDlg.h - the Insert or Delete Lookup Table Columns dialog over
// InsertColsModel.
#pragma once

#include "core/ui/TDlgForm.h"
#include "tables/TableShapeDialogs.h"

// Declares the column insert/delete dialog, which owns its model and exposes its widgets. An
// opener that changes Model() after construction must call FormActivate, since the widgets do not
// follow the model by themselves.
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TInsertColsDlg : public TDlgForm {
 public:
  explicit TInsertColsDlg(QWidget* parent);
  ~TInsertColsDlg() override;

  InsertColsModel& Model() { return model_; }
  void FormActivate();
  void OKBtnClick();

  QLabel* TableNameLabel = nullptr;
  QComboBox* TableIDBox = nullptr;
  QRadioButton* InsertButton = nullptr;
  QRadioButton* DeleteButton = nullptr;
  QRadioButton* Attop = nullptr;
  QRadioButton* Atbottom = nullptr;
  QRadioButton* AfterRow = nullptr;
  QSpinBox* AfterColEdit = nullptr;
  QSpinBox* ColsEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  // Takes over the table, column and count; mode and position reach the model through the radio
  // button handlers.
  void ReadFields();

  InsertColsModel model_;
};

}  // namespace kyv
