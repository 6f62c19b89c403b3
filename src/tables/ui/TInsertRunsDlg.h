// TInsertRunsDlg.h - the Insert or Delete Runs (Parametric) / Rows
// (Lookup) dialog over InsertRunsModel: insert or delete, where, how many,
// and to which tables of the kind.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "tables/TableShapeDialogs.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TableSelectorWidget;

class TInsertRunsDlg : public TDlgForm {
 public:
  // `kind` 2 is the Lookup table, anything else Parametric.
  TInsertRunsDlg(QWidget* parent, std::int32_t kind);
  ~TInsertRunsDlg() override;

  InsertRunsModel& Model() { return model_; }
  // Shows the model's fields (after an opener changed them).
  void FormActivate();
  void OKBtnClick();

  QRadioButton* InsertButton = nullptr;
  QRadioButton* DeleteButton = nullptr;
  QRadioButton* Attop = nullptr;
  QRadioButton* Atbottom = nullptr;
  QRadioButton* AfterRow = nullptr;
  QRadioButton* AllAfterRB = nullptr;
  QSpinBox* AfterRowEdit = nullptr;
  QLabel* Number = nullptr;
  QSpinBox* RowsEdit = nullptr;
  QLabel* TableNameLabel = nullptr;
  TableSelectorWidget* TableIDBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // QDialog: Cancel and the caption's close button change nothing.
  void reject() override;

 private:
  void SetCaptions();
  void PositionClick(ShapeWhere where, bool all_after);
  void ReadFields();

  InsertRunsModel model_;
  bool syncing_ = false;
};

}  // namespace kyv
