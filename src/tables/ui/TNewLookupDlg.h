// TNewLookupDlg.h - the New Lookup Table dialog over NewLookupDlgModel:
// title, rows and columns of an empty Lookup table.
#pragma once

#include "core/ui/TDlgForm.h"
#include "tables/NewLookup.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kyv {

class TNewLookupDlg : public TDlgForm {
 public:
  explicit TNewLookupDlg(QWidget* parent);
  ~TNewLookupDlg() override;

  NewLookupDlgModel& Model() { return model_; }
  // Makes the table and closes the dialog; a refused title keeps it
  // open with the title selected.
  void OKBtnClick();

  QLineEdit* TitleEdit = nullptr;
  QSpinBox* RowsEdit = nullptr;
  QSpinBox* ColumnsEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // QDialog: Cancel and the caption's close button drop the undo copy.
  void reject() override;

 private:
  NewLookupDlgModel model_;
};

}  // namespace kyv
